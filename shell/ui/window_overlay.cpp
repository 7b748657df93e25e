#include "shell/ui/window_overlay.h"

#include <QEvent>

QWidget* WindowOverlay::hostOf(QWidget* anchor) {
    if (!anchor) return nullptr;
    // A host program may embed the app's content as a native child window over its own window (the Linux
    // host does). The window system stacks that child above everything its parent paints, so a layer on
    // window() would sit beneath the content: the layer goes on the outermost native child instead.
    QWidget* host = anchor->window();
    for (QWidget* w = anchor; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_NativeWindow)) host = w;
    }
    return host;
}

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
