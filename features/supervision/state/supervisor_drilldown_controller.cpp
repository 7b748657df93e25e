/*
 * Loads one drilldown at a time from a single endpoint and publishes immutable state records. The
 * three public loaders only choose a dimension and a key; load does the rest. It empties the
 * result field of that dimension, awaits the reply, then publishes rows, a portfolio or an error.
 * All dimensions share one ticket sequence, so opening a geography also outdates a specialty load
 * still running.
 */
#include "features/supervision/state/supervisor_drilldown_controller.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"

#include <QUrlQuery>

namespace {

// Reads the rows under "data" and shares them as const, so state records can hold the same vector
// without copying it. A badly typed list throws, which load turns into an error state.
template <class T>
std::shared_ptr<const std::vector<T>> drilldownRowsOf(const jsonio::Json& body) {
    auto rows = std::make_shared<std::vector<T>>(jsonio::recordList<T>(body, "data"));
    return rows;
}

}  // namespace

SupervisorDrilldownController::SupervisorDrilldownController(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client)), m_state(std::make_shared<const SupervisorDrilldownState>()) {}

void SupervisorDrilldownController::publish(SupervisorDrilldownState next) {
    auto record = std::make_shared<const SupervisorDrilldownState>(std::move(next));
    const auto previous = std::exchange(m_state, record);
    emit stateChanged(*previous, *record);
}

void SupervisorDrilldownController::resetForSignOut() {
    // Tickets are voided before the signal goes out: a load started by a listener during the
    // publish then gets a fresh ticket and is not cancelled with the old ones.
    m_loads.supersede();
    publish(SupervisorDrilldownState{});
}

QCoro::Task<void> SupervisorDrilldownController::loadSpecialty(QString key) {
    return load(DrilldownDimension::specialty, std::move(key));
}

QCoro::Task<void> SupervisorDrilldownController::loadGeography(QString key) {
    return load(DrilldownDimension::geography, std::move(key));
}

QCoro::Task<void> SupervisorDrilldownController::loadAgent(qint64 agentId) {
    // The endpoint takes its key as text, so agent 17 is sent as "17".
    return load(DrilldownDimension::agent, QString::number(agentId));
}

// Touches the one field that belongs to the dimension; the results of the other two are left
// unset. An unknown dimension yields no changes.
SupervisorDrilldownState::Changes SupervisorDrilldownController::resetOf(const QString& dimension) const {
    SupervisorDrilldownState::Changes changes;
    if (dimension == DrilldownDimension::specialty) changes.doctors = SupervisorDrilldownState::emptyDoctors();
    if (dimension == DrilldownDimension::geography) changes.facilities = SupervisorDrilldownState::emptyFacilities();
    if (dimension == DrilldownDimension::agent) changes.clearAgentPortfolio = true;
    return changes;
}

QCoro::Task<void> SupervisorDrilldownController::load(QString dimension, QString key) {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_loads.issue();
    SupervisorDrilldownState::Changes start = resetOf(dimension);
    start.dimension = dimension;
    start.key = key;
    start.clearError = true;
    // The first argument is true while the request runs and false in both endings.
    publish(m_state->copyWith(true, std::move(start)));

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("dimension"), dimension);
    query.addQueryItem(QStringLiteral("key"), key);
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/supervisor/drilldown/"), query);
        // Checked before the body is examined, so an outdated reply, even a broken one, ends
        // silently.
        if (!m_loads.accept(ticket)) co_return;
        // No body is an empty answer; a body of another kind is a broken one.
        if (!reply.body.is_null() && !reply.body.is_object())
            throw jsonio::JsonShapeError("the drilldown reply is not an object");
        // Starting from the emptied field means that a reply without the success status publishes
        // an empty result.
        SupervisorDrilldownState::Changes result = resetOf(dimension);
        if (isSuccessEnvelope(reply.body)) {
            if (dimension == DrilldownDimension::specialty) {
                result.doctors = drilldownRowsOf<DoctorPortfolioRow>(reply.body);
            } else if (dimension == DrilldownDimension::geography) {
                result.facilities = drilldownRowsOf<TenantFacilityRow>(reply.body);
            } else {
                const jsonio::Json* data = jsonio::member(reply.body, "data");
                // The reset asked for the portfolio to be cleared; that is withdrawn here because
                // a new one is supplied.
                result.clearAgentPortfolio = false;
                // Without "data" the portfolio is read from an empty object.
                result.agentPortfolio = AgentPortfolio::fromJson(data ? *data : jsonio::Json::object());
            }
        }
        publish(m_state->copyWith(false, std::move(result)));
    } catch (...) {
        // An outdated failure is neither reported nor shown.
        if (!m_loads.accept(ticket)) co_return;
        const std::exception_ptr error = std::current_exception();
        reportError(error);
        SupervisorDrilldownState::Changes failed = resetOf(dimension);
        failed.errorMessage = mapApiFailure(error).message();
        // Built on the state as it is now, not as it was before the await.
        publish(m_state->copyWith(false, std::move(failed)));
    }
}
