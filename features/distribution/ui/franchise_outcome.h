#pragma once

#include "features/distribution/state/franchise_state.h"

#include <memory>

class FranchiseController;
class QWidget;

// What a board shows when the franchise state is republished: a new hire's login once, in the one-time dialog,
// and a new error in a snack bar, after which the texts are dropped so no later publish shows them again.
void showFranchiseOutcome(QWidget* board, FranchiseController& franchise, const FranchiseState& previous,
                          const FranchiseState& next);

// Holds the board on screen while a hire runs and until its login has been shown and closed: the reply carries
// the only copy of the new agent's password, and the board is where its dialog shows.
void holdWhileHiring(QWidget* board, std::shared_ptr<FranchiseController> franchise);
