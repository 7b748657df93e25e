/*
 * Finds seeded records by id and keeps a process-wide map from a backend's address to its data
 * set, through which the route areas share one set of records.
 */
#include "tools/dev-backend/marketing_data.h"

namespace {

// Gives an id as bare text, so that the number 1005 and the string "1005" name the same lead.
std::string marketingDataId(const nlohmann::ordered_json& value) {
    if (value.is_null()) return {};
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::map<const DevBackend*, std::shared_ptr<MarketingData>>& marketingDataSets() {
    static std::map<const DevBackend*, std::shared_ptr<MarketingData>> sets;
    return sets;
}

}  // namespace

// The pointer reaches into the leads vector, so inserting or erasing a lead invalidates it.
nlohmann::ordered_json* MarketingData::lead(const QString& id) {
    const std::string wanted = id.toStdString();
    for (auto& lead : leads) {
        const auto it = lead.find("id");
        if (it != lead.end() && marketingDataId(*it) == wanted) return &lead;
    }
    return nullptr;
}

nlohmann::ordered_json* MarketingData::campaign(qint64 id) {
    for (auto& campaign : campaigns)
        if (campaign["id"] == id) return &campaign;
    return nullptr;
}

void shareMarketingData(DevBackend& backend, std::shared_ptr<MarketingData> data) {
    // A backend made later at the same address registers its own set over the old one.
    marketingDataSets()[&backend] = std::move(data);
}

std::shared_ptr<MarketingData> sharedMarketingData(const DevBackend& backend) {
    const auto it = marketingDataSets().find(&backend);
    return it == marketingDataSets().end() ? nullptr : it->second;
}
