/*
 * Builds the small parts that the dashboard sections share: titles, list rows, pills and
 * placeholder texts. Each function returns a new widget without a parent, which the caller must
 * put into a layout. The row is the one composite: it paints its avatar, stacks two one-line texts
 * and wraps the result in a HoverCard. A caller that renames the returned widget renames that
 * card, not the body inside.
 */
#include "features/partners/ui/partner_section.h"

#include "core/theme/text_styles.h"
#include "features/partners/ui/partner_icons.h"
#include "features/partners/ui/partner_look.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace partner_section {

QLabel* title(const QString& text, const QColor& accent) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("PartnerSectionTitle"));
    label->setWordWrap(true);
    // Every title starts with an emoji; a sequence such as the doctor's shows as one picture.
    label->setFont(withEmojiFallback(appFont(16, 700)));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    return label;
}

QWidget* row(const QString& icon, const QColor& accent, const QString& titleText, const QString& subtitle,
             QWidget* trailing, std::function<void()> onTap) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PartnerRow"));
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);

    // 80 device pixels at a ratio of 2.0 make 40 logical ones, so the drawing below and the
    // label's fixed size both count to 40.
    QPixmap avatar(80, 80);
    avatar.setDevicePixelRatio(2.0);
    // A new pixmap has undefined content; without the fill the corners around the circle could
    // show it.
    avatar.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter painter(&avatar);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = accent;
        tint.setAlphaF(0.12);
        painter.setBrush(tint);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 40, 40));
        // The 22 px icon is centred by an offset of (40 - 22) / 2 = 9. The empty source rect
        // stands for the whole pixmap.
        painter.drawPixmap(QRectF(9, 9, 22, 22), partnerPixmap(icon, 22, accent), QRectF());
    }
    auto* avatarLabel = new QLabel;
    avatarLabel->setPixmap(avatar);
    avatarLabel->setFixedSize(40, 40);
    layout->addWidget(avatarLabel);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(1);
    name->setObjectName(QStringLiteral("PartnerRowTitle"));
    name->setFont(appFont(14, 700));
    name->setColor(partner_look::ink());
    name->setText(titleText);
    texts->addWidget(name);
    auto* sub = new ElidedLabel(1);
    sub->setObjectName(QStringLiteral("PartnerRowSubtitle"));
    sub->setFont(appFont(12, 500));
    sub->setColor(partner_look::muted());
    sub->setText(subtitle);
    texts->addWidget(sub);
    // The stretch gives the texts all the width that is left, so a long title is cut instead of
    // pushing the trailing widget out.
    layout->addLayout(texts, 1);
    if (trailing) layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return new HoverCard(body, std::move(onTap), {.color = QColor(Qt::white), .borderRadius = 14});
}

QLabel* pill(const QString& text, const QColor& accent) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("PartnerPill"));
    label->setFont(appFont(12, 700));
    QColor tint = accent;
    // The background gets 12% of the accent, while the text keeps the full colour.
    tint.setAlphaF(0.12);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; }")
                             .arg(accent.name(), styleSheetRgba(tint)));
    return label;
}

QLabel* emptyText(const QString& text, bool bold) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("PartnerSectionEmpty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(appFont(14, bold ? 700 : 500));
    label->setStyleSheet(QStringLiteral("color: %1; padding: 12px;").arg(partner_look::muted().name()));
    return label;
}

}  // namespace partner_section
