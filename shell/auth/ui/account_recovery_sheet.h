#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The content of the bottom sheet that hands a password-recovery request to the support contact on WhatsApp.
// Its texts are chosen once, in the language in force when it opens. Nothing goes to the server.
class AccountRecoverySheet : public QWidget {
    Q_OBJECT
public:
    // The identifier of the sign-in form, already trimmed.
    explicit AccountRecoverySheet(const QString& identifier, QWidget* parent = nullptr);

    // With a blank field nothing happens; otherwise the sheet closes and WhatsApp opens with the request.
    void requestSupport();

    QLineEdit* phoneField() const { return m_phone; }
    QPushButton* supportButton() const { return m_support; }

    // The prefilled chat message for an account identifier, in the sheet's language.
    static QString supportMessage(const QString& account, bool arabic);

private:
    bool m_arabic;
    QLineEdit* m_phone;
    QPushButton* m_support;
};
