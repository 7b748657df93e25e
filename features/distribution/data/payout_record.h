#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One withdrawal claim of the distributor's payout ledger. Its texts must come as JSON strings.
struct PayoutRecord {
    qint64 id = 0;
    double amount = 0.0;
    QString currency = QStringLiteral("YER");
    // As the server formats it.
    QString date;
    // "pending", "approved" or "rejected" as the server words them.
    QString status = QStringLiteral("pending");
    QString justification;

    static PayoutRecord fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const PayoutRecord&) const = default;
};
