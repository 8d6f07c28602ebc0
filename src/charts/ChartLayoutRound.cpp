// The round kinds: pies (one per series, slices per category) and the polar chart
// (categories around a circle, values outwards from its centre).
#include <algorithm>
#include <cmath>

#include "charts/ChartLayoutParts.h"

namespace tesvo::charts::layout {

namespace {

// The ray's angle of a point of the ellipse given by its parametric angle: slices
// measured this way keep their areas in proportion when a circle is flattened.
double RayAngle(double a, double b, double parametric) {
    // atan2 of the scaled sine and cosine gives the ray angle of the parametric point. The loops
    // bring the result within 180° of the parametric angle, so angles stay continuous past a full
    // turn (270 comes back as 270, not -90) and end - start stays positive.
    const double t = Radians(parametric);
    double degrees = std::atan2(b * std::sin(t), a * std::cos(t)) * 180 / kPi;
    while (degrees < parametric - 180)
        degrees += 360;
    while (degrees > parametric + 180)
        degrees -= 360;
    return degrees;
}

// Places texts where they overlap no text placed before and stay inside `bounds`.
class LabelPlacer {
public:
    // Boxes are placed first come, first served: each accepted box is kept, so the order of the
    // calls decides which labels win.
    LabelPlacer(RectF bounds, double fontSize) : bounds_(bounds), fontSize_(fontSize) {}
    bool Fits(const std::string& text, PointF at, TextAnchor anchor) {
        const double width = TextWidth(text, fontSize_);
        // The box's left edge is chosen to match the anchor.
        const double left = anchor == TextAnchor::Start ? at.x
                            : anchor == TextAnchor::End ? at.x - width
                                                        : at.x - width / 2;
        // The box spans one font size above the baseline at `at` and 0.3 below it, 1.3 in all.
        const RectF box{left, at.y - fontSize_, width, fontSize_ * 1.3};
        if (box.x < bounds_.x || box.y < bounds_.y || box.x + box.width > bounds_.x + bounds_.width ||
            box.y + box.height > bounds_.y + bounds_.height)
            return false;
        for (const RectF& other : placed_) {
            // The strict comparisons let boxes that only touch still count as apart.
            if (box.x < other.x + other.width && other.x < box.x + box.width &&
                box.y < other.y + other.height && other.y < box.y + box.height)
                return false;
        }
        placed_.push_back(box);
        return true;
    }

private:
    RectF bounds_;
    double fontSize_;
    std::vector<RectF> placed_;
};

// Labels on the right of the centre start at the point and those on the left end at it; near the
// top or bottom (where cos is within ±0.2, as at 90°) they are centred.
TextAnchor AnchorFor(double degrees) {
    const double x = std::cos(Radians(degrees));
    return x > 0.2 ? TextAnchor::Start : x < -0.2 ? TextAnchor::End : TextAnchor::Middle;
}

RectF Union(const RectF& a, const RectF& b) {
    // A first box with no size is treated as empty, so an initial empty plot does not pull the
    // union towards its position.
    if (a.width <= 0 && a.height <= 0)
        return b;
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The visible side of a 3D slice: the part of its rim in the front half, with the
// same rim `depth` lower.
std::vector<PointF> SliceSide(PointF c, double a, double b, double depth, double from, double to) {
    // The angles are clipped to 0–180, the lower half, where sines are positive on the y-down
    // canvas.
    from = std::max(from, 0.0);
    to = std::min(to, 180.0);
    std::vector<PointF> points;
    if (to <= from)
        return points;
    // One segment covers at most 5°, with at least two: 0–90 takes 18 steps, so 19 rim points,
    // then the same 19 moved down by depth.
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / 5)));
    for (int k = 0; k <= steps; ++k)
        points.push_back(OnEllipse(c, a, b, from + (to - from) * k / steps));
    // The lower copy runs backwards, so the points trace the outline of one closed polygon.
    for (int k = steps; k >= 0; --k) {
        PointF p = points[static_cast<size_t>(k)];
        p.y += depth;
        points.push_back(p);
    }
    return points;
}

