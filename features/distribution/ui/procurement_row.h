#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// One purchase order as the procurement grid shows it.
struct PendingPurchaseOrderRow {
    QString poNumber;
    QString clinicName;
    QString date;
    // "FULFILLED" or "PENDING".
    QString status;
    // The drawn column carries no text of its own.
    QString actions;

    bool isFulfilled() const { return status == QLatin1String("FULFILLED"); }
    bool operator==(const PendingPurchaseOrderRow&) const = default;
};

// "FULFILLED" only for a status that reads "fulfilled" in any letter case; every other value, or none, is
// "PENDING". The clinic falls back to the buyer's name.
PendingPurchaseOrderRow pendingPurchaseOrderRow(const nlohmann::ordered_json& order);
// The rows of a dashboard's "pending_purchase_orders" (none when it is absent or no list).
std::vector<PendingPurchaseOrderRow> pendingPurchaseOrderRows(const nlohmann::ordered_json& data);

struct ProcurementColumn {
    QString title;
    QString field;
    int width = 0;
    // Drawn by the screen rather than shown as text.
    bool drawn = false;
};

enum ProcurementColumnIndex { poNumberColumn = 0, clinicColumn, dateColumn, statusColumn, actionsColumn };

// The grid's five columns, none of them editable.
std::vector<ProcurementColumn> buildProcurementColumns();
