#include "shell/ui/window_overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// The widest of the panel's shadow strokes reaches 6 px beyond its shape; antialiasing one more.
constexpr int kShadowSpread = 7;

// A panel's shape with its shadow, painted once.
struct PanelImage {
    QPainterPath shape;
    QColor fill;
    qreal ratio = 0;
    QImage image;
    QPoint origin;
};

// The drawer's and the sheet's at the window's size, a few more after resizes.
const PanelImage& panelImageFor(const QPainterPath& shape, const QColor& fill, qreal ratio) {
    static QList<PanelImage> kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i].ratio == ratio && kept[i].fill == fill && kept[i].shape == shape) {
            kept.move(i, 0);
            return kept.front();
        }
    }
    // On whole pixels, so that the image covers the pixels the shape drawn in place would.
    const QRect bounds =
        shape.boundingRect().adjusted(-kShadowSpread, -kShadowSpread, kShadowSpread, kShadowSpread).toAlignedRect();
    QImage image(QSize(qCeil(bounds.width() * ratio), qCeil(bounds.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.topLeft());
    for (int i = 1; i <= 6; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 10), i * 2));
        p.drawPath(shape);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    p.end();
    kept.prepend(PanelImage{shape, fill, ratio, std::move(image), bounds.topLeft()});
    if (kept.size() > 4) kept.removeLast();
    return kept.front();
}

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
        // A widget beneath has gone: the picture would still show it.
        if (event->type() == QEvent::ChildRemoved && m_pictured.contains(static_cast<QChildEvent*>(event)->child()))
            dropPictureBeneath();
    }
    return QWidget::eventFilter(watched, event);
}

void WindowOverlay::resizeEvent(QResizeEvent* event) {
    // The pending resize of the first show keeps the size the picture was taken at.
    if (!m_beneath.isNull() && m_beneath.deviceIndependentSize().toSize() != size()) dropPictureBeneath();
    QWidget::resizeEvent(event);
}

void WindowOverlay::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutDirectionChange:
    case QEvent::LanguageChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        dropPictureBeneath();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void WindowOverlay::hideEvent(QHideEvent* event) {
    // The overlays above hold this one in their pictures.
    for (WindowOverlay* above : overlaysAbove()) above->dropPictureBeneath();
    QWidget::hideEvent(event);
}

QList<WindowOverlay*> WindowOverlay::overlaysAbove() const {
    QList<WindowOverlay*> above;
    const QObjectList& stack = parentWidget()->children();
    for (auto at = std::find(stack.begin(), stack.end(), this); at != stack.end(); ++at) {
        if (auto* overlay = qobject_cast<WindowOverlay*>(*at); overlay && overlay != this) above << overlay;
    }
    return above;
}

void WindowOverlay::beginSlide() {
    m_sliding = true;
    dropPictureBeneath();
    for (WindowOverlay* above : overlaysAbove()) above->dropPictureBeneath();
    // Before the first frame of the slide is painted (an update comes after the events already posted).
    QMetaObject::invokeMethod(this, [this] { takePictureBeneath(); }, Qt::QueuedConnection);
}

void WindowOverlay::endSlide() {
    m_sliding = false;
    dropPictureBeneath();
    // One above that still slides, and painted live while this one slid, can take its picture now.
    for (WindowOverlay* above : overlaysAbove())
        QMetaObject::invokeMethod(above, [above] { above->takePictureBeneath(); }, Qt::QueuedConnection);
}

void WindowOverlay::takePictureBeneath() {
    QWidget* host = parentWidget();
    if (!m_sliding || m_ended || !m_beneath.isNull() || !host->isVisible() || size() != host->size()) return;
    const QObjectList stack = host->children();
    const auto self = std::find(stack.begin(), stack.end(), this);
    // An overlay beneath that slides as well would stand still in the picture.
    for (auto at = stack.begin(); at != self; ++at) {
        auto* below = qobject_cast<WindowOverlay*>(*at);
        if (below && below->m_sliding && below->isVisibleTo(host)) return;
    }
    m_pictured.clear();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    {
        QPainter painter(&picture);
        host->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        for (auto at = stack.begin(); at != self; ++at) {
            auto* below = qobject_cast<QWidget*>(*at);
            if (!below || below->isWindow() || !below->isVisibleTo(host)) continue;
            below->render(&painter, below->pos(), QRegion(), QWidget::DrawChildren);
            m_pictured << below;
        }
    }
    m_beneath = picture;
    // Qt paints nothing a covering opaque sibling hides: the page beneath is left alone until the slide ends.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void WindowOverlay::dropPictureBeneath() {
    if (m_beneath.isNull()) return;
    m_beneath = QPixmap();
    m_pictured.clear();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void WindowOverlay::paintBeneath(QPainter& painter, int dimAlpha) {
    if (!m_beneath.isNull()) painter.drawPixmap(0, 0, m_beneath);
    painter.fillRect(rect(), QColor(0, 0, 0, dimAlpha));
}

void WindowOverlay::paintPanel(QPainter& painter, const QPainterPath& shape, QPointF topLeft, const QColor& fill) {
    const PanelImage& panel = panelImageFor(shape, fill, painter.device()->devicePixelRatioF());
    painter.drawImage(topLeft + panel.origin, panel.image);
}
