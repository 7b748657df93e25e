#include "shell/ui/window_overlay.h"

#include <QEvent>

#include <algorithm>

namespace {

std::vector<WindowOverlay*>& madeOverlays() {
    static std::vector<WindowOverlay*> overlays;
    return overlays;
}

// The native child windows of window that no other native child holds: the content a host program embeds.
QWidget* embeddedContent(QWidget* window) {
    QWidget* best = nullptr;
    qint64 bestArea = -1;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->testAttribute(Qt::WA_NativeWindow) || child->isWindow()) continue;
        // Overlays put there before the content turned native are not the content.
        if (qobject_cast<WindowOverlay*>(child) || child->inherits("SnackBar")) continue;
        bool outermost = true;
        for (QWidget* up = child->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (up->testAttribute(Qt::WA_NativeWindow)) {
                outermost = false;
                break;
            }
        }
        if (!outermost) continue;
        // Native siblings come along with the content (Qt makes them native together): the largest one shown
        // is the content.
        const qint64 area = child->isVisibleTo(window) ? qint64(child->width()) * child->height() : 0;
        if (area > bestArea) {
            best = child;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

QWidget* WindowOverlay::hostOf(QWidget* anchor) {
    if (!anchor) return nullptr;
    // A host program may embed the app's content as a native child window over its own window (the Linux
    // host does). The window system stacks that child above everything its parent paints, so a layer on
    // window() would sit beneath the content: the layer goes on the outermost native child instead, also when
    // the anchor given is the window itself or lies outside the content.
    // Qt turns the siblings of a native child native too, so the anchor's own native ancestor may be a strip
    // of the host beside the content: the content is the largest of them.
    QWidget* window = anchor->window();
    QWidget* content = embeddedContent(window);
    return content ? content : window;
}

WindowOverlay* WindowOverlay::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<const WindowOverlay*>(w)) return const_cast<WindowOverlay*>(overlay);
    }
    return nullptr;
}

WindowOverlay::WindowOverlay(QWidget* anchor) : QWidget(hostOf(anchor)), m_anchor(anchor) {
    QWidget* host = parentWidget();
    Q_ASSERT(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    raise();
    madeOverlays().push_back(this);
    // None of its buttons may act for a page that has gone.
    // The page is being destroyed when this runs: the overlay is put out of reach at once, and its end (whose close
    // may publish to holders the half-destroyed page still listens to) runs once the page has gone.
    if (anchor) connect(anchor, &QObject::destroyed, this, [this] {
        if (m_ended) return;
        m_ended = true;
        setEnabled(false);
        hide();
        QMetaObject::invokeMethod(this, [this] { closeAtOnce(); }, Qt::QueuedConnection);
    });
}

WindowOverlay::~WindowOverlay() {
    auto& overlays = madeOverlays();
    overlays.erase(std::remove(overlays.begin(), overlays.end(), this), overlays.end());
}

QList<WindowOverlay*> WindowOverlay::openOverlays() {
    QList<WindowOverlay*> open;
    for (WindowOverlay* overlay : madeOverlays())
        if (!overlay->m_ended) open << overlay;
    return open;
}

void WindowOverlay::end() {
    if (m_ended) return;
    m_ended = true;
    setEnabled(false);
    closeAtOnce();
}

void WindowOverlay::closeAtOnce() {
    hide();
    deleteLater();
}

bool WindowOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) raise();
    }
    return QWidget::eventFilter(watched, event);
}
