#include "features/marketing/ui/lead_save_button.h"

#include "core/theme/app_theme.h"
#include "shell/ui/message_clearance.h"
#include "shell/ui/progress_ring.h"

LeadSaveButton::LeadSaveButton(QIcon icon, QWidget* parent)
    : QPushButton(parent), m_icon(std::move(icon)), m_ring(new ProgressRing(24, this)) {
    setObjectName(QStringLiteral("LeadSaveButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(56);
    setIconSize(QSize(20, 20));
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                                 " font-weight: 800; font-size: 15px; letter-spacing: 0.5px; }"
                                 "QPushButton:disabled { background: %2; }")
                      .arg(appTheme().colors.primary.name(), appTheme().colors.primary.lighter(140).name()));
    m_ring->setColor(Qt::white);
    m_ring->hide();
    setIcon(m_icon);
    // A failed save's red bar stands above the button, not over it.
    keepMessagesClearOf(this);
}

void LeadSaveButton::setLabel(const QString& label) {
    m_label = label;
    // While busy the face shows only the ring; the button keeps its name for the screen reader.
    setAccessibleName(label);
    if (!m_busy) setText(label);
}

void LeadSaveButton::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    setIcon(busy ? QIcon() : m_icon);
    m_ring->setVisible(busy);
}

void LeadSaveButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}
