// The "spin" transition: each element turns half a turn while it grows into place,
// the categories (or series) one after another, overlapping.
#include <algorithm>
#include <cmath>

#include "charts/ChartLayoutParts.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {

namespace {

bool Animates(const ChartTransition& transition) {
    return transition.on && transition.type == "spin" && transition.duration > 0;
}

// Which group an element moves with: its category, its series, or all together.
int GroupOf(const Primitive& primitive, const std::string& order) {
    if (order == "category")
        return std::max(primitive.category, 0);
    if (order == "series")
        return std::max(primitive.series, 0);
    return 0;
}

struct Timing {
    double delay = 0, span = 0, step = 0;
};

Timing TimingFor(const ChartTransition& transition, int groups) {
    Timing timing;
    timing.delay = transition.delay;
    // Each group moves for half the duration; the starts spread over the other half.
    timing.span = groups > 1 ? transition.duration / 2 : transition.duration;
    timing.step = groups > 1 ? (transition.duration - timing.span) / (groups - 1) : 0;
    return timing;
}

PointF Centre(const Primitive& p) {
    if (p.kind == PrimitiveKind::Rectangle || p.kind == PrimitiveKind::Wedge)
        return {p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
    if (p.kind == PrimitiveKind::Text)
        return p.at;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < p.points.size(); ++i) {
        const PointF& q = p.points[i];
        left = i == 0 ? q.x : std::min(left, q.x);
        right = i == 0 ? q.x : std::max(right, q.x);
        top = i == 0 ? q.y : std::min(top, q.y);
        bottom = i == 0 ? q.y : std::max(bottom, q.y);
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

// The element `progress` of the way into place (0 < progress < 1).
Primitive Turned(const Primitive& p, double progress) {
    Primitive turned = p;
    const double turn = (1 - progress) * layout::kPi; // half a turn still to go at the start
    const double cosine = std::cos(turn) * progress, sine = std::sin(turn) * progress;
    const PointF c = Centre(p);
    const auto move = [&](PointF q) {
        const double x = q.x - c.x, y = q.y - c.y;
        return PointF{c.x + x * cosine - y * sine, c.y + x * sine + y * cosine};
    };
    switch (p.kind) {
    case PrimitiveKind::Rectangle:
        turned.kind = PrimitiveKind::Polygon;
        turned.points = {move({p.rect.x, p.rect.y}), move({p.rect.x + p.rect.width, p.rect.y}),
                         move({p.rect.x + p.rect.width, p.rect.y + p.rect.height}),
                         move({p.rect.x, p.rect.y + p.rect.height})};
        break;
    case PrimitiveKind::Polygon:
    case PrimitiveKind::Polyline:
        for (PointF& q : turned.points)
            q = move(q);
        break;
    case PrimitiveKind::Wedge:
        // A slice turns round its pie's centre while the pie grows.
        turned.rect = {c.x - p.rect.width * progress / 2, c.y - p.rect.height * progress / 2,
                       p.rect.width * progress, p.rect.height * progress};
        turned.startAngle = p.startAngle - (1 - progress) * 180;
        break;
    case PrimitiveKind::Text:
        turned.fill.a = static_cast<uint8_t>(std::lround(p.fill.a * progress));
        break;
    }
    return turned;
}

} // namespace

double TransitionLength(const ChartTransition& transition) {
    return Animates(transition) ? transition.delay + transition.duration : 0;
}

ChartScene SceneAt(const ChartScene& laidOut, const ChartTransition& transition, double seconds) {
    if (!Animates(transition) || seconds >= TransitionLength(transition))
        return laidOut;
    int groups = 1;
    for (const Primitive& p : laidOut.primitives) {
        if (p.role == PrimitiveRole::Data || p.role == PrimitiveRole::DataLabel)
            groups = std::max(groups, GroupOf(p, transition.order) + 1);
    }
    const Timing timing = TimingFor(transition, groups);
    ChartScene scene = laidOut;
    scene.primitives.clear();
    scene.primitives.reserve(laidOut.primitives.size());
    for (const Primitive& p : laidOut.primitives) {
        if (p.role != PrimitiveRole::Data && p.role != PrimitiveRole::DataLabel) {
            scene.primitives.push_back(p);
            continue;
        }
        const double start = timing.delay + timing.step * GroupOf(p, transition.order);
        const double linear = std::clamp((seconds - start) / timing.span, 0.0, 1.0);
        const double progress = 1 - std::pow(1 - linear, 3); // slowing down into place
        if (progress <= 0)
            continue;
        scene.primitives.push_back(progress >= 1 ? p : Turned(p, progress));
    }
    return scene;
}

} // namespace tesvo::charts
