// The layouts of every chart type over data of every shape, checked for what a reader
// of the chart relies on: the data inside the plot, sizes in proportion to the values,
// the categories in order, texts legible, the legend naming the series.
#include "charts/ChartScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "charts/ChartLayoutParts.h"

namespace tesvo::charts {
namespace {

// Slack in page units for the border and separation tests, so that elements placed exactly on an
// edge pass despite rounding.
constexpr double kTolerance = 0.01;
using layout::kPi;

// A named data set; the name goes into failure messages.
struct Shape {
    std::string name;
    ChartModel model;
};

// Every shape has asPercentage on, so value labels end in '%' unless a test turns it off.
ChartModel Model(std::vector<std::string> categories, std::vector<ChartSeries> series) {
    ChartModel model;
    model.asPercentage = true;
    model.categories = std::move(categories);
    model.series = std::move(series);
    return model;
}

// Tests below pick shapes by index (1 one period, 2 fifty periods, 3 negatives), so this order
// must stay.
std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    // A series with no values and no categories; the layout must still give it a legend entry.
    shapes.push_back({"no periods", Model({}, {{"Results", {}}})});
    shapes.push_back({"one period", Model({"2009-2010"}, {{"Results", {12.5}}})});
    std::vector<std::string> years;
    std::vector<double> growing;
    for (int i = 0; i < 50; ++i) {
        years.push_back(std::to_string(1970 + i) + "-" + std::to_string(1971 + i));
        // Each step adds (i % 7) * 1.3, giving 0.8, 2.1, 4.7, ...; the step is 0 when i is a
        // multiple of 7, so some neighbours are equal, which checks that equal values draw at
        // equal sizes.
        growing.push_back(i == 0 ? 0.8 : growing.back() + (i % 7) * 1.3);
    }
    shapes.push_back({"fifty periods", Model(years, {{"Results", growing}})});
    // Negatives and a zero in one series, so bars must grow both ways from one zero line.
    shapes.push_back({"negatives", Model({"α", "β", "γ", "δ", "ε"}, {{"Results", {-3, 4.5, -1, 2, 0}}})});
    // All values zero, so the value axis has no span at all.
    shapes.push_back({"all zero", Model({"2001", "2002", "2003", "2004"}, {{"Results", {0, 0, 0, 0}}})});
    // Four series: candlestick layouts of four or more series are exempt from the every-value
    // check below.
    shapes.push_back({"four series", Model({"Ιαν", "Φεβ", "Μαρ", "Απρ", "Μαΐ", "Ιουν"},
                                           {{"Υψηλό", {9, 8, 10, 12, 11, 13}},
                                            {"Χαμηλό", {4, 5, 6, 5, 7, 8}},
                                            {"Άνοιγμα", {5, 7, 6, 11, 8, 9}},
                                            {"Κλείσιμο", {7, 6, 9, 8, 10, 12}}})});
    std::vector<std::string> longNames;
    std::vector<double> mixed;
    for (int i = 0; i < 12; ++i) {
        // Names far wider than any column, to force truncation or turned labels.
        longNames.push_back("Σχολικό έτος " + std::to_string(2000 + i) + " με πολύ μεγάλο όνομα περιόδου");
        // Every third value is negative: i = 0 gives -500, i = 1 gives 1500, i = 3 gives -3500,
        // and i = 11 reaches 11500.
        mixed.push_back((i % 3 == 0 ? -1 : 1) * (i + 0.5) * 1000);
    }
    shapes.push_back({"long names, large values",
                      Model(longNames, {{"Μόρια υπηρεσίας και δυσμενών συνθηκών σωρευτικά", mixed}})});
    return shapes;
}

// Page coordinates with y growing downwards, so top is less than bottom.
struct Box {
    double left, top, right, bottom;
};

// Rectangles and wedges are bounded by their rect; every other kind by its points.
Box BoundsOf(const Primitive& p) {
    if (p.kind == PrimitiveKind::Rectangle || p.kind == PrimitiveKind::Wedge)
        return {p.rect.x, p.rect.y, p.rect.x + p.rect.width, p.rect.y + p.rect.height};
    // Starts inverted so that the first point sets all four edges.
    Box box{1e300, 1e300, -1e300, -1e300};
    for (const PointF& q : p.points)
        box = {std::min(box.left, q.x), std::min(box.top, q.y), std::max(box.right, q.x),
               std::max(box.bottom, q.y)};
    return box;
}

// A text's box in its own (unturned) frame about its anchor point.
Box TextBox(const Primitive& p) {
    const double width = layout::TextWidth(p.text, p.fontSize);
    // The anchor decides where at.x falls: for width 40 at x = 100, Start spans 100–140, End
    // 60–100, and any other anchor 80–120.
    const double left = p.anchor == TextAnchor::Start ? p.at.x
                        : p.anchor == TextAnchor::End ? p.at.x - width
                                                      : p.at.x - width / 2;
    // The box reaches 0.8 of the font size above the baseline at.y and 0.25 below it; font 10 at y
    // = 50 spans 42 to 52.5.
    return {left, p.at.y - p.fontSize * 0.8, left + width, p.at.y + p.fontSize * 0.25};
}

// Rotates q about a point; with y pointing down, positive degrees turn clockwise on the page:
// Turn({1,0}, {0,0}, 90) gives {0,1}, straight below.
PointF Turn(PointF q, PointF about, double degrees) {
    const double t = degrees * kPi / 180;
    const double x = q.x - about.x, y = q.y - about.y;
    return {about.x + x * std::cos(t) - y * std::sin(t), about.y + x * std::sin(t) + y * std::cos(t)};
}

// The text's box as it stands on the page (the bounds of its turned corners).
Box PlacedTextBox(const Primitive& p) {
    const Box box = TextBox(p);
    Box placed{1e300, 1e300, -1e300, -1e300};
    // The upright bounds of a turned box are the extremes of its four turned corners.
    for (const PointF corner : {PointF{box.left, box.top}, PointF{box.right, box.top},
                                PointF{box.left, box.bottom}, PointF{box.right, box.bottom}}) {
        const PointF q = Turn(corner, p.at, p.rotation);
        placed = {std::min(placed.left, q.x), std::min(placed.top, q.y), std::max(placed.right, q.x),
                  std::max(placed.bottom, q.y)};
    }
    return placed;
}

// Corners go round the rectangle (top-left, top-right, bottom-right, bottom-left), so consecutive
// corners share an edge, which TextsOverlap relies on; PlacedTextBox can use any order.
std::vector<PointF> TextCorners(const Primitive& p) {
    const Box box = TextBox(p);
    std::vector<PointF> corners;
    for (const PointF corner : {PointF{box.left, box.top}, PointF{box.right, box.top},
                                PointF{box.right, box.bottom}, PointF{box.left, box.bottom}})
        corners.push_back(Turn(corner, p.at, p.rotation));
    return corners;
}

// Two texts overlap unless a line parallel to one of their sides separates them.
bool TextsOverlap(const Primitive& a, const Primitive& b) {
    // Separating-axis test: two convex shapes are apart exactly when their projections onto some
    // edge normal do not overlap.
    const std::vector<PointF> first = TextCorners(a), second = TextCorners(b);
    for (const std::vector<PointF>* shape : {&first, &second}) {
        // Only edges 0→1 and 1→2 are taken; a rectangle's other two edges are parallel to these,
        // so two per shape give every axis needed.
        for (size_t i = 0; i < 2; ++i) {
            const PointF edge{(*shape)[i + 1].x - (*shape)[i].x, (*shape)[i + 1].y - (*shape)[i].y};
            const double length = std::hypot(edge.x, edge.y);
            // An empty text has zero width, so its edge has no direction and gives no axis.
            if (length == 0)
                continue;
            const PointF axis{-edge.y / length, edge.x / length};
            const auto project = [&axis](const std::vector<PointF>& corners) {
                double low = 1e300, high = -1e300;
                for (const PointF& q : corners) {
                    const double d = q.x * axis.x + q.y * axis.y;
                    low = std::min(low, d);
                    high = std::max(high, d);
                }
                return std::make_pair(low, high);
            };
            const auto [lowA, highA] = project(first);
            const auto [lowB, highB] = project(second);
            // Projections that meet or overlap by less than kTolerance count as apart, so texts
            // set edge to edge pass.
            if (highA <= lowB + kTolerance || highB <= lowA + kTolerance)
                return false;
        }
    }
    return true;
}

// Each side of the box may stick out of the area by up to kTolerance.
bool Inside(const Box& box, const RectF& area) {
    return box.left >= area.x - kTolerance && box.top >= area.y - kTolerance &&
           box.right <= area.x + area.width + kTolerance && box.bottom <= area.y + area.height + kTolerance;
}

// Results keep scene order, which the legend and category-order checks depend on.
std::vector<const Primitive*> WithRole(const ChartScene& scene, PrimitiveRole role,
                                       PrimitiveKind kind) {
    std::vector<const Primitive*> found;
    for (const Primitive& p : scene.primitives) {
        if (p.role == role && p.kind == kind)
            found.push_back(&p);
    }
    return found;
}

// The marker or bar of each value, by category, of series 0.
std::map<int, const Primitive*> ValueElements(const ChartScene& scene, PrimitiveKind kind, bool circles) {
    std::map<int, const Primitive*> found;
    for (const Primitive* p : WithRole(scene, PrimitiveRole::Data, kind)) {
        // Only series 0 counts; when circles is set, only wedges sweeping a full 360 degrees are
        // taken as markers. For repeated categories, emplace keeps the first element.
        if (p->series != 0 || (circles && std::fabs(p->sweepAngle) < 360))
            continue;
        found.emplace(p->category, p);
    }
    return found;
}

// Every pair of values a, b drawn at sizes s(a), s(b) keeps s(a) - s(b) = k (a - b),
// with one k > 0 for the whole chart.
void ExpectLinear(const std::vector<std::pair<double, double>>& valueAndSize, const std::string& label) {
    // The scale comes from the first pair with distinct values, and every later pair must match it
    // within a relative 1e-6; values 1, 2, 4 drawn at 10, 20, 40 give k = 10 for every pair.
    double scale = 0;
    for (size_t i = 0; i < valueAndSize.size(); ++i) {
        for (size_t j = i + 1; j < valueAndSize.size(); ++j) {
            const double dv = valueAndSize[i].first - valueAndSize[j].first;
            // Equal values must be drawn at equal sizes, and give no slope.
            if (std::fabs(dv) < 1e-9) {
                EXPECT_NEAR(valueAndSize[i].second, valueAndSize[j].second, 1e-6) << label;
                continue;
            }
            const double k = (valueAndSize[i].second - valueAndSize[j].second) / dv;
            // A larger value must always be drawn larger.
            EXPECT_GT(k, 0) << label;
            if (scale == 0)
                scale = k;
            EXPECT_NEAR(k, scale, scale * 1e-6) << label;
        }
    }
}

bool IsHorizontal(layout::ChartKind kind) {
    return kind == layout::ChartKind::Bar || kind == layout::ChartKind::StackedBar ||
           kind == layout::ChartKind::FloatingBar;
}

// Sizes in proportion to the values, for the kinds that show one series's values.
void ExpectProportional(const ChartScene& scene, const ChartModel& model, layout::ChartKind kind,
                        const std::string& label) {
    using layout::ChartKind;
    // Only series 0 is checked; the caller runs this only for single-series data.
    const std::vector<double>& values = model.series[0].values;
    std::vector<std::pair<double, double>> sizes;
    switch (kind) {
    case ChartKind::Line:
    case ChartKind::Scatter:
    case ChartKind::Polar: {
        const auto markers = ValueElements(scene, PrimitiveKind::Wedge, true);
        ASSERT_EQ(markers.size(), values.size()) << label;
        // Polar markers are measured from the plot centre.
        const PointF centre{scene.plot.x + scene.plot.width / 2, scene.plot.y + scene.plot.height / 2};
        for (const auto& [category, marker] : markers) {
            const double x = marker->rect.x + marker->rect.width / 2;
            const double y = marker->rect.y + marker->rect.height / 2;
            // For line and scatter charts -y is the size, so a marker at y = 100 scores -100 and
            // beats one at y = 200: higher on the page means larger.
            const double size = kind == ChartKind::Polar ? std::hypot(x - centre.x, y - centre.y) : -y;
            sizes.push_back({values[static_cast<size_t>(category)], size});
        }
        break;
    }
    case ChartKind::Area:
    case ChartKind::StackedArea:
        for (const Primitive* piece : WithRole(scene, PrimitiveRole::Data, PrimitiveKind::Polygon))
            sizes.push_back({values[static_cast<size_t>(piece->category)], -piece->points[2].y});
        ASSERT_EQ(sizes.size(), values.size()) << label;
        break;
    case ChartKind::Pie: {
        // Only positive values add to the total, and only they get slices.
        double total = 0;
        for (const double value : values)
            total += std::max(value, 0.0);
        const auto slices = WithRole(scene, PrimitiveRole::Data, PrimitiveKind::Wedge);
        ASSERT_EQ(slices.size(), static_cast<size_t>(std::count_if(values.begin(), values.end(),
                                                                     [](double v) { return v > 0; })))
            << label;
        // The first slice starts at -90 degrees and each next one where the last ended: values 1
        // and 3 give sweeps of 90 and 270, so slices run -90 to 0 and 0 to 270.
        double start = -90;
        for (const Primitive* slice : slices) {
            EXPECT_NEAR(slice->startAngle, start, 1e-6) << label;
            EXPECT_NEAR(slice->sweepAngle, 360 * values[static_cast<size_t>(slice->category)] / total, 1e-6)
                << label;
            start += slice->sweepAngle;
        }
        return;
    }
    case ChartKind::Pie3d:
        return; // a flattened pie: angles are not shares (the slices' areas are)
    case ChartKind::Candlestick:
        for (const Primitive* body : WithRole(scene, PrimitiveRole::Data, PrimitiveKind::Rectangle)) {
            const size_t i = static_cast<size_t>(body->category);
            // A candlestick body's height tracks the change from the previous value, the first
            // from 0: values 2, 5, 3 give 2, 3, 2.
            sizes.push_back({std::fabs(values[i] - (i == 0 ? 0 : values[i - 1])), body->rect.height});
        }
        break;
    default: { // columns and bars
        // Bars grow sideways and are measured by width; columns by height.
        const bool horizontal = IsHorizontal(kind);
        for (const Primitive* bar : WithRole(scene, PrimitiveRole::Data, PrimitiveKind::Rectangle)) {
            const double value = values[static_cast<size_t>(bar->category)];
            sizes.push_back({std::fabs(value), horizontal ? bar->rect.width : bar->rect.height});
        }
        ASSERT_EQ(sizes.size(), values.size()) << label;
        // Positive values grow up (or right) from the same line, negative ones the other way.
        std::vector<double> zero;
        for (const Primitive* bar : WithRole(scene, PrimitiveRole::Data, PrimitiveKind::Rectangle)) {
            const double value = values[static_cast<size_t>(bar->category)];
            // The base is the edge that lies on the zero line: the left or bottom edge for
            // positive values, the right or top edge for negative ones; every base must coincide.
            const double base = horizontal ? (value >= 0 ? bar->rect.x : bar->rect.x + bar->rect.width)
                                           : (value >= 0 ? bar->rect.y + bar->rect.height : bar->rect.y);
            zero.push_back(base);
        }
        for (const double base : zero)
            EXPECT_NEAR(base, zero.front(), 1e-6) << label;
        break;
    }
    }
    // Sizes that are magnitudes grow from 0: a zero value draws nothing.
    for (const auto& [value, size] : sizes) {
        // For kinds whose size is a length, zero must draw nothing; point and area kinds are left
        // out, because their size is a position, and zero maps to a non-zero coordinate there.
        if (value == 0 && kind != ChartKind::Line && kind != ChartKind::Scatter &&
            kind != ChartKind::Polar && kind != ChartKind::Area && kind != ChartKind::StackedArea) {
            EXPECT_NEAR(size, 0, 1e-6) << label;
        }
    }
    ExpectLinear(sizes, label);
}

// A name shows as itself or, where it is too long, as its beginning and "…".
bool ShownAs(const std::string& name, const std::string& shown) {
    const std::string ellipsis = "\xE2\x80\xA6";
    if (shown == name)
        return true;
    // A changed name must end with the ellipsis, and the text before it must be a true prefix of
    // the name.
    if (shown.size() < ellipsis.size() || shown.compare(shown.size() - ellipsis.size(), ellipsis.size(), ellipsis) != 0)
        return false;
    const size_t kept = shown.size() - ellipsis.size();
    // kept < name.size() rejects an ellipsis placed after the full name; a name "abcdef" shown as
    // "abc" plus the ellipsis passes.
    return kept < name.size() && name.compare(0, kept, shown, 0, kept) == 0;
}

void ExpectCategoriesInOrder(const ChartScene& scene, const ChartModel& model, layout::ChartKind kind,
                             const std::string& label) {
    const auto labels = WithRole(scene, PrimitiveRole::CategoryLabel, PrimitiveKind::Text);
    // Pies may show no category labels; every other kind that has categories must show at least
    // one.
    if (!model.categories.empty() && kind != layout::ChartKind::Pie && kind != layout::ChartKind::Pie3d) {
        ASSERT_FALSE(labels.empty()) << label;
    }
    const PointF centre{scene.plot.x + scene.plot.width / 2, scene.plot.y + scene.plot.height / 2};
    double previous = -1e300;
    int previousCategory = -1;
    // Labels may be thinned, so only their range and order are checked, not that each category has
    // one.
    for (const Primitive* text : labels) {
        ASSERT_GE(text->category, 0) << label;
        ASSERT_LT(static_cast<size_t>(text->category), model.categories.size()) << label;
        EXPECT_GT(text->category, previousCategory) << label;
        previousCategory = text->category;
        EXPECT_TRUE(ShownAs(model.categories[static_cast<size_t>(text->category)], text->text))
            << label << ": " << text->text;
        double along;
        // atan2 shifted by 2.5π and wrapped into [0, 2π) sets straight up (angle -π/2 with y down)
        // to 0, so labels must run clockwise from the top.
        if (kind == layout::ChartKind::Polar)
            along = std::fmod(std::atan2(text->at.y - centre.y, text->at.x - centre.x) + 2.5 * kPi, 2 * kPi);
        else
            along = IsHorizontal(kind) ? text->at.y : text->at.x;
        // Strictly increasing positions: no two labels share a place.
        EXPECT_GT(along, previous) << label << ": " << text->text;
        previous = along;
    }
}

// Every text must lie on the page and clear every other text; each pair is tested once.
void ExpectLegible(const ChartScene& scene, const std::string& label) {
    std::vector<const Primitive*> texts;
    for (const Primitive& p : scene.primitives) {
        if (p.kind == PrimitiveKind::Text)
            texts.push_back(&p);
    }
    const RectF page{0, 0, scene.width, scene.height};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(Inside(PlacedTextBox(*texts[i]), page)) << label << ": " << texts[i]->text;
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(TextsOverlap(*texts[i], *texts[j]))
                << label << ": \"" << texts[i]->text << "\" and \"" << texts[j]->text << "\"";
    }
}

