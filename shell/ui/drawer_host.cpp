#include "shell/ui/drawer_host.h"

#include "core/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVariantAnimation>

namespace {
constexpr int kDrawerRadius = 20;
}

DrawerHost* DrawerHost::open(QWidget* anchor, QWidget* drawer) {
    auto* host = new DrawerHost(anchor, drawer);
    host->beginSlide();
    host->show();
    host->raise();
    host->m_drawer->setFocus(Qt::PopupFocusReason);
    host->m_slide->start();
    return host;
}

DrawerHost* DrawerHost::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<const DrawerHost*>(w)) return const_cast<DrawerHost*>(host);
    }
    return nullptr;
}

DrawerHost::DrawerHost(QWidget* anchor, QWidget* drawer)
    : WindowOverlay(anchor), m_drawer(drawer), m_slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("DrawerHost"));
    m_drawer->setParent(this);
    if (m_drawer->focusPolicy() == Qt::NoFocus) m_drawer->setFocusPolicy(Qt::ClickFocus);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(250);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { layoutPanel(); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // The end state is laid out from the finish itself: a slide whose frames came late (a busy main thread)
        // ends with the panel fully in, not where its last frame put it.
        if (!m_closing) {
            layoutPanel();
            endSlide();
            return;
        }
        endSlide();
        hide();
        emit closed();
        deleteLater();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &DrawerHost::close);
    layoutPanel();
}

QRect DrawerHost::panelRect() const {
    const int w = std::min(kWidth, width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRect(rtl ? width() - w : 0, 0, w, height());
}

QRect DrawerHost::currentPanelRect() const {
    const double shown = m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toDouble()
                                                                         : (m_closing ? 0.0 : 1.0);
    const QRect full = panelRect();
    const int hidden = static_cast<int>(full.width() * (1.0 - shown));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return full.translated(rtl ? hidden : -hidden, 0);
}

void DrawerHost::layoutPanel() {
    m_drawer->setGeometry(currentPanelRect());
    update();
}

void DrawerHost::resizeEvent(QResizeEvent* event) {
    WindowOverlay::resizeEvent(event);
    layoutPanel();
}

void DrawerHost::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) layoutPanel();
    WindowOverlay::changeEvent(event);
}

void DrawerHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double shown = m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toDouble()
                                                                         : (m_closing ? 0.0 : 1.0);
    paintBeneath(p, static_cast<int>(82 * shown));
    const QRect panel = currentPanelRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Square on the window's edge, rounded on the side that faces the page.
    const QRectF at(QPointF(), panel.size());
    QPainterPath shape;
    shape.addRoundedRect(at.adjusted(rtl ? 0 : -kDrawerRadius, 0, rtl ? kDrawerRadius : 0, 0), kDrawerRadius, kDrawerRadius);
    QPainterPath clip;
    clip.addRect(at);
    paintPanel(p, shape.intersected(clip), panel.topLeft(), appTheme().colors.surface);
}

void DrawerHost::mousePressEvent(QMouseEvent* event) {
    if (!currentPanelRect().contains(event->position().toPoint())) {
        close();
        return;
    }
    event->accept();
}

void DrawerHost::keyPressEvent(QKeyEvent* event) {
    // The shortcut answers only in the active window; a window manager may leave the window that has the keys
    // inactive, and Esc then reaches the drawer as a plain key.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

void DrawerHost::closeAtOnce() {
    // One sliding out already finishes its way (it takes no input), and one that has slid out is gone.
    if (m_closing) return;
    m_closing = true;
    m_slide->stop();
    hide();
    emit closed();
    deleteLater();
}

void DrawerHost::close() {
    if (m_closing) return;
    m_closing = true;
    // While it slides out the page beneath already takes the clicks, so the next press is not swallowed.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    beginSlide();
    m_slide->stop();
    m_slide->setStartValue(1.0);
    m_slide->setEndValue(0.0);
    m_slide->setDuration(200);
    m_slide->start();
}
