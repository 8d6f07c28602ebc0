#pragma once
// Pieces shared by the chart layouts: the chart types, text measured without font
// metrics, round value scales, colours and the primitives' constructors.
#include <string>
#include <string_view>
#include <vector>

#include "charts/ChartScene.h"

namespace tesvo::charts::layout {

// In the order of ChartTypeNames().
enum class ChartKind {
    Line, Column, StackedColumn, FloatingColumn, Column3d, StackedColumn3d, ParallelColumn3d,
    Pie, Pie3d, Bar, StackedBar, FloatingBar, Area, StackedArea, Candlestick, Scatter, Polar
};
// The kind a type name stands for; an unknown name draws as a line.
ChartKind KindOf(std::string_view type);

// Portable code has no font metrics: widths are estimated from the font size, on the
// generous side, so that texts placed apart by these widths never overlap.
double TextWidth(std::string_view text, double fontSize);
double LineHeight(double fontSize);
// The text, cut and ended with "…" when it is wider than `width`.
std::string FitText(std::string_view text, double fontSize, double width);

// A value axis from `low` to `high` (both multiples of `step`, 0 between them).
struct ValueScale {
    double low = 0, high = 1, step = 1;
    int decimals = 0;
    std::vector<double> Ticks() const;
    double Fraction(double value) const { return (value - low) / (high - low); }
};
// Round steps (1, 2, 2.5 or 5 times a power of ten) giving at most `maxTicks`
// intervals over a range that always holds 0.
ValueScale NiceScale(double low, double high, int maxTicks);
std::string ValueText(double value, const ValueScale& scale, bool asPercentage);

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) {
    return degrees * kPi / 180;
}
// The point of an ellipse (centre c, half axes a and b) on the ray at `degrees`
// (clockwise from three o'clock), as wedges measure their angles.
PointF OnEllipse(PointF c, double a, double b, double degrees);
// Marks a primitive as the drawing of one value.
void Tag(Primitive& primitive, size_t category, size_t series);

Rgba Shade(Rgba colour, double factor); // below 1 darker, above 1 towards white
Rgba SeriesColour(const ChartStyle& style, size_t index);

// Appends primitives to a scene.
class SceneWriter {
public:
    SceneWriter(ChartScene& scene, const ChartStyle& style) : scene_(scene), style_(style) {}
    const ChartStyle& Style() const { return style_; }
    ChartScene& Scene() { return scene_; }

    Primitive& Rect(const RectF& rect, Rgba fill, PrimitiveRole role = PrimitiveRole::Frame);
    Primitive& Line(PointF from, PointF to, Rgba colour, double width,
                    PrimitiveRole role = PrimitiveRole::Frame);
    Primitive& Polyline(std::vector<PointF> points, Rgba colour, double width,
                        PrimitiveRole role = PrimitiveRole::Data);
    Primitive& Polygon(std::vector<PointF> points, Rgba fill, PrimitiveRole role = PrimitiveRole::Data);
    Primitive& Wedge(const RectF& box, double start, double sweep, Rgba fill,
                     PrimitiveRole role = PrimitiveRole::Data);
    Primitive& Text(std::string text, PointF at, TextAnchor anchor, PrimitiveRole role,
                    double rotation = 0);

private:
    Primitive& Add(Primitive primitive);
    ChartScene& scene_;
    const ChartStyle& style_;
};

// The legend: one entry per series (colour box and name) in lines across the top of
// `area`; returns the height it takes.
double WriteLegend(SceneWriter& out, const ChartModel& model, const RectF& area);

// The round kinds, laid out inside `area` (below the legend).
void LayOutPie(SceneWriter& out, const ChartModel& model, const RectF& area, bool threeD);
void LayOutPolar(SceneWriter& out, const ChartModel& model, const RectF& area);
// Every kind with a category axis and a value axis.
void LayOutCartesian(SceneWriter& out, const ChartModel& model, ChartKind kind, const RectF& area);

} // namespace tesvo::charts::layout
