#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

class CaptionStrip;
class Card;
class FormField;
class LanguageSwitch;
class LoginBrandPanel;
class ProgressRing;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

// The page of "/login": exchanges an identifier and a password for tokens, refuses roles the field application
// does not serve, remembers the credentials on request (for pre-filling and biometric re-login) and lands on the
// role's home. Two layouts by width: from 960 px the brand panel and the form card side by side, below it the
// card alone over a pulsing glow. The screen keeps its own busy flag; it does not watch the session state.
class LoginScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 960;

    explicit LoginScreen(QWidget* parent = nullptr);
    ~LoginScreen() override;

    QCoro::Task<void> loadSavedCredentials();
    QCoro::Task<void> submitLogin();
    QCoro::Task<void> loginWithBiometrics();
    void openAccountRecovery();
    void goToRoleHome(const QString& role);

    bool isLoading() const { return m_isLoading; }
    bool isBiometricAvailable() const { return m_biometricAvailable; }
    bool isWideLayout() const;

    QLineEdit* identifierField() const { return m_identifier; }
    QLineEdit* passwordField() const { return m_password; }
    FormField* identifierFormField() const { return m_identifierField; }
    FormField* passwordFormField() const { return m_passwordField; }
    QAction* revealPasswordAction() const { return m_reveal; }
    QCheckBox* rememberMeBox() const { return m_rememberMe; }
    QPushButton* signInButton() const { return m_signIn; }
    QPushButton* biometricButton() const { return m_biometric; }
    QPushButton* forgotPasswordButton() const { return m_forgot; }
    QPushButton* registerLink() const { return m_registerLink; }
    LoginBrandPanel* brandPanel() const { return m_brand; }

signals:
    // loadSavedCredentials has applied what it could read.
    void savedCredentialsLoaded();
    // A sign-in attempt ended (navigated, refused or failed).
    void submitFinished();

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCard();
    bool validate();
    void setLoading(bool loading);
    void setObscured(bool obscured);
    void updateRevealAction();
    void applyLayout();
    void showFailure(const QString& message);

    CaptionStrip* m_caption;
    LoginBrandPanel* m_brand;
    QScrollArea* m_scroll;
    Card* m_card;
    QLabel* m_logo;
    LanguageSwitch* m_languageSwitch;
    QLabel* m_title;
    QLabel* m_subtitle;
    FormField* m_identifierField;
    QLineEdit* m_identifier;
    FormField* m_passwordField;
    QLineEdit* m_password;
    QAction* m_reveal;
    QCheckBox* m_rememberMe;
    QPushButton* m_forgot;
    QPushButton* m_signIn;
    ProgressRing* m_signInSpinner;
    QPushButton* m_biometric;
    QLabel* m_noAccount;
    QPushButton* m_registerLink;
    QList<QWidget*> m_entering;
    QVariantAnimation* m_pulse;

    bool m_isLoading = false;
    bool m_obscurePassword = true;
    bool m_biometricAvailable = false;
    bool m_entered = false;
    double m_pulseScale = 0.8;
    // The password read back from the remembered credentials: it may fill the field but is never revealed.
    QString m_rememberedPassword;
    // The name of the account whose session the server ended, filled in at the start.
    QString m_endedIdentifier;
};