TEST(LayOutChart, EveryTypeOverEveryShapeOfData) {
    // Four boxes, including a tall, narrow 260 by 420, so every layout is also tried with little
    // width.
    const std::pair<double, double> sizes[] = {{984, 518}, {420, 260}, {1600, 900}, {260, 420}};
    for (const std::string& type : ChartTypeNames()) {
        const layout::ChartKind kind = layout::KindOf(type);
        for (Shape shape : Shapes()) {
            shape.model.type = type;
            for (const auto& [width, height] : sizes) {
                const std::string label = type + " / " + shape.name + " / " + std::to_string(int(width));
                const ChartScene scene = LayOutChart(shape.model, DefaultChartStyle(), width, height);
                EXPECT_EQ(scene.width, width);
                EXPECT_TRUE(Inside({scene.plot.x, scene.plot.y, scene.plot.x + scene.plot.width,
                                    scene.plot.y + scene.plot.height},
                                   {0, 0, width, height}))
                    << label;
                // Every data element inside the plot, and every value drawn.
                std::map<std::pair<int, int>, int> drawn;
                for (const Primitive& p : scene.primitives) {
                    if (p.role != PrimitiveRole::Data)
                        continue;
                    EXPECT_TRUE(Inside(BoundsOf(p), scene.plot)) << label;
                    ++drawn[{p.category, p.series}];
                }
                // Pies skip values that are not positive, and floating kinds and candlesticks of
                // four or more series may leave values undrawn, so these are exempt from the
                // every-value check.
                const bool everyValue = kind != layout::ChartKind::Pie && kind != layout::ChartKind::Pie3d &&
                                        kind != layout::ChartKind::FloatingColumn &&
                                        kind != layout::ChartKind::FloatingBar &&
                                        !(kind == layout::ChartKind::Candlestick && shape.model.series.size() >= 4);
                for (size_t s = 0; s < shape.model.series.size() && everyValue; ++s) {
                    for (size_t i = 0; i < shape.model.categories.size(); ++i)
                        EXPECT_GT((drawn[{int(i), int(s)}]), 0) << label << " category " << i;
                }
                // The legend names the series, in order.
                const auto legend = WithRole(scene, PrimitiveRole::Legend, PrimitiveKind::Text);
                // One legend text per series, even when there are no periods.
                ASSERT_EQ(legend.size(), shape.model.series.size()) << label;
                for (size_t s = 0; s < legend.size(); ++s) {
                    EXPECT_EQ(legend[s]->series, static_cast<int>(s)) << label;
                    EXPECT_TRUE(ShownAs(shape.model.series[s].name, legend[s]->text)) << label;
                }

                ExpectCategoriesInOrder(scene, shape.model, kind, label);
                ExpectLegible(scene, label);
                // Proportions are checked only for single-series data with at least one category.
                if (shape.model.series.size() == 1 && !shape.model.categories.empty())
                    ExpectProportional(scene, shape.model, kind, label);
            }
        }
    }
}

