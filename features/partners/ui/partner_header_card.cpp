/*
 * Builds the gradient banner of a partner dashboard and paints its background by hand. The
 * constructor stacks the pill row, the name and the subtitle as child widgets and keeps pointers
 * to the pill labels and the name label, so pillTexts and nameText read the live widgets and not a
 * copy of the input. The look is stored because paintEvent takes the gradient colours from it on
 * each repaint.
 */
#include "features/partners/ui/partner_header_card.h"

#include "core/theme/text_styles.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/soft_shadow.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shared by the painted shape and the shadow, so that their corners match.
constexpr double partnerHeaderRadius = 24;

}  // namespace

PartnerHeaderCard::PartnerHeaderCard(const QStringList& pills, const QString& name, const QString& subtitle,
                                     const PartnerLook& look, QWidget* parent)
    : QWidget(parent), m_look(look) {
    setObjectName(QStringLiteral("PartnerHeaderCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 22);
    layout->setSpacing(10);

    auto* pillRow = new QHBoxLayout;
    pillRow->setSpacing(8);
    for (int i = 0; i < pills.size(); ++i) {
        // The stretch goes in once, before the second pill: pills A, B, C give A, stretch, B, C.
        if (i == 1) pillRow->addStretch(1);
        auto* pill = new QLabel(pills[i], this);
        pill->setObjectName(QStringLiteral("PartnerHeaderPill"));
        pill->setFont(appFont(11, 700));
        pill->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 10px; "
                                           "padding: 4px 10px; }")
                                .arg(styleSheetRgba(QColor(255, 255, 255, 26))));
        pillRow->addWidget(pill);
        m_pills << pill;
    }
    // With no pill or one, the loop never reaches index 1. This trailing stretch keeps a lone pill
    // at its own width.
    if (pills.size() < 2) pillRow->addStretch(1);
    layout->addLayout(pillRow);

    m_name = new ElidedLabel(2, this);
    m_name->setObjectName(QStringLiteral("PartnerHeaderName"));
    m_name->setFont(appFont(24, 900));
    m_name->setColor(Qt::white);
    m_name->setText(name);
    layout->addWidget(m_name);

    auto* sub = new QLabel(subtitle, this);
    sub->setObjectName(QStringLiteral("PartnerHeaderSubtitle"));
    sub->setWordWrap(true);
    sub->setFont(appFont(13, 500));
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetRgba(QColor(255, 255, 255, 217))));
    layout->addWidget(sub);

    // The alpha is set on a copy, so the accent in the look keeps its own; 90 of 255 is about 35%.
    QColor glow = look.accent;
    glow.setAlpha(90);
    SoftShadow::under(this, {partnerHeaderRadius, 24, {0, 8}, glow});
}

QStringList PartnerHeaderCard::pillTexts() const {
    QStringList texts;
    for (const QLabel* pill : m_pills) texts << pill->text();
    return texts;
}

QString PartnerHeaderCard::nameText() const { return m_name->text(); }

void PartnerHeaderCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Corner to corner of the current rect, so the gradient follows a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_look.gradientStart);
    gradient.setColorAt(1, m_look.gradientEnd);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), partnerHeaderRadius, partnerHeaderRadius);
    painter.fillPath(path, gradient);
}

QWidget* buildPartnerHeaderCard(const QStringList& pills, const QString& name, const QString& subtitle,
                                const PartnerLook& look) {
    return new PartnerHeaderCard(pills, name, subtitle, look);
}
