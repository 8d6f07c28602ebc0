/*
 * Holds the helpers the chart layouts share: estimated text widths and truncation, round value
 * scales and their tick labels, ellipse geometry, colours, and a writer that appends drawing
 * primitives to a scene. Text widths come from a character count times the font size, and FitText
 * and WriteLegend both rely on that estimate. NiceScale builds a ValueScale whose Ticks and
 * decimals then drive ValueText. Each SceneWriter constructor fills one Primitive, appends it
 * through Add and returns a reference to the stored copy, so callers can set extra fields such as
 * series on it at once.
 */
#include "charts/ChartLayoutParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Text.h"

namespace tesvo::charts::layout {

namespace {

// Characters, not bytes: Greek letters take two bytes of UTF-8 but one place.
size_t CharacterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only lead and ASCII bytes are counted;
    // "αb" is three bytes but counts as two.
    size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

// A linear search whose index is cast straight to the enum, so ChartKind must list its kinds in
// exactly the order of ChartTypeNames().
ChartKind KindOf(std::string_view type) {
    // The kinds are declared in the order of the type names.
    const std::vector<std::string>& names = ChartTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == type)
            return static_cast<ChartKind>(i);
    }
    // Unknown names, the empty one included, fall back to a line chart.
    return ChartKind::Line;
}

// For example, ten characters at size 12 give 10 * 12 * 0.62 = 74.4.
double TextWidth(std::string_view text, double fontSize) {
    // Wider than the average letter of the usual interface fonts (about 0.55 em).
    return static_cast<double>(CharacterCount(text)) * fontSize * 0.62;
}

double LineHeight(double fontSize) {
    return fontSize * 1.3;
}

// A text that already fits is returned unchanged; otherwise the longest prefix that leaves room
// for the ellipsis is kept.
std::string FitText(std::string_view text, double fontSize, double width) {
    if (TextWidth(text, fontSize) <= width)
        return std::string(text);
    const std::string_view ellipsis = "\xE2\x80\xA6";
    std::string cut;
    size_t used = 0;
    // When even the ellipsis alone is too wide, room goes negative, the loop keeps nothing and the
    // result is the ellipsis alone.
    const double room = width - TextWidth(ellipsis, fontSize);
    while (used < text.size()) {
        size_t next = used + 1;
        // Continuation bytes are skipped, so the cut always falls between whole characters.
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        // The whole prefix is measured again on each step. With width 30 and size 10, room is 30 -
        // 6.2 = 23.8: three characters (18.6) fit, four (24.8) do not.
        if (TextWidth(text.substr(0, next), fontSize) > room)
            break;
        used = next;
    }
    cut.assign(text.substr(0, used));
    return cut + std::string(ellipsis);
}

// The ticks are computed as k * step rather than by adding step repeatedly, so rounding errors do
// not build up. With low -2, high 6 and step 2, k runs from -1 to 3, giving -2, 0, 2, 4, 6.
std::vector<double> ValueScale::Ticks() const {
    std::vector<double> ticks;
    const long first = std::lround(low / step);
    const long last = std::lround(high / step);
    for (long k = first; k <= last; ++k) {
        const double value = static_cast<double>(k) * step;
        // The tick at k == 0 is stored as an exact 0.0.
        ticks.push_back(k == 0 ? 0.0 : value);
    }
    return ticks;
}

