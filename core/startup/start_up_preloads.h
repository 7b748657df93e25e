#pragma once

#include <functional>
#include <future>

// Work the first screen needs at once and that can run beside the start-up sequence, such as loading the app's font
// faces on a worker thread while the sequence waits for the keyring. A file registers its preload during static
// initialisation; appMain starts them all before the sequence. Each preload starts its own thread (or nothing) and
// hands back how to wait for it: the function runs on the calling thread and must return at once.
//
// A worker may use what the application object owns (the font database), so the end of the event loop waits for
// every started preload before the application object can go; a process that ends at once after its start (a
// window closed as it appeared, a start-up that failed) ends cleanly instead of under a running worker.
using StartUpPreloadWait = std::function<void()>;
bool addStartUpPreload(std::function<StartUpPreloadWait()> start);
void startStartUpPreloads();
// A worker that starts later, once the first frame is out (the splash picture's), joins the waits of the end of the
// event loop in the same way.
void keepStartedWorker(StartUpPreloadWait wait);
// Starts job on a worker thread into slot, once (nothing when slot already holds a job), and keeps the worker
// as above. slot lives for the whole run (a function's static).
template <typename T, typename Job>
void startKeptWorker(std::shared_future<T>& slot, Job job) {
    if (slot.valid()) return;
    slot = std::async(std::launch::async, std::move(job)).share();
    keepStartedWorker([&slot] { slot.wait(); });
}
// Blocks until every started preload has ended; the end of the event loop calls it too.
void waitForStartUpPreloads();
