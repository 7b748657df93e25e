#pragma once

#include <functional>

// Runs the event loop in slices until `done` holds or the limit passes; answers `done` at the end.
bool runEventsUntil(const std::function<bool()>& done, int limitMs, int sliceMs = 10);

// Runs the event loop in slices for the whole time given.
void runEventsFor(int ms, int sliceMs = 5);
