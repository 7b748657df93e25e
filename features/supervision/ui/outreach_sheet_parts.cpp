/*
 * Builds the styled widgets of a sheet and moves values in and out of its menus. The menu
 * functions work as a pair: fillOutreachMenu stores each option's value as item data beside its
 * translated text, and outreachMenuValue reads that data back, so callers never depend on the
 * language shown.
 */
#include "features/supervision/ui/outreach_sheet_parts.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* outreachSheetColumn(QWidget* sheet) {
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(14);
    return column;
}

QLabel* outreachSheetTitle(QWidget* parent) {
    auto* title = new QLabel(parent);
    title->setObjectName(QStringLiteral("OutreachSheetTitle"));
    title->setFont(appFont(18, 700));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: #0088FE;"));
    return title;
}

QPushButton* outreachSheetButton(const QColor& fill, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("OutreachSheetConfirm"));
    button->setFixedHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                                         " font-weight: 700; font-size: 15px; padding: 0 12px;"
                                         " min-height: 52px; max-height: 52px; }"
                                         "QPushButton:disabled { background: #BDBDBD; }")
                              .arg(fill.name()));
    return button;
}

void fillOutreachMenu(QComboBox* menu, const std::vector<OutreachOption>& options, const QString& value) {
    // Clearing and refilling would otherwise emit index changes that a connected handler could
    // take for the user's choice.
    const QSignalBlocker quiet(menu);
    menu->clear();
    int chosen = 0;
    for (const OutreachOption& option : options) {
        // Before the insertion, count() is the index this option is about to get. If a value
        // occurs twice the later one wins; without a match, index 0 stays.
        if (option.value == value) chosen = menu->count();
        menu->addItem(tr2(option.english, option.arabic), option.value);
    }
    menu->setCurrentIndex(chosen);
}

QString outreachMenuValue(const QComboBox* menu, const QString& fallback) {
    // With no current item the data is an invalid QVariant, which is what selects the fallback.
    const QVariant value = menu->currentData();
    return value.isValid() ? value.toString() : fallback;
}

QWidget* outreachInfoBox(QWidget* parent, QVBoxLayout** column) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("OutreachInfoBox"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the grey background off the widgets placed inside the box.
    box->setStyleSheet(QStringLiteral("#OutreachInfoBox { background: #F3F4F6; border-radius: 12px; }"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    if (column) *column = layout;
    return box;
}
