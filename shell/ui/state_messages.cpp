#include "shell/ui/state_messages.h"

#include "shell/router/top_page.h"
#include "shell/ui/snack_bar.h"

void showStateMessages(QWidget* anchor, const MessageChange& success, const MessageChange& error,
                       const std::function<void()>& clear, MessageOrder order) {
    if (!isOnTopPage(anchor)) return;
    const auto showSuccess = [&] {
        if (!success.isNew()) return;
        SnackBar::showSuccess(anchor, *success.current);
        if (clear) clear();
    };
    const auto showError = [&] {
        if (!error.isNew()) return;
        SnackBar::showError(anchor, *error.current);
        if (clear) clear();
    };
    if (order == MessageOrder::successFirst) {
        showSuccess();
        showError();
    } else {
        showError();
        showSuccess();
    }
}
