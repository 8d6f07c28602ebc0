/*
 * Turns chart primitives into GDI+ drawing calls on a device context. GdiplusFonts holds one font
 * family and one typographic string format, and caches fonts by size in tenths of a pixel and by
 * weight. GdiplusPainter keeps only a reference to it, so the fonts object must outlive every
 * painter made with it. Each Paint call builds a brush and a pen from the primitive and branches
 * on its kind. Texts go through PaintText, which lifts them by the ascent so that the layout's
 * point becomes the baseline; it also overwrites the shared format's alignment for every text.
 */
#include "charts/GdiplusPainter_win.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Text.h"
#include "win/Gdiplus_win.h"

namespace tesvo::charts {
namespace {

// Gdiplus::Color takes alpha first, then red, green and blue.
Gdiplus::Color ColourOf(const Rgba& colour) {
    return Gdiplus::Color(colour.a, colour.r, colour.g, colour.b);
}

std::vector<Gdiplus::PointF> PointsOf(const Primitive& primitive) {
    std::vector<Gdiplus::PointF> points;
    points.reserve(primitive.points.size());
    for (const PointF& point : primitive.points)
        points.emplace_back(static_cast<Gdiplus::REAL>(point.x),
                            static_cast<Gdiplus::REAL>(point.y));
    return points;
}

Gdiplus::RectF RectOf(const RectF& rect) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.x), static_cast<Gdiplus::REAL>(rect.y),
                          static_cast<Gdiplus::REAL>(rect.width),
                          static_cast<Gdiplus::REAL>(rect.height));
}

// wchar_t is 16 bits on Windows, so each UTF-16 unit copies across unchanged.
std::wstring Utf16(const std::string& utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

} // namespace

std::wstring SystemUiFontFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // A failed call or an empty face name both lead to Tahoma.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
        metrics.lfMessageFont.lfFaceName[0])
        return metrics.lfMessageFont.lfFaceName;
    return L"Tahoma";
}

GdiplusFonts::GdiplusFonts(const std::wstring& face)
    : face_(face), family_(std::make_unique<Gdiplus::FontFamily>(face.c_str())),
      format_(Gdiplus::StringFormat::GenericTypographic()->Clone()) {
    if (family_->GetLastStatus() != Gdiplus::Ok || !family_->IsAvailable())
        family_.reset(Gdiplus::FontFamily::GenericSansSerif()->Clone());
    // NoWrap and NoClip keep a text drawn from a point on one line and never cut off.
    format_->SetFormatFlags(format_->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                            Gdiplus::StringFormatFlagsNoClip);
}

GdiplusFonts::~GdiplusFonts() = default;

