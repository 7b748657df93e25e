#include "shell/ui/bottom_sheet.h"

#include "core/theme/app_theme.h"
#include "shell/ui/page_viewport.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QVariantAnimation>

namespace {
constexpr int kSheetRadius = 28;
constexpr int kHandleArea = 22;  // handle 4 px high with space above and below
constexpr int kTopGap = 48;      // the page stays visible above a sheet that is not full height
}  // namespace

BottomSheet* BottomSheet::open(QWidget* anchor, QWidget* content, Options options) {
    auto* sheet = new BottomSheet(anchor, content, options);
    sheet->beginSlide();
    sheet->show();
    sheet->raise();
    sheet->m_content->setFocus(Qt::PopupFocusReason);
    sheet->m_rise->start();
    // From its first frame the sheet is where the rise starts, below the window, not at its place of rest.
    sheet->layoutPanel();
    return sheet;
}

const QWidget* BottomSheet::hostOf(const QWidget* content) {
    if (const BottomSheet* sheet = of(content)) return sheet;
    return content ? content->parentWidget() : nullptr;
}

BottomSheet* BottomSheet::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<const BottomSheet*>(w)) return const_cast<BottomSheet*>(sheet);
    }
    return nullptr;
}

BottomSheet::BottomSheet(QWidget* anchor, QWidget* content, Options options)
    : WindowOverlay(anchor),
      m_content(content),
      m_viewport(new PageViewport(nullptr, this)),
      m_options(options),
      m_rise(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("BottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    m_viewport->setObjectName(QStringLiteral("BottomSheetViewport"));
    m_viewport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_viewport->hold(m_content);
    m_content->installEventFilter(this);
    m_content->setFocusPolicy(m_content->focusPolicy() == Qt::NoFocus ? Qt::ClickFocus : m_content->focusPolicy());
    m_rise->setStartValue(1.0);
    m_rise->setEndValue(0.0);
    m_rise->setDuration(250);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this] { layoutPanel(); });
    connect(m_rise, &QVariantAnimation::finished, this, [this] {
        layoutPanel();
        endSlide();
    });

    // Esc closes from anywhere inside the sheet, also while a field of the content has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_options.dismissible) close();
    });
    // Esc only reaches the sheet while the focus is inside it. When the focus falls out to the page beneath (a
    // focused button turns disabled while saving, the drawer that opened the sheet goes away), it is taken back,
    // so one Esc always closes the sheet on top.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_finished || !isVisible()) return;
        if (now && (now == this || isAncestorOf(now) || WindowOverlay::of(now))) return;
        if (now && now->window() != window()) return;
        // The window went inactive: it keeps its focus widget for when it comes back.
        if (!now && !window()->isActiveWindow()) return;
        m_content->setFocus(Qt::OtherFocusReason);
    });
    layoutPanel();
}

QRect BottomSheet::panelRect() const {
    const int maxHeight = m_options.fullHeight ? height() : height() - kTopGap;
    const int handle = m_options.transparent ? 0 : kHandleArea;
    int wanted = m_options.fullHeight && !m_options.transparent ? maxHeight : m_content->sizeHint().height() + handle;
    if (m_content->hasHeightForWidth()) wanted = std::max(wanted, m_content->heightForWidth(width()) + handle);
    if (m_options.fullHeight && m_options.transparent) wanted = m_content->sizeHint().height();
    const int h = std::clamp(wanted, std::min(120, maxHeight), maxHeight);
    const double offset = m_rise->state() == QAbstractAnimation::Running ? m_rise->currentValue().toDouble() : 0.0;
    return QRect(0, height() - h + static_cast<int>(h * offset), width(), h);
}

void BottomSheet::layoutPanel() {
    const QRect panel = panelRect();
    const int handle = m_options.transparent ? 0 : kHandleArea;
    m_viewport->setGeometry(panel.adjusted(0, handle, 0, 0));
    update();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    // A content that grows or shrinks after opening (polished, filled, a message line) gets a panel to match.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) layoutPanel();
    return WindowOverlay::eventFilter(watched, event);
}

void BottomSheet::resizeEvent(QResizeEvent* event) {
    WindowOverlay::resizeEvent(event);
    layoutPanel();
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double shown = 1.0 - (m_rise->state() == QAbstractAnimation::Running ? m_rise->currentValue().toDouble() : 0.0);
    paintBeneath(p, static_cast<int>(82 * shown));
    if (m_options.transparent) return;
    const AppTheme& theme = appTheme();
    const QRect panel = panelRect();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, panel.width(), panel.height() + kSheetRadius), kSheetRadius, kSheetRadius);
    paintPanel(p, shape, panel.topLeft(), theme.colors.surface);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.outlineVariant);
    const QSizeF handle = m_options.handle;
    p.drawRoundedRect(QRectF(QRectF(panel).center().x() - handle.width() / 2, panel.top() + 9, handle.width(), handle.height()),
                      handle.height() / 2, handle.height() / 2);
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    if (!panelRect().contains(event->position().toPoint()) && m_options.dismissible) {
        close();
        return;
    }
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_options.dismissible) {
        close();
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

void BottomSheet::close(QVariant result) {
    if (m_finished) return;
    m_finished = true;
    m_result = std::move(result);
    hide();
    emit finished(m_result);
    deleteLater();
}

QCoro::Task<QVariant> BottomSheet::result() {
    if (m_finished) co_return m_result;
    const QVariant value = co_await qCoro(this, &BottomSheet::finished);
    co_return value;
}
