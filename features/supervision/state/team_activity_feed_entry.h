#pragma once

#include "features/supervision/state/team_activity_feed_controller.h"

#include <memory>

// The screen-bound entry of the team feed: the first read makes a controller on the ServiceLocator's ApiClient
// and starts page 1; it goes with the last screen that holds the pointer, and the next read starts afresh.
std::shared_ptr<TeamActivityFeedController> teamActivityFeedEntry();

// The controller the open screens share, without making one; null when no feed is open.
std::shared_ptr<TeamActivityFeedController> currentTeamActivityFeedController();