struct Slice {
    size_t category;
    double start, sweep; // ray angles
};

void WritePie(SceneWriter& out, const ChartModel& model, size_t s, const RectF& cell, bool threeD,
              RectF& plot) {
    const ChartStyle& style = out.Style();
    const double fontSize = style.fontSize;
    const double line = LineHeight(fontSize);
    // The series's name above its pie.
    const std::string title = FitText(model.series[s].name, fontSize, cell.width);
    out.Text(title, {cell.x + cell.width / 2, cell.y + fontSize}, TextAnchor::Middle,
             PrimitiveRole::Legend)
        .series = static_cast<int>(s);
    // The room for the pie lies below the title row and is kept at least 1 high.
    const RectF room{cell.x, cell.y + line, cell.width, std::max(cell.height - line, 1.0)};
    double widest = 0;
    std::vector<std::string> labels;
    for (const std::string& category : model.categories) {
        labels.push_back(FitText(category, fontSize, std::max(room.width * 0.22, fontSize * 3)));
        widest = std::max(widest, TextWidth(labels.back(), fontSize));
    }
    const double flat = threeD ? 0.55 : 1.0;
    // The half width leaves the widest label plus one font size free on each side, and the height
    // is shared with flattening and depth; both are floored at 20% of the room's smaller side. For
    // a 300 × 200 room, widest 40 and size 10: min(100, 87) = 87.
    const double a = std::max(std::min((room.width - 2 * (widest + fontSize)) / 2,
                                       (room.height - 2 * line) / (2 * flat * (threeD ? 1.3 : 1))),
                              std::min(room.width, room.height) * 0.2);
    const double b = a * flat;
    const double depth = threeD ? a * 0.15 : 0;
    // The centre is raised by half the depth, so the top and side together stay centred in the
    // room.
    const PointF c{room.x + room.width / 2, room.y + room.height / 2 - depth / 2};
    const RectF box{c.x - a, c.y - b, 2 * a, 2 * b};
    plot = Union(plot, {box.x, box.y, box.width, box.height + depth});

    double total = 0;
    for (const double value : model.series[s].values)
        total += std::max(value, 0.0);
    if (!(total > 0)) {
        // Nothing to share out: the pie's outline alone.
        Primitive& outline = out.Wedge(box, 0, 360, style.grid, PrimitiveRole::Frame);
        outline.filled = false;
        outline.stroke = style.axis;
        outline.strokeWidth = 1;
        return;
    }
    std::vector<Slice> slices;
    // Sweeps are shared out on the unflattened circle and turned into ray angles, so flattening
    // keeps each slice's area in proportion.
    double parametric = -90; // from twelve o'clock, clockwise
    for (size_t i = 0; i < model.categories.size(); ++i) {
        const double value = model.series[s].values[i];
        // Zero, negative and NaN values get neither a slice nor a label.
        if (!(value > 0))
            continue;
        const double sweep = 360 * value / total;
        const double start = RayAngle(a, b, parametric);
        const double end = RayAngle(a, b, parametric + sweep);
        slices.push_back({i, start, sweep >= 360 ? 360 : end - start});
        parametric += sweep;
    }
    if (threeD) {
        for (const Slice& slice : slices) {
            // Slice angles run from -90 up to 270, so a slice can reach the front half either as
            // is or one turn earlier; 350–400 becomes -10–40 and is clipped to 0–40.
            for (const double turn : {0.0, 360.0}) { // the front half, seen twice round
                std::vector<PointF> side =
                    SliceSide(c, a, b, depth, slice.start - turn, slice.start + slice.sweep - turn);
                if (!side.empty())
                    Tag(out.Polygon(std::move(side), Shade(SeriesColour(style, slice.category), 0.7)),
                        slice.category, s);
            }
        }
    }
    // The tops are written after the sides, so they cover the sides, and the white stroke
    // separates neighbouring slices.
    for (const Slice& slice : slices) {
        Primitive& wedge = out.Wedge(box, slice.start, slice.sweep, SeriesColour(style, slice.category));
        wedge.stroke = {255, 255, 255, 255};
        wedge.strokeWidth = 1;
        Tag(wedge, slice.category, s);
    }
    LabelPlacer placer(room, fontSize); // below the title
    for (const Slice& slice : slices) {
        const double middle = slice.start + slice.sweep / 2;
        // Labels sit just outside the rim; those on the lower half move down past the 3D side.
        PointF at = OnEllipse(c, a + fontSize * 0.6, b + fontSize * 0.6, middle);
        if (std::sin(Radians(middle)) > 0)
            at.y += depth + fontSize * 0.7;
        const TextAnchor anchor = AnchorFor(middle);
        // A label that would overlap an earlier one or leave the room below the title is dropped.
        if (placer.Fits(labels[slice.category], at, anchor))
            Tag(out.Text(labels[slice.category], at, anchor, PrimitiveRole::DataLabel), slice.category, s);
    }
}

} // namespace

