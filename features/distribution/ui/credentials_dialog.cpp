/*
 * Shows newly issued login details once and offers to copy and share them. The dialog keeps its
 * own copy of the credentials, so it does not depend on the controllers' state while it is open.
 * The constructor builds the widgets and fills in the login and password, while retranslate
 * supplies the wording that follows the language. Sharing builds one message, puts it on the
 * clipboard and then passes the same text to the chat.
 */
#include "features/distribution/ui/credentials_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/external_links.h"
#include "shell/ui/page.h"
#include "shell/ui/literal_text.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kGreenCredentialsDialog(0x16, 0xC6, 0x0C);
const QColor kAccent(0x38, 0xBD, 0xF8);
const QColor kRed(0xFF, 0x52, 0x52);

// Clears the one-time texts held in the controllers, so the password does not linger there. Either
// controller may be absent, so each is tested; both are cleared because the dialog does not know
// which one issued the credentials. The constructor hands this function to OneTimeDialog.
void dropOneTimeTexts() {
    if (auto franchise = currentFranchiseController()) franchise->clearCredentials();
    if (auto distributor = currentDistributorController()) distributor->clearMessages();
}

}  // namespace

// The credentials are copied into the dialog, so the caller may discard its own after this
// returns. The pointer gives access to the opened dialog.
CredentialsDialog* CredentialsDialog::show(QWidget* anchor, const IssuedCredentials& credentials,
                                           const QString& roleLabel) {
    auto* dialog = new CredentialsDialog(anchor, credentials, roleLabel);
    dialog->open();
    return dialog;
}

// The text is Arabic whatever the app's language, as it does not go through tr2. It holds the
// password in plain text, so the result needs the same care as the password itself.
QString CredentialsDialog::shareMessage(const IssuedCredentials& c) {
    return QStringLiteral("مرحباً ") + c.name + QStringLiteral("، تم إعداد حسابك في منصة فانتورا بنجاح.\n\nالمستخدم: ") +
           c.username + QStringLiteral("\nالمرور: ") + c.password +
           QStringLiteral("\n\nيرجى تسجيل الدخول والبدء بالعمليات.");
}

CredentialsDialog::CredentialsDialog(QWidget* anchor, IssuedCredentials credentials, QString roleLabel)
    : OneTimeDialog(anchor, dropOneTimeTexts), m_credentials(std::move(credentials)), m_roleLabel(std::move(roleLabel)) {
    setObjectName(QStringLiteral("CredentialsDialog"));
    m_notice = new QLabel(panel());
    m_notice->setWordWrap(true);
    m_notice->setFont(appFont(13, 600));
    m_notice->setStyleSheet(QStringLiteral("color: #F4920A;"));
    body()->addWidget(m_notice);
    m_name = new QLabel(panel());
    m_name->setObjectName(QStringLiteral("CredentialsName"));
    m_name->setWordWrap(true);
    m_name->setFont(appFont(14, 600));
    body()->addWidget(m_name);
    m_role = new QLabel(panel());
    m_role->setFont(appFont(14, 600));
    body()->addWidget(m_role);

    auto* box = new QFrame(panel());
    box->setObjectName(QStringLiteral("CredentialsBox"));
    box->setStyleSheet(QStringLiteral("QFrame#CredentialsBox { background: #071B36; border-radius: 12px; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 14, 16, 14);
    boxLayout->setSpacing(8);
    // The two lines are English in both languages and keep their left-to-right order.
    auto* login = new QLabel(box);
    login->setObjectName(QStringLiteral("CredentialsLogin"));
    login->setTextFormat(Qt::RichText);
    login->setTextInteractionFlags(Qt::TextSelectableByMouse);
    login->setLayoutDirection(Qt::LeftToRight);
    // In a right-to-left layout Qt mirrors AlignLeft to the right; AlignAbsolute turns that off,
    // so the line stays on the left in Arabic as well.
    login->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    login->setText(QStringLiteral("<span style='color:#CBD5E1'>Login / Phone: </span><b style='color:%1'>%2</b>")
                       .arg(kAccent.name(), verbatimHtml(m_credentials.username)));
    login->setFont(appFont(14));
    auto* password = new QLabel(box);
    password->setObjectName(QStringLiteral("CredentialsPassword"));
    password->setTextFormat(Qt::RichText);
    // Selectable text lets the user copy the password by hand, without the share button.
    password->setTextInteractionFlags(Qt::TextSelectableByMouse);
    password->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // One arg call with two values fills both places in a single pass, so a "%1" inside a password
    // is not taken for a placeholder. The label is rich text, which is why the password goes
    // through verbatimHtml first.
    password->setText(QStringLiteral("<span style='color:#CBD5E1; font-size:14px'>Password: </span>"
                                     "<b style='color:%1; font-size:18px; letter-spacing:3px'>%2</b>")
                          .arg(kRed.name(), verbatimHtml(m_credentials.password)));
    boxLayout->addWidget(login);
    boxLayout->addWidget(password);
    body()->addWidget(box);

    // Both buttons start without text; retranslate sets it.
    m_close = addButton(QString());
    m_close->setObjectName(QStringLiteral("CredentialsClose"));
    connect(m_close, &QPushButton::clicked, this, &OneTimeDialog::runClose);
    m_share = addButton(QString(), kGreenCredentialsDialog);
    m_share->setObjectName(QStringLiteral("CredentialsShare"));
    m_share->setIcon(distributionIcon(QStringLiteral("share"), 18, Qt::white));
    connect(m_share, &QPushButton::clicked, this, &CredentialsDialog::shareOnWhatsApp);

    // Comes last because retranslate uses the labels and buttons created above.
    bindRetranslate(this, [this] { retranslate(); });
}

// Leaves the login and password lines alone, since they are the same in both languages. Name and
// role are put together again because their captions change.
void CredentialsDialog::retranslate() {
    setTitle(tr2("Deployment Success!", "تم الإنشاء بنجاح!"), kGreenCredentialsDialog, distributionPixmap(QStringLiteral("verified_user"), 26, kGreenCredentialsDialog));
    m_notice->setText(tr2("Action Required: Share these credentials securely. They will never be shown again.",
                          "إجراء مطلوب: قم بمشاركة هذه البيانات فوراً مع الوكيل. لن تظهر مرة أخرى لأسباب أمنية."));
    m_name->setText(tr2("Name", "الاسم") + QStringLiteral(": ") + m_credentials.name);
    m_role->setText(tr2("Role", "الصلاحية") + QStringLiteral(": ") + m_roleLabel);
    m_close->setText(tr2("Close", "إغلاق"));
    // In a Qt button text a single "&" marks a shortcut key and is not drawn, so this label goes
    // through setLiteralText and not setText.
    setLiteralText(m_share, tr2("Copy & WhatsApp", "نسخ وإرسال بالواتساب"));
}

void CredentialsDialog::shareOnWhatsApp() {
    // The button says it copies; a chat that cannot open leaves the message there. The dialog stays either way.
    const QString message = shareMessage(m_credentials);
    // Copying comes before the chat is opened, so the message is already on the clipboard if that
    // fails.
    copySecretToClipboard(message);
    // The username doubles as the phone number for the chat, in line with the "Login / Phone"
    // caption, and goes along with the phone code.
    shareCredentialsOnWhatsApp(this, shownPhoneCode(), m_credentials.username, message);
}
