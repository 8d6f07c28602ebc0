/*
 * Captures the screen pixels inside a window's frame by copying from the screen device context
 * into a memory bitmap, then hands that bitmap to GDI+ to encode as a PNG file. GDI+ is started
 * and shut down within each call, so callers need no set-up of their own. The screenshot folder is
 * a path fixed when the tests are built.
 */
#include "win/Screenshot_win.h"

#include "win/Gdiplus_win.h"

namespace tesvo::test {
namespace {

// GDI+'s PNG encoder. {557CF406-1A04-11D3-9A73-0000F81EF32E}
constexpr CLSID kPngEncoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

} // namespace

bool SaveWindowPicture(HWND window, const std::filesystem::path& file) {
    RECT frame{};
    // The frame is in screen coordinates, which is why BitBlt below can use left and top directly
    // as the source offset on the screen.
    if (!GetWindowRect(window, &frame))
        return false;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // An empty or inverted rectangle would ask for a bitmap with no pixels, so the call gives up
    // before starting GDI+.
    if (width <= 0 || height <= 0)
        return false;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    // From here on every path reaches GdiplusShutdown, so the token is always released.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    bool saved = false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    // Either handle may fail on its own; the clean-up below checks each one separately.
    if (memory && picture) {
        HGDIOBJ previous = SelectObject(memory, picture);
        // The copy comes from the screen, not from the window, so anything overlapping the window
        // also ends up in the picture.
        BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
        // Putting the previous object back unselects the bitmap before GDI+ reads it.
        SelectObject(memory, previous);
        {
            // The inner scope destroys the GDI+ bitmap before DeleteObject and GdiplusShutdown
            // run.
            Gdiplus::Bitmap bitmap(picture, nullptr);
            saved = bitmap.Save(file.wstring().c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
        }
    }
    if (picture)
        DeleteObject(picture);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

std::filesystem::path ScreenshotFolder() {
    return std::filesystem::path(TESVO_TEST_OUTPUT_DIR);
}

} // namespace tesvo::test
