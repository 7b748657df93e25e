/*
 * Shows a new account's login and password in a one-time dialog, with buttons to copy them, share
 * them over WhatsApp or close. show() builds and opens it; the constructor lays out the widgets
 * and leaves the language-dependent texts to retranslate(). Name, login and password are kept as
 * members, so copy() and share() build the outgoing message from them and not from the labels.
 * copy() leaves the dialog open, while share() ends by closing it.
 */
#include "features/distribution/ui/provisioned_account_dialog.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/ui/external_links.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/style_color.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kProvisionedGreen(0x16, 0xC6, 0x0C);
const QColor kWhatsAppGreen(0x25, 0xD3, 0x66);

// Returns a caption without text: retranslate() fills it in, so a change of language needs no new
// widgets. The object name is read as Latin-1, so pass plain ASCII literals.
QLabel* provisionedCaption(QWidget* parent, const char* objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(appFont(11, 700));
    label->setStyleSheet(QStringLiteral("color: #607D8B;"));
    return label;
}

}  // namespace

ProvisionedAccountDialog* ProvisionedAccountDialog::show(QWidget* anchor, QString name, QString login,
                                                         QString password) {
    auto* dialog = new ProvisionedAccountDialog(anchor, std::move(name), std::move(login), std::move(password));
    dialog->open();
    // Esc reaches the dialog even while the page below still held the focus.
    dialog->m_copy->setFocus(Qt::PopupFocusReason);
    return dialog;
}

QString ProvisionedAccountDialog::copyText(const QString& name, const QString& login, const QString& password) {
    // Joined with + rather than filled into a template with arg(): a name or password that happens
    // to hold "%1" comes through unchanged.
    return QStringLiteral("مرحباً ") + name + QStringLiteral("! 🚀\nاسم المستخدم: ") + login +
           QStringLiteral("\nكلمة المرور: ") + password;
}

QString ProvisionedAccountDialog::shareText(const QString& name, const QString& login, const QString& password) {
    // Has its own wording, apart from copyText(): this one is sent as a chat message by share().
    // It is joined with + for the same reason.
    return QStringLiteral("مرحباً ") + name + QStringLiteral("، تم إعداد حسابك الميداني في المنظومة بنجاح.\n\nالمستخدم: ") +
           login + QStringLiteral("\nالمرور: ") + password;
}

