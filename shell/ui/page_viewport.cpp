#include "shell/ui/page_viewport.h"

#include <QCoreApplication>
#include <QEvent>

PageViewport::PageViewport(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("PageViewport"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page paints its own background; the viewport shows it through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The keyboard focus stays with the page's own controls.
    setFocusPolicy(Qt::NoFocus);
    if (page) hold(page);
}

void PageViewport::hold(QWidget* page) {
    setWidget(page);
    page->installEventFilter(this);
}

bool PageViewport::eventFilter(QObject* watched, QEvent* event) {
    // A scroll area looks at its page's size when it is laid out itself; a new size of the page on its own would
    // leave the scrolling at the old one, with the end of a grown page out of reach.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return QScrollArea::eventFilter(watched, event);
}

QWidget* PageViewport::unwrap(QWidget* widget) {
    if (auto* viewport = qobject_cast<PageViewport*>(widget)) return viewport->page();
    return widget;
}

QSize PageViewport::minimumSizeHint() const {
    // Small enough for any screen: what does not fit scrolls.
    return QSize(0, 0);
}

QSize PageViewport::sizeHint() const {
    // As large as the page would like, so that a window laid out around it starts at the page's size.
    if (const QWidget* held = widget()) return held->sizeHint().expandedTo(QSize(0, 0));
    return QScrollArea::sizeHint();
}