TEST(LayOutChart, ValueAxisTicksAreRoundAndShowPercentages) {
    // Values run from -3 to 4.5, so the ticks must reach past both ends and pass through 0.
    ChartModel model = Shapes()[3].model; // -3 to 4.5
    model.type = "column";
    const ChartScene scene = LayOutChart(model, DefaultChartStyle(), 984, 518);
    std::vector<double> ticks;
    for (const Primitive* text : WithRole(scene, PrimitiveRole::ValueLabel, PrimitiveKind::Text)) {
        ASSERT_FALSE(text->text.empty());
        EXPECT_EQ(text->text.back(), '%') << text->text;
        // The trailing '%' is removed before the number is parsed.
        ticks.push_back(std::stod(text->text.substr(0, text->text.size() - 1)));
    }
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_LE(ticks.front(), -3);
    EXPECT_GE(ticks.back(), 4.5);
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 0.0), ticks.end());
    // Ticks are taken to be in ascending scene order; the step must be 1, 2, 2.5 or 5 times a
    // power of ten: a step of 2.5 gives power 1 and factor 2.5, and 0.5 gives power 0.1 and factor
    // 5.
    const double step = ticks[1] - ticks[0];
    const double power = std::pow(10, std::floor(std::log10(step)));
    const double factor = step / power;
    EXPECT_TRUE(std::fabs(factor - 1) < 1e-9 || std::fabs(factor - 2) < 1e-9 ||
                std::fabs(factor - 2.5) < 1e-9 || std::fabs(factor - 5) < 1e-9)
        << step;

    // With asPercentage off, no value label may end in '%'.
    model.asPercentage = false;
    const ChartScene plain = LayOutChart(model, DefaultChartStyle(), 984, 518);
    for (const Primitive* text : WithRole(plain, PrimitiveRole::ValueLabel, PrimitiveKind::Text))
        EXPECT_NE(text->text.back(), '%') << text->text;
}

