/*
 * Downloads pictures through one shared network manager with a disk cache and hands back their
 * bytes, or nothing on a network error.
 */
#include "platform/services/picture_fetch.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>

#include <memory>

namespace {

// Built on the first call and kept from then on, so every fetch shares its cache and connections.
QNetworkAccessManager& pictureNetwork() {
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager;
        auto* cache = new QNetworkDiskCache(m);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/images"));
        cache->setMaximumCacheSize(100LL * 1024 * 1024);
        m->setCache(cache);
        // In milliseconds: a transfer that stalls for 30 seconds is aborted, and fetchPicture then
        // returns none.
        m->setTransferTimeout(30000);
        return m;
    }();
    return *manager;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> fetchPicture(QUrl url, qint64 maxBytes) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The coroutine may resume inside the reply's own finished signal, so the reply is deleted
    // later, from the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(pictureNetwork().get(request),
                                                                    [](QNetworkReply* r) { r->deleteLater(); });
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    co_return reply->read(maxBytes);
}
