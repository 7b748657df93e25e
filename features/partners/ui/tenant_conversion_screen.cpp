#include "features/partners/ui/tenant_conversion_screen.h"

#include "shell/ui/pressable_access.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/external_links.h"
#include "shell/ui/form_field.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/one_time_dialog.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/literal_text.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

TRELLON_ROUTE("/marketing/convert/:id", [](const RouteArgs& a) { return new TenantConversionScreen(a.param("id")); });

using Json = nlohmann::ordered_json;

const QString TenantConversionScreen::kWelcomeLine = QStringLiteral("Welcome to Vantora! 🚀");

namespace {

QString tenantConversionText(const Json& credentials, const char* key) {
    const auto it = credentials.find(key);
    if (it == credentials.end() || it->is_null()) return {};
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

AppBar* tenantConversionBar(const QString& objectName, const QColor& fill) {
    auto* bar = new AppBar;
    bar->setObjectName(objectName);
    bar->setBackVisible(true);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("AppBar#%1 { background: %2; } AppBar#%1 QLabel { color: white; }")
                           .arg(objectName, fill.name()));
    return bar;
}

QLabel* tenantConversionSection(QVBoxLayout* into) {
    auto* label = new QLabel;
    label->setFont(appFont(15, 700));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    into->addWidget(label);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.outlineVariant.name()));
    into->addWidget(divider);
    return label;
}

QLineEdit* tenantConversionLine(const QString& objectName, const QString& icon) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumHeight(48);
    markDecorativeIcon(edit->addAction(turnkeyIcon(icon, 20, appTheme().colors.onSurfaceVariant), QLineEdit::LeadingPosition));
    return edit;
}

}  // namespace

TenantConversionScreen::TenantConversionScreen(QString leadId, QWidget* parent)
    : Page(parent), m_leadId(std::move(leadId)) {
    setObjectName(QStringLiteral("TenantConversionScreen"));
    m_workspace = marketingWorkspaceEntry();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_views = new QStackedWidget(this);
    layout->addWidget(m_views);

    auto* unavailable = new QWidget;
    auto* unavailableLayout = new QVBoxLayout(unavailable);
    unavailableLayout->setContentsMargins(0, 0, 0, 0);
    m_errorBar = tenantConversionBar(QStringLiteral("ConversionErrorBar"), AppColors::errorRed);
    unavailableLayout->addWidget(m_errorBar);
    m_unavailable = new QLabel;
    m_unavailable->setObjectName(QStringLiteral("LeadUnavailable"));
    m_unavailable->setFont(appFont(16, 700));
    m_unavailable->setAlignment(Qt::AlignCenter);
    unavailableLayout->addWidget(m_unavailable, 1);
    m_views->addWidget(unavailable);
    m_views->addWidget(buildForm());

    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) {
                // Another page may drop the workspace's texts, and the credentials with them, as soon as they
                // arrive: keep the copy this conversion is waiting for.
                if (m_running && current.provisionedCredentials) m_received = current.provisionedCredentials;
                render();
            });
    // The conversion is about to hand back the only copy of the administrator's password.
    new LeaveGuard(
        this, [this] { return !m_running && !m_workspace->state().provisionedCredentials; },
        LeaveGuard::oneTimeCredentials);
    retranslate();
    render();
}

TenantConversionScreen::~TenantConversionScreen() = default;

