#pragma once

#include "core/platform/window_control.h"

#include <QWidget>

#include <functional>

// Window control on the top-level Qt window that holds the application's view.
class QtWindowControl : public WindowControl {
  public:
    // `window` gives the window to act on at the moment of each call, or none.
    explicit QtWindowControl(std::function<QWidget*()> window);

    void minimize() override;
    void maximize() override;
    void restore() override;
    bool isMaximized() const override;
    void close() override;
    void startDrag() override;
    void setFrameless(bool frameless) override;

  private:
    std::function<QWidget*()> m_window;
};