// For 0 to 10 with 5 ticks, rough is 2, power 1, and the step becomes 2 (1 is too small), giving a
// scale of 0 to 10. For a high of 7, rough is 1.4, the step is 2 and high becomes 8.
ValueScale NiceScale(double low, double high, int maxTicks) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // This also catches a NaN range, because every comparison with NaN is false.
    if (!(high - low > 0)) // nothing but zeros, or no values at all
        high = 1;
    // This guards the division below against zero or negative tick counts.
    maxTicks = std::max(maxTicks, 1);
    const double rough = (high - low) / maxTicks;
    // power is the largest power of ten not above rough; since factor 10 always reaches rough, the
    // loop always ends with a step.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    ValueScale scale;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        scale.step = factor * power;
        // A little tolerance: a range of exactly 10 in 5 steps takes steps of 2.
        if (scale.step >= rough * (1 - 1e-9))
            break;
    }
    // The 1e-9 nudges stop a quotient that is a whole number only up to rounding from widening the
    // scale by one extra step.
    scale.low = std::floor(low / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(high / scale.step - 1e-9) * scale.step;
    if (scale.high <= scale.low)
        scale.high = scale.low + scale.step;
    // As many decimals as the step needs to be written exactly (0.25 two, 2.5 one, 25 none).
    scale.decimals = 0;
    // For a step of 0.25, the scaled values are 0.25, then 2.5, then 25, which is whole, so
    // decimals is 2. The count is capped at 10.
    while (scale.decimals < 10) {
        const double scaled = scale.step * std::pow(10.0, scale.decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            break;
        ++scale.decimals;
    }
    return scale;
}

std::string ValueText(double value, const ValueScale& scale, bool asPercentage) {
    std::string text = FormatFixed(value, scale.decimals);
    // A text made only of '-', '0' and '.' is a zero, possibly signed (-0.001 at two decimals); it
    // is written again from 0.0.
    if (text.find_first_not_of("-0.") == std::string::npos)
        text = FormatFixed(0.0, scale.decimals); // never "-0"
    return asPercentage ? text + "%" : text;
}

// The polar form of an ellipse, r = ab / sqrt((b cos t)^2 + (a sin t)^2); for a = 2, b = 1 at 90°,
// r is 1. When both half axes are zero, the centre is returned.
PointF OnEllipse(PointF c, double a, double b, double degrees) {
    const double t = Radians(degrees);
    const double x = std::cos(t), y = std::sin(t);
    const double denominator = std::sqrt((b * x) * (b * x) + (a * y) * (a * y));
    const double r = denominator > 0 ? a * b / denominator : 0;
    return {c.x + r * x, c.y + r * y};
}

void Tag(Primitive& primitive, size_t category, size_t series) {
    primitive.category = static_cast<int>(category);
    primitive.series = static_cast<int>(series);
}

Rgba Shade(Rgba colour, double factor) {
    const auto part = [factor](uint8_t value) {
        const double shaded = factor <= 1 ? value * factor : value + (255 - value) * (factor - 1);
        return static_cast<uint8_t>(std::clamp(std::lround(shaded), 0L, 255L));
    };
    return {part(colour.r), part(colour.g), part(colour.b), colour.a};
}

Rgba SeriesColour(const ChartStyle& style, size_t index) {
    if (style.seriesColours.empty())
        return {46, 111, 183, 255};
    // The palette repeats: with three colours, series 4 takes colour 1.
    return style.seriesColours[index % style.seriesColours.size()];
}

Primitive& SceneWriter::Add(Primitive primitive) {
    scene_.primitives.push_back(std::move(primitive));
    // The caller gets the stored element, so fields it sets afterwards land in the scene.
    return scene_.primitives.back();
}

Primitive& SceneWriter::Rect(const RectF& rect, Rgba fill, PrimitiveRole role) {
    Primitive p;
    p.kind = PrimitiveKind::Rectangle;
    p.rect = rect;
    p.fill = fill;
    p.filled = true;
    p.role = role;
    return Add(std::move(p));
}

Primitive& SceneWriter::Line(PointF from, PointF to, Rgba colour, double width, PrimitiveRole role) {
    // A line is written as a two-point polyline.
    return Polyline({from, to}, colour, width, role);
}

Primitive& SceneWriter::Polyline(std::vector<PointF> points, Rgba colour, double width,
                                 PrimitiveRole role) {
    Primitive p;
    p.kind = PrimitiveKind::Polyline;
    p.points = std::move(points);
    p.stroke = colour;
    p.strokeWidth = width;
    p.role = role;
    return Add(std::move(p));
}

Primitive& SceneWriter::Polygon(std::vector<PointF> points, Rgba fill, PrimitiveRole role) {
    Primitive p;
    p.kind = PrimitiveKind::Polygon;
    p.points = std::move(points);
    p.fill = fill;
    p.filled = true;
    p.role = role;
    return Add(std::move(p));
}

Primitive& SceneWriter::Wedge(const RectF& box, double start, double sweep, Rgba fill,
                              PrimitiveRole role) {
    Primitive p;
    p.kind = PrimitiveKind::Wedge;
    p.rect = box;
    p.startAngle = start;
    p.sweepAngle = sweep;
    p.fill = fill;
    p.filled = true;
    p.role = role;
    return Add(std::move(p));
}

Primitive& SceneWriter::Text(std::string text, PointF at, TextAnchor anchor, PrimitiveRole role,
                             double rotation) {
    Primitive p;
    p.kind = PrimitiveKind::Text;
    p.text = std::move(text);
    p.at = at;
    p.anchor = anchor;
    // The font size and colour come from the style, so every text in one scene shares them.
    p.fontSize = style_.fontSize;
    p.fill = style_.text;
    p.filled = true;
    p.rotation = rotation;
    p.role = role;
    return Add(std::move(p));
}

double WriteLegend(SceneWriter& out, const ChartModel& model, const RectF& area) {
    // With no series, nothing is drawn and the legend takes no height.
    if (model.series.empty())
        return 0;
    const double size = out.Style().fontSize;
    const double box = size * 0.8;
    const double gap = size * 0.4;
    const double entryGap = size * 1.5;
    const double lineHeight = LineHeight(size);
    // Entries fill lines from the left; each line is then centred.
    struct Entry {
        std::string text;
        double width;
    };
    std::vector<std::vector<Entry>> lines(1);
    double lineWidth = 0;
    for (const ChartSeries& series : model.series) {
        // Each name may take the area's width minus its box, but never less than one font size.
        const std::string text = FitText(series.name, size, std::max(area.width - box - gap, size));
        const double width = box + gap + TextWidth(text, size);
        // A line breaks only when it already holds an entry, so an entry wider than the area gets
        // a line of its own instead of leaving an empty line behind.
        if (!lines.back().empty() && lineWidth + entryGap + width > area.width) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lineWidth += (lines.back().empty() ? 0 : entryGap) + width;
        lines.back().push_back({text, width});
    }
    int series = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        double total = 0;
        for (const Entry& entry : lines[l])
            total += entry.width;
        // Every line holds at least one entry, so size() - 1 never wraps around.
        total += entryGap * static_cast<double>(lines[l].size() - 1);
        // A line wider than the area starts at its left edge instead of being centred.
        double x = area.x + std::max(0.0, (area.width - total) / 2);
        const double top = area.y + static_cast<double>(l) * lineHeight;
        for (const Entry& entry : lines[l]) {
            const Rgba colour = SeriesColour(out.Style(), static_cast<size_t>(series));
            out.Rect({x, top + (lineHeight - box) / 2, box, box}, colour, PrimitiveRole::Legend)
                .series = series;
            // The text's baseline sits at three quarters of the line's height.
            out.Text(entry.text, {x + box + gap, top + lineHeight * 0.75}, TextAnchor::Start,
                     PrimitiveRole::Legend)
                .series = series;
            x += entry.width + entryGap;
            ++series;
        }
    }
    // For example, two lines at size 10 take 2 * 13 = 26.
    return static_cast<double>(lines.size()) * lineHeight;
}

} // namespace tesvo::charts::layout