TEST(LayOutChart, ManyCategoriesAreThinnedOrTurnedNeverCrowded) {
    ChartModel model = Shapes()[2].model; // fifty periods named "1970-1971"...
    model.type = "column";
    const ChartScene wide = LayOutChart(model, DefaultChartStyle(), 984, 518);
    const auto labels = WithRole(wide, PrimitiveRole::CategoryLabel, PrimitiveKind::Text);
    ASSERT_FALSE(labels.empty());
    // At 984 wide, fifty labels like "1970-1971" are too wide to lie flat under their columns, so
    // they are turned.
    EXPECT_NE(labels.front()->rotation, 0); // names wider than their columns are turned
    // At 300 wide, turning is not enough: some labels are dropped, but the last category keeps its
    // label.
    const ChartScene narrow = LayOutChart(model, DefaultChartStyle(), 300, 220);
    const auto thinned = WithRole(narrow, PrimitiveRole::CategoryLabel, PrimitiveKind::Text);
    EXPECT_LT(thinned.size(), 50u);
    ASSERT_FALSE(thinned.empty());
    EXPECT_EQ(thinned.back()->category, 49); // the latest year keeps its name

    model.type = "bar";
    // Bars stack categories down the page, so a short 300-high box makes the row labels thin out
    // too.
    const ChartScene bars = LayOutChart(model, DefaultChartStyle(), 984, 300);
    const auto rows = WithRole(bars, PrimitiveRole::CategoryLabel, PrimitiveKind::Text);
    EXPECT_LT(rows.size(), 50u);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()->category, 49);
}