QWidget* TenantConversionScreen::buildForm() {
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_bar = tenantConversionBar(QStringLiteral("ConversionBar"), AppColors::successGreen);
    pageLayout->addWidget(m_bar);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget;
    form->setMaximumWidth(760);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 32);
    column->setSpacing(14);

    auto* notice = new QFrame;
    notice->setObjectName(QStringLiteral("ConversionNotice"));
    notice->setStyleSheet(QStringLiteral("QFrame#ConversionNotice { background: #E8F8E7; border: 1px solid #B7EBB3; "
                                         "border-radius: 14px; }"));
    auto* noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(16, 16, 16, 16);
    noticeRow->setSpacing(14);
    auto* bolt = new QLabel;
    bolt->setPixmap(turnkeyPixmap(QStringLiteral("bolt"), 40, AppColors::successGreen));
    bolt->setStyleSheet(QStringLiteral("border: none;"));
    noticeRow->addWidget(bolt, 0, Qt::AlignTop);
    auto* noticeTexts = new QVBoxLayout;
    m_noticeHeading = new QLabel;
    m_noticeHeading->setFont(appFont(15, 800));
    m_noticeHeading->setStyleSheet(QStringLiteral("border: none;"));
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("ConversionNoticeText"));
    m_notice->setWordWrap(true);
    m_notice->setFont(appFont(13));
    m_notice->setStyleSheet(QStringLiteral("border: none;"));
    noticeTexts->addWidget(m_noticeHeading);
    noticeTexts->addWidget(m_notice);
    noticeRow->addLayout(noticeTexts, 1);
    column->addWidget(notice);

    m_section1 = tenantConversionSection(column);
    m_phone = tenantConversionLine(QStringLiteral("ConversionPhone"), QStringLiteral("phone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phoneField = new FormField(m_phone);
    column->addWidget(m_phoneField);
    m_email = tenantConversionLine(QStringLiteral("ConversionEmail"), QStringLiteral("email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailField = new FormField(m_email);
    column->addWidget(m_emailField);
    m_section2 = tenantConversionSection(column);
    auto* subdomainRow = new QWidget;
    auto* subdomainLayout = new QHBoxLayout(subdomainRow);
    subdomainLayout->setContentsMargins(0, 0, 0, 0);
    m_subdomain = tenantConversionLine(QStringLiteral("ConversionSubdomain"), QStringLiteral("link"));
    subdomainLayout->addWidget(m_subdomain, 1);
    m_suffix = new QLabel(QChar(0x200E) + turnkey_look::tenantDomain());
    m_suffix->setObjectName(QStringLiteral("ConversionSuffix"));
    m_suffix->setFont(appFont(14, 600));
    subdomainLayout->addWidget(m_suffix);
    // The address reads left to right in both languages.
    subdomainRow->setLayoutDirection(Qt::LeftToRight);
    m_subdomainField = new FormField(subdomainRow);
    column->addWidget(m_subdomainField);
    column->addSpacing(8);

    m_deploy = turnkey_look::filledButton(QStringLiteral("DeployTenantButton"), QStringLiteral("rocket_launch"),
                                          AppColors::successGreen, 60);
    m_deploy->setFixedHeight(60);
    connect(m_deploy, &QPushButton::clicked, this, [this] { submit(); });
    m_pulse = new LottieView(QStringLiteral("animations/pulse_loading.json"), 60, m_deploy);
    m_pulse->setObjectName(QStringLiteral("DeployPulse"));
    m_pulse->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse->hide();
    column->addWidget(m_deploy);
    column->addStretch(1);

    auto* centred = new QWidget;
    auto* centredLayout = new QHBoxLayout(centred);
    centredLayout->setContentsMargins(0, 0, 0, 0);
    centredLayout->addStretch(1);
    centredLayout->addWidget(form, 100);
    centredLayout->addStretch(1);
    scroll->setWidget(centred);
    pageLayout->addWidget(scroll, 1);
    return page;
}

void TenantConversionScreen::retranslate() {
    // This screen speaks English only.
    m_errorBar->setTitle(QStringLiteral("Error"));
    m_unavailable->setText(QStringLiteral("Lead data is unavailable."));
    m_bar->setTitle(QStringLiteral("Deploy Tenant OS"));
    m_noticeHeading->setText(QStringLiteral("System Execution Notice"));
    m_section1->setText(QStringLiteral("1. Authentication Credentials"));
    m_section2->setText(QStringLiteral("2. Environment Mapping"));
    m_phoneField->setLabel(QStringLiteral("Official Phone Number (Login ID) *"));
    m_emailField->setLabel(QStringLiteral("Official Email (Optional)"));
    m_subdomainField->setLabel(QStringLiteral("Custom Subdomain"));
    m_deploy->setText(QStringLiteral("DEPLOY TENANT WORKSPACE"));
    render();
}

void TenantConversionScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    m_pulse->move((m_deploy->width() - m_pulse->width()) / 2, (m_deploy->height() - m_pulse->height()) / 2);
}

std::optional<Lead> TenantConversionScreen::lead() const {
    const MarketingWorkspaceState& s = m_workspace->state();
    for (const QList<Lead>* list : {&s.leads, &s.routeStops}) {
        for (const Lead& l : *list) {
            if (l.id == m_leadId) return l;
        }
    }
    return std::nullopt;
}

bool TenantConversionScreen::showsUnavailable() const { return m_views->currentIndex() == 0; }

void TenantConversionScreen::render() {
    std::optional<Lead> found = lead();
    if (found) m_lastLead = found;
    // A reload empties the lead list for a moment: the form stays for the lead it was opened with.
    if (!found && (m_running || m_workspace->state().isLoading)) found = m_lastLead;
    if (!found) {
        m_views->setCurrentIndex(0);
        return;
    }
    m_views->setCurrentIndex(1);
    {
        m_notice->setText(QStringLiteral("Executing this protocol will generate a secure Multi-Tenant Workspace for ") +
                          found->facilityName + QStringLiteral(". It will automatically provision a global admin account."));
    }
    const bool loading = m_workspace->state().isLoading;
    m_deploy->setEnabled(!loading && !m_running);
    m_deploy->setText(loading ? QString() : QStringLiteral("DEPLOY TENANT WORKSPACE"));
    m_deploy->setIcon(loading ? QIcon() : turnkeyIcon(QStringLiteral("rocket_launch"), 20, Qt::white));
    m_pulse->setVisible(loading);
    m_pulse->move((m_deploy->width() - m_pulse->width()) / 2, (m_deploy->height() - m_pulse->height()) / 2);
}

QCoro::Task<void> TenantConversionScreen::submit() {
    if (m_running) co_return;
    const bool phoneMissing = m_phone->text().isEmpty();
    m_phoneField->setError(phoneMissing ? QStringLiteral("Required") : QString());
    if (phoneMissing) co_return;
    const Json body{{"phone_number", m_phone->text().toStdString()},
                    {"email", m_email->text().toStdString()},
                    {"subdomain", m_subdomain->text().toStdString()}};
    QPointer<TenantConversionScreen> self(this);
    const auto workspace = m_workspace;
    m_running = true;
    m_received.reset();
    render();
    const Outcome converted = co_await workspace->convertLeadToTenant(m_leadId, body);
    if (!self) co_return;
    m_running = false;
    render();
    if (!converted) {
        SnackBar::showError(this, converted.message.isEmpty() ? QStringLiteral("Failed") : converted.message);
        co_return;
    }
    std::optional<Json> credentials = workspace->state().provisionedCredentials;
    if (!credentials) credentials = std::exchange(m_received, std::nullopt);
    if (!credentials) {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
        co_return;
    }
    showCredentialsDialog(*credentials);
}

QString TenantConversionScreen::credentialsText(const Json& credentials) {
    return kWelcomeLine + QStringLiteral("\nLogin: ") + tenantConversionText(credentials, "username") +
           QStringLiteral("\nPassword: ") + tenantConversionText(credentials, "password");
}

OneTimeDialog* TenantConversionScreen::showCredentialsDialog(const Json& credentials) {
    const auto workspace = m_workspace;
    m_dialog = new OneTimeDialog(this, [workspace] { workspace->clearProvisionedCredentials(); });
    m_dialog->setObjectName(QStringLiteral("TenantProvisionedDialog"));
    auto* titleRow = new QHBoxLayout;
    auto* check = new LottieView(QStringLiteral("animations/success_check.json"), 60, m_dialog->panel(), false);
    titleRow->addWidget(check);
    auto* title = new QLabel(QStringLiteral("TENANT PROVISIONED"), m_dialog->panel());
    title->setFont(appFont(18, 800));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::successGreen.name()));
    titleRow->addWidget(title, 1);
    m_dialog->body()->addLayout(titleRow);
    auto* hint = new QLabel(QStringLiteral("Share these credentials securely. They will not be shown again."),
                            m_dialog->panel());
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    m_dialog->body()->addWidget(hint);
    auto* box = new QLabel(m_dialog->panel());
    box->setObjectName(QStringLiteral("ProvisionedLogin"));
    box->setTextFormat(Qt::RichText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setFont(appFont(15, 600));
    box->setStyleSheet(QStringLiteral("QLabel#ProvisionedLogin { background: #F1F5F9; border-radius: 12px; padding: 14px; }"));
    box->setText(QStringLiteral("Login: <span style='color:%1'>%2</span><br>Password: <span style='color:%3'>%4</span>")
                     .arg(turnkey_look::kHospitalBlue.name(), verbatimHtml(tenantConversionText(credentials, "username")),
                          AppColors::errorRed.name(), verbatimHtml(tenantConversionText(credentials, "password"))));
    m_dialog->body()->addWidget(box);
    if (tenantConversionText(credentials, "password").isEmpty()) {
        auto* none = new QLabel(
            QStringLiteral("The server returned no password for this account."), m_dialog->panel());
        none->setObjectName(QStringLiteral("ProvisionedNoPassword"));
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: #B45309;"));
        m_dialog->body()->addWidget(none);
    }
    QPushButton* copy = m_dialog->addButton(QStringLiteral("Copy & Close"), AppColors::successGreen);
    copy->setObjectName(QStringLiteral("CopyAndClose"));
    copy->setIcon(turnkeyIcon(QStringLiteral("content_copy"), 18, Qt::white));
    connect(copy, &QPushButton::clicked, this, [this, credentials] { copyCredentials(credentials); });
    // The lead is a tenant now: closing the dialog in any way (Esc too) ends the conversion, as its button does,
    // so that the form never comes back to convert the same lead again.
    connect(m_dialog, &ModalDialog::closed, this, [this] {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    });
    m_dialog->open();
    return m_dialog;
}

QCoro::Task<void> TenantConversionScreen::copyCredentials(Json credentials) {
    copySecretToClipboard(credentialsText(credentials));
    SnackBar::showSuccess(this, QStringLiteral("Copied!"));
    if (m_dialog) {
        m_dialog->runClose();
        m_dialog = nullptr;
    }
    if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    co_return;
}
