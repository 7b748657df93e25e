/*
 * Holds the process-wide slot through which territory screens share one controller, either making
 * it on demand or only looking it up.
 */
#include "features/supervision/state/territory_intelligence_entry.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"

namespace {

DisposableEntry<TerritoryIntelligenceController>& territoryEntrySlot() {
    // Never destroyed: a late reply may still hold the controller when the process ends.
    static auto* entry = new DisposableEntry<TerritoryIntelligenceController>([] {
        auto controller = std::make_shared<TerritoryIntelligenceController>(marketingRepository());
        // The task is not awaited, as load keeps the controller alive itself. It calls
        // shared_from_this, so the shared_ptr above must exist first.
        controller->load();
        return controller;
    });
    return *entry;
}

}  // namespace

std::shared_ptr<TerritoryIntelligenceController> territoryIntelligenceEntry() { return territoryEntrySlot().acquire(); }

std::shared_ptr<TerritoryIntelligenceController> currentTerritoryIntelligenceController() {
    return territoryEntrySlot().peek();
}
