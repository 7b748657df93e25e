/*
 * Connects franchise and distributor results to what a board shows: one-time login dialogs,
 * messages and the hold on leaving. State changes come in as a previous and next pair, while
 * success texts and payout outcomes arrive through callbacks. Those callbacks can outlive the
 * board, so they hold it by QPointer and share ownership of the controller they call.
 */
#include "features/distribution/ui/franchise_outcome.h"

#include "features/distribution/data/credentials_text.h"
#include "features/distribution/state/distributor_controller.h"
#include "features/distribution/state/franchise_controller.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/state_messages.h"

#include <QPointer>

void showFranchiseOutcome(QWidget* board, StateMessageWatch& messages, const FranchiseState& previous,
                          const FranchiseState& next) {
    // Compared with the previous state, so that a republish carrying the same login does not open
    // the dialog a second time.
    if (next.newCredentials && next.newCredentials != previous.newCredentials)
        CredentialsDialog::show(board, *next.newCredentials, QStringLiteral("Sub-Distributor Agent"));
    messages.show({}, {previous.error, next.error});
}

void presentLoginsInDialog(QWidget* board, StateMessageWatch& messages) {
    messages.presentSuccessWith([guarded = QPointer(board)](const QString& text) {
        const auto credentials = credentialsInSuccessText(text);
        if (!credentials) return false;
        // The text counts as handled even when the board is gone, because it holds a login.
        if (guarded) CredentialsDialog::show(guarded, *credentials, QStringLiteral("Facility Administrator"));
        return true;
    });
}

std::function<QCoro::Task<bool>(QString, double)> tellingPayout(QWidget* board,
                                                               std::shared_ptr<DistributorController> distributor) {
    return [board = QPointer(board), distributor](QString notes, double amount) {
        // The inner lambda captures nothing and takes its data as parameters: a coroutine keeps
        // parameters in its own frame, while captures would die with the lambda object at the
        // first suspension.
        return [](QPointer<QWidget> board, std::shared_ptr<DistributorController> distributor, QString notes,
                  double amount) -> QCoro::Task<bool> {
            const Outcome claimed = co_await tellingOutcome(
                board, distributor.get(), [&] { return distributor->requestPayout(std::move(notes), amount); });
            co_return claimed.ok;
        }(board, distributor, std::move(notes), amount);
    };
}

void holdWhileHiring(QWidget* board, std::shared_ptr<FranchiseController> franchise) {
    new LeaveGuard(
        board,
        [franchise = std::move(franchise)] {
            const FranchiseState& state = franchise->state();
            // Leaving is free only when both hold: no hire is running and no login is waiting in
            // the state.
            return !state.isSubmitting && !state.newCredentials;
        },
        LeaveGuard::oneTimeCredentials);
}
