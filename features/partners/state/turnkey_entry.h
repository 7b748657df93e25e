#pragma once

#include "features/partners/state/turnkey_controller.h"

#include <memory>

// The screen-bound entry of the tenant world: the first read makes a controller in its initial state, every
// read while a screen still holds one gives the same, and when the last screen lets go it retires.
std::shared_ptr<TurnkeyController> turnkeyEntry();
// The controller the open screens share, without making one.
std::shared_ptr<TurnkeyController> currentTurnkeyController();
