#include "shell/ui/window_overlay.h"

#include <QEvent>

QWidget* WindowOverlay::hostOf(QWidget* anchor) { return anchor ? anchor->window() : nullptr; }

WindowOverlay::WindowOverlay(QWidget* anchor) : QWidget(hostOf(anchor)) {
    QWidget* host = parentWidget();
    Q_ASSERT(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    raise();
}

bool WindowOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) raise();
    }
    return QWidget::eventFilter(watched, event);
}
