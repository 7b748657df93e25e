#pragma once

#include "features/supervision/state/dossier_controller.h"

#include <memory>

// The screen-bound entry both dossier screens share: the first read makes a controller over
// dossierRepositoryEntry() in its initial state (it starts nothing: each screen loads its own id); the
// controller goes with the last dossier screen, and the next read starts afresh.
std::shared_ptr<DossierController> dossierEntry();

// The controller the open screens share, without making one; null when no dossier screen is open.
std::shared_ptr<DossierController> currentDossierController();
