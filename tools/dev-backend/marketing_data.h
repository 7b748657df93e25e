#pragma once

#include "tools/dev-backend/dev_backend.h"

#include <QString>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

class DevBackend;

// The marketing workspace's seeded records, one set per backend. The marketing routes own it; the supervision
// routes read and change the same visits (lead["activities"]) so that both sides tell one story.
struct MarketingData {
    static constexpr int kSeededLeads = 320;

    std::vector<nlohmann::ordered_json> campaigns;
    std::vector<nlohmann::ordered_json> leads;
    std::vector<nlohmann::ordered_json> collateral;
    std::vector<nlohmann::ordered_json> inventory;
    std::vector<nlohmann::ordered_json> sampleRequests;
    std::vector<nlohmann::ordered_json> directives;
    std::map<qint64, std::vector<nlohmann::ordered_json>> discussions;
    // The proof photos and signatures of the check-ins, by their path below "/api/".
    std::map<QString, DevPicture> visitMedia;
    qint64 nextLeadId = 1000 + kSeededLeads + 1;
    qint64 nextId = 5000;

    nlohmann::ordered_json* lead(const QString& id);
    nlohmann::ordered_json* campaign(qint64 id);
};

// Hands the backend's data set to the areas registered after the marketing routes.
void shareMarketingData(DevBackend& backend, std::shared_ptr<MarketingData> data);
// The data set of the backend; null when its marketing routes are not registered.
std::shared_ptr<MarketingData> sharedMarketingData(const DevBackend& backend);
