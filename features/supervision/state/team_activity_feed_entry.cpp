#include "features/supervision/state/team_activity_feed_entry.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"

namespace {

DisposableEntry<TeamActivityFeedController>& teamFeedEntrySlot() {
    // Never destroyed: a late reply may still hold the controller when the process ends.
    static auto* entry = new DisposableEntry<TeamActivityFeedController>([] {
        auto controller = std::make_shared<TeamActivityFeedController>(ServiceLocator::instance().get<ApiClient>());
        controller->loadActivities();
        return controller;
    });
    return *entry;
}

}  // namespace

std::shared_ptr<TeamActivityFeedController> teamActivityFeedEntry() { return teamFeedEntrySlot().acquire(); }

std::shared_ptr<TeamActivityFeedController> currentTeamActivityFeedController() { return teamFeedEntrySlot().peek(); }
