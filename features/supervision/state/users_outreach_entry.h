#pragma once

#include "features/supervision/state/users_outreach_controller.h"

#include <memory>

// The screen-bound entry of the outreach centre: the first read makes a controller over the ServiceLocator's
// UsersOutreachRepository and starts a page-1 load without filters; the controller goes with the last screen
// that holds the pointer, and the next read starts afresh.
std::shared_ptr<UsersOutreachController> usersOutreachEntry();

// The controller the open screens share, without making one; null when no screen is open.
std::shared_ptr<UsersOutreachController> currentUsersOutreachController();

// The factory the entry runs: exposed for tests.
std::shared_ptr<UsersOutreachController> createUsersOutreachController();
