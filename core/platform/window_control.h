#pragma once

#include <memory>

// Control of the application's top-level window for the caption strip that the sign-in, registration and wide
// home pages draw themselves: drag area, minimise, maximise or restore, and close.
class WindowControl {
  public:
    // Height of the caption strip, in logical pixels.
    static constexpr int captionHeight = 32;

    virtual ~WindowControl() = default;

    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void restore() = 0;
    virtual bool isMaximized() const = 0;
    virtual void close() = 0;
    // Moves the window with the pointer; called from a press on the drag area, while the button is held.
    virtual void startDrag() = 0;
    // Removes (or brings back) the system's own title bar, for pages that draw the caption strip.
    virtual void setFrameless(bool frameless) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<WindowControl> installed();
    static void install(std::shared_ptr<WindowControl> control);
};
