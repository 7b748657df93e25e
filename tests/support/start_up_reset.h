#pragma once

// Puts back what a run of the start-up leaves behind in the process: the host hooks, the registered services, the
// open local store and its folder, the settings, the connectivity switch and the secure storage.
void resetStartUpForTesting();
