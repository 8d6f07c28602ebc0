// The kinds with a category axis and a value axis: columns, bars, lines, areas,
// candles and scatter points. Columns and bars are one layout turned on its side.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "charts/ChartLayoutParts.h"

namespace tesvo::charts::layout {

namespace {

constexpr double kSlant = 0.70710678; // sine and cosine of 45 degrees

// Only the bar kinds run their categories down the page; every other kind here is vertical.
bool IsHorizontal(ChartKind kind) {
    return kind == ChartKind::Bar || kind == ChartKind::StackedBar || kind == ChartKind::FloatingBar;
}

bool IsStacked(ChartKind kind) {
    return kind == ChartKind::StackedColumn || kind == ChartKind::StackedColumn3d ||
           kind == ChartKind::StackedBar || kind == ChartKind::StackedArea;
}

bool HasMarkers(ChartKind kind) {
    return kind == ChartKind::Line || kind == ChartKind::Scatter;
}

// The lowest and highest value the axis must show.
std::pair<double, double> ValueRange(const ChartModel& model, ChartKind kind) {
    // Both ends start at 0, so the axis always includes zero. Stacked kinds total a category's
    // positive and negative values separately, so 3, -2, 5 give 8 and -2; other kinds take the
    // single highest and lowest, 5 and -2. Every series must hold a value for each category.
    double low = 0, high = 0;
    const size_t count = model.categories.size();
    for (size_t i = 0; i < count; ++i) {
        double up = 0, down = 0;
        for (const ChartSeries& series : model.series) {
            const double value = series.values[i];
            if (IsStacked(kind)) {
                (value >= 0 ? up : down) += value;
            } else {
                up = std::max(up, value);
                down = std::min(down, value);
            }
        }
        high = std::max(high, up);
        low = std::min(low, down);
    }
    return {low, high};
}

// Where categories and values go. Vertical charts run the categories left to right and
// the values upwards; horizontal ones the categories downwards and the values to the
// right. In 3D the fronts stand in `front`, `depth` below and left of the plot's
// top right corner.
struct Axes {
    bool horizontal = false;
    RectF plot, front;
    ValueScale scale;
    size_t count = 0;
    double pad = 0; // room left at both ends of the value axis (for markers)
    double depth = 0;

