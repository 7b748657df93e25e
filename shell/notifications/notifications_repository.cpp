/*
 * Turns the notification calls into requests on a shared ApiClient and checks the JSON that comes
 * back field by field. In a page, an absent field keeps its default while a field of the wrong
 * type throws. Loading and marking pass whatever went wrong through mapApiFailure and rethrow it;
 * the unread count instead folds its failures into an empty optional.
 */
#include "shell/notifications/notifications_repository.h"

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/path_segment.h"
#include "core/network/api_response.h"

#include <QUrlQuery>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// Reads "message" only from an object body, and only when textOf finds text in it; any other shape
// gives the fallback, so building an error text does not fail on an odd reply.
std::string messageOr(const Json& body, const char* fallback) {
    if (body.is_object()) {
        if (const auto* message = jsonio::member(body, "message")) {
            if (auto text = jsonio::textOf(message)) return text->toStdString();
        }
    }
    return fallback;
}

NotificationsPage readPage(const Json& body) {
    NotificationsPage page;
    const Json* data = jsonio::member(body, "data");
    // A successful reply without "data" counts as an empty page, with count 0 and hasMore false,
    // not as an error.
    if (!data) return page;
    if (!data->is_object()) throw jsonio::JsonShapeError("\"data\" is not an object");
    page.notifications = jsonio::recordList<AppNotification>(*data, "notifications");
    if (const Json* count = jsonio::member(*data, "unread_count")) {
        // 3.0 is refused like "3", because the JSON library keeps a number with a fraction part as
        // a float.
        if (!count->is_number_integer()) throw jsonio::JsonShapeError("\"unread_count\" is not an integer");
        page.unreadCount = count->get<qint64>();
    }
    if (const Json* more = jsonio::member(*data, "has_more")) {
        if (!more->is_boolean()) throw jsonio::JsonShapeError("\"has_more\" is not a boolean");
        page.hasMore = more->get<bool>();
    }
    return page;
}

}  // namespace

NotificationsRepository::NotificationsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<NotificationsPage> NotificationsRepository::fetchPage(QString category, int page) {
    // The coroutine holds its own reference, so the client outlives the request even if the
    // repository is destroyed meanwhile.
    auto client = m_client;
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("unread_only"), QStringLiteral("false"));
        if (!category.isEmpty()) query.addQueryItem(QStringLiteral("category"), category);
        query.addQueryItem(QStringLiteral("page"), QString::number(page));
        const ApiReply reply = co_await client->get(QStringLiteral("marketing/notifications/"), query);
        // Thrown inside the try, so a refusal in the body leaves through mapApiFailure just like a
        // failed request.
        if (!isSuccessEnvelope(reply.body))
            throw std::runtime_error(messageOr(reply.body, "Failed to load notifications."));
        co_return readPage(reply.body);
    } catch (...) {
        throw mapApiFailure(std::current_exception());
    }
}

QCoro::Task<void> NotificationsRepository::markRead(qint64 id) {
    auto client = m_client;
    try {
        co_await client->post(QStringLiteral("marketing/notifications/") + requestPathSegment(id) + QStringLiteral("/mark-read/"));
    } catch (...) {
        throw mapApiFailure(std::current_exception());
    }
}

QCoro::Task<void> NotificationsRepository::markAllRead() {
    auto client = m_client;
    try {
        co_await client->post(QStringLiteral("marketing/notifications/mark-all-read/"));
    } catch (...) {
        throw mapApiFailure(std::current_exception());
    }
}

QCoro::Task<std::optional<qint64>> NotificationsRepository::fetchUnreadCount() {
    auto client = m_client;
    try {
        const ApiReply reply = co_await client->get(QStringLiteral("marketing/notifications/unread-count/"));
        if (!isSuccessEnvelope(reply.body)) co_return std::nullopt;
        const Json* data = jsonio::member(reply.body, "data");
        // Absent data means zero unread, whereas data of the wrong shape gives no answer.
        if (!data) co_return 0;
        if (!data->is_object()) co_return std::nullopt;
        const Json* count = jsonio::member(*data, "unread_count");
        if (!count) co_return 0;
        if (!count->is_number_integer()) co_return std::nullopt;
        co_return count->get<qint64>();
    } catch (...) {
        co_return std::nullopt;
    }
}