TEST(LayOutChart, TinyAndEmptyBoxesGiveFiniteScenes) {
    // Every coordinate, size and angle must be finite, including when the box is zero, one pixel
    // or of negative width.
    const auto finite = [](const Primitive& p) {
        bool ok = std::isfinite(p.rect.x) && std::isfinite(p.rect.y) && std::isfinite(p.rect.width) &&
                  std::isfinite(p.rect.height) && std::isfinite(p.at.x) && std::isfinite(p.at.y) &&
                  std::isfinite(p.startAngle) && std::isfinite(p.sweepAngle);
        for (const PointF& q : p.points)
            ok = ok && std::isfinite(q.x) && std::isfinite(q.y);
        return ok;
    };
    for (const std::string& type : ChartTypeNames()) {
        for (Shape shape : Shapes()) {
            shape.model.type = type;
            for (const auto& [width, height] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {40.0, 25.0}, {-5.0, 100.0}}) {
                const ChartScene scene = LayOutChart(shape.model, DefaultChartStyle(), width, height);
                for (const Primitive& p : scene.primitives)
                    ASSERT_TRUE(finite(p)) << type << " / " << shape.name << " / " << width;
                // A negative requested width must not give a negative scene width.
                EXPECT_GE(scene.width, 0);
            }
        }
    }
}

// A type name such as "doughnut" is expected to give exactly the same SVG as "line".
TEST(LayOutChart, UnknownTypesDrawAsLines) {
    ChartModel model = Shapes()[1].model;
    model.type = "line";
    const std::string line = SceneToSvg(LayOutChart(model, DefaultChartStyle(), 500, 300));
    model.type = "doughnut";
    EXPECT_EQ(SceneToSvg(LayOutChart(model, DefaultChartStyle(), 500, 300)), line);
}

} // namespace
} // namespace tesvo::charts
