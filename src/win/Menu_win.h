#pragma once
// A menu owned by the program until it is handed to a window. A window destroys the
// menu it shows when it is destroyed itself, so a menu given to a window must no
// longer be destroyed here: AttachTo hands it over and destroys the one it replaces.
#include <windows.h>

#include <utility>

namespace tesvo {

class OwnedMenu {
public:
    OwnedMenu() = default;
    explicit OwnedMenu(HMENU menu) : menu_(menu) {}
    ~OwnedMenu() {
        if (menu_)
            DestroyMenu(menu_);
    }
    OwnedMenu(OwnedMenu&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
    OwnedMenu& operator=(OwnedMenu&& other) noexcept {
        if (this != &other) {
            if (menu_)
                DestroyMenu(menu_);
            menu_ = std::exchange(other.menu_, nullptr);
        }
        return *this;
    }
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;

    HMENU Get() const { return menu_; }
    explicit operator bool() const { return menu_ != nullptr; }

    // Makes this menu the window's menu bar; the window's previous menu is destroyed.
    // Afterwards the window owns the menu and this object holds none.
    bool AttachTo(HWND window) {
        const HMENU previous = GetMenu(window);
        if (!SetMenu(window, menu_))
            return false;
        menu_ = nullptr;
        if (previous)
            DestroyMenu(previous);
        return true;
    }

private:
    HMENU menu_ = nullptr;
};

} // namespace tesvo