Gdiplus::Font& GdiplusFonts::FontFor(double size, bool bold) {
    // Sizes are rounded to tenths of a pixel for the key: 12.34 gives 123 and 12.36 gives 124.
    // Bold and regular are separate entries.
    const std::pair<int, bool> key{static_cast<int>(std::lround(size * 10)), bold};
    // operator[] inserts an empty pointer the first time a key is seen, and the check below fills
    // it. The font itself is never smaller than 1 pixel.
    std::unique_ptr<Gdiplus::Font>& font = fonts_[key];
    if (!font)
        font = std::make_unique<Gdiplus::Font>(
            family_.get(), static_cast<Gdiplus::REAL>(std::max(1.0, size)),
            bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    return *font;
}

double GdiplusFonts::Ascent(double size, bool bold) const {
    const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    // Scales the design-unit cell ascent by size over em height. With an em height of 2048 and a
    // cell ascent of 1536, a 20-pixel text has an ascent of 15. The max keeps a zero em height
    // from dividing by zero.
    return size * family_->GetCellAscent(style) / std::max<UINT16>(1, family_->GetEmHeight(style));
}

GdiplusPainter::GdiplusPainter(HDC dc, GdiplusFonts& fonts)
    : graphics_(std::make_unique<Gdiplus::Graphics>(dc)), fonts_(fonts) {
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    graphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

GdiplusPainter::~GdiplusPainter() = default;

void GdiplusPainter::Paint(const Primitive& primitive) {
    Gdiplus::Graphics& g = *graphics_;
    // A stroke width of zero or less means no outline. The pen is still built, with its width
    // clamped to 0.
    const bool stroked = primitive.strokeWidth > 0;
    const Gdiplus::SolidBrush fill(ColourOf(primitive.fill));
    const Gdiplus::Pen pen(ColourOf(primitive.stroke),
                           static_cast<Gdiplus::REAL>(std::max(primitive.strokeWidth, 0.0)));
    switch (primitive.kind) {
    case PrimitiveKind::Rectangle: {
        const Gdiplus::RectF box = RectOf(primitive.rect);
        if (primitive.filled)
            g.FillRectangle(&fill, box);
        if (stroked)
            g.DrawRectangle(&pen, box);
        break;
    }
    case PrimitiveKind::Polygon: {
        const std::vector<Gdiplus::PointF> points = PointsOf(primitive);
        // Fewer than two points draws nothing. The fill is painted before the stroke, so the
        // outline lies on top.
        if (points.size() < 2)
            break;
        if (primitive.filled)
            g.FillPolygon(&fill, points.data(), static_cast<INT>(points.size()));
        if (stroked)
            g.DrawPolygon(&pen, points.data(), static_cast<INT>(points.size()));
        break;
    }
    case PrimitiveKind::Polyline: {
        const std::vector<Gdiplus::PointF> points = PointsOf(primitive);
        if (points.size() >= 2 && stroked)
            g.DrawLines(&pen, points.data(), static_cast<INT>(points.size()));
        break;
    }
    case PrimitiveKind::Wedge: {
        const Gdiplus::RectF box = RectOf(primitive.rect);
        const auto start = static_cast<Gdiplus::REAL>(primitive.startAngle);
        const auto sweep = static_cast<Gdiplus::REAL>(primitive.sweepAngle);
        // An empty box or a zero sweep draws nothing. The angles are degrees measured clockwise
        // from the x axis, as the GDI+ pie calls take them.
        if (box.Width <= 0 || box.Height <= 0 || sweep == 0)
            break;
        if (primitive.filled)
            g.FillPie(&fill, box, start, sweep);
        if (stroked)
            g.DrawPie(&pen, box, start, sweep);
        break;
    }
    case PrimitiveKind::Text:
        PaintText(primitive);
        break;
    }
}

// GDI+ places a text by the top of its line; the layout gives the baseline.
void GdiplusPainter::PaintText(const Primitive& text) {
    // Text has no outline, so a text that is not filled has nothing to paint.
    if (text.text.empty() || !text.filled)
        return;
    Gdiplus::Graphics& g = *graphics_;
    const Gdiplus::Font& font = fonts_.FontFor(text.fontSize, text.bold);
    const double ascent = fonts_.Ascent(text.fontSize, text.bold);
    // The format is shared by every text. Each anchor must set the alignment here, or a text would
    // keep the previous text's alignment.
    Gdiplus::StringFormat& format = fonts_.Format();
    switch (text.anchor) {
    case TextAnchor::Start:
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        break;
    case TextAnchor::Middle:
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        break;
    case TextAnchor::End:
        format.SetAlignment(Gdiplus::StringAlignmentFar);
        break;
    }
    const Gdiplus::SolidBrush brush(ColourOf(text.fill));
    const std::wstring wide = Utf16(text.text);
    // Save and Restore confine the translation and rotation to this one text.
    const Gdiplus::GraphicsState saved = g.Save();
    g.TranslateTransform(static_cast<Gdiplus::REAL>(text.at.x),
                         static_cast<Gdiplus::REAL>(text.at.y));
    if (text.rotation != 0)
        g.RotateTransform(static_cast<Gdiplus::REAL>(text.rotation));
    // In the moved, rotated space, the line's top sits one ascent above the origin, so the
    // baseline runs through text.at and the rotation turns about that point. Near, Center and Far
    // make that point the text's start, middle or end.
    g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font,
                 Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(-ascent)), &format, &brush);
    g.Restore(saved);
}

} // namespace tesvo::charts