void LayOutPie(SceneWriter& out, const ChartModel& model, const RectF& area, bool threeD) {
    const size_t count = model.series.size();
    RectF plot{area.x + area.width / 2, area.y + area.height / 2, 0, 0};
    if (count > 0) {
        // For five series, the grid has three columns and two rows.
        const size_t columns = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
        const size_t rows = (count + columns - 1) / columns;
        const double width = area.width / static_cast<double>(columns);
        const double height = area.height / static_cast<double>(rows);
        RectF used;
        for (size_t s = 0; s < count; ++s) {
            const RectF cell{area.x + width * static_cast<double>(s % columns),
                             area.y + height * static_cast<double>(s / columns), width, height};
            WritePie(out, model, s, cell, threeD, used);
        }
        plot = used;
    }
    // With no series, the plot is a zero-size rectangle at the area's centre.
    out.Scene().plot = plot;
}

void LayOutPolar(SceneWriter& out, const ChartModel& model, const RectF& area) {
    const ChartStyle& style = out.Style();
    const double fontSize = style.fontSize;
    const double line = LineHeight(fontSize);
    const size_t count = model.categories.size();
    double widest = 0;
    std::vector<std::string> labels;
    for (const std::string& category : model.categories) {
        labels.push_back(FitText(category, fontSize, std::max(area.width * 0.2, fontSize * 3)));
        widest = std::max(widest, TextWidth(labels.back(), fontSize));
    }
    // Sized like a pie: room is left for the category labels at the sides and for text rows above
    // and below, with the same 20% floor.
    const double radius = std::max(std::min((area.width - 2 * (widest + fontSize)) / 2,
                                            (area.height - 2 * line - fontSize) / 2),
                                   std::min(area.width, area.height) * 0.2);
    const PointF c{area.x + area.width / 2, area.y + area.height / 2};
    out.Scene().plot = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};

    // Starting from 0 keeps 0 inside the range, as NiceScale does too.
    double low = 0, high = 0;
    for (const ChartSeries& series : model.series) {
        for (const double value : series.values) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    // Roughly one interval per 2.5 font sizes of radius, but never fewer than 2: a radius of 100
    // at size 10 gives 4.
    const ValueScale scale = NiceScale(low, high, static_cast<int>(std::max(2.0, radius / (fontSize * 2.5))));
    const double slot = count > 0 ? 360.0 / static_cast<double>(count) : 360;
    // A marker is 20% of the arc between two spokes, clamped to between 2 and 5.
    const double marker = std::clamp(radius * Radians(slot) * 0.2, 2.0, 5.0);
    // Values reach short of the rim, so a marker at the top value stays inside it.
    const double reach = std::max(radius - marker - 1, 1.0);
    // Category 0 sits at twelve o'clock and the rest follow clockwise.
    const auto angle = [slot](double i) { return -90 + slot * i; };
    const auto point = [&](double i, double value) {
        // The centre stands for the scale's low value, so with negative values zero is a ring,
        // drawn in the axis colour.
        const double r = scale.Fraction(value) * reach;
        const double t = Radians(angle(i));
        return PointF{c.x + r * std::cos(t), c.y + r * std::sin(t)};
    };

    // Rings at the round values, spokes at the categories, labels round the rim; the
    // values' labels go up the first spoke where no category's label stands.
    std::vector<std::pair<double, double>> rings;
    for (const double tick : scale.Ticks()) {
        const double r = scale.Fraction(tick) * reach;
        rings.push_back({tick, r});
        // The ring at the centre has radius 0 and is not drawn.
        if (r > 0) {
            Primitive& ring = out.Wedge({c.x - r, c.y - r, 2 * r, 2 * r}, 0, 360, style.grid,
                                        PrimitiveRole::Frame);
            ring.filled = false;
            ring.stroke = tick == 0 ? style.axis : style.grid;
            ring.strokeWidth = 1;
        }
    }
    // Category labels are placed before value labels, so they take priority where the two overlap.
    LabelPlacer placer({area.x, area.y, area.width, area.height}, fontSize);
    for (size_t i = 0; i < count; ++i) {
        const double t = Radians(angle(static_cast<double>(i)));
        out.Line(c, {c.x + radius * std::cos(t), c.y + radius * std::sin(t)}, style.grid, 1);
        PointF at{c.x + (radius + fontSize * 0.5) * std::cos(t),
                  c.y + (radius + fontSize * 0.5) * std::sin(t) + fontSize * 0.35};
        // Labels near the top are raised and those near the bottom lowered, so they clear the rim.
        if (std::sin(t) < -0.5)
            at.y -= fontSize * 0.3;
        else if (std::sin(t) > 0.5)
            at.y += fontSize * 0.6;
        const TextAnchor anchor = AnchorFor(angle(static_cast<double>(i)));
        if (placer.Fits(labels[i], at, anchor))
            out.Text(labels[i], at, anchor, PrimitiveRole::CategoryLabel).category = static_cast<int>(i);
    }
    for (const auto& [tick, r] : rings) {
        const std::string text = ValueText(tick, scale, model.asPercentage);
        // Value labels sit just right of the first spoke (twelve o'clock), above each ring.
        const PointF at{c.x + fontSize * 0.3, c.y - r - 2};
        if (placer.Fits(text, at, TextAnchor::Start))
            out.Text(text, at, TextAnchor::Start, PrimitiveRole::ValueLabel);
    }

    // Each series round the circle, in pieces per category like a line.
    for (size_t s = 0; s < model.series.size(); ++s) {
        const Rgba colour = SeriesColour(style, s);
        const std::vector<double>& values = model.series[s].values;
        // Each category's piece runs from the midpoint towards the previous point, through its own
        // point, to the midpoint towards the next. The pieces join into a closed loop while each
        // is tagged to one category; a single category draws only its dot.
        for (size_t i = 0; i < count && count > 1; ++i) {
            const size_t before = (i + count - 1) % count, after = (i + 1) % count;
            const PointF here = point(static_cast<double>(i), values[i]);
            const PointF p = point(static_cast<double>(before), values[before]);
            const PointF q = point(static_cast<double>(after), values[after]);
            Tag(out.Polyline({{(p.x + here.x) / 2, (p.y + here.y) / 2}, here,
                              {(q.x + here.x) / 2, (q.y + here.y) / 2}},
                             colour, 2),
                i, s);
        }
        // Dots are written after every line of the series, so they lie on top of it.
        for (size_t i = 0; i < count; ++i) {
            const PointF at = point(static_cast<double>(i), values[i]);
            Primitive& dot = out.Wedge({at.x - marker, at.y - marker, 2 * marker, 2 * marker}, 0, 360, colour);
            dot.stroke = {255, 255, 255, 255};
            dot.strokeWidth = 1;
            Tag(dot, i, s);
        }
    }
}

} // namespace tesvo::charts::layout
