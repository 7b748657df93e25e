#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// A question before something is deleted for good: title, text, "Cancel" (also Esc), and a red confirm button
// that closes the dialog and runs onConfirm. Subclasses set the texts in their retranslate.
class ConfirmDeleteDialog : public QDialog {
    Q_OBJECT
  public:
    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Closes the dialog, then runs onConfirm.
    void confirm();

  protected:
    ConfirmDeleteDialog(std::function<void()> onConfirm, bool warning, QWidget* parent);
    // Opens the dialog without blocking; it deletes itself when closed.
    void showOver();

  private:
    std::function<void()> m_onConfirm;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};
