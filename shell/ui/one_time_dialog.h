#pragma once

#include "shell/ui/modal_dialog.h"

#include <functional>

// The dialog of something shown once (issued credentials, a generated password): modal, a click on the dimmed
// page does nothing, and Esc runs the same Close as its button, so whatever Close drops is dropped however the
// dialog ends.
//   auto* dialog = new OneTimeDialog(this, [controller] { controller->clearCredentials(); });
//   connect(dialog->addButton(tr2("Close", "إغلاق")), &QPushButton::clicked, dialog, &OneTimeDialog::runClose);
class OneTimeDialog : public ModalDialog {
    Q_OBJECT
public:
    OneTimeDialog(QWidget* anchor, std::function<void()> onClose);
    // With a look of its own (width, corners, border); it stays undismissible whatever options say.
    OneTimeDialog(QWidget* anchor, std::function<void()> onClose, Options options);

    // Whether a one-time dialog is open in the window of the widget: what it shows has not been seen and closed.
    static bool isOpenIn(const QWidget* widget);

public slots:
    // Runs the close action, then closes.
    void runClose();

protected:
    void escapePressed() override { runClose(); }
    // Ended with its session or its page: what it held is dropped all the same.
    void closeAtOnce() override { runClose(); }

private:
    std::function<void()> m_onClose;
};
