#include "shell/ui/modal_dialog.h"

#include "core/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <algorithm>

namespace {
constexpr int kRadius = 20;
constexpr int kPadding = 24;
constexpr int kMargin = 16;
}  // namespace

ModalDialog* ModalDialog::open(QWidget* anchor, QWidget* content) {
    auto* dialog = new ModalDialog(anchor, content);
    dialog->show();
    dialog->raise();
    dialog->m_content->setFocus(Qt::PopupFocusReason);
    return dialog;
}

ModalDialog* ModalDialog::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<const ModalDialog*>(w)) return const_cast<ModalDialog*>(dialog);
    }
    return nullptr;
}

ModalDialog::ModalDialog(QWidget* anchor, QWidget* content) : WindowOverlay(anchor), m_content(content) {
    setObjectName(QStringLiteral("ModalDialog"));
    m_content->setParent(this);
    if (m_content->focusPolicy() == Qt::NoFocus) m_content->setFocusPolicy(Qt::ClickFocus);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ModalDialog::close);
    layoutPanel();
}

void ModalDialog::close() {
    if (m_closed) return;
    m_closed = true;
    hide();
    emit closed();
    deleteLater();
}

void ModalDialog::layoutPanel() {
    const int w = std::min(kMaxWidth, width() - 2 * kMargin) - 2 * kPadding;
    const int h = std::min(m_content->heightForWidth(w) > 0 ? m_content->heightForWidth(w)
                                                               : m_content->sizeHint().height(),
                           height() - 2 * kMargin - 2 * kPadding);
    m_content->setGeometry((width() - w) / 2, (height() - h) / 2, std::max(0, w), std::max(0, h));
}

void ModalDialog::resizeEvent(QResizeEvent* event) {
    WindowOverlay::resizeEvent(event);
    layoutPanel();
}

void ModalDialog::mousePressEvent(QMouseEvent* event) {
    if (!m_content->geometry().adjusted(-kPadding, -kPadding, kPadding, kPadding).contains(event->pos())) close();
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    QPainterPath panel;
    panel.addRoundedRect(QRectF(m_content->geometry().adjusted(-kPadding, -kPadding, kPadding, kPadding)), kRadius,
                         kRadius);
    painter.fillPath(panel, appTheme().colors.surface);
}
