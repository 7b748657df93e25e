#include "shell/ui/state_messages.h"

#include "shell/ui/snack_bar.h"

void showStateMessages(QWidget* anchor, const MessageChange& success, const MessageChange& error,
                       const std::function<void()>& clear) {
    if (success.isNew()) {
        SnackBar::showSuccess(anchor, *success.current);
        if (clear) clear();
    }
    if (error.isNew()) {
        SnackBar::showError(anchor, *error.current);
        if (clear) clear();
    }
}
