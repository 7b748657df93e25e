#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// One franchise agent and, below it, its whole downline; every node owns its children.
struct FranchiseAgentNode {
    qint64 id = 0;
    QString name = QStringLiteral("Unknown Agent");
    QString phone;
    QString territory = QStringLiteral("Global");
    bool isActive = true;
    double cutPercentage = 0.0;
    double directSales = 0.0;
    double teamSales = 0.0;
    double overrideEarnings = 0.0;
    std::vector<FranchiseAgentNode> children;

    // One node of the wrong shape anywhere below fails the whole tree (JsonShapeError).
    static FranchiseAgentNode fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const FranchiseAgentNode&) const = default;
};
