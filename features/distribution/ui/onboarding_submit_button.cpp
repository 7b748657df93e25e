#include "features/distribution/ui/onboarding_submit_button.h"

#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/message_clearance.h"
#include "shell/ui/progress_ring.h"

#include <QHBoxLayout>

OnboardingSubmitButton::OnboardingSubmitButton(QString icon, QColor fill, QWidget* parent)
    : QPushButton(parent), m_icon(std::move(icon)), m_ring(new ProgressRing(26)) {
    setObjectName(QStringLiteral("OnboardingSubmit"));
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFont(appFont(15, 800));
    setIconSize(QSize(22, 22));
    // The height goes into the style sheet too: the theme's min-height would otherwise replace the fixed one when
    // the sheet is applied, and a scrolling form gives each row only its minimum.
    setStyleSheet(QStringLiteral("QPushButton#OnboardingSubmit { background: %1; color: white; border: none;"
                                 " border-radius: 14px; padding: 0 16px; min-height: 60px; max-height: 60px; }"
                                 "QPushButton#OnboardingSubmit:disabled { background: %2; }")
                      .arg(fill.name(), fill.lighter(130).name()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->setColor(Qt::white);
    m_ring->hide();
    setBusy(false);
    // A refusal's red bar stands above the button, not over it.
    keepMessagesClearOf(this);
}

void OnboardingSubmitButton::setLabel(const QString& label) {
    m_label = literalMnemonic(label);
    setAccessibleName(label);
    if (!m_busy) setText(m_label);
}

void OnboardingSubmitButton::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    m_ring->setVisible(busy);
    setText(busy ? QString() : m_label);
    setIcon(busy ? QIcon() : distributionIcon(m_icon, 22, Qt::white));
}
