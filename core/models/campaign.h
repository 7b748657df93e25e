#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <optional>

// A marketing campaign.
struct Campaign {
    qint64 id = 0;
    QString name;
    QString campaignType = QStringLiteral("field_push");
    QString status = QStringLiteral("active");
    QString description;
    double budgetAllocated = 0;
    double actualSpent = 0;
    double expectedRevenue = 0;
    // Read from "tenant_supplier" when "tenant_organization" is missing; always written as "tenant_organization".
    std::optional<QString> tenantOrganization;
    std::optional<QString> tenantClinic;
    QString startDate;
    std::optional<QString> endDate;
    qint64 totalLeads = 0;
    qint64 convertedLeads = 0;
    bool isActive = false;
    QString createdAt;

    // Throws jsonio::JsonShapeError when the value is no object.
    static Campaign fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const Campaign&) const = default;
};
