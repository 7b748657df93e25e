#pragma once

#include "features/distribution/state/franchise_state.h"

class FranchiseController;
class QWidget;

// What a board shows when the franchise state is republished: a new hire's login once, in the one-time dialog,
// and a new error in a snack bar, after which the texts are dropped so no later publish shows them again.
void showFranchiseOutcome(QWidget* board, FranchiseController& franchise, const FranchiseState& previous,
                          const FranchiseState& next);
