/*
 * Holds a single process-wide factory; installing another replaces it. The function-local static
 * is constructed on first use, so installation order doesn't matter.
 */
#include "core/theme/root_content.h"

namespace {

RootContentFactory& rootContentSlot() {
    static RootContentFactory factory;
    return factory;
}

}  // namespace

void installRootContent(RootContentFactory factory) { rootContentSlot() = std::move(factory); }

QWidget* createRootContent(QWidget* parent) { return rootContentSlot() ? rootContentSlot()(parent) : nullptr; }
