/*
 * Wraps a modal dialog so that its close action runs at most once, whichever way the dialog ends.
 * The button, Esc and closeAtOnce() all lead to runClose(), which empties m_onClose before calling
 * it.
 */
#include "shell/ui/one_time_dialog.h"

OneTimeDialog::OneTimeDialog(QWidget* anchor, std::function<void()> onClose)
    : OneTimeDialog(anchor, std::move(onClose), Options{.maxWidth = 460}) {}

OneTimeDialog::OneTimeDialog(QWidget* anchor, std::function<void()> onClose, Options options)
    : ModalDialog(anchor, [&options] {
          // Overridden in the constructor's own copy before the base class reads it, so the
          // caller's options stay unchanged.
          options.dismissible = false;
          return options;
      }()),
      m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("OneTimeDialog"));
}

void OneTimeDialog::runClose() {
    if (isClosed()) return;
    // Once only, also when Esc and the button meet.
    if (auto onClose = std::exchange(m_onClose, nullptr)) onClose();
    // Comes after the action, which therefore runs while the dialog is still open.
    close();
}

bool OneTimeDialog::isOpenIn(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window) return false;
    const auto dialogs = window->findChildren<OneTimeDialog*>();
    for (const OneTimeDialog* dialog : dialogs) {
        if (!dialog->isClosed()) return true;
    }
    return false;
}
