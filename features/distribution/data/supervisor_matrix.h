#pragma once

#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/geography_bucket.h"
#include "features/distribution/data/network_partner.h"
#include "features/distribution/data/specialty_bucket.h"

#include <QList>

#include <memory>
#include <nlohmann/json.hpp>

// The figures of the supervisor-distributor's command matrix. The tree is shared, not copied, between the
// states that hold it.
struct SupervisorMatrix {
    // Kept whole, values as the server sent them; readers convert what they take.
    nlohmann::ordered_json kpis = nlohmann::ordered_json::object();
    QList<GeographyBucket> geography;
    QList<SpecialtyBucket> specialtyMatrix;
    QList<NetworkPartner> partners;
    std::shared_ptr<const FranchiseAgentNode> rootTree;

    static SupervisorMatrix fromJson(const nlohmann::ordered_json& json);
};
