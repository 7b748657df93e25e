/*
 * Builds the dialog that hands over a new owner's username and password, with one button to close
 * and one to share. The constructor lays the widgets out from top to bottom and leaves the
 * translated texts to retranslate(), which is registered as its last step. The credentials live in
 * the dialog itself, because the owner's name is put into its label again on each language change.
 */
#include "features/partners/ui/tenant_deploy_success_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/turnkey_icons.h"
#include "shell/ui/page.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// onClose goes to the base class and onShare into the share button's handler. The credentials
// parameter has been moved from by the time the body runs, so the body must read m_credentials.
TenantDeploySuccessDialog::TenantDeploySuccessDialog(QWidget* anchor, IssuedCredentials credentials,
                                                     std::function<void()> onClose, std::function<void()> onShare)
    : OneTimeDialog(anchor, std::move(onClose)), m_credentials(std::move(credentials)) {
    setObjectName(QStringLiteral("TenantDeploySuccessDialog"));
    m_action = new QLabel(panel());
    m_action->setWordWrap(true);
    m_action->setFont(appFont(13, 600));
    m_action->setStyleSheet(QStringLiteral("color: #B45309;"));
    body()->addWidget(m_action);
    m_owner = new QLabel(panel());
    m_owner->setObjectName(QStringLiteral("DeployOwner"));
    m_owner->setWordWrap(true);
    m_owner->setFont(appFont(15, 700));
    body()->addWidget(m_owner);
    auto* box = new QFrame(panel());
    box->setObjectName(QStringLiteral("DeployLoginBox"));
    box->setStyleSheet(QStringLiteral("QFrame#DeployLoginBox { background: #F1F5F9; border-radius: 12px; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 14, 16, 14);
    // std::pair deduces const char* for both names, so the two entries share one type although the
    // literals differ in length. These texts are set once here and do not follow the language.
    for (const auto& [name, text] : {std::pair{"DeployLogin", QStringLiteral("Login / Username: ") + m_credentials.username},
                                     std::pair{"DeployPassword", QStringLiteral("Password: ") + m_credentials.password}}) {
        auto* line = new QLabel(text, box);
        line->setObjectName(QString::fromLatin1(name));
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // AlignAbsolute stops Qt from mirroring the alignment in a right-to-left layout, so the
        // login stays on the left in Arabic too.
        line->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        line->setFont(appFont(15, 600));
        boxLayout->addWidget(line);
    }
    body()->addWidget(box);
    // The warning label exists only for an empty password; otherwise m_noPassword stays null,
    // which retranslate() tests for.
    if (m_credentials.password.isEmpty()) {
        m_noPassword = new QLabel(panel());
        m_noPassword->setObjectName(QStringLiteral("DeployNoPassword"));
        m_noPassword->setWordWrap(true);
        m_noPassword->setStyleSheet(QStringLiteral("color: #B45309;"));
        body()->addWidget(m_noPassword);
    }
    m_close = addButton(QString());
    m_close->setObjectName(QStringLiteral("DeployClose"));
    connect(m_close, &QPushButton::clicked, this, &OneTimeDialog::runClose);
    m_share = addButton(QString(), AppColors::successGreen);
    m_share->setObjectName(QStringLiteral("DeployShare"));
    m_share->setIcon(turnkeyIcon(QStringLiteral("share"), 18, Qt::white));
    connect(m_share, &QPushButton::clicked, this, [onShare = std::move(onShare)] {
        // Calling an empty std::function throws, so a dialog made without a share callback ignores
        // the click.
        if (onShare) onShare();
    });
    // Must follow the creation of the widgets: retranslate() uses the labels and both buttons
    // without a null check.
    bindRetranslate(this, [this] { retranslate(); });
}

void TenantDeploySuccessDialog::retranslate() {
    setTitle(tr2("DEPLOYMENT SUCCESS", "تم النشر بنجاح"), AppColors::successGreen,
             turnkeyPixmap(QStringLiteral("check_circle"), 26, AppColors::successGreen));
    m_action->setText(tr2("Action Required: Share these credentials with the client securely. They will never be shown again.",
                          "إجراء مطلوب: شارك بيانات الدخول مع العميل. لن تظهر مرة أخرى."));
    m_owner->setText(tr2("Owner:", "المالك:") + QLatin1Char(' ') + m_credentials.name);
    if (m_noPassword) {
        m_noPassword->setText(tr2("The server returned no password for this workspace.",
                                  "لم يُرجع الخادم كلمة مرور لمساحة العمل هذه."));
    }
    m_close->setText(tr2("Close", "إغلاق"));
    m_share->setText(tr2("Share via WhatsApp", "مشاركة عبر واتساب"));
}
