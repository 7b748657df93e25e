#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "shell/ui/one_time_dialog.h"

class QLabel;
class QPushButton;

// The login of a member just hired into a tenant, shown once. Close (or Esc) drops it from the turnkey state;
// the WhatsApp share leaves the dialog open and may be used again.
class TenantStaffCredentialsDialog : public OneTimeDialog {
    Q_OBJECT
public:
    static TenantStaffCredentialsDialog* show(QWidget* anchor, const IssuedCredentials& credentials);

    // Arabic whatever the language.
    static QString shareMessage(const IssuedCredentials& credentials);
    void shareOnWhatsApp();

    QPushButton* closeButton() const { return m_close; }
    QPushButton* shareButton() const { return m_share; }

private:
    TenantStaffCredentialsDialog(QWidget* anchor, IssuedCredentials credentials);
    void retranslate();

    IssuedCredentials m_credentials;
    QLabel* m_nameCaption;
    QLabel* m_noPassword = nullptr;
    QPushButton* m_close;
    QPushButton* m_share;
};
