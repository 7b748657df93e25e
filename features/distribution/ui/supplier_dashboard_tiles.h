#pragma once

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

class QWidget;

// The pieces of the supplier's command centre. `english` picks the text table's language.

// One KPI: a white rounded box with a border in the colour at 30 %, the icon and value in the colour, the label
// below in grey.
QWidget* buildSupplierKpiTile(const QString& label, const QString& value, const QColor& color, const QString& icon);

// One recent B2B order: a receipt icon (orange while "sent", green otherwise), the buyer, the PO and status
// line, and the estimated cost.
QWidget* buildRecentOrderCard(const nlohmann::ordered_json& order, bool english);

// A KPI's value as shown: the server's text form, 0 when missing.
QString supplierKpiValue(const nlohmann::ordered_json& kpis, const char* key);
// A dollar figure as shown: "$" and the amount in whole units grouped by thousands ("$184,251" for 184250.75, a
// numeric text or "184,250.75"); a value that is no number as it came, "$0" when missing.
QString supplierMoneyText(const nlohmann::ordered_json* value);
// Whether an order counts as sent (orange) rather than further along (green).
bool isSentOrder(const nlohmann::ordered_json& order);