ProvisionedAccountDialog::ProvisionedAccountDialog(QWidget* anchor, QString name, QString login, QString password)
    : OneTimeDialog(anchor, nullptr, Options{.maxWidth = 440, .radius = 20, .border = kProvisionedGreen}),
      m_name(std::move(name)),
      m_loginText(std::move(login)),
      m_passwordText(std::move(password)) {
    setObjectName(QStringLiteral("ProvisionedAccountDialog"));
    m_animation = new LottieView(QStringLiteral("animations/success_check.json"), 100, panel(), /*loop=*/false);
    body()->addWidget(m_animation, 0, Qt::AlignHCenter);
    m_heading = new QLabel(panel());
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    // The heading is two styled blocks of markup, so everything put into it has to be escaped
    // first, as retranslate() does.
    m_heading->setTextFormat(Qt::RichText);
    body()->addWidget(m_heading);
    m_notice = new QLabel(panel());
    m_notice->setObjectName(QStringLiteral("ProvisionedNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setFont(appFont(13));
    m_notice->setStyleSheet(QStringLiteral("color: #757575;"));
    body()->addWidget(m_notice);

    auto* box = new QFrame(panel());
    box->setObjectName(QStringLiteral("ProvisionedBox"));
    // The rule names the box by its object name. QLabel derives from QFrame, so a bare QFrame rule
    // would also give the captions and values inside the box this background and radius.
    box->setStyleSheet(QStringLiteral("QFrame#ProvisionedBox { background: #EAF4FF; border-radius: 12px; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 12, 16, 12);
    boxLayout->setSpacing(4);
    m_loginCaption = provisionedCaption(box, "ProvisionedLoginCaption");
    boxLayout->addWidget(m_loginCaption);
    // Login and password are set once here and not in retranslate(), as they don't depend on the
    // language.
    m_login = new QLabel(m_loginText, box);
    m_login->setObjectName(QStringLiteral("ProvisionedLogin"));
    m_login->setFont(appFont(16, 700));
    // Copy puts the whole message on the clipboard; selecting the label's text gets the login
    // alone.
    m_login->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A phone number reads left to right in both languages.
    m_login->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps left as the left edge; without it Qt swaps left and right under a
    // right-to-left layout.
    m_login->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    boxLayout->addWidget(m_login);
    boxLayout->addSpacing(6);
    m_passwordCaption = provisionedCaption(box, "ProvisionedPasswordCaption");
    boxLayout->addWidget(m_passwordCaption);
    m_password = new QLabel(m_passwordText, box);
    m_password->setObjectName(QStringLiteral("ProvisionedPassword"));
    m_password->setFont(appFont(22, 800));
    m_password->setStyleSheet(QStringLiteral("color: %1; letter-spacing: 2px;").arg(kBrandBlue.name()));
    m_password->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_password->setLayoutDirection(Qt::LeftToRight);
    m_password->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    boxLayout->addWidget(m_password);
    body()->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_copy = new QPushButton(panel());
    m_copy->setObjectName(QStringLiteral("ProvisionedCopy"));
    m_copy->setIcon(supplierIcon(QStringLiteral("content_copy"), 18, Qt::white));
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setMinimumHeight(42);
    connect(m_copy, &QPushButton::clicked, this, &ProvisionedAccountDialog::copy);
    m_share = new QPushButton(panel());
    m_share->setObjectName(QStringLiteral("ProvisionedShare"));
    m_share->setIcon(supplierIcon(QStringLiteral("chat"), 18, Qt::white));
    m_share->setCursor(Qt::PointingHandCursor);
    m_share->setMinimumHeight(42);
    m_share->setStyleSheet(QStringLiteral("QPushButton#ProvisionedShare { background: %1; color: white; border: none; "
                                          "border-radius: 10px; font-weight: 700; }")
                               .arg(kWhatsAppGreen.name()));
    connect(m_share, &QPushButton::clicked, this, &ProvisionedAccountDialog::share);
    buttons->addWidget(m_copy, 1);
    // The stretch factors give the share button about twice the width of the copy button.
    buttons->addWidget(m_share, 2);
    body()->addLayout(buttons);
    // Leaving without sharing is a plain Close too, not only Esc.
    m_close = addButton(QString());
    m_close->setObjectName(QStringLiteral("ProvisionedClose"));
    connect(m_close, &QPushButton::clicked, this, &OneTimeDialog::runClose);

    // Stays last: retranslate() writes through the label and button pointers, which have no value
    // until the lines above have set them.
    bindRetranslate(this, [this] { retranslate(); });
}

void ProvisionedAccountDialog::retranslate() {
    // Escaped because the label reads rich text: a name such as "A<b" would otherwise be taken for
    // a tag. The three values go through one arg() call, which fills all markers in a single pass,
    // so a name holding "%1" is shown as written.
    m_heading->setText(QStringLiteral("<div style='color:%1; font-size:20px; font-weight:800'>%2</div>"
                                      "<div style='font-size:15px; font-weight:600'>%3</div>")
                           .arg(kBrandBlue.name(), tr2("Account Provisioned!", "تم إنشاء الحساب!").toHtmlEscaped(),
                                m_name.toHtmlEscaped()));
    m_notice->setText(tr2("Please securely copy these credentials. For security reasons, this password will not be "
                          "shown again.",
                          "يرجى نسخ هذه البيانات بأمان. لأسباب أمنية لن يتم عرض كلمة المرور مرة أخرى."));
    m_loginCaption->setText(tr2("LOGIN ID (PHONE)", "رقم الدخول (الهاتف)"));
    m_passwordCaption->setText(tr2("SECURE PASSWORD", "كلمة المرور الآمنة"));
    m_copy->setText(tr2("Copy", "نسخ"));
    m_share->setText(tr2("WhatsApp Share", "إرسال بالواتساب"));
    m_close->setText(tr2("Close", "إغلاق"));
}

void ProvisionedAccountDialog::copy() {
    // The clipboard gets the Arabic message with name, login and password; only the confirmation
    // below follows the language.
    copySecretToClipboard(copyText(m_name, m_loginText, m_passwordText));
    SnackBar::showSuccess(this, tr2("Copied!", "تم النسخ!"));
}

void ProvisionedAccountDialog::share() {
    // Stops a second press, or a call after closing, from starting another chat.
    if (isClosed()) return;
    // Started, not awaited: the dialog goes at once, the chat opens when it can.
    shareCredentialsOnWhatsApp(anchor(), shownPhoneCode(), m_loginText, shareText(m_name, m_loginText, m_passwordText));
    // Comes after the message has been built from the members. The chat was given anchor() and not
    // this dialog, so it doesn't depend on the dialog staying open.
    runClose();
}
