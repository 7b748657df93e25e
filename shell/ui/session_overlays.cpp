#include "shell/ui/session_overlays.h"

#include "shell/ui/window_overlay.h"

#include <QApplication>
#include <QDialog>
#include <QToolTip>

namespace {

// A window over the app's own: a pop-up, a tool tip or a dialog; not a window of its own.
bool isOverTheApp(const QWidget* window) {
    switch (window->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            return true;
        default:
            return qobject_cast<const QDialog*>(window) != nullptr;
    }
}

// Hidden at once, so nothing in it can be pressed; it is not disabled, since a drop-down list's window serves
// its box again.
void closeWindow(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // Whoever awaits it is told it was cancelled.
        dialog->reject();
    } else {
        window->close();
    }
    if (window->isVisible()) window->hide();
}

}  // namespace

void closeSessionOverlays() {
    QToolTip::hideText();
    // Ending one may resume its opener, which may open another: rounds until nothing is left open.
    for (int round = 0; round < 4; ++round) {
        bool closed = false;
        for (WindowOverlay* overlay : WindowOverlay::openOverlays()) {
            overlay->end();
            closed = true;
        }
        // Pop-ups stack; each closed one hands the input to the one beneath.
        for (int i = 0; i < 16; ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup) break;
            closeWindow(popup);
            closed = true;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || !isOverTheApp(window)) continue;
            closeWindow(window);
            closed = true;
        }
        if (!closed) return;
    }
}
