/*
 * Turns rows or ready labels into a titled section of chips that wrap over several lines. The
 * version for JSON rows only makes the labels and hands them to the version for strings, so both
 * look the same. partnerChipLabels goes the other way and reads the labels back from the finished
 * widgets, which it finds by object name.
 */
#include "features/partners/ui/partner_chip_section.h"

#include "core/theme/text_styles.h"
#include "features/partners/data/partner_record_readers.h"
#include "features/partners/ui/partner_icons.h"
#include "features/partners/ui/partner_look.h"
#include "features/partners/ui/partner_section.h"
#include "shell/ui/flow_layout.h"

#include <QLabel>
#include <QVBoxLayout>

// Rows keep their order, and equal names are not merged. With the keys "category" and "count", a
// row holding CBC and 12 becomes "CBC (12)".
QWidget* buildPartnerChipSection(const QString& title, const jsonio::Json& rows, std::string_view nameKey,
                                 std::string_view countKey, const QString& icon, const QColor& accent) {
    QStringList labels;
    for (const jsonio::Json& row : rows) {
        labels << partner_io::shownValue(row, nameKey) + QStringLiteral(" (") + partner_io::shownValue(row, countKey) +
                      QLatin1Char(')');
    }
    return buildPartnerChipSection(title, labels, icon, accent);
}

QWidget* buildPartnerChipSection(const QString& title, const QStringList& labels, const QString& icon,
                                 const QColor& accent) {
    // The section has no parent yet; the caller owns it until it goes into a layout.
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("PartnerChipSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(partner_section::title(title, accent));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // Drawn once and shared by all the chips, since they have the same icon and colour.
    const QPixmap pixmap = partnerPixmap(icon, 16, accent);
    for (const QString& text : labels) {
        auto* chip = new QWidget;
        chip->setObjectName(QStringLiteral("PartnerChip"));
        // Makes a plain QWidget paint the background and border from its style sheet.
        chip->setAttribute(Qt::WA_StyledBackground);
        // The selector names the chip, so the border does not pass down to the icon and text
        // labels inside it.
        chip->setStyleSheet(QStringLiteral("QWidget#PartnerChip { background: white; border: 1px solid %1; "
                                           "border-radius: 12px; }")
                                .arg(partner_look::outline().name()));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 6, 12, 6);
        row->setSpacing(6);
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(pixmap);
        row->addWidget(iconLabel);
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("PartnerChipLabel"));
        label->setFont(appFont(13, 600));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(partner_look::ink().name()));
        row->addWidget(label);
        flow->addWidget(chip);
    }
    layout->addWidget(chips);
    return section;
}

// Finds the labels by the name given in buildPartnerChipSection, so the two must change together.
// The chips become children in label order, which is the order returned here. The section must not
// be null.
QStringList partnerChipLabels(const QWidget* section) {
    QStringList labels;
    for (const QLabel* label : section->findChildren<QLabel*>(QStringLiteral("PartnerChipLabel")))
        labels << label->text();
    return labels;
}
