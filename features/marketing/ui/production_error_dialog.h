#pragma once

#include "shell/ui/modal_dialog.h"

#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// The board's blocking report of a workspace failure, in the window: the error text, selectable, to copy and
// send to the developers. "Close" (also Esc) runs onClose and closes; a click beside the card does nothing.
class ProductionErrorDialog : public ModalDialog {
    Q_OBJECT
  public:
    ProductionErrorDialog(QString error, std::function<void()> onClose, QWidget* anchor);

    // Opens a new dialog over anchor's window without blocking; it deletes itself when closed.
    static ProductionErrorDialog* open(QWidget* anchor, const QString& error, std::function<void()> onClose);

    QString errorText() const { return m_error; }
    QPlainTextEdit* textBox() const { return m_text; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* closeButton() const { return m_close; }

    void copyError();
    // Runs onClose, then closes.
    void dismiss();

  protected:
    void escapePressed() override;

  private:
    QString m_error;
    std::function<void()> m_onClose;
    QPlainTextEdit* m_text;
    QPushButton* m_copy;
    QPushButton* m_close;
};
