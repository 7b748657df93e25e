#include "shell/ui/one_time_dialog.h"

OneTimeDialog::OneTimeDialog(QWidget* anchor, std::function<void()> onClose)
    : ModalDialog(anchor, Options{.dismissible = false, .maxWidth = 460}), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("OneTimeDialog"));
}

void OneTimeDialog::runClose() {
    if (isClosed()) return;
    // Once only, also when Esc and the button meet.
    if (auto onClose = std::exchange(m_onClose, nullptr)) onClose();
    close();
}
