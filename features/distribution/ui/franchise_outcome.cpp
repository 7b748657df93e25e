#include "features/distribution/ui/franchise_outcome.h"

#include "features/distribution/state/franchise_controller.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/snack_bar.h"

void showFranchiseOutcome(QWidget* board, FranchiseController& franchise, const FranchiseState& previous,
                          const FranchiseState& next) {
    if (next.newCredentials && next.newCredentials != previous.newCredentials)
        CredentialsDialog::show(board, *next.newCredentials, QStringLiteral("Sub-Distributor Agent"));
    if (next.error && next.error != previous.error) {
        SnackBar::showError(board, *next.error);
        franchise.clearMessages();
    }
}

void holdWhileHiring(QWidget* board, std::shared_ptr<FranchiseController> franchise) {
    new LeaveGuard(
        board,
        [franchise = std::move(franchise)] {
            const FranchiseState& state = franchise->state();
            return !state.isSubmitting && !state.newCredentials;
        },
        LeaveGuard::oneTimeCredentials);
}
