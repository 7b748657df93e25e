/*
 * Takes queued writes as one batch and runs them in list order through the backend's dispatch,
 * noting each outcome under the action's id. A failure reply does not stop the actions after it,
 * and nothing already applied is undone. Both routes need a signed-in account, and the pull route
 * answers with empty lists and the current time.
 */
#include "tools/dev-backend/sync_routes.h"

#include "tools/dev-backend/dev_backend.h"

using nlohmann::ordered_json;

namespace {

// Gives empty text for a missing key and also for a value that is not a string, so an action's id
// must be sent as text to come back in its result.
QString syncRoutesText(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

void registerSyncRoutes(DevBackend& backend) {
    DevBackend* b = &backend;
    backend.route("POST", "mobile/sync/", [b](const DevRequest& request) {
        if (!b->requireAccount(request)) return DevBackend::unauthorized();
        const ordered_json body = request.json();
        const auto actions = body.is_object() ? body.find("actions") : body.end();
        if (actions == body.end() || !actions->is_array())
            return DevBackend::failure(400, QStringLiteral("A sync batch needs a list of actions."));
        ordered_json results = ordered_json::array();
        for (const ordered_json& action : *actions) {
            // A skipped entry leaves no result, so the results can be shorter than the batch and
            // have to be matched by id, not by position.
            if (!action.is_object()) continue;
            DevRequest inner;
            inner.method = syncRoutesText(action, "method").toLatin1();
            inner.path = syncRoutesText(action, "endpoint");
            while (inner.path.startsWith(QLatin1Char('/'))) inner.path.remove(0, 1);
            // The session travels with the batch; the body is the action's own.
            inner.headers = {{"authorization", request.header("authorization")},
                             {"content-type", "application/json"}};
            // Without a payload the body stays empty instead of holding the text "null".
            if (const auto payload = action.find("payload"); payload != action.end() && !payload->is_null())
                inner.body = QByteArray::fromStdString(payload->dump());
            const DevReply reply = inner.method.isEmpty() || inner.path.isEmpty()
                                       ? DevBackend::failure(400, QStringLiteral("An action needs a method and an endpoint."))
                                       : b->dispatch(std::move(inner));
            // Success is read from the HTTP status alone, so a 200 counts whatever its body says.
            // Otherwise the whole reply body becomes the error text.
            const bool success = reply.status >= 200 && reply.status < 300;
            ordered_json result = {{"id", syncRoutesText(action, "id").toStdString()}, {"success", success}};
            if (!success) result["error"] = reply.body.toStdString();
            results.push_back(std::move(result));
        }
        return DevReply::json(200, DevBackend::envelope(std::move(results)));
    });
    backend.route("GET", "mobile/sync/pull/", [b](const DevRequest& request) {
        if (!b->requireAccount(request)) return DevBackend::unauthorized();
        return DevReply::json(
            200, DevBackend::envelope({{"patients", ordered_json::array()},
                                       {"appointments", ordered_json::array()},
                                       {"server_timestamp",
                                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}}));
    });
}
