#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One B2B partner of the network (supplier, pharmacy, laboratory, radiology centre, hospital, insurer or
// booking platform). Its texts must come as JSON strings.
struct NetworkPartner {
    qint64 id = 0;
    QString name = QStringLiteral("Unknown Partner");
    QString contactPerson = QStringLiteral("N/A");
    QString phone = QStringLiteral("N/A");
    bool isActive = true;
    QString partnerType = QStringLiteral("supplier");

    static NetworkPartner fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const NetworkPartner&) const = default;
};
