#pragma once

#include <functional>

// Work the first screen needs at once and that can run beside the start-up sequence, such as decoding a large
// picture on a worker thread while the sequence waits for the keyring. A file registers its preload during static
// initialisation; appMain starts them all before the sequence. Each preload starts its own thread (or nothing):
// the function runs on the calling thread and must return at once.
bool addStartUpPreload(std::function<void()> start);
void startStartUpPreloads();
