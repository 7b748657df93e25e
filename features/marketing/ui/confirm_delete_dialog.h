#pragma once

#include "shell/ui/modal_dialog.h"

#include <functional>

class QLabel;
class QPushButton;

// A question before something is deleted for good, in the window: title, text, "Cancel" (also Esc and a click
// beside the card), and a red confirm button that closes the dialog and runs onConfirm. Subclasses set the texts
// in their retranslate.
class ConfirmDeleteDialog : public ModalDialog {
    Q_OBJECT
  public:
    QLabel* textLabel() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Closes the dialog, then runs onConfirm.
    void confirm();

  protected:
    ConfirmDeleteDialog(std::function<void()> onConfirm, bool warning, QWidget* anchor);
    // The title, red after a warning sign for the warning kind.
    void setHeading(const QString& text);

  private:
    std::function<void()> m_onConfirm;
    bool m_warning;
    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};
