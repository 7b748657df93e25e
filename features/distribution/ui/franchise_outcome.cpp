#include "features/distribution/ui/franchise_outcome.h"

#include "features/distribution/data/credentials_text.h"
#include "features/distribution/state/franchise_controller.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/state_messages.h"

#include <QPointer>

void showFranchiseOutcome(QWidget* board, StateMessageWatch& messages, const FranchiseState& previous,
                          const FranchiseState& next) {
    if (next.newCredentials && next.newCredentials != previous.newCredentials)
        CredentialsDialog::show(board, *next.newCredentials, QStringLiteral("Sub-Distributor Agent"));
    messages.show({}, {previous.error, next.error});
}

void presentLoginsInDialog(QWidget* board, StateMessageWatch& messages) {
    messages.presentSuccessWith([guarded = QPointer(board)](const QString& text) {
        const auto credentials = credentialsInSuccessText(text);
        if (!credentials) return false;
        if (guarded) CredentialsDialog::show(guarded, *credentials, QStringLiteral("Facility Administrator"));
        return true;
    });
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
