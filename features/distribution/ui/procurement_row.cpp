/*
 * Turns dashboard JSON into the rows the grid holds and lists the grid's columns. Status is
 * reduced here to two values, so isFulfilled can compare against one exact string.
 */
#include "features/distribution/ui/procurement_row.h"

#include "core/models/json_io.h"

using Json = nlohmann::ordered_json;

PendingPurchaseOrderRow pendingPurchaseOrderRow(const Json& order) {
    PendingPurchaseOrderRow row;
    row.poNumber = jsonio::text(order, "po_number");
    row.clinicName = jsonio::optText(order, {"clinic_name", "buyer_name"}).value_or(QString());
    row.date = jsonio::text(order, "date");
    const QString status = jsonio::text(order, "status").toUpper();
    // A status such as "Shipped" becomes PENDING, so its order keeps the Fulfill button.
    row.status = status == QLatin1String("FULFILLED") ? QStringLiteral("FULFILLED") : QStringLiteral("PENDING");
    return row;
}

std::vector<PendingPurchaseOrderRow> pendingPurchaseOrderRows(const Json& data) {
    std::vector<PendingPurchaseOrderRow> rows;
    const Json* orders = jsonio::member(data, "pending_purchase_orders");
    if (!orders || !orders->is_array()) return rows;
    rows.reserve(orders->size());
    for (const Json& order : *orders) {
        // Entries that are not objects are dropped, so there can be fewer rows than array entries.
        if (order.is_object()) rows.push_back(pendingPurchaseOrderRow(order));
    }
    return rows;
}

std::vector<ProcurementColumn> buildProcurementColumns() {
    // Listed in the order of ProcurementColumnIndex, whose values index this list.
    return {{QStringLiteral("PO Number"), QStringLiteral("po_number"), 150},
            {QStringLiteral("Clinic / Hospital"), QStringLiteral("clinic_name"), 220},
            {QStringLiteral("Date Issued"), QStringLiteral("date"), 120},
            {QStringLiteral("Status"), QStringLiteral("status"), 120},
            {QStringLiteral("Actions"), QStringLiteral("actions"), 150, true}};
}
