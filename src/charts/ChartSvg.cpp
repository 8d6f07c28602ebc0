// Painting a scene: the common loop, and the SVG painter of the portable code.
#include <cmath>
#include <string>

#include "base/Text.h"
#include "charts/ChartLayoutParts.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {

namespace {

std::string Number(double value) {
    std::string text = FormatFixed(std::round(value * 100) / 100, 2);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// Alpha is left out here; Paints writes it separately as fill-opacity or stroke-opacity.
std::string Colour(Rgba c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Frame breaks out of the switch to share the final "frame" return.
const char* RoleClass(PrimitiveRole role) {
    switch (role) {
    case PrimitiveRole::Data: return "data";
    case PrimitiveRole::ValueLabel: return "value-label";
    case PrimitiveRole::CategoryLabel: return "category-label";
    case PrimitiveRole::DataLabel: return "data-label";
    case PrimitiveRole::Legend: return "legend";
    case PrimitiveRole::Frame: break;
    }
    return "frame";
}

// Space-separated "x,y" pairs; an empty list gives an empty attribute value.
std::string Points(const std::vector<PointF>& points) {
    std::string text;
    for (const PointF& p : points) {
        if (!text.empty())
            text += ' ';
        text += Number(p.x) + "," + Number(p.y);
    }
    return text;
}

// Appends each primitive as one SVG element to the caller's string, which is held by reference and
// so must outlive the painter.
class SvgPainter : public ChartPainter {
public:
    explicit SvgPainter(std::string& out) : out_(out) {}

    // Shapes write an unclosed tag, Paints adds the shared attributes, then "/>" closes it; Text
    // returns early because PaintText closes its own element around its content.
    void Paint(const Primitive& p) override {
        switch (p.kind) {
        case PrimitiveKind::Rectangle:
            out_ += "<rect x=\"" + Number(p.rect.x) + "\" y=\"" + Number(p.rect.y) + "\" width=\"" +
                    Number(p.rect.width) + "\" height=\"" + Number(p.rect.height) + "\"";
            break;
        case PrimitiveKind::Polygon:
            out_ += "<polygon points=\"" + Points(p.points) + "\"";
            break;
        case PrimitiveKind::Polyline:
            out_ += "<polyline points=\"" + Points(p.points) +
                    "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
            break;
        case PrimitiveKind::Wedge:
            PaintWedge(p);
            break;
        case PrimitiveKind::Text:
            PaintText(p);
            return;
        }
        Paints(p);
        out_ += "/>\n";
    }

private:
    void PaintWedge(const Primitive& p) {
        const double a = p.rect.width / 2, b = p.rect.height / 2;
        // A sweep of 360 or more is written as an ellipse, since an arc whose end meets its start
        // would draw nothing.
        if (std::fabs(p.sweepAngle) >= 360) {
            out_ += "<ellipse cx=\"" + Number(p.rect.x + a) + "\" cy=\"" + Number(p.rect.y + b) +
                    "\" rx=\"" + Number(a) + "\" ry=\"" + Number(b) + "\"";
            return;
        }
        const PointF centre{p.rect.x + a, p.rect.y + b};
        const PointF from = layout::OnEllipse(centre, a, b, p.startAngle);
        const PointF to = layout::OnEllipse(centre, a, b, p.startAngle + p.sweepAngle);
        // The large-arc flag is set beyond half a turn and the sweep flag for positive sweeps:
        // sweep 270 gives "1,1", sweep -90 gives "0,0".
        const bool large = std::fabs(p.sweepAngle) > 180;
        const bool clockwise = p.sweepAngle >= 0;
        // The path runs from the centre, along a line to the start ray's point, over the
        // elliptical arc to the end ray's point, and closes back to the centre.
        out_ += "<path d=\"M" + Number(p.rect.x + a) + "," + Number(p.rect.y + b) + " L" +
                Number(from.x) + "," + Number(from.y) + " A" + Number(a) + "," + Number(b) + " 0 " +
                (large ? "1" : "0") + "," + (clockwise ? "1" : "0") + " " + Number(to.x) + "," +
                Number(to.y) + " Z\"";
    }

    void PaintText(const Primitive& p) {
        // Indexed by the TextAnchor value, so the order here must stay Start, Middle, End.
        static const char* const kAnchors[] = {"start", "middle", "end"};
        out_ += "<text x=\"" + Number(p.at.x) + "\" y=\"" + Number(p.at.y) + "\" font-size=\"" +
                Number(p.fontSize) + "\" text-anchor=\"" + kAnchors[static_cast<int>(p.anchor)] + "\"";
        if (p.bold)
            out_ += " font-weight=\"bold\"";
        // Rotation is about the anchor point itself, matching the primitive's "turned about at"
        // rule.
        if (p.rotation != 0)
            out_ += " transform=\"rotate(" + Number(p.rotation) + " " + Number(p.at.x) + " " +
                    Number(p.at.y) + ")\"";
        Paints(p);
        out_ += ">" + EscapeMarkup(p.text, true) + "</text>\n";
    }

    void Paints(const Primitive& p) {
        out_ += " fill=\"";
        out_ += p.filled ? Colour(p.fill) : std::string("none");
        out_ += "\"";
        // Opacity is written only when alpha is not 255; for example, a fill alpha of 128 gives
        // "0.5".
        if (p.filled && p.fill.a != 255)
            out_ += " fill-opacity=\"" + Number(p.fill.a / 255.0) + "\"";
        if (p.strokeWidth > 0) {
            out_ += " stroke=\"" + Colour(p.stroke) + "\" stroke-width=\"" + Number(p.strokeWidth) + "\"";
            if (p.stroke.a != 255)
                out_ += " stroke-opacity=\"" + Number(p.stroke.a / 255.0) + "\"";
        }
        out_ += " class=\"";
        out_ += RoleClass(p.role);
        out_ += "\"";
        // The -1 meaning "no element" is omitted rather than written out.
        if (p.category >= 0)
            out_ += " data-category=\"" + std::to_string(p.category) + "\"";
        if (p.series >= 0)
            out_ += " data-series=\"" + std::to_string(p.series) + "\"";
    }

    std::string& out_;
};

} // namespace

void PaintScene(const ChartScene& scene, ChartPainter& painter) {
    // An unstroked filled rectangle covering the whole scene is painted before the primitives, so
    // they all draw over it.
    Primitive background;
    background.kind = PrimitiveKind::Rectangle;
    background.rect = {0, 0, scene.width, scene.height};
    background.fill = scene.background;
    background.filled = true;
    painter.Paint(background);
    for (const Primitive& primitive : scene.primitives)
        painter.Paint(primitive);
}

std::string SceneToSvg(const ChartScene& scene) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the width and height, so scene pixels map one to one onto SVG units.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(scene.width) +
           "\" height=\"" + Number(scene.height) + "\" viewBox=\"0 0 " + Number(scene.width) + " " +
           Number(scene.height) + "\" font-family=\"Tahoma, 'Segoe UI', 'DejaVu Sans', sans-serif\">\n";
    SvgPainter painter(out);
    PaintScene(scene, painter);
    out += "</svg>\n";
    return out;
}

} // namespace tesvo::charts
