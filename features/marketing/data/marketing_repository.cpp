/*
 * Sends the marketing requests and turns the replies into records or checked JSON. A request
 * builds its path and query, awaits the shared client, judges the reply by its envelope, status or
 * shape, and reads the body with the helpers at the top. Exceptions on the way, including those of
 * a record's fromJson(), pass through rethrowMapped(), so callers meet failures in one form. An
 * unsuccessful envelope is not handled alike everywhere: some reads answer with an empty result,
 * others refuse with a message. The functions at the end create the repository through the service
 * locator.
 */
#include "features/marketing/data/marketing_repository.h"

#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/startup/service_locator.h"
#include "features/marketing/data/marketing_paths.h"

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// Only a JSON true counts. The text "true", the number 1, a missing key and a body that is no
// object all give false.
bool flagIsTrue(const Json& body, const char* key) {
    if (!body.is_object()) return false;
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

bool isCreated(const ApiReply& reply) { return reply.statusCode == 200 || reply.statusCode == 201; }

// Where the list of a reply lies, without copying it; nullptr for none.
const Json* listIn(const Json& body) {
    // Three places are known: "data" of a success envelope (itself a list or holding "results"),
    // "results" at the top level, and a body that is the list itself. The pointer leads into the
    // body, so the reply must outlive it.
    if (body.is_object()) {
        const Json* data = jsonio::member(body, "data");
        if (isSuccessEnvelope(body) && data) {
            if (data->is_array()) return data;
            if (data->is_object()) {
                const Json* results = jsonio::member(*data, "results");
                return results && results->is_array() ? results : nullptr;
            }
            // Once a success envelope carries "data", that alone decides; a "results" beside it is
            // not tried.
            return nullptr;
        }
        const Json* results = jsonio::member(body, "results");
        return results && results->is_array() ? results : nullptr;
    }
    return body.is_array() ? &body : nullptr;
}

// Each element must be an object; one that is not fails the whole list.
template <class T>
QList<T> readRecords(const Json* list) {
    QList<T> records;
    // No list is no error here: a caller that needs one must check before.
    if (!list) return records;
    if (!list->is_array()) throw jsonio::JsonShapeError("a record list is not a list");
    records.reserve(static_cast<qsizetype>(list->size()));
    for (const Json& element : *list) records.push_back(T::fromJson(element));
    return records;
}

// A list member of an object: missing or null reads as empty, any other kind than a list fails.
const Json* listMember(const Json& object, const char* key) {
    const Json* value = jsonio::member(object, key);
    if (value && !value->is_array()) throw jsonio::JsonShapeError(std::string("\"") + key + "\" is not a list");
    return value;
}

// Stricter than listMember(): a missing or null value fails too. The reference points into the
// object passed in, so that object must stay alive while it is used.
const Json& requireObjectAt(const Json& object, const char* key) {
    const Json* value = jsonio::member(object, key);
    if (!value || !value->is_object()) throw jsonio::JsonShapeError(std::string("\"") + key + "\" is not an object");
    return *value;
}

// A lead id comes from a record or a route; an empty one would address the collection instead of the lead.
void requireLeadId(const QString& leadId) {
    if (leadId.isEmpty()) throw ApiFailure(ErrorType::validation, QStringLiteral("Invalid lead id."));
}

}  // namespace

MarketingRepository::MarketingRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

MarketingRepository::Json MarketingRepository::extractList(const Json& body) {
    const Json* list = listIn(body);
    // Returns a copy, and an empty array rather than null when there is no list, so the result can
    // be iterated directly.
    return list ? *list : Json::array();
}

