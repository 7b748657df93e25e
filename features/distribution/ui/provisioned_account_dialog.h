#pragma once

#include "shell/ui/one_time_dialog.h"

class QLabel;
class QPushButton;
class LottieView;

// The login of a newly hired representative, shown once: copy it, or share it by WhatsApp, which closes the
// dialog. Close and Esc close it without sharing; a click outside does nothing. It keeps the login only while open.
//   ProvisionedAccountDialog::show(this, credentials.name, credentials.username, credentials.password);
class ProvisionedAccountDialog : public OneTimeDialog {
    Q_OBJECT
public:
    static ProvisionedAccountDialog* show(QWidget* anchor, QString name, QString login, QString password);

    // The texts that leave the device: Arabic whatever the language.
    static QString copyText(const QString& name, const QString& login, const QString& password);
    static QString shareText(const QString& name, const QString& login, const QString& password);

    void copy();
    void share();

    QPushButton* copyButton() const { return m_copy; }
    QPushButton* shareButton() const { return m_share; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* loginLabel() const { return m_login; }
    QLabel* passwordLabel() const { return m_password; }
    LottieView* animation() const { return m_animation; }

private:
    ProvisionedAccountDialog(QWidget* anchor, QString name, QString login, QString password);
    void retranslate();

    QString m_name;
    QString m_loginText;
    QString m_passwordText;
    LottieView* m_animation;
    QLabel* m_heading;
    QLabel* m_notice;
    QLabel* m_loginCaption;
    QLabel* m_login;
    QLabel* m_passwordCaption;
    QLabel* m_password;
    QPushButton* m_copy;
    QPushButton* m_share;
    QPushButton* m_close;
};
