#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// One franchise agent and, below it, its whole downline; every node owns its children. No tree deeper than
// kMaxDepth levels is ever built (the reader refuses one), so the walks over a tree may recurse.
struct FranchiseAgentNode {
    // Far below what would strain the stack, far above any real downline.
    static constexpr int kMaxDepth = 100;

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

    // One node of the wrong shape anywhere below, or a tree deeper than kMaxDepth levels, fails the whole tree
    // (JsonShapeError); a too-deep tree is refused at its kMaxDepth+1-th level, before anything deeper is read.
    static FranchiseAgentNode fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const FranchiseAgentNode&) const = default;

private:
    static FranchiseAgentNode fromJson(const nlohmann::ordered_json& json, int level);
};
