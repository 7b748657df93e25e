#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// The parts the dashboard sections are made of.
namespace partner_section {

// A section's title: bold, in the dashboard's accent, its emoji part of the text.
QLabel* title(const QString& text, const QColor& accent);

// A list row in a hover card: a round avatar with the icon, the bold title over the subtitle, and an optional
// trailing widget. With onTap the whole row is a link.
QWidget* row(const QString& icon, const QColor& accent, const QString& title, const QString& subtitle,
             QWidget* trailing, std::function<void()> onTap = {});

// A small tinted pill, bold text in the accent.
QLabel* pill(const QString& text, const QColor& accent);

// A centred text for a section without rows.
QLabel* emptyText(const QString& text, bool bold = false);

}  // namespace partner_section
