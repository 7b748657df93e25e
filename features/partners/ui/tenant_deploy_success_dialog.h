#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "shell/ui/one_time_dialog.h"

#include <functional>

class QLabel;
class QPushButton;

// The deployed tenant owner's login, shown once. Close (or Esc) runs the form's close step; the WhatsApp share
// leaves the dialog open.
class TenantDeploySuccessDialog : public OneTimeDialog {
    Q_OBJECT
public:
    TenantDeploySuccessDialog(QWidget* anchor, IssuedCredentials credentials, std::function<void()> onClose,
                              std::function<void()> onShare);

    QPushButton* closeButton() const { return m_close; }
    QPushButton* shareButton() const { return m_share; }

private:
    void retranslate();

    IssuedCredentials m_credentials;
    QLabel* m_action;
    QLabel* m_owner;
    QLabel* m_noPassword = nullptr;
    QPushButton* m_close;
    QPushButton* m_share;
};