    // Each category gets an equal share of the front along the category axis, and an empty chart
    // counts as one category so nothing divides by zero.
    double Slot() const {
        return (horizontal ? front.height : front.width) / static_cast<double>(std::max<size_t>(count, 1));
    }
    // Example: a front 300 wide with 3 categories gives slots of 100 and centres at x+50, x+150
    // and x+250.
    double Centre(size_t i) const {
        return (horizontal ? front.y : front.x) + (static_cast<double>(i) + 0.5) * Slot();
    }
    // Maps a value through the scale's fraction onto the front, keeping pad free at both ends.
    // Vertically the fraction is measured up from the bottom edge, because screen y grows
    // downwards.
    double Value(double value) const {
        const double f = scale.Fraction(value);
        if (horizontal)
            return front.x + pad + f * (front.width - 2 * pad);
        return front.y + front.height - pad - f * (front.height - 2 * pad);
    }
    // The box from value a to value b across [centre + from, centre + to].
    RectF Box(size_t i, double from, double to, double a, double b) const {
        const double c = Centre(i);
        const double p = Value(a), q = Value(b);
        // p and q may come in either order, so the box starts at the smaller one and takes the
        // absolute difference; negative columns therefore hang below zero.
        if (horizontal)
            return {std::min(p, q), c + from, std::fabs(q - p), to - from};
        return {c + from, std::min(p, q), to - from, std::fabs(q - p)};
    }
    PointF Point(double along, double value) const {
        return horizontal ? PointF{Value(value), along} : PointF{along, Value(value)};
    }
};

// Result of fitting the category names: FitAxes uses it to size the plot and WriteCategoryLabels
// to draw the names.
struct CategoryLabels {
    std::vector<std::string> texts; // fitted
    double rotation = 0;
    size_t every = 1; // only every so many is shown
    double extent = 0; // room they take across the axis
};

// Each name is first shortened to maxWidth, and the widest result decides the rest. Bars stack
// their names in rows, so when a row is thinner than a text line only every n-th name is shown:
// slot 5 with line height 14 gives every 3.
CategoryLabels FitCategoryLabels(const ChartModel& model, double slot, double fontSize,
                                 double maxWidth, bool horizontal) {
    CategoryLabels labels;
    double widest = 0;
    for (const std::string& category : model.categories) {
        labels.texts.push_back(FitText(category, fontSize, maxWidth));
        widest = std::max(widest, TextWidth(labels.texts.back(), fontSize));
    }
    const double line = LineHeight(fontSize);
    if (horizontal) {
        labels.every = static_cast<size_t>(std::max(1.0, std::ceil(line / std::max(slot, 1e-6))));
        labels.extent = widest + fontSize * 0.5;
        return labels;
    }
    // Flat labels are used when the widest one plus a little padding fits the slot. Otherwise they
    // are turned, and spacing is tested against slot times sin 45, the gap measured across the
    // slanted lines.
    if (widest + fontSize * 0.6 <= slot) {
        labels.extent = line + fontSize * 0.3;
        return labels;
    }
    // Turned labels stand side by side: their lines need a line's height between them.
    labels.rotation = -45;
    labels.every = static_cast<size_t>(std::max(1.0, std::ceil(line / std::max(slot * kSlant, 1e-6))));
    labels.extent = (widest + fontSize) * kSlant + fontSize * 0.6;
    return labels;
}

// The label of every tick is measured, since the widest value text decides how far the plot must
// stand from the edge.
double WidestValueText(const ValueScale& scale, bool asPercentage, double fontSize) {
    double widest = 0;
    for (const double tick : scale.Ticks())
        widest = std::max(widest, TextWidth(ValueText(tick, scale, asPercentage), fontSize));
    return widest;
}

// Depth of the 3D offset, clamped to 2–14. Example: a 40-wide slot with two series in Column3d
// gives 40×0.75/2×0.5 = 7.5. Parallel columns need one step per series, so their clamped depth is
// multiplied by the series count; all other kinds get 0.
double ThreeDDepth(const ChartModel& model, ChartKind kind, double slot) {
    const double series = static_cast<double>(std::max<size_t>(model.series.size(), 1));
    switch (kind) {
    case ChartKind::Column3d:
        return std::clamp(slot * 0.75 / series * 0.5, 2.0, 14.0);
    case ChartKind::StackedColumn3d:
        return std::clamp(slot * 0.3, 2.0, 14.0);
    case ChartKind::ParallelColumn3d:
        return std::clamp(slot * 0.4, 2.0, 14.0) * series;
    default:
        return 0;
    }
}

Axes FitAxes(const ChartModel& model, ChartKind kind, const RectF& area, double fontSize,
             CategoryLabels& labels) {
    Axes axes;
    axes.horizontal = IsHorizontal(kind);
    axes.count = model.categories.size();
    const auto [low, high] = ValueRange(model, kind);
    const double line = LineHeight(fontSize);
    const double count = static_cast<double>(std::max<size_t>(axes.count, 1));
    if (axes.horizontal) {
        const double bottom = line + fontSize * 0.5;
        // Value labels are measured on a rough five-tick scale first, because the real tick count
        // depends on the plot width, and the plot width depends on the label width.
        const ValueScale rough = NiceScale(low, high, 5);
        const double valueWidth = WidestValueText(rough, model.asPercentage, fontSize);
        const double top = area.y + fontSize * 0.3;
        const double height = std::max(area.height - bottom - fontSize * 0.3, 1.0);
        labels = FitCategoryLabels(model, height / count, fontSize,
                                   std::max(area.width * 0.3, fontSize * 3), true);
        // The values' labels stand centred under their ticks, the first and last ones
        // half outside the plot.
        const auto across = [&](double labelWidth) {
            // The plot starts after the category names, or half a value label in from the edge if
            // that lies further right, so the first centred value label still fits.
            const double left = std::max(area.x + labels.extent, area.x + labelWidth / 2);
            return std::make_pair(left, std::max(area.x + area.width - labelWidth / 2 - left, 1.0));
        };
        auto [left, width] = across(valueWidth);
        // At least two ticks; each tick needs its label's width plus one and a half font sizes.
        const int ticks = static_cast<int>(std::max(2.0, width / (valueWidth + fontSize * 1.5)));
        axes.scale = NiceScale(low, high, ticks);
        const double finalWidth = WidestValueText(axes.scale, model.asPercentage, fontSize);
        // Only labels wider than the rough ones narrow the plot again; narrower ones keep the
        // first fit.
        if (finalWidth > valueWidth)
            std::tie(left, width) = across(finalWidth);
        axes.plot = {left, top, width, height};
    } else {
        // Vertical charts take the tick count from the height, with 2.4 font sizes per tick after
        // three lines are set aside: height 300, font 10 and line height 12 give (300-36)/24 = 11
        // ticks.
        const int ticks = static_cast<int>(std::max(2.0, (area.height - 3 * line) / (fontSize * 2.4)));
        axes.scale = NiceScale(low, high, ticks);
        const double valueWidth = WidestValueText(axes.scale, model.asPercentage, fontSize);
        double left = area.x + valueWidth + fontSize * 0.5;
        const double right = area.x + area.width - fontSize * 0.5;
        const double maxLabel = std::max(area.height * 0.3, fontSize * 3);
        labels = FitCategoryLabels(model, std::max(right - left, 1.0) / count, fontSize, maxLabel, false);
        // Turned labels may push the plot right so the first slanted name fits. Since that changes
        // the slot width, the labels are fitted again.
        if (labels.rotation != 0) {
            // The first turned label hangs to the left of its category.
            double widest = 0;
            if (!labels.texts.empty())
                widest = TextWidth(labels.texts.front(), fontSize);
            const double slot = std::max(right - left, 1.0) / count;
            left = std::max(left, area.x + widest * kSlant - slot / 2 + fontSize);
            labels = FitCategoryLabels(model, std::max(right - left, 1.0) / count, fontSize,
                                       maxLabel, false);
        }
        const double top = area.y + fontSize * 0.6;
        axes.plot = {left, top, std::max(right - left, 1.0),
                     std::max(area.y + area.height - labels.extent - top, 1.0)};
    }
    axes.front = axes.plot;
    // Depth is capped at 30% of the plot height and then taken off the front's top and right,
    // leaving room for 3D faces drawn up and to the right.
    axes.depth = std::min(ThreeDDepth(model, kind, axes.Slot()), axes.plot.height * 0.3);
    axes.front.y += axes.depth;
    axes.front.height -= axes.depth;
    axes.front.width -= axes.depth;
    // Markers and candles get a pad of 30% of a slot, clamped to 2–6, so nothing at the lowest or
    // highest value sticks out of the front: slot 10 gives 3.
    if (HasMarkers(kind) || kind == ChartKind::Candlestick)
        axes.pad = std::clamp(axes.Slot() * 0.3, 2.0, 6.0);
    return axes;
}

void WriteGrid(SceneWriter& out, const Axes& axes, bool asPercentage) {
    const ChartStyle& style = out.Style();
    const RectF& f = axes.front;
    const double fontSize = style.fontSize;
    for (const double tick : axes.scale.Ticks()) {
        const double at = axes.Value(tick);
        // The zero tick is drawn in the axis colour, all other ticks as grid lines.
        const Rgba colour = tick == 0 ? style.axis : style.grid;
        const std::string text = ValueText(tick, axes.scale, asPercentage);
        if (axes.horizontal) {
            out.Line({at, f.y}, {at, f.y + f.height}, colour, 1);
            // Low enough to clear the name of the last category, which may hang below its row.
            out.Text(text, {at, f.y + f.height + fontSize * 1.45}, TextAnchor::Middle,
                     PrimitiveRole::ValueLabel);
        } else {
            out.Line({f.x, at}, {f.x + f.width, at}, colour, 1);
            out.Text(text, {f.x - fontSize * 0.4, at + fontSize * 0.35}, TextAnchor::End,
                     PrimitiveRole::ValueLabel);
        }
    }
    // The category axis's line at the lowest value (which the zero line is, unless
    // there are negative values).
    const double base = axes.Value(axes.scale.low);
    if (axes.horizontal)
        out.Line({base, f.y}, {base, f.y + f.height}, style.axis, 1);
    else
        out.Line({f.x, base}, {f.x + f.width, base}, style.axis, 1);
}

void WriteCategoryLabels(SceneWriter& out, const Axes& axes, const CategoryLabels& labels) {
    const double fontSize = out.Style().fontSize;
    // Counted back from the last category: the latest year always keeps its name.
    const size_t first = labels.texts.empty() ? 0 : (labels.texts.size() - 1) % labels.every;
    for (size_t i = first; i < labels.texts.size(); i += labels.every) {
        const double c = axes.Centre(i);
        Primitive* text;
        if (axes.horizontal) {
            text = &out.Text(labels.texts[i], {axes.front.x - fontSize * 0.4, c + fontSize * 0.35},
                             TextAnchor::End, PrimitiveRole::CategoryLabel);
        } else if (labels.rotation == 0) {
            text = &out.Text(labels.texts[i], {c, axes.front.y + axes.front.height + fontSize * 1.15},
                             TextAnchor::Middle, PrimitiveRole::CategoryLabel);
        } else {
            // Turned labels are anchored at their end, a little right of and below the centre, so
            // each name ends at its own category.
            text = &out.Text(labels.texts[i],
                             {c + fontSize * 0.35, axes.front.y + axes.front.height + fontSize * 0.9},
                             TextAnchor::End, PrimitiveRole::CategoryLabel, labels.rotation);
        }
        // Each label records the index of its category.
        text->category = static_cast<int>(i);
    }
}

// A column with its top and side faces when the chart is 3D: the side faces go first
// so the column in front covers them.
void WriteColumn(SceneWriter& out, const RectF& box, Rgba colour, double depth, size_t category,
                 size_t series, bool horizontal) {
    // Only vertical columns get faces: a top face shaded by 1.3 and a right face shaded by 0.7,
    // each reaching depth up and to the right.
    if (depth > 0 && !horizontal) {
        const double l = box.x, r = box.x + box.width, t = box.y, b = box.y + box.height;
        Tag(out.Polygon({{l, t}, {l + depth, t - depth}, {r + depth, t - depth}, {r, t}},
                        Shade(colour, 1.3)),
            category, series);
        Tag(out.Polygon({{r, t}, {r + depth, t - depth}, {r + depth, b - depth}, {r, b}},
                        Shade(colour, 0.7)),
            category, series);
    }
    // The front face is written last, so it lies over its own faces.
    Tag(out.Rect(box, colour, PrimitiveRole::Data), category, series);
}

void WriteColumns(SceneWriter& out, const Axes& axes, const ChartModel& model) {
    const size_t count = std::max<size_t>(model.series.size(), 1);
    // The series share 75% of the slot, and each column keeps 90% of its share. Slot 40 with two
    // series gives shares of 15, and the first column spans -14.25 to -0.75 around the centre.
    const double group = axes.Slot() * 0.75;
    const double width = group / static_cast<double>(count);
    for (size_t i = 0; i < axes.count; ++i) {
        for (size_t s = 0; s < model.series.size(); ++s) {
            const double from = -group / 2 + static_cast<double>(s) * width;
            const RectF box = axes.Box(i, from + width * 0.05, from + width * 0.95, 0, model.series[s].values[i]);
            WriteColumn(out, box, SeriesColour(out.Style(), s), axes.depth, i, s, axes.horizontal);
        }
    }
}

void WriteStackedColumns(SceneWriter& out, const Axes& axes, const ChartModel& model) {
    // Stacks are 60% of the slot wide. Positive values pile up from 0 and negative ones down from
    // 0 on separate running totals, so 3, -2, 5 give boxes 0 to 3, 0 to -2 and 3 to 8.
    const double half = axes.Slot() * 0.3;
    for (size_t i = 0; i < axes.count; ++i) {
        double up = 0, down = 0;
        for (size_t s = 0; s < model.series.size(); ++s) {
            const double value = model.series[s].values[i];
            double& base = value >= 0 ? up : down;
            const RectF box = axes.Box(i, -half, half, base, base + value);
            base += value;
            WriteColumn(out, box, SeriesColour(out.Style(), s), axes.depth, i, s, axes.horizontal);
        }
    }
}

// Series one behind the other: the last series at the back, drawn first.
void WriteParallelColumns(SceneWriter& out, const Axes& axes, const ChartModel& model) {
    const size_t count = std::max<size_t>(model.series.size(), 1);
    // Each series index moves its row one step up and right, and its faces are 80% of a step deep,
    // leaving a gap before the next row. Counting s downwards writes the back row first.
    const double step = axes.depth / static_cast<double>(count);
    const double half = axes.Slot() * 0.3;
    for (size_t s = model.series.size(); s-- > 0;) {
        const double shift = step * static_cast<double>(s);
        for (size_t i = 0; i < axes.count; ++i) {
            RectF box = axes.Box(i, -half, half, 0, model.series[s].values[i]);
            box.x += shift;
            box.y -= shift;
            WriteColumn(out, box, SeriesColour(out.Style(), s), step * 0.8, i, s, false);
        }
    }
}

// Series in pairs: each pair's bar runs from its first value to its second; a series
// left without a partner runs from 0.
void WriteFloatingColumns(SceneWriter& out, const Axes& axes, const ChartModel& model) {
    const size_t series = model.series.size();
    const size_t bars = std::max<size_t>((series + 1) / 2, 1);
    const double group = axes.Slot() * 0.6;
    const double width = group / static_cast<double>(bars);
    for (size_t i = 0; i < axes.count; ++i) {
        // Pairs are series 0–1, 2–3 and so on; with three series, the third gives a bar from 0 to
        // its own value. Each bar takes the colour of its pair's first series.
        for (size_t b = 0; b * 2 < series; ++b) {
            const double first = model.series[b * 2].values[i];
            const bool paired = b * 2 + 1 < series;
            const double from = paired ? first : 0;
            const double to = paired ? model.series[b * 2 + 1].values[i] : first;
            const double offset = -group / 2 + static_cast<double>(b) * width;
            const RectF box = axes.Box(i, offset + width * 0.05, offset + width * 0.95, from, to);
            WriteColumn(out, box, SeriesColour(out.Style(), b * 2), 0, i, b * 2, axes.horizontal);
        }
    }
}

// Four series give each category a candle: high, low, open and close. With fewer,
// each series's candles run from its value at the category before (0 at the first)
// to its value at this one, so a candle shows the change.
void WriteCandles(SceneWriter& out, const Axes& axes, const ChartModel& model) {
    const ChartStyle& style = out.Style();
    const size_t series = model.series.size();
    // Only the first four series are read. A rising candle (close ≥ open) takes the first series
    // colour, a falling one the second.
    if (series >= 4) {
        const double half = axes.Slot() * 0.3;
        for (size_t i = 0; i < axes.count; ++i) {
            const double high = model.series[0].values[i], low = model.series[1].values[i];
            const double open = model.series[2].values[i], close = model.series[3].values[i];
            const double c = axes.Centre(i);
            // The wick runs from high to low through the centre and is written before the body, so
            // the body covers it.
            Tag(out.Polyline({axes.Point(c, high), axes.Point(c, low)}, style.axis, 1), i, 0);
            const Rgba colour = SeriesColour(style, close >= open ? 0 : 1);
            Tag(out.Rect(axes.Box(i, -half, half, open, close), colour, PrimitiveRole::Data), i, 0);
        }
        return;
    }
    const double group = axes.Slot() * 0.6;
    const double width = group / static_cast<double>(std::max<size_t>(series, 1));
    for (size_t s = 0; s < series; ++s) {
        const Rgba colour = SeriesColour(style, s);
        for (size_t i = 0; i < axes.count; ++i) {
            // Example: values 2, 5, 4 give candles 0 to 2, 2 to 5 and 5 to 4. The last one falls,
            // so it is filled with the colour shaded by 1.6, while rising candles take the plain
            // colour.
            const double open = i == 0 ? 0 : model.series[s].values[i - 1];
            const double close = model.series[s].values[i];
            const double from = -group / 2 + static_cast<double>(s) * width + width * 0.1;
            const double to = from + width * 0.8;
            const Rgba fill = close >= open ? colour : Shade(colour, 1.6);
            Primitive& body = out.Rect(axes.Box(i, from, to, open, close), fill, PrimitiveRole::Data);
            body.stroke = colour;
            body.strokeWidth = 1;
            Tag(body, i, s);
            const double c = axes.Centre(i);
            // A bar across the candle marks the closing value.
            Tag(out.Polyline({axes.Point(c + from, close), axes.Point(c + to, close)}, colour, 2), i, s);
        }
    }
}

// Halfway between category i and the one before (or after); at the ends, the
// plot's own edge.
double Between(const Axes& axes, size_t i, int side) {
    // For side < 0 at the first category, or side > 0 at the last, the centre itself is returned.
    const double c = axes.Centre(i);
    if (side < 0)
        return i == 0 ? c : c - axes.Slot() / 2;
    return i + 1 >= axes.count ? c : c + axes.Slot() / 2;
}

// The midpoint of a value and its neighbour on the given side, paired with Between: values 2 and 6
// give 4. At either end the value itself is returned.
double ValueBetween(const std::vector<double>& values, size_t i, int side) {
    if (side < 0)
        return i == 0 ? values[i] : (values[i] + values[i - 1]) / 2;
    return i + 1 >= values.size() ? values[i] : (values[i] + values[i + 1]) / 2;
}

void WriteMarker(SceneWriter& out, PointF at, double radius, Rgba colour, size_t i, size_t s) {
    // A full 0–360 wedge gives a round marker, outlined in white.
    Primitive& marker = out.Wedge({at.x - radius, at.y - radius, radius * 2, radius * 2}, 0, 360, colour);
    marker.stroke = {255, 255, 255, 255};
    marker.strokeWidth = 1;
    Tag(marker, i, s);
}

// Each category's piece of a line runs from halfway to the previous category to
// halfway to the next, so that the pieces join into one line.
void WriteLines(SceneWriter& out, const Axes& axes, const ChartModel& model, bool lines) {
    // The radius is one less than the pad and at least 1, so Line and Scatter pads of 2–6 give
    // radii of 1–5.
    const double radius = std::max(axes.pad - 1, 1.0);
    for (size_t s = 0; s < model.series.size(); ++s) {
        const Rgba colour = SeriesColour(out.Style(), s);
        const std::vector<double>& values = model.series[s].values;
        // Scatter passes lines as false, so only markers are written. With a single category the
        // piece has one point and is dropped.
        for (size_t i = 0; i < axes.count && lines; ++i) {
            std::vector<PointF> piece;
            if (i > 0)
                piece.push_back(axes.Point(Between(axes, i, -1), ValueBetween(values, i, -1)));
            piece.push_back(axes.Point(axes.Centre(i), values[i]));
            if (i + 1 < axes.count)
                piece.push_back(axes.Point(Between(axes, i, 1), ValueBetween(values, i, 1)));
            if (piece.size() > 1)
                Tag(out.Polyline(std::move(piece), colour, 2), i, s);
        }
        // Markers are written after all of a series's line pieces, so they lie on top of them.
        for (size_t i = 0; i < axes.count; ++i)
            WriteMarker(out, axes.Point(axes.Centre(i), values[i]), radius, colour, i, s);
    }
}

// Areas in pieces per category like lines, filled down to 0 or, stacked, to the
// series below. Unstacked, the series with the highest values go behind the others.
void WriteAreas(SceneWriter& out, const Axes& axes, const ChartModel& model, bool stacked) {
    // Unstacked areas are ordered by their highest value, largest first, with ties kept in series
    // order. The tallest area is written first and so ends up behind the others.
    std::vector<size_t> order(model.series.size());
    for (size_t s = 0; s < order.size(); ++s)
        order[s] = s;
    if (!stacked) {
        const auto highest = [&model](size_t s) {
            const std::vector<double>& values = model.series[s].values;
            return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        };
        std::stable_sort(order.begin(), order.end(),
                         [&highest](size_t a, size_t b) { return highest(a) > highest(b); });
    }
    const std::vector<double> zero(axes.count, 0.0);
    std::vector<double> base = zero;
    const double left = axes.front.x, right = axes.front.x + axes.front.width;
    for (const size_t s : order) {
        // When stacked, each series's top is its values plus the running base, and that top then
        // becomes the base for the next series.
        std::vector<double> top = model.series[s].values;
        if (stacked) {
            for (size_t i = 0; i < axes.count; ++i)
                top[i] += base[i];
        }
        const std::vector<double>& bottom = stacked ? base : zero;
        const Rgba line = Shade(SeriesColour(out.Style(), s), 0.7);
        // Opaque, and outlined in its own colour, so the pieces join without seams.
        const Rgba fill = Shade(SeriesColour(out.Style(), s), 1.25);
        for (size_t i = 0; i < axes.count; ++i) {
            // The first and last pieces reach the front's edges instead of stopping at a centre,
            // so the area fills the plot from side to side.
            const double xl = i == 0 ? left : Between(axes, i, -1);
            const double xr = i + 1 >= axes.count ? right : Between(axes, i, 1);
            const double c = axes.Centre(i);
            const PointF topLeft{xl, axes.Value(ValueBetween(top, i, -1))};
            const PointF topMiddle{c, axes.Value(top[i])};
            const PointF topRight{xr, axes.Value(ValueBetween(top, i, 1))};
            // Six points: bottom-left, the three top points, bottom-right, then back along the
            // bottom through the centre.
            Primitive& piece = out.Polygon({{xl, axes.Value(ValueBetween(bottom, i, -1))}, topLeft,
                                            topMiddle, topRight,
                                            {xr, axes.Value(ValueBetween(bottom, i, 1))},
                                            {c, axes.Value(bottom[i])}},
                                           fill);
            piece.stroke = fill;
            piece.strokeWidth = 0.5;
            Tag(piece, i, s);
            // The top edge is outlined separately in the line colour (shade 0.7).
            Tag(out.Polyline({topLeft, topMiddle, topRight}, line, 1.5), i, s);
        }
        if (stacked)
            base = top;
    }
}

} // namespace

void LayOutCartesian(SceneWriter& out, const ChartModel& model, ChartKind kind, const RectF& area) {
    CategoryLabels labels;
    const Axes axes = FitAxes(model, kind, area, out.Style().fontSize, labels);
    // The plot rectangle is stored on the scene before anything is drawn.
    out.Scene().plot = axes.plot;
    // Grid and labels are written before the data, so the data is drawn over them.
    WriteGrid(out, axes, model.asPercentage);
    WriteCategoryLabels(out, axes, labels);
    switch (kind) {
    case ChartKind::Column:
    case ChartKind::Column3d:
    case ChartKind::Bar:
        WriteColumns(out, axes, model);
        break;
    case ChartKind::StackedColumn:
    case ChartKind::StackedColumn3d:
    case ChartKind::StackedBar:
        WriteStackedColumns(out, axes, model);
        break;
    case ChartKind::ParallelColumn3d:
        WriteParallelColumns(out, axes, model);
        break;
    case ChartKind::FloatingColumn:
    case ChartKind::FloatingBar:
        WriteFloatingColumns(out, axes, model);
        break;
    case ChartKind::Candlestick:
        WriteCandles(out, axes, model);
        break;
    case ChartKind::Area:
    case ChartKind::StackedArea:
        WriteAreas(out, axes, model, kind == ChartKind::StackedArea);
        break;
    case ChartKind::Scatter:
        WriteLines(out, axes, model, false);
        break;
    // Line, and any kind not listed above, ends up here and is drawn as lines with markers.
    default:
        WriteLines(out, axes, model, true);
        break;
    }
}

} // namespace tesvo::charts::layout
