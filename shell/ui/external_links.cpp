/*
 * Turns phone numbers and text into links and hands them to the installed platform launcher. The
 * credential sharing path runs from internationalPhone through openWhatsApp and whatsAppLink to
 * launchExternalUrl, which checks the link before the launcher sees it. A launcher exception
 * passes through launchExternalUrl but stops in openWhatsApp, so sharing only has to handle a
 * false answer. The clipboard functions at the end work separately: one copies a secret, and a
 * detached task clears it later.
 */
#include "shell/ui/external_links.h"

#include "core/logging/logging.h"
#include "core/l10n/bilingual.h"
#include "core/offline/clock.h"
#include "core/platform/url_launcher.h"
#include "core/startup/detached_task.h"
#include "shell/ui/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <exception>

namespace {
constexpr const char* kChatHost = "https://wa.me/";
}

QCoro::Task<bool> launchExternalUrl(QUrl url) {
    if (!isLaunchableUrl(url)) co_return false;
    // The local shared pointer keeps the launcher alive while the coroutine is suspended, even if
    // another one is installed meanwhile.
    const std::shared_ptr<UrlLauncher> launcher = UrlLauncher::installed();
    if (!launcher) {
        logWarning(QStringLiteral("No URL launcher is installed; link not opened"));
        co_return false;
    }
    co_return co_await launcher->launchExternal(std::move(url));
}

QString dialableNumber(const QString& phone) {
    QString dialable;
    for (const QChar ch : phone) {
        // The category test matters because digitValue() also answers for signs such as a
        // superscript two, which is not a decimal digit.
        if (ch.category() == QChar::Number_DecimalDigit)
            dialable.append(QLatin1Char(char('0' + ch.digitValue())));
        else if (ch == QLatin1Char('+'))
            dialable.append(ch);
    }
    return dialable;
}

QUrl whatsAppLink(const QString& phone, const std::optional<QString>& text) {
    QByteArray link(kChatHost);
    link += dialableNumber(phone).toLatin1();
    // Percent-encoding keeps characters such as "&", "#" and line breaks inside the text value
    // instead of letting them end it.
    if (text && !text->isEmpty()) link += "?text=" + QUrl::toPercentEncoding(*text);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QCoro::Task<bool> openWhatsApp(QString phone, std::optional<QString> text) {
    try {
        // The co_await has to stay inside the try block: returning the inner task unawaited would
        // let its exception escape these handlers.
        co_return co_await launchExternalUrl(whatsAppLink(phone, text));
    } catch (const std::exception& e) {
        logWarning(QStringLiteral("WhatsApp external launch fallback failed: ") + QString::fromUtf8(e.what()),
                   std::current_exception());
    } catch (...) {
        logWarning(QStringLiteral("WhatsApp external launch fallback failed: unknown error"), std::current_exception());
    }
    co_return false;
}

QString shownPhoneCode() { return QStringLiteral("+967"); }

namespace {
QString phoneDigits(const QString& text) {
    QString digits;
    for (const QChar ch : text) {
        // Arabic-Indic digits count as their Western forms.
        if (const int value = ch.digitValue(); value >= 0 && value <= 9) digits += QChar(u'0' + value);
    }
    return digits;
}
}  // namespace

QString internationalPhone(const QString& countryCode, const QString& phone) {
    const QString trimmed = phone.trimmed();
    for (const QChar ch : trimmed) {
        const bool phoneSign = ch.digitValue() >= 0 || ch.isSpace() || QStringView(u"+-().").contains(ch);
        if (!phoneSign) return {};
    }
    QString digits = phoneDigits(trimmed);
    if (digits.isEmpty()) return {};
    // Both prefix tests come before the trunk zeros are stripped, or an international "00" would
    // be lost as trunk zeros: "00967771" gives "967771", not "967967771".
    if (trimmed.startsWith(QLatin1Char('+'))) return digits;
    if (digits.startsWith(QLatin1String("00"))) return digits.mid(2);
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return phoneDigits(countryCode) + digits;
}

QCoro::Task<bool> shareCredentialsOnWhatsApp(QWidget* anchor, QString countryCode, QString login, QString message) {
    // The anchor may be destroyed while the launch is awaited; the QPointer then reads null and no
    // message is shown.
    QPointer<QWidget> shownOn(anchor);
    // An empty number opens the chat without a recipient.
    const bool opened = co_await openWhatsApp(internationalPhone(countryCode, login), message);
    if (!opened && shownOn) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && clipboard->text() == message) {
            SnackBar::showError(shownOn, tr2("WhatsApp could not be opened. The message is copied; paste it in a chat.",
                                             "تعذر فتح واتساب. تم نسخ الرسالة؛ الصقها في محادثة."));
        } else {
            SnackBar::showError(shownOn, tr2("WhatsApp could not be opened.", "تعذر فتح واتساب."));
        }
    }
    co_return opened;
}

namespace {

// The text is taken by value because the task outlives the call that started it.
QCoro::Task<void> clearSecretLater(QString text) {
    co_await Clock::installed()->sleepFor(kSecretClipboardTime);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Whatever the user copied since stays.
    if (clipboard && clipboard->text() == text) clipboard->clear();
}

}  // namespace

void copySecretToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->setText(text);
    startDetached(clearSecretLater(text));
}
