/*
 * Builds the recovery form and turns its field into a WhatsApp message for the support contact.
 * The constructor fixes the language in m_arabic, and the message later follows that same choice,
 * so the form and the chat text agree even if the application language changes meanwhile. The
 * button and the Return key both lead to requestSupport, which copies what it needs, closes the
 * enclosing bottom sheet and leaves the opening of WhatsApp to a detached task.
 */
#include "shell/auth/ui/account_recovery_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/settings/app_settings.h"
#include "core/startup/detached_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/ui/auth_icons.h"
#include "shell/auth/ui/field_style.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/whatsapp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccountRecoverySheet::AccountRecoverySheet(const QString& identifier, QWidget* parent)
    : QWidget(parent), m_arabic(isArabic()) {
    setObjectName(QStringLiteral("accountRecoverySheet"));
    const auto& colors = appTheme().colors;
    // Both texts are UTF-8 literals; the choice reads m_arabic and not the current language, so it
    // can't change halfway through the form.
    const auto pick = [this](const char* english, const char* arabic) {
        return QString::fromUtf8(m_arabic ? arabic : english);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 8, 24, 28);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* shield = new QLabel(this);
    shield->setFixedSize(52, 52);
    shield->setAlignment(Qt::AlignCenter);
    shield->setPixmap(authPixmap(AuthIcon::shield, colors.primary, 26));
    // The radius is half of the 52 px side, which makes the tile a full circle.
    shield->setStyleSheet(QStringLiteral("background: %1; border-radius: 26px;").arg(colors.primaryContainer.name()));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new QLabel(pick("Account & Access Recovery", "استعادة الحساب وكلمة المرور"), this);
    title->setObjectName(QStringLiteral("recoveryTitle"));
    title->setFont(appFont(18, 700));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurface.name()));
    auto* subtitle = new QLabel(pick("Trellon Field Force CRM", "منظومة ترلون الميدانية"), this);
    subtitle->setFont(appFont(12, 600));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addWidget(shield);
    header->addLayout(titles, 1);
    layout->addLayout(header);

    auto* line = new QLabel(pick("Enter your registered phone number or identifier to dispatch verification credentials.",
                                 "أدخل رقم الهاتف المسجل لتوليد رمز التحقق وتحديث كلمة المرور."),
                            this);
    line->setWordWrap(true);
    line->setFont(appFont(14));
    line->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    layout->addWidget(line);

    m_phone = new QLineEdit(identifier);
    m_phone->setObjectName(QStringLiteral("recoveryPhone"));
    m_phone->setLayoutDirection(Qt::LeftToRight);
    useIconFieldStyle(m_phone);
    m_phone->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hint only steers on-screen keyboards and filters nothing, so a user name carried over
    // from the sign-in form stays in the field.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    nameAction(m_phone, addFieldIcon(m_phone, authIcon(AuthIcon::phone, colors.onSurfaceVariant, 20), FieldSide::start),
               QStringLiteral("Phone"), QStringLiteral("الهاتف"));
    auto* field = new FormField(m_phone, this);
    field->setLabel(pick("Registered Phone", "رقم الهاتف المسجل"));
    layout->addWidget(field);
    connect(m_phone, &QLineEdit::returnPressed, this, [this] { requestSupport(); });

    m_support = new QPushButton(QStringLiteral("  ") + pick("Direct Support (WhatsApp)", "مساعدة مباشرة عبر واتساب"), this);
    m_support->setObjectName(QStringLiteral("recoverySupport"));
    m_support->setFixedHeight(52);
    m_support->setCursor(Qt::PointingHandCursor);
    m_support->setFont(appFont(15, 700));
    m_support->setIcon(authIcon(AuthIcon::headset, Qt::white, 22));
    m_support->setIconSize(QSize(22, 22));
    m_support->setStyleSheet(QStringLiteral(
        "QPushButton { background: #16C60C; color: white; border: none; border-radius: 12px; }"
        "QPushButton:hover { background: #14B50B; }"));
    connect(m_support, &QPushButton::clicked, this, [this] { requestSupport(); });
    layout->addWidget(m_support);
    m_phone->setFocus();
}

// The account is appended unchanged at the very end in both languages; trimming and the check for
// a blank value are left to the caller.
QString AccountRecoverySheet::supportMessage(const QString& account, bool arabic) {
    return (arabic ? QStringLiteral("مرحباً بالدعم الفني لمنظومة ترلون، أحتاج إلى استعادة كلمة المرور للحساب: ")
                   : QStringLiteral("Hello Trellon Support, I request password recovery for account: ")) +
           account;
}

// Blank means empty after trimming: "   " returns early and leaves the sheet open, while " 0100 "
// asks for the account "0100".
void AccountRecoverySheet::requestSupport() {
    const QString value = m_phone->text().trimmed();
    if (value.isEmpty()) return;
    const QString message = supportMessage(value, m_arabic);
    // The message is already built here, so nothing after the close reads the sheet's members. A
    // form used outside a bottom sheet skips the close and still sends.
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    // The lambda captures nothing and takes the message by value: a coroutine's parameters live in
    // its own frame, while captures would die with the temporary lambda at the end of this
    // statement.
    startDetached([](QString message) -> QCoro::Task<void> {
        const QString contact = AppSettings::instance().supportContact();
        const std::optional<QString> text = message;
        co_await openWhatsApp(contact, text);
    }(message));
}
