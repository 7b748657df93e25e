#pragma once

#include "shell/ui/snack_bar.h"

class QWidget;

// Shows the error and the success message that are new in current as snack bars on host, and has the
// controller clear its messages after each one shown, so that the same text may come again later.
template <class State, class Controller>
void showNewStateMessages(QWidget* host, Controller& controller, const State& previous, const State& current) {
    if (current.errorMessage && current.errorMessage != previous.errorMessage) {
        SnackBar::showError(host, *current.errorMessage);
        controller.clearMessages();
    }
    if (current.successMessage && current.successMessage != previous.successMessage) {
        SnackBar::showSuccess(host, *current.successMessage);
        controller.clearMessages();
    }
}
