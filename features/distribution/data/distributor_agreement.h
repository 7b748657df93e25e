/*
 * A plain value type that fromJson() fills and toJson() writes out.
 */
#pragma once

#include <nlohmann/json.hpp>

// The distributor's commission terms and totals.
struct DistributorAgreement {
    double saasCommissionPercent = 0.0;
    double supplierCommissionPercent = 0.0;
    double posCommissionPercent = 0.0;
    double totalWithdrawn = 0.0;
    bool isActive = true;

    static DistributorAgreement fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // Compares every field, the doubles exactly and without a tolerance.
    bool operator==(const DistributorAgreement&) const = default;
};
