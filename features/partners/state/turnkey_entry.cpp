#include "features/partners/state/turnkey_entry.h"

namespace {

DisposableEntry<TurnkeyController>& turnkeySlot() {
    // Never destroyed: screens may still let go of it while the process ends.
    static auto* entry = new DisposableEntry<TurnkeyController>([] { return createTurnkeyController(); });
    return *entry;
}

}  // namespace

std::shared_ptr<TurnkeyController> turnkeyEntry() { return turnkeySlot().acquire(); }
std::shared_ptr<TurnkeyController> currentTurnkeyController() { return turnkeySlot().peek(); }
