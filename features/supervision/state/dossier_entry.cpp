#include "features/supervision/state/dossier_entry.h"

#include "features/supervision/data/supervision_services.h"

namespace {

DisposableEntry<DossierController>& dossierEntrySlot() {
    // Never destroyed: a late reply may still hold the controller when the process ends.
    static auto* entry =
        new DisposableEntry<DossierController>([] { return std::make_shared<DossierController>(dossierRepositoryEntry()); });
    return *entry;
}

}  // namespace

std::shared_ptr<DossierController> dossierEntry() { return dossierEntrySlot().acquire(); }

std::shared_ptr<DossierController> currentDossierController() { return dossierEntrySlot().peek(); }
