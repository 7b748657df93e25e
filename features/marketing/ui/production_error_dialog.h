#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The board's blocking report of a workspace failure: the error text, selectable, to copy and send to the
// developers. "Close" (also Esc) runs onClose and closes; a click outside does nothing.
class ProductionErrorDialog : public QDialog {
    Q_OBJECT
  public:
    ProductionErrorDialog(QString error, std::function<void()> onClose, QWidget* parent = nullptr);

    // Opens a new dialog over parent's window without blocking; it deletes itself when closed.
    static ProductionErrorDialog* open(QWidget* parent, const QString& error, std::function<void()> onClose);

    QString errorText() const { return m_error; }
    QPlainTextEdit* textBox() const { return m_text; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* closeButton() const { return m_close; }

    void copyError();
    void reject() override;

  private:
    QString m_error;
    std::function<void()> m_onClose;
    QPlainTextEdit* m_text;
    QPushButton* m_copy;
    QPushButton* m_close;
};
