/*
 * Shows a new staff member's name, login and password in a dialog, and can share them as a
 * WhatsApp message. The constructor builds the widgets, mostly without their translated texts,
 * which retranslate fills in and replaces. The dialog works from its own copy of the credentials,
 * so clearing them in the turnkey state does not affect what it shows or shares.
 */
#include "features/partners/ui/tenant_staff_credentials_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/turnkey_icons.h"
#include "shell/ui/external_links.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/page.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Handed to OneTimeDialog as a plain function, it looks the controller up when it runs instead of
// holding on to one. With no current controller there is nothing to clear.
void dropTenantStaffCredentials() {
    if (auto turnkey = currentTurnkeyController()) turnkey->clearCredentials();
}

}  // namespace

// open() returns at once instead of waiting for the dialog to close, so the caller gets a pointer
// to a dialog that is still showing.
TenantStaffCredentialsDialog* TenantStaffCredentialsDialog::show(QWidget* anchor, const IssuedCredentials& credentials) {
    auto* dialog = new TenantStaffCredentialsDialog(anchor, credentials);
    dialog->open();
    return dialog;
}

QString TenantStaffCredentialsDialog::shareMessage(const IssuedCredentials& c) {
    return QStringLiteral("مرحباً ") + c.name + QStringLiteral("، تم إعداد حسابك الوظيفي بنجاح.\n\nالمستخدم: ") + c.username +
           QStringLiteral("\nالمرور: ") + c.password;
}

TenantStaffCredentialsDialog::TenantStaffCredentialsDialog(QWidget* anchor, IssuedCredentials credentials)
    : OneTimeDialog(anchor, dropTenantStaffCredentials), m_credentials(std::move(credentials)) {
    setObjectName(QStringLiteral("TenantStaffCredentialsDialog"));
    m_nameCaption = new QLabel(panel());
    m_nameCaption->setFont(appFont(13, 600));
    body()->addWidget(m_nameCaption);
    auto* name = new QLabel(m_credentials.name, panel());
    name->setObjectName(QStringLiteral("StaffCredentialsName"));
    name->setWordWrap(true);
    name->setFont(appFont(22, 800));
    body()->addWidget(name);

    auto* box = new QFrame(panel());
    box->setObjectName(QStringLiteral("StaffCredentialsBox"));
    box->setStyleSheet(QStringLiteral("QFrame#StaffCredentialsBox { background: #F1F5F9; border-radius: 12px; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 14, 16, 14);
    auto* login = new QLabel(box);
    login->setObjectName(QStringLiteral("StaffCredentialsLogin"));
    login->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // AlignAbsolute keeps the login on the left even when the layout runs right to left for
    // Arabic; plain AlignLeft would be mirrored.
    login->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    login->setFont(appFont(15, 600));
    login->setText(QStringLiteral("Login / Phone: ") + m_credentials.username);
    auto* password = new QLabel(box);
    password->setObjectName(QStringLiteral("StaffCredentialsPassword"));
    password->setTextFormat(Qt::RichText);
    password->setTextInteractionFlags(Qt::TextSelectableByMouse);
    password->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // The two-argument arg() fills both places in one pass, so a password that itself contains %1
    // is left as it is. Chained calls could replace part of it.
    password->setText(QStringLiteral("Password: <b style='color:%1; font-size:20px; letter-spacing:3px'>%2</b>")
                          .arg(AppColors::errorRed.name(), verbatimHtml(m_credentials.password)));
    password->setFont(appFont(15, 600));
    boxLayout->addWidget(login);
    boxLayout->addWidget(password);
    body()->addWidget(box);
    // The extra label exists only for an empty password; otherwise m_noPassword stays null, which
    // is why retranslate tests it.
    if (m_credentials.password.isEmpty()) {
        m_noPassword = new QLabel(panel());
        m_noPassword->setObjectName(QStringLiteral("StaffCredentialsNoPassword"));
        m_noPassword->setWordWrap(true);
        m_noPassword->setStyleSheet(QStringLiteral("color: #B45309;"));
        body()->addWidget(m_noPassword);
    }

    m_close = addButton(QString());
    m_close->setObjectName(QStringLiteral("StaffCredentialsClose"));
    connect(m_close, &QPushButton::clicked, this, &OneTimeDialog::runClose);
    m_share = addButton(QString(), AppColors::successGreen);
    m_share->setObjectName(QStringLiteral("StaffCredentialsShare"));
    m_share->setIcon(turnkeyIcon(QStringLiteral("share"), 18, Qt::white));
    connect(m_share, &QPushButton::clicked, this, &TenantStaffCredentialsDialog::shareOnWhatsApp);
    // Bound last, because retranslate uses the caption and both buttons, which must exist by then.
    bindRetranslate(this, [this] { retranslate(); });
}

void TenantStaffCredentialsDialog::retranslate() {
    setTitle(tr2("Staff Hired!", "تم تهيئة الحساب بنجاح!"), AppColors::successGreen,
             turnkeyPixmap(QStringLiteral("verified_user"), 26, AppColors::successGreen));
    m_nameCaption->setText(tr2("Name:", "اسم الموظف:"));
    if (m_noPassword) {
        m_noPassword->setText(tr2("The server returned no password for this account.",
                                  "لم يُرجع الخادم كلمة مرور لهذا الحساب."));
    }
    m_close->setText(tr2("Close", "إغلاق"));
    m_share->setText(tr2("WhatsApp Share", "مشاركة عبر واتساب"));
}

void TenantStaffCredentialsDialog::shareOnWhatsApp() {
    shareCredentialsOnWhatsApp(this, shownPhoneCode(), m_credentials.username, shareMessage(m_credentials));
}
