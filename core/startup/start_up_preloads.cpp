/*
 * Keeps two lists, the registered preloads and the waits of started work. Starting runs the first
 * list and fills the second, which is drained when the application is about to quit.
 */
#include "core/startup/start_up_preloads.h"

#include <QCoreApplication>

#include <vector>

namespace {

// A function's static, because other files register during static initialisation, whose order
// between files is not fixed.
std::vector<std::function<StartUpPreloadWait()>>& preloads() {
    static std::vector<std::function<StartUpPreloadWait()>> registered;
    return registered;
}

std::vector<StartUpPreloadWait>& running() {
    static std::vector<StartUpPreloadWait> waits;
    return waits;
}

void waitAtTheEndOfTheLoop() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        static bool watching = false;
        if (!watching) {
            watching = true;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { waitForStartUpPreloads(); });
        }
    }
}

}  // namespace

bool addStartUpPreload(std::function<StartUpPreloadWait()> start) {
    if (!start) return false;
    preloads().push_back(std::move(start));
    return true;
}

void startStartUpPreloads() {
    waitAtTheEndOfTheLoop();
    for (const auto& start : preloads()) {
        if (StartUpPreloadWait wait = start()) running().push_back(std::move(wait));
    }
}

void keepStartedWorker(StartUpPreloadWait wait) {
    if (!wait) return;
    waitAtTheEndOfTheLoop();
    running().push_back(std::move(wait));
}

void waitForStartUpPreloads() {
    std::vector<StartUpPreloadWait> waits;
    // The swap empties the list first, so a second call does not run the same waits again.
    waits.swap(running());
    for (const StartUpPreloadWait& wait : waits) wait();
}
