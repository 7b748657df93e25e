/*
 * Sends the outreach requests and turns their replies into values or success texts. The methods
 * share one course: build the path and body, await the client, check the envelope, then read the
 * reply. A refusal, a malformed body and a transport error are all raised inside the try block, so
 * they leave through the same rethrowMapped call. The object holds nothing but the shared client,
 * so requests do not affect one another through it.
 */
#include "features/supervision/data/users_outreach_repository.h"

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/network/path_segment.h"
#include "core/network/api_response.h"

namespace {

using OutreachJson = nlohmann::ordered_json;

// The success text of a mutation: the body's "message" in text form, or the default.
QString outreachSuccessText(const OutreachJson& body, const char* fallback) {
    return replyMessage(body).value_or(QString::fromUtf8(fallback));
}

// Builds the part that single and bulk conversion have in common. Without a campaign the key is
// left out rather than sent as null: campaign 5 gives campaign_id and classification, no campaign
// gives classification alone.
OutreachJson outreachConversionBody(std::optional<qint64> campaignId, const QString& classification) {
    OutreachJson body = OutreachJson::object();
    if (campaignId) body["campaign_id"] = *campaignId;
    body["classification"] = classification.toStdString();
    return body;
}

}  // namespace

QString userCreateLeadPath(qint64 userId) {
    return QStringLiteral("marketing/users/") + requestPathSegment(userId) + QStringLiteral("/create-lead/");
}
QString userLogOutreachPath(qint64 userId) {
    return QStringLiteral("marketing/users/") + requestPathSegment(userId) + QStringLiteral("/log-outreach/");
}
QString userWhatsAppMessagePath(qint64 userId) {
    return QStringLiteral("marketing/users/") + requestPathSegment(userId) + QStringLiteral("/whatsapp-msg/");
}

UsersOutreachRepository::UsersOutreachRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Missing or null "data" reads as an empty page, while "data" or "kpis" of another type fails the
// whole request.
QCoro::Task<FollowUpPage> UsersOutreachRepository::fetchUsers(Json query) {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/users/follow-up/"), apiQuery(query));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load user leads.");
        // Both branches of the choice below are lasting const objects, so page refers to one of
        // them without a copy. The static is never changed and can serve overlapping calls.
        static const Json noData = Json::object();
        const Json* data = jsonio::member(reply.body, "data");
        if (data && !data->is_object()) throw jsonio::JsonShapeError("\"data\" is not an object");
        const Json& page = data ? *data : noData;
        FollowUpPage result;
        for (FollowUpUser& user : jsonio::recordList<FollowUpUser>(page, "users")) result.users.push_back(std::move(user));
        if (const Json* kpis = jsonio::member(page, "kpis")) {
            if (!kpis->is_object()) throw jsonio::JsonShapeError("\"kpis\" is not an object");
            // Kept as raw JSON; when the key is missing the page keeps its default, an empty
            // object.
            result.kpis = *kpis;
        }
        const Json* hasMore = jsonio::member(page, "has_more");
        // Anything but a real boolean true ends the paging: the text "true" or the number 1 counts
        // as false and raises no error.
        result.hasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
        co_return result;
    } catch (...) {
        rethrowMapped();
    }
}

// Arguments are taken by value because the coroutine may still be suspended after the caller's own
// variables are gone.
QCoro::Task<QString> UsersOutreachRepository::bulkCreateLeads(QList<qint64> userIds, std::optional<qint64> campaignId,
                                                              QString classification) {
    try {
        Json ids = Json::array();
        for (qint64 id : userIds) ids.push_back(id);
        Json body = Json::object();
        body["user_ids"] = std::move(ids);
        // Held in a named variable because items() only refers to its object; called on a
        // temporary in the loop header, it could be left pointing at a destroyed value.
        const Json conversion = outreachConversionBody(campaignId, classification);
        // Merges the shared keys after the ids. Users 3 and 7 with campaign 5 give user_ids [3,
        // 7], then campaign_id 5, then classification.
        for (const auto& [key, value] : conversion.items()) body[key] = value;
        const ApiReply reply = co_await m_client->post(QStringLiteral("marketing/users/bulk-create-leads/"), body);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to convert users to leads.");
        co_return outreachSuccessText(reply.body, "Leads created successfully.");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QString> UsersOutreachRepository::createLeadForUser(qint64 userId, std::optional<qint64> campaignId,
                                                                QString classification) {
    try {
        const ApiReply reply =
            co_await m_client->post(userCreateLeadPath(userId), outreachConversionBody(campaignId, classification));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to convert user to lead.");
        co_return outreachSuccessText(reply.body, "Lead created successfully.");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QString> UsersOutreachRepository::logOutreach(qint64 userId, QString status, QString notes) {
    try {
        // Each inner pair starts with a string, so the JSON library makes this an object and not
        // an array of arrays.
        const Json body{{"status", status.toStdString()}, {"notes", notes.toStdString()}};
        const ApiReply reply = co_await m_client->post(userLogOutreachPath(userId), body);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to log outreach.");
        co_return outreachSuccessText(reply.body, "Outreach logged successfully.");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<WhatsAppOutreachPayload> UsersOutreachRepository::fetchWhatsAppPayload(qint64 userId, QString templateKind) {
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("template"), templateKind);
        const ApiReply reply = co_await m_client->get(userWhatsAppMessagePath(userId), query);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to generate WhatsApp payload.");
        // The payload's fields lie beside "status" at the top level, so the whole body is passed
        // on and no "data" is looked up.
        co_return WhatsAppOutreachPayload::fromJson(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}
