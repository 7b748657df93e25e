/*
 * Paints a diagonal blue gradient and centres a round mark, a title and a line of text on it. The
 * constructor creates the labels once and fills them through retranslate, which RegisterScreen
 * calls again when it renews its own texts.
 */
#include "shell/auth/ui/register_brand_panel.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/auth/ui/auth_icons.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

RegisterBrandPanel::RegisterBrandPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registerBrandPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    // This stretch and the one added last share the spare height equally, which keeps the block
    // vertically centred.
    layout->addStretch(1);
    auto* mark = new QLabel(this);
    mark->setFixedSize(96, 96);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(authPixmap(AuthIcon::hub, Qt::white, 48));
    // A radius of 48 px is half of the 96 px side, so the square label is drawn as a circle.
    mark->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 36); border-radius: 48px;"));
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addSpacing(28);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(appFont(28, 700));
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(m_title);
    layout->addSpacing(14);
    m_line = new QLabel(this);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_line->setFont(appFont(15));
    m_line->setStyleSheet(QStringLiteral("color: rgba(240, 249, 255, 220); background: transparent;"));
    layout->addWidget(m_line);
    layout->addStretch(1);
    retranslate();
}

void RegisterBrandPanel::retranslate() {
    m_title->setText(tr2("Trellon Field Network", "منظومة ترلون | Trellon"));
    m_line->setText(tr2("Join the Trellon ecosystem for field sales automation, medical rep route planning, and B2B "
                        "wholesale procurement.",
                        "انضم إلى شبكة ترلون الميدانية الموحدة. بيئة سحابية لإدارة المناديب، الصيدليات، الأطباء، "
                        "ومستودعات الأدوية."));
}

// The gradient is built from the current rect on each paint, so it runs from corner to corner at
// whatever size the layout gives the panel.
void RegisterBrandPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0x00, 0x47, 0xAB));
    gradient.setColorAt(1.0, QColor(0x00, 0x88, 0xFE));
    painter.fillRect(rect(), gradient);
}
