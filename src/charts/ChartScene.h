#pragma once
// A chart laid out for one size: a flat list of drawing primitives in pixels, with
// y growing downwards. Painters (SVG here, GDI+ in the chart control) only draw
// what the list says, so every decision about a chart's look is made here once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charts/ChartModel.h"

namespace tesvo::charts {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct PointF {
    double x = 0, y = 0;
};

struct RectF {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class PrimitiveKind { Rectangle, Polygon, Polyline, Wedge, Text };
enum class TextAnchor { Start, Middle, End }; // horizontal, at the anchor point
// What a primitive is part of: the painters ignore it; transitions move only data,
// and tests find the parts of a chart by it.
enum class PrimitiveRole { Frame, Data, ValueLabel, CategoryLabel, DataLabel, Legend };

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Rectangle;
    Rgba fill;               // used when `filled`
    bool filled = false;
    Rgba stroke;             // used when strokeWidth > 0
    double strokeWidth = 0;
    RectF rect;              // Rectangle: the box. Wedge: the ellipse's bounding box.
    std::vector<PointF> points; // Polygon (closed) and Polyline (open)
    // Wedge: degrees, clockwise from three o'clock, of the rays from the ellipse's
    // centre (as GDI+ measures them); a sweep of 360 is the whole ellipse.
    double startAngle = 0;
    double sweepAngle = 0;
    // Text: drawn with its baseline through `at`, aligned by `anchor`, turned by
    // `rotation` degrees clockwise about `at`.
    std::string text;        // UTF-8
    PointF at;
    TextAnchor anchor = TextAnchor::Start;
    double fontSize = 12;    // pixels
    bool bold = false;
    double rotation = 0;
    // The data element drawn, for transitions and tests; -1 for axes and grid. A
    // legend entry carries its series.
    int category = -1;
    int series = -1;
    PrimitiveRole role = PrimitiveRole::Frame;
};

struct ChartScene {
    double width = 0, height = 0;
    Rgba background{255, 255, 255, 255};
    RectF plot; // the plot area; every data primitive lies inside it
    std::vector<Primitive> primitives; // in painting order
};

// The component's look, from its style file.
struct ChartStyle {
    std::vector<Rgba> seriesColours; // used in turn, never empty
    Rgba axis{64, 64, 64, 255};
    Rgba grid{220, 220, 220, 255};
    Rgba text{32, 32, 32, 255};
    std::string fontFamily;          // empty: the system's UI font
    double fontSize = 12;            // pixels
    double margin = 12;              // pixels around the chart
};

ChartStyle DefaultChartStyle();
// Reads the style file's text; a missing, broken or partial file falls back to the
// defaults for whatever it does not give.
ChartStyle ReadChartStyle(std::string_view text);

// Lays the chart out in a width x height pixel box.
ChartScene LayOutChart(const ChartModel& model, const ChartStyle& style, double width, double height);

// The transition's length in seconds from the moment the chart is first shown (0 when
// it does not animate), and the scene as it stands `seconds` after that moment; at
// or after the length it is the laid-out scene itself.
double TransitionLength(const ChartTransition& transition);
ChartScene SceneAt(const ChartScene& laidOut, const ChartTransition& transition, double seconds);

class ChartPainter {
public:
    virtual ~ChartPainter() = default;
    virtual void Paint(const Primitive& primitive) = 0;
};
// Fills the background and paints every primitive in order.
void PaintScene(const ChartScene& scene, ChartPainter& painter);

// A standalone SVG document of the scene.
std::string SceneToSvg(const ChartScene& scene);

} // namespace tesvo::charts
