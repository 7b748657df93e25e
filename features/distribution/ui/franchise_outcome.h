#pragma once

#include "features/distribution/state/franchise_state.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class DistributorController;
class FranchiseController;
class QWidget;
class StateMessageWatch;

// What a board shows when the franchise state is republished: a new hire's login once, in the one-time dialog,
// and a new error through the board's message watch over the franchise (the hire's success is its dialog).
void showFranchiseOutcome(QWidget* board, StateMessageWatch& messages, const FranchiseState& previous,
                          const FranchiseState& next);

// A success text of the distributor that carries a login goes to the one-time dialog on the board, never to a bar.
void presentLoginsInDialog(QWidget* board, StateMessageWatch& messages);

// Holds the board on screen while a hire runs and until its login has been shown and closed: the reply carries
// the only copy of the new agent's password, and the board is where its dialog shows.
void holdWhileHiring(QWidget* board, std::shared_ptr<FranchiseController> franchise);

// The withdrawal dialog's claim from a board: its outcome is told where the user is when it ends.
std::function<QCoro::Task<bool>(QString, double)> tellingPayout(QWidget* board,
                                                               std::shared_ptr<DistributorController> distributor);
