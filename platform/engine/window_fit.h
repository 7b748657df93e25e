#pragma once

#include <algorithm>

// The window's place and size asked for, kept inside the part of the screen that windows may use (the screen less
// its task bars and panels): no edge, and so no Close button, falls off a screen smaller than the window. Plain
// numbers, so that the Windows runner and the Linux host share it.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const WindowBox&, const WindowBox&) = default;
};

// `wanted` is the outer box, frame included; the result keeps its size where it fits and moves it in, and shrinks
// it to the area where it is larger.
constexpr WindowBox fitWindowInto(const WindowBox& wanted, const WindowBox& area) {
    if (area.width <= 0 || area.height <= 0) return wanted;
    WindowBox fitted = wanted;
    fitted.width = std::min(wanted.width, area.width);
    fitted.height = std::min(wanted.height, area.height);
    fitted.x = std::clamp(wanted.x, area.x, area.x + area.width - fitted.width);
    fitted.y = std::clamp(wanted.y, area.y, area.y + area.height - fitted.height);
    return fitted;
}
