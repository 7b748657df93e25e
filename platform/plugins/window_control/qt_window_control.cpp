/*
 * Carries out the application's window commands on the window that the stored function returns.
 * The function is asked anew on each call, so a missing window turns a command into nothing rather
 * than an error.
 */
#include "platform/plugins/window_control/qt_window_control.h"

#include <QWindow>

QtWindowControl::QtWindowControl(std::function<QWidget*()> window) : m_window(std::move(window)) {}

void QtWindowControl::minimize() {
    if (QWidget* w = m_window()) w->showMinimized();
}

void QtWindowControl::maximize() {
    if (QWidget* w = m_window()) w->showMaximized();
}

void QtWindowControl::restore() {
    if (QWidget* w = m_window()) w->showNormal();
}

bool QtWindowControl::isMaximized() const {
    const QWidget* w = m_window();
    return w && w->isMaximized();
}

void QtWindowControl::close() {
    if (QWidget* w = m_window()) w->close();
}

void QtWindowControl::startDrag() {
    QWidget* w = m_window();
    // The native handle exists only once the window has been created; the window system then
    // carries the move through itself.
    if (w && w->windowHandle()) w->windowHandle()->startSystemMove();
}

void QtWindowControl::setFrameless(bool frameless) {
    QWidget* w = m_window();
    // An unchanged flag is left alone, which spares a visible window the hide and show below.
    if (!w || w->windowFlags().testFlag(Qt::FramelessWindowHint) == frameless) return;
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::FramelessWindowHint, frameless);
    // Changing the flags hides a shown window; shown again, it takes the keyboard back as well.
    if (!visible) return;
    w->show();
    w->activateWindow();
}
