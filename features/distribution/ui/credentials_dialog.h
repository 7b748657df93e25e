#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "shell/ui/one_time_dialog.h"

class QLabel;
class QPushButton;

// Shows a newly issued login once, with a copy and WhatsApp share. Closing it (the button or Esc; a click
// outside does nothing) drops the credentials from the franchise state and the distributor's texts, so no later
// publish opens it again.
//   CredentialsDialog::show(this, *state.newCredentials, QStringLiteral("Sub-Distributor Agent"));
class CredentialsDialog : public OneTimeDialog {
    Q_OBJECT
public:
    static CredentialsDialog* show(QWidget* anchor, const IssuedCredentials& credentials, const QString& roleLabel);

    // The text that goes to the clipboard and to WhatsApp: Arabic whatever the language.
    static QString shareMessage(const IssuedCredentials& credentials);

    void shareOnWhatsApp();

private:
    CredentialsDialog(QWidget* anchor, IssuedCredentials credentials, QString roleLabel);
    void retranslate();

    IssuedCredentials m_credentials;
    QString m_roleLabel;
    QLabel* m_notice;
    QLabel* m_name;
    QLabel* m_role;
    QPushButton* m_close;
    QPushButton* m_share;
};
