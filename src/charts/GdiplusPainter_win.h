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

// The fonts of one face, made once and kept across paintings (finding a family is the
// dearest step of painting a small chart).
class GdiplusFonts {
public:
    // A family GDI+ does not know falls back to its generic sans-serif one.
    explicit GdiplusFonts(const std::wstring& face);
    ~GdiplusFonts();
    GdiplusFonts(const GdiplusFonts&) = delete;
    GdiplusFonts& operator=(const GdiplusFonts&) = delete;

    const std::wstring& Face() const { return face_; }
    Gdiplus::Font& FontFor(double size, bool bold);
    // The distance from a line's top to its baseline, in pixels.
    double Ascent(double size, bool bold) const;
    Gdiplus::StringFormat& Format() { return *format_; }

private:
    std::wstring face_;
    std::unique_ptr<Gdiplus::FontFamily> family_;
    std::unique_ptr<Gdiplus::StringFormat> format_;
    // Fonts by tenths of a pixel and weight; a chart uses only a few.
    std::map<std::pair<int, bool>, std::unique_ptr<Gdiplus::Font>> fonts_;
};

class GdiplusPainter final : public ChartPainter {
public:
    // Paints on `dc` with `fonts`.
    GdiplusPainter(HDC dc, GdiplusFonts& fonts);
    ~GdiplusPainter() override;
    GdiplusPainter(const GdiplusPainter&) = delete;
    GdiplusPainter& operator=(const GdiplusPainter&) = delete;

    void Paint(const Primitive& primitive) override;

private:
    void PaintText(const Primitive& text);

    std::unique_ptr<Gdiplus::Graphics> graphics_;
    GdiplusFonts& fonts_;
};

} // namespace tesvo::charts
