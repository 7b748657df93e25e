/*
 * Runs the dossier requests as coroutines over the shared API client. A reply passes the success
 * check first, then its payload object is located and parsed into a record. Errors from any of
 * these steps reach the same catch block, which rethrows them in mapped form.
 */
#include "features/supervision/data/dossier_repository.h"

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/network/path_segment.h"
#include "core/network/api_response.h"
#include "features/marketing/data/marketing_paths.h"

namespace {

using DossierJson = nlohmann::ordered_json;

// Returns a reference into the body, so the reply must outlive its use; the callers keep it in a
// local until parsing is done. A body that is itself no object also ends here, since find then
// returns end().
const DossierJson& dossierObjectAt(const DossierJson& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_object())
        throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not an object");
    return *it;
}

}  // namespace

DossierRepository::DossierRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<UserOutreachDossier> DossierRepository::fetchUserDossier(qint64 userId) {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/outreach/") + requestPathSegment(userId) +
                                                      QStringLiteral("/detail-api/"));
        // Checked before the payload is read, so a refusal is reported with its own message rather
        // than as a missing object.
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load user outreach dossier.");
        co_return UserOutreachDossier::fromJson(dossierObjectAt(reply.body, "data"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<FieldVisitDossier> DossierRepository::fetchVisitDossier(qint64 visitId) {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/visits/") + requestPathSegment(visitId) +
                                                      QStringLiteral("/dossier-api/"));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load visit activity dossier.");
        co_return FieldVisitDossier::fromJson(dossierObjectAt(reply.body, "data"));
    } catch (...) {
        rethrowMapped();
    }
}

// The texts are taken by value because the coroutine suspends while posting, and references could
// outlive the caller's strings.
QCoro::Task<OutreachNote> DossierRepository::addOutreachNote(QString leadId, QString content, QString interactionType,
                                                             QString nextActionPlan) {
    try {
        // The follow-up date is sent as an explicit null; this call has no parameter for it.
        const DossierJson body{{"content", content.toStdString()},
                               {"interaction_type", interactionType.toStdString()},
                               {"next_action_plan", nextActionPlan.toStdString()},
                               {"next_follow_up_date", nullptr}};
        const ApiReply reply = co_await m_client->post(leadPath(leadId, QStringLiteral("threads/add")), body);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to post outreach strategy note.");
        // The created note comes back under "thread", not "data" as in the fetches.
        co_return OutreachNote::fromJson(dossierObjectAt(reply.body, "thread"));
    } catch (...) {
        rethrowMapped();
    }
}