QCoro::Task<QList<Campaign>> MarketingRepository::fetchCampaigns() {
    try {
        // The reply is kept in a named variable because the list pointer below leads into its
        // body.
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/campaigns/"));
        co_return readRecords<Campaign>(listIn(reply.body));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> MarketingRepository::createCampaign(Json fields) {
    try {
        const ApiReply reply = co_await m_client->post(QStringLiteral("marketing/campaigns/"), std::move(fields));
        // Success is judged by the status code alone, 200 or 201, and nothing is read from the
        // body of an accepted campaign.
        if (!isCreated(reply)) refuse(reply.body, "Failed to create campaign.");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<MarketingRepository::Json> MarketingRepository::fetchCampaignAnalytics(qint64 campaignId) {
    try {
        ApiReply reply = co_await m_client->get(campaignAnalyticsPath(campaignId));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load campaign analytics");
        // Copies the "data" object out of the reply. A success envelope without that object fails
        // rather than giving an empty result.
        co_return requireObjectAt(reply.body, "data");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> MarketingRepository::deleteCampaign(qint64 campaignId) {
    try {
        // The reply is not looked at: the delete counts as done when the client returns without
        // throwing.
        co_await m_client->del(campaignPath(campaignId));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<MarketingRepository::Json>> MarketingRepository::fetchAvailableSuppliers() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/campaigns/available_suppliers/"));
        QList<Json> suppliers;
        // An unsuccessful envelope, like a missing "data", gives an empty list, so an empty answer
        // does not prove that there are no suppliers.
        if (!isSuccessEnvelope(reply.body)) co_return suppliers;
        const Json* data = listMember(reply.body, "data");
        if (!data) co_return suppliers;
        for (const Json& element : *data) {
            // Elements stay raw JSON, so this is the one check on their shape, and a single bad
            // element fails the whole list.
            if (!element.is_object()) throw jsonio::JsonShapeError("a supplier is not an object");
            suppliers.push_back(element);
        }
        co_return suppliers;
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<bool> MarketingRepository::importTargetsToCampaign(qint64 campaignId, Json filters) {
    try {
        const ApiReply reply = co_await m_client->post(intelligentImportPath(campaignId), std::move(filters));
        // Anything but a true "success" answers false without the server's reason; only exceptions
        // reach the caller as failures.
        co_return flagIsTrue(reply.body, "success");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<Lead>> MarketingRepository::fetchLeads(Json query) {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/leads/"), apiQuery(query));
        // A reply with no list in a known place gives no leads, whereas a malformed lead fails the
        // call.
        co_return readRecords<Lead>(listIn(reply.body));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<Lead> MarketingRepository::createLead(Json fields) {
    try {
        const ApiReply reply = co_await m_client->post(QStringLiteral("marketing/leads/"), std::move(fields));
        if (!isCreated(reply)) refuse(reply.body, "Failed to create lead target.");
        // The lead is read from the top level of the body, not from a "data" member.
        co_return Lead::fromJson(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<MarketingRepository::Json> MarketingRepository::fetchLeadCountPreview(Json filters) {
    try {
        ApiReply reply = co_await m_client->get(QStringLiteral("marketing/leads/count-preview/"), apiQuery(filters));
        // An empty reply stands for two zero counts, so callers find both keys; any other value
        // that is no object fails.
        if (reply.body.is_null()) {
            Json zeros = Json::object();
            zeros["count"] = 0;
            zeros["hot_leads_count"] = 0;
            co_return zeros;
        }
        if (!reply.body.is_object()) throw jsonio::JsonShapeError("the count preview is not an object");
        // Moved out to avoid copying the body, which is why the reply is not const here.
        co_return std::move(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> MarketingRepository::updateLeadStage(QString leadId, QString stage) {
    try {
        // Checked before anything is sent, and inside the try so that the failure takes the same
        // way out as the others.
        requireLeadId(leadId);
        Json body = Json::object();
        // toStdString() gives UTF-8, the encoding the JSON library expects of its strings.
        body["new_stage"] = stage.toStdString();
        const ApiReply reply = co_await m_client->post(leadPath(leadId, QStringLiteral("update-stage")), body);
        // Either sign of success is enough: a body of {"success": true} passes even if it is no
        // success envelope. The stage is refused only when both are missing.
        if (!isSuccessEnvelope(reply.body) && !flagIsTrue(reply.body, "success"))
            refuse(reply.body, "Failed to update pipeline stage");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> MarketingRepository::deleteLead(QString leadId) {
    try {
        // The guard matters most here, where the request deletes what the path names.
        requireLeadId(leadId);
        co_await m_client->del(leadPath(leadId));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<MarketingRepository::Json> MarketingRepository::convertLeadToNode(QString leadId, Json fields) {
    try {
        requireLeadId(leadId);
        ApiReply reply =
            co_await m_client->post(leadPath(leadId, QStringLiteral("convert_to_node")), std::move(fields));
        // The status is judged before the shape, so a refused request reports the server's answer
        // and not a complaint about the body's form.
        if (!isCreated(reply)) refuse(reply.body, "Provisioning failed.");
        if (!reply.body.is_object()) throw jsonio::JsonShapeError("the provisioning reply is not an object");
        co_return std::move(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> MarketingRepository::deleteActivity(qint64 activityId) {
    try {
        co_await m_client->del(activityPath(activityId));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<MarketingRepository::Json> MarketingRepository::fetchDashboard() {
    try {
        ApiReply reply = co_await m_client->get(QStringLiteral("marketing/dashboard/"));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load dashboard metrics");
        // Returns the whole body with its envelope, unlike fetchCampaignAnalytics(), which returns
        // only "data".
        co_return std::move(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<Lead>> MarketingRepository::optimizeRoute(Json filters) {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/routing/optimize/"), apiQuery(filters));
        // The envelope is not tested here. No "data" means an empty route, and so does "data"
        // without waypoints; a value of the wrong kind in either place fails.
        const Json* data = jsonio::member(reply.body, "data");
        if (!data) co_return QList<Lead>{};
        if (!data->is_object()) throw jsonio::JsonShapeError("\"data\" is not an object");
        // Leads are appended in the order of the reply, so the sequence of the stops is kept.
        co_return readRecords<Lead>(listMember(*data, "optimized_waypoints"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<InventoryItem>> MarketingRepository::fetchInventory() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/inventory/"));
        co_return readRecords<InventoryItem>(listIn(reply.body));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<SampleRequest>> MarketingRepository::fetchSampleRequests() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/sample-requests/"));
        // Uses the same tolerant list lookup as fetchInventory() and fetchLeads(), while each
        // request is still read strictly.
        co_return readRecords<SampleRequest>(listIn(reply.body));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<FacilitySummary>> MarketingRepository::fetchAudienceDrilldown(QString sector,
                                                                                std::optional<QString> search) {
    try {
        Json query = Json::object();
        query["type"] = sector.toStdString();
        // An unset and an empty search are treated alike: "q" is left out, so the server is not
        // asked to match an empty text.
        if (search && !search->isEmpty()) query["q"] = search->toStdString();
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/audience/drilldown/"), apiQuery(query));
        // A null body is let through to the envelope test below; a list or a plain value is a
        // shape error.
        if (!reply.body.is_null() && !reply.body.is_object())
            throw jsonio::JsonShapeError("the drilldown reply is not an object");
        if (!isSuccessEnvelope(reply.body)) co_return QList<FacilitySummary>{};
        // The rows lie in "results" beside the envelope's own keys, so listIn() is not used here.
        co_return readRecords<FacilitySummary>(listMember(reply.body, "results"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<TerritoryIntelligence> MarketingRepository::fetchSupervisorIntelligence(Json filters) {
    try {
        const ApiReply reply =
            co_await m_client->get(QStringLiteral("marketing/supervisor/intelligence/"), apiQuery(filters));
        // Refuses instead of answering with empty figures, which could be taken for a territory
        // without activity.
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to retrieve territory metrics");
        co_return TerritoryIntelligence::fromJson(requireObjectAt(reply.body, "data"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<Directive>> MarketingRepository::fetchDirectives() {
    try {
        // dispatchDirective() posts to this same path; the method of the request decides between
        // listing and sending.
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/directives/dispatch/"));
        if (!isSuccessEnvelope(reply.body)) co_return QList<Directive>{};
        co_return readRecords<Directive>(listMember(reply.body, "directives"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<bool> MarketingRepository::dispatchDirective(QString title, QString instructions, QString priority) {
    try {
        Json body = Json::object();
        body["title"] = title.toStdString();
        body["instructions"] = instructions.toStdString();
        body["priority"] = priority.toStdString();
        const ApiReply reply = co_await m_client->post(QStringLiteral("marketing/directives/dispatch/"), body);
        // A refused directive says why, so the manager who sent it is not left guessing.
        if (!isSuccessEnvelope(reply.body))
            refuse(reply.body, tr2("Directive was not broadcast.", "لم يتم بث التوجيه.").toUtf8().constData());
        // True is the only value returned; a refusal leaves through the exception path, so callers
        // must handle failures there and not by testing for false.
        co_return true;
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<bool> MarketingRepository::acknowledgeDirective(qint64 directiveId) {
    try {
        const ApiReply reply = co_await m_client->post(directiveAcknowledgePath(directiveId));
        // Unlike dispatchDirective(), a refused acknowledgement answers false and its reason is
        // dropped.
        co_return isSuccessEnvelope(reply.body);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QList<DiscussionComment>> MarketingRepository::fetchComments(qint64 activityId) {
    try {
        const ApiReply reply = co_await m_client->get(activityDiscussionPath(activityId));
        // An unsuccessful envelope reads as an empty thread, so callers cannot tell it from a
        // discussion without comments.
        if (!isSuccessEnvelope(reply.body)) co_return QList<DiscussionComment>{};
        co_return readRecords<DiscussionComment>(listMember(reply.body, "comments"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<DiscussionComment> MarketingRepository::postComment(qint64 activityId, QString message, bool isDirective) {
    try {
        Json body = Json::object();
        body["message"] = message.toStdString();
        // The request key is "is_directive", while the comment that comes back carries
        // "is_manager_directive".
        body["is_directive"] = isDirective;
        const ApiReply reply = co_await m_client->post(activityDiscussionPath(activityId), body);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to post comment");
        // Returns the comment as the server sent it, so its id, author and time come from the
        // reply and not from the arguments.
        co_return DiscussionComment::fromJson(requireObjectAt(reply.body, "comment"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<bool> MarketingRepository::submitAmbassadorApplication(Json application) {
    try {
        const ApiReply reply =
            co_await m_client->post(QStringLiteral("marketing/ambassador/apply/"), std::move(application));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to submit ambassador application");
        // As with directives, true is the only value returned and a refusal is an exception.
        co_return true;
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<MarketingRepository::Json> MarketingRepository::fetchAmbassadorMetrics() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/ambassador/metrics/"));
        // An unsuccessful envelope gives an empty object, so callers must expect missing keys; a
        // successful one without a "data" object fails.
        if (!isSuccessEnvelope(reply.body)) co_return Json::object();
        co_return requireObjectAt(reply.body, "data");
    } catch (...) {
        rethrowMapped();
    }
}

void registerMarketingRepository(ServiceLocator& locator) {
    // An earlier registration is kept, which makes repeated calls harmless and lets a substitute
    // registered beforehand stay in place.
    if (locator.isRegistered<MarketingRepository>()) return;
    // The client is looked up inside the factory, so it need not be registered yet when this
    // function runs.
    locator.registerLazy<MarketingRepository>(
        [] { return std::make_shared<MarketingRepository>(ServiceLocator::instance().get<ApiClient>()); });
}

std::shared_ptr<MarketingRepository> marketingRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    // Registering on each access means that callers need no separate setup step before their first
    // use.
    registerMarketingRepository(locator);
    return locator.get<MarketingRepository>();
}
