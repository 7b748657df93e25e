#pragma once

#include "core/models/lead.h"
#include "shell/ui/one_time_dialog.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class AppBar;
class FormField;
class LottieView;
class MarketingWorkspaceController;

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
struct MarketingWorkspaceState;

// Turns a won lead into a tenant workspace of the platform and shows its administrator's login once.
class TenantConversionScreen : public Page {
    Q_OBJECT
public:
    static const QString kWelcomeLine;

    explicit TenantConversionScreen(QString leadId, QWidget* parent = nullptr);
    ~TenantConversionScreen() override;

    // The lead of the route, from the workspace's leads, else its route stops.
    std::optional<Lead> lead() const;
    bool showsUnavailable() const;
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* emailEdit() const { return m_email; }
    QLineEdit* subdomainEdit() const { return m_subdomain; }
    FormField* phoneField() const { return m_phoneField; }
    QPushButton* deployButton() const { return m_deploy; }
    LottieView* pulse() const { return m_pulse; }
    OneTimeDialog* credentialsDialog() const { return m_dialog; }
    bool isRunning() const { return m_running; }

    QCoro::Task<void> submit();
    OneTimeDialog* showCredentialsDialog(const nlohmann::ordered_json& credentials);
    QCoro::Task<void> copyCredentials(nlohmann::ordered_json credentials);
    // The three lines that go to the clipboard.
    static QString credentialsText(const nlohmann::ordered_json& credentials);

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildForm();
    void render();

    QString m_leadId;
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    QStackedWidget* m_views;
    AppBar* m_errorBar;
    QLabel* m_unavailable;
    AppBar* m_bar;
    QLabel* m_noticeHeading;
    QLabel* m_notice;
    QLabel* m_section1;
    QLabel* m_section2;
    QLineEdit* m_phone;
    FormField* m_phoneField;
    QLineEdit* m_email;
    FormField* m_emailField;
    QLineEdit* m_subdomain;
    FormField* m_subdomainField;
    QLabel* m_suffix;
    QPushButton* m_deploy;
    LottieView* m_pulse;
    QPointer<OneTimeDialog> m_dialog;
    bool m_running = false;
    std::optional<Lead> m_lastLead;
    std::optional<nlohmann::ordered_json> m_received;
};
