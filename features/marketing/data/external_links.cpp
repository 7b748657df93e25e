/*
 * Turns a phone number or a link into a URL and passes it to the system through one guarded
 * coroutine, launch(), which answers false instead of throwing.
 */
#include "features/marketing/data/external_links.h"

#include "core/logging/logging.h"
#include "core/platform/url_launcher.h"
#include "core/settings/app_settings.h"
#include "shell/ui/external_links.h"

#include <QUrl>

#include <stdexcept>

namespace {

// The URL is taken by value so that it lives in the coroutine across the wait.
QCoro::Task<bool> launch(QUrl url) {
    try {
        // Thrown inside the try, so an invalid link is reported like a launcher failure; a valid
        // link of a kind not allowed answers false without a report.
        if (!url.isValid()) throw std::invalid_argument("not a valid link");
        if (!isLaunchableUrl(url)) co_return false;
        co_return co_await launchExternalUrl(std::move(url));
    } catch (...) {
        reportError(std::current_exception());
    }
    co_return false;
}

}  // namespace

QCoro::Task<bool> launchPhoneCall(QString phone) {
    const QString dialable = dialableNumber(phone);
    // A bare "tel:" would open the dialler with nothing in it; no digits is no call.
    if (dialable.isEmpty()) return []() -> QCoro::Task<bool> { co_return false; }();
    return launch(QUrl(QStringLiteral("tel:") + dialable, QUrl::StrictMode));
}

QCoro::Task<bool> launchWebUrl(QString link) {
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty()) return []() -> QCoro::Task<bool> { co_return false; }();
    // Strict mode makes malformed text an invalid URL, which launch() reports, where the default
    // mode would try to repair it.
    return launch(QUrl(trimmed, QUrl::StrictMode));
}

QString mapsSearchLink(const QString& query) {
    return QStringLiteral("https://") + AppSettings::instance().mapsHost() + QStringLiteral("/maps/search/?api=1&query=") +
           QString::fromLatin1(QUrl::toPercentEncoding(query));
}
