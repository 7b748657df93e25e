/*
 * Stores one process-wide callback, which can be set even during static initialisation, and runs
 * it on each open request.
 */
#include "shell/router/feature_library.h"

namespace {

std::function<void()>& opener() {
    static std::function<void()> open;
    return open;
}

}  // namespace

void setFeatureLibraryOpener(std::function<void()> open) { opener() = std::move(open); }

void openFeatureLibrary() {
    if (opener()) opener()();
}
