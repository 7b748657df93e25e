/*
 * Turns loosely typed JSON figures and orders into the dashboard's texts and widgets. The two text
 * functions give missing values a zero form, and the builders put finished texts into labels, the
 * order card going through the same money form as the revenue tile. Each builder returns a new
 * widget without a parent, which the caller must place in a layout or delete. Nothing is kept
 * between calls, so a changed figure needs a newly built widget.
 */
#include "features/distribution/ui/supplier_dashboard_tiles.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/ui/card.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/material_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

const QColor kSupplierGreyText(0x75, 0x75, 0x75);

}  // namespace

QString supplierKpiValue(const Json& kpis, const char* key) {
    // The lookup result goes on unchecked, so a missing key reaches textOf() as null and comes
    // back as an empty optional, which turns into 0.
    return jsonio::textOf(jsonio::member(kpis, key)).value_or(QStringLiteral("0"));
}

QString supplierMoneyText(const Json* value) {
    const std::optional<QString> text = jsonio::textOf(value);
    if (!text) return QStringLiteral("$0");
    // The dollar figures take the app's one money form, whole units grouped by thousands, whether the server sent
    // a number, a numeric text or an already grouped one; a value that is no number is shown as it came.
    QString plain = *text;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double amount = plain.trimmed().toDouble(&ok);
    return QStringLiteral("$") + (ok && std::isfinite(amount) ? groupedAmountText(amount) : *text);
}

// The comparison is exact and case-sensitive: "SENT" or a missing status does not count as sent,
// and the card turns green.
bool isSentOrder(const Json& order) { return jsonio::text(order, "status") == QLatin1String("sent"); }

QWidget* buildSupplierKpiTile(const QString& label, const QString& value, const QColor& color, const QString& icon) {
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("SupplierKpiTile"));
    QColor border = color;
    border.setAlphaF(0.3);
    // The selector names this one object because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the box around the labels inside too. The object name set above must match it.
    tile->setStyleSheet(QStringLiteral("QFrame#SupplierKpiTile { background: white; border-radius: 16px; "
                                       "border: 1px solid rgba(%1,%2,%3,0.3); }")
                            .arg(border.red())
                            .arg(border.green())
                            .arg(border.blue()));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(supplierPixmap(icon, 28, color));
    iconLabel->setStyleSheet(QStringLiteral("border: none;"));
    layout->addWidget(iconLabel);
    // Takes up the spare height, so the icon stays at the top and the value and caption at the
    // bottom.
    layout->addStretch(1);
    auto* valueLabel = new ElidedLabel;
    valueLabel->setObjectName(QStringLiteral("SupplierKpiValue"));
    valueLabel->setText(value);
    valueLabel->setFont(appFont(22, 700));
    valueLabel->setColor(color);
    layout->addWidget(valueLabel);
    auto* caption = new ElidedLabel;
    caption->setObjectName(QStringLiteral("SupplierKpiLabel"));
    caption->setText(label);
    caption->setFont(appFont(12, 700));
    caption->setColor(kSupplierGreyText);
    layout->addWidget(caption);
    return tile;
}

QWidget* buildRecentOrderCard(const Json& order, bool english) {
    auto* card = new Card;
    card->setObjectName(QStringLiteral("RecentOrderCard"));
    card->setRadius(12);
    card->setPadding(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    card->contentLayout()->addLayout(row);

    const bool sent = isSentOrder(order);
    const QColor tint = sent ? material::orange : material::green;
    auto* avatar = new QLabel;
    avatar->setObjectName(QStringLiteral("RecentOrderIcon"));
    // Keeps the chosen colour readable on the widget, since it cannot easily be read back from the
    // pixmap or the style sheet.
    avatar->setProperty("tint", tint);
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(supplierPixmap(QStringLiteral("receipt"), 22, tint));
    QColor pale = tint;
    pale.setAlphaF(0.15);
    // A radius of 22 is half the fixed size of 44, which makes the background a circle; the two
    // must change together.
    avatar->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,0.15); border-radius: 22px;")
                              .arg(pale.red())
                              .arg(pale.green())
                              .arg(pale.blue()));
    row->addWidget(avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel;
    title->setObjectName(QStringLiteral("RecentOrderTitle"));
    // Takes the name from the clinic or the buying partner, and leaves the title empty when
    // neither is there.
    title->setText(jsonio::optText(order, {"clinic__name", "buyer_partner__name"}).value_or(QString()));
    title->setFont(appFont(15, 700));
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel;
    subtitle->setObjectName(QStringLiteral("RecentOrderSubtitle"));
    const QString po = jsonio::text(order, "po_number");
    const QString status = jsonio::text(order, "status").toUpper();
    // Gives, for example, "PO: 1042 | Status: SENT". In Arabic the number passes through ltr() so
    // that it keeps its own reading order inside the right-to-left line. The status is the
    // server's word in capitals, in both languages.
    subtitle->setText((english ? QStringLiteral("PO:") : QStringLiteral("رقم الطلب:")) + QLatin1Char(' ') +
                      (english ? po : ltr(po)) + QStringLiteral(" | ") +
                      (english ? QStringLiteral("Status:") : QStringLiteral("الحالة:")) + QLatin1Char(' ') + status);
    subtitle->setFont(appFont(12));
    subtitle->setColor(kSupplierGreyText);
    texts->addWidget(subtitle);
    // The texts take the spare width, which keeps the amount at the end of the row.
    row->addLayout(texts, 1);

    auto* amount = new QLabel;
    amount->setObjectName(QStringLiteral("RecentOrderAmount"));
    amount->setText(supplierMoneyText(jsonio::member(order, "total_estimated_cost")));
    amount->setFont(appFont(16, 700));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(material::green.darker(115).name()));
    row->addWidget(amount);
    return card;
}
