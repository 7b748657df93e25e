#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// One field representative as the team list shows it.
struct SupplierRep {
    // None when the server sent no integer id: such a row cannot be switched.
    std::optional<qint64> id;
    QString name = QStringLiteral("Unknown Rep");
    QString phone;
    QString roleDisplay = QStringLiteral("Medical Rep");
    bool isActive = true;
    QString visitsDone = QStringLiteral("0");

    static SupplierRep fromJson(const nlohmann::ordered_json& json);
    bool operator==(const SupplierRep&) const = default;
};
