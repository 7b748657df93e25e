#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// The grid of a dashboard's four KPI tiles: above 800 px of width four columns of tiles 1.5 times as wide as
// high, else two columns at 1.2; it grows with its rows and scrolls with the page.
QWidget* buildPartnerKpiGrid(const QList<QWidget*>& tiles);

// One KPI tile: the icon at the start and the value at the end in the tile's colour, the label below. A
// one-line label is cut with an ellipsis.
struct PartnerKpiLabel {
    bool oneLine = false;
};
QWidget* buildPartnerKpiCard(const QString& label, const QString& value, const QColor& color, const QString& icon,
                             PartnerKpiLabel labelForm = {});

namespace partner_kpi {
inline constexpr int kBreakpoint = 800;
}
