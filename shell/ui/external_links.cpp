#include "shell/ui/external_links.h"

#include "core/logging/logging.h"
#include "core/platform/url_launcher.h"

#include <exception>

namespace {
constexpr const char* kChatHost = "https://wa.me/";
}

QCoro::Task<bool> launchExternalUrl(QUrl url) {
    if (!isLaunchableUrl(url)) co_return false;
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
    if (text && !text->isEmpty()) link += "?text=" + QUrl::toPercentEncoding(*text);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QCoro::Task<bool> openWhatsApp(QString phone, std::optional<QString> text) {
    try {
        co_return co_await launchExternalUrl(whatsAppLink(phone, text));
    } catch (const std::exception& e) {
        logWarning(QStringLiteral("WhatsApp external launch fallback failed: ") + QString::fromUtf8(e.what()),
                   std::current_exception());
    } catch (...) {
        logWarning(QStringLiteral("WhatsApp external launch fallback failed: unknown error"), std::current_exception());
    }
    co_return false;
}
