#pragma once

#include "features/supervision/data/outreach_vocabulary.h"

#include <QColor>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The pieces the outreach sheets share: their column, title, menus and full-width confirming button.

// The sheet's column with its insets (24 at the sides and top and bottom).
QVBoxLayout* outreachSheetColumn(QWidget* sheet);
QLabel* outreachSheetTitle(QWidget* parent);
// A 52 px high full-width button in a fill colour.
QPushButton* outreachSheetButton(const QColor& fill, QWidget* parent);
// Fills a menu with the options in the language in force and selects value (or the first option).
void fillOutreachMenu(QComboBox* menu, const std::vector<OutreachOption>& options, const QString& value);
// The value of the menu's current option; the fallback when none is chosen.
QString outreachMenuValue(const QComboBox* menu, const QString& fallback);
// A grey box holding widgets in a column.
QWidget* outreachInfoBox(QWidget* parent, QVBoxLayout** column);
