/*
 * Loads the supplier's team, hires representatives and toggles them through the API client,
 * publishing each step as a new immutable state. Loads are guarded by tickets, so overlapping
 * reloads cannot overwrite newer rows. Hiring and toggling first settle their own result and then
 * start a load that the caller does not wait for. Replies that are not a success envelope end up
 * in the same catch blocks as network failures.
 */
#include "features/distribution/state/supplier_team_controller.h"

#include "core/models/json_io.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/network/path_segment.h"

#include <stdexcept>

using Json = nlohmann::ordered_json;

const QString SupplierTeamController::kRepProvisioned = QStringLiteral("Representative provisioned successfully!");

namespace {

const QString kSupplierTeamPath = QStringLiteral("marketing/supplier/team/");

// Built outside the coroutines: g++ 12 miscompiles braced JSON lists in a coroutine frame.
Json hireBody(const QString& name, const QString& phone, const QString& password, const QString& role) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
    // array; keep that shape when adding a field.
    return {{"name", name.toStdString()},
            {"phone", phone.toStdString()},
            {"password", password.toStdString()},
            {"role", role.toStdString()}};
}

// Shapes the sent values like the server's credentials object: the phone number becomes
// "username", so both sources can go through IssuedCredentials::fromJson.
Json sentLogin(const QString& name, const QString& phone, const QString& password, const QString& role) {
    return {{"name", name.toStdString()},
            {"username", phone.toStdString()},
            {"password", password.toStdString()},
            {"role", role.toStdString()}};
}

}  // namespace

SupplierTeamController::SupplierTeamController(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client)), m_state(std::make_shared<const SupplierTeamState>()) {}

void SupplierTeamController::publish(SupplierTeamState::Changes changes) {
    // A coroutine may resume after the screen has gone; its publishes then change nothing and emit
    // nothing.
    if (isRetired()) return;
    auto next = std::make_shared<const SupplierTeamState>(m_state->copyWith(std::move(changes)));
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

void SupplierTeamController::clearMessages() { publish({.clearMessages = true}); }

// Leaves the two texts alone, so a success message can outlast the login it came with.
void SupplierTeamController::clearCredentials() { publish({.clearCredentials = true}); }

QCoro::Task<void> SupplierTeamController::load() {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_loads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        const ApiReply reply = co_await m_client->get(kSupplierTeamPath);
        // Checked before the envelope is read, so an outdated refusal cannot put its error over a
        // newer load's result.
        if (!m_loads.accept(ticket)) co_return;
        // A refused list is a failure: the rows on screen stay, with the server's reason.
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load field team.");
        const Json* data = jsonio::member(reply.body, "data");
        // A successful reply with "data" missing or not a list gives an empty list, which replaces
        // the rows on screen; this also keeps `reps` from ever being null.
        auto reps = std::make_shared<const Json>(data && data->is_array() ? *data : Json::array());
        publish({.isLoading = false, .reps = std::move(reps)});
    } catch (...) {
        if (!m_loads.accept(ticket)) co_return;
        publish({.isLoading = false, .error = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<RepHire> SupplierTeamController::provisionRep(QString name, QString phone, QString password,
                                                            QString role) {
    const auto keep = shared_from_this();
    // The previous hire's login goes before the request is sent, so a failed hire cannot leave an
    // older login looking like its result.
    publish({.isSubmitting = true, .clearMessages = true, .clearCredentials = true});
    std::shared_ptr<const IssuedCredentials> issued;
    try {
        // The four values are passed by reference, not moved, because sentLogin may need them
        // after the reply.
        const Json body = hireBody(name, phone, password, role);
        const ApiReply reply = co_await m_client->post(kSupplierTeamPath, body);
        if (!isSuccessEnvelope(reply.body)) {
            // A refusal is thrown to reach the catch below, so it clears the busy flag and fills
            // `error` just as a failed request does. The server's own reason is preferred over the
            // fixed text.
            const std::optional<QString> reason = jsonio::textOf(jsonio::member(reply.body, "error"));
            throw std::runtime_error(reason ? reason->toStdString() : std::string("Failed to recruit representative."));
        }
        // A hire the server made but whose login it did not echo is still a hire: the values sent are the login.
        const Json* credentials = jsonio::member(reply.body, "credentials");
        const Json source = credentials && credentials->is_object() ? *credentials : sentLogin(name, phone, password, role);
        issued = std::make_shared<const IssuedCredentials>(IssuedCredentials::fromJson(source));
        // Login and success text go out in one publish, so no listener sees one without the other.
        // The state and the answer share the same record.
        publish({.isSubmitting = false, .newCredentials = issued, .successMessage = kRepProvisioned});
    } catch (...) {
        QString message = mapApiFailure(std::current_exception()).message();
        publish({.isSubmitting = false, .error = message});
        co_return RepHire{Outcome::failure(std::move(message)), nullptr};
    }
    // The login goes back at once, before the list reloads: nothing may come between it and its dialog.
    Outcome done = Outcome::success(kRepProvisioned);
    // The reload clears the texts but not the credentials, so newCredentials survives it. After
    // retirement there is no list to refresh, and the plain success is returned.
    if (!isRetired()) done = followedBy(std::move(done), load(), keep);
    co_return RepHire{std::move(done), std::move(issued)};
}

// Neither isSubmitting nor the texts are touched at the start: the state first changes on a
// failure or when the reload begins.
QCoro::Task<Outcome> SupplierTeamController::toggleRep(qint64 id) {
    const auto keep = shared_from_this();
    try {
        const QString path = kSupplierTeamPath + requestPathSegment(id) + QStringLiteral("/toggle/");
        const ApiReply reply = co_await m_client->post(path);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to update representative.");
    } catch (...) {
        QString message = mapApiFailure(std::current_exception()).message();
        // Only `error` is set, so the rows and the flag of a load still running stay as they are.
        publish({.error = message});
        co_return Outcome::failure(std::move(message));
    }
    // The reloaded row is what shows the change.
    if (isRetired()) co_return Outcome::success();
    co_return followedBy(Outcome::success(), load(), keep);
}
