#pragma once
// Paints the primitives of a laid-out chart with GDI+ on a device context:
// anti-aliased shapes, and texts in one font family (the system's UI font unless the
// style names another), with their baselines where the layout puts them.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "charts/ChartScene.h"

namespace Gdiplus {
class Graphics;
class Font;
class FontFamily;
class StringFormat;
} // namespace Gdiplus

namespace tesvo::charts {

// The face name of the system's UI font (the message font), e.g. "Segoe UI".
std::wstring SystemUiFontFace();

class GdiplusPainter final : public ChartPainter {
public:
    // Paints on `dc` with the fonts of `fontFace`; a family GDI+ does not know falls
    // back to its generic sans-serif one.
    GdiplusPainter(HDC dc, const std::wstring& fontFace);
    ~GdiplusPainter() override;
    GdiplusPainter(const GdiplusPainter&) = delete;
    GdiplusPainter& operator=(const GdiplusPainter&) = delete;

    void Paint(const Primitive& primitive) override;

private:
    void PaintText(const Primitive& text);
    Gdiplus::Font& FontFor(double size, bool bold);

    std::unique_ptr<Gdiplus::Graphics> graphics_;
    std::unique_ptr<Gdiplus::FontFamily> family_;
    std::unique_ptr<Gdiplus::StringFormat> format_;
    // Fonts by tenths of a pixel and weight; a chart uses only a few.
    std::map<std::pair<int, bool>, std::unique_ptr<Gdiplus::Font>> fonts_;
};

} // namespace tesvo::charts
