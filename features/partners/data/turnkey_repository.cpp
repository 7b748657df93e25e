/*
 * Sends the turnkey requests through an ApiClient and turns the replies into records. Every
 * operation takes the same path: await the reply, let checkTurnkeyResponse reject a refused one,
 * and only then read "data" where a result is needed. Any exception on the way leaves through
 * rethrowMapped, so callers handle one kind of failure. The two reads insist on their data, while
 * a deployment or a hire still succeeds without it. The accessor at the end registers the factory
 * if needed and hands out the instance.
 */
#include "features/partners/data/turnkey_repository.h"

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/startup/service_locator.h"
#include "features/partners/data/turnkey_paths.h"

using Json = jsonio::Json;

namespace {

// The reply's "data" object; null when absent or of another shape. The server has confirmed the request by
// then (a billed deployment, a hire), so a "data" that does not read is a success that carries no login.
Json turnkeyDataObject(const ApiReply& reply) {
    const Json* data = jsonio::member(reply.body, "data");
    if (!data || !data->is_object()) return Json(nullptr);
    // Returns a copy, because the pointer leads into the reply's body and the caller may keep the
    // result after the reply is gone.
    return *data;
}

// Moves the records out of the vector into the QList the screens use, so none is copied on the
// way.
template <class T>
QList<T> turnkeyRecords(const Json& object, std::string_view key) {
    std::vector<T> read = jsonio::recordList<T>(object, key);
    return QList<T>(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
}

}  // namespace

TurnkeyRepository::TurnkeyRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<DeployedFacility>> TurnkeyRepository::fetchNetwork() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("b2b/turnkey/network/"));
        checkTurnkeyResponse(reply);
        const Json* data = jsonio::member(reply.body, "data");
        // An empty array passes and gives an empty network; a missing "data" or another shape is a
        // failure, so the two cannot be confused.
        if (!data || !data->is_array()) throw jsonio::JsonShapeError("the network is not a list");
        co_return turnkeyRecords<DeployedFacility>(reply.body, "data");
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<Json> TurnkeyRepository::deployFacility(bool hospital, DeploymentFields fields,
                                                     std::optional<QString> logoPath) {
    try {
        MultipartBody form;
        // The names can be moved out because the coroutine owns its copy of the fields.
        for (auto& [name, value] : fields) form.addField(std::move(name), value.value_or(QString()));
        // No path and an empty path both mean no logo. A path that cannot be read throws before
        // the post, so no deployment starts without the logo that was chosen.
        if (logoPath && !logoPath->isEmpty() && !form.addFileFromPath(QStringLiteral("logo"), *logoPath)) {
            throw std::runtime_error("The logo file cannot be read.");
        }
        const QString path = hospital ? QStringLiteral("b2b/turnkey/deploy/hospital/")
                                      : QStringLiteral("b2b/turnkey/deploy/solo-clinic/");
        const ApiReply reply = co_await m_client->post(path, std::move(form));
        checkTurnkeyResponse(reply);
        co_return turnkeyDataObject(reply);
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<TenantProxyDashboard> TurnkeyRepository::fetchProxyDashboard(QString tenantId) {
    try {
        const ApiReply reply = co_await m_client->get(proxyDashboardPath(tenantId));
        checkTurnkeyResponse(reply);
        // Keep this as a named local: the clinic and patients pointers below lead into it.
        const Json data = turnkeyDataObject(reply);
        // A null here is a failure, unlike in deployFacility: this request only reads, and there
        // is nothing to show without its data.
        if (data.is_null()) throw jsonio::JsonShapeError("the dashboard has no data");
        const Json* clinic = jsonio::member(data, "clinic");
        if (!clinic || !clinic->is_object()) throw jsonio::JsonShapeError("the dashboard has no clinic");
        TenantProxyDashboard d;
        d.clinic = DeployedFacility::fromJson(*clinic);
        d.staff = turnkeyRecords<FacilityStaffMember>(data, "staff");
        d.departments = turnkeyRecords<FacilityDepartment>(data, "departments");
        d.wards = turnkeyRecords<FacilityWard>(data, "wards");
        // A missing count stays 0, but one that is present must be a JSON integer: 12 is read,
        // while 12.5 or "12" fails the whole dashboard.
        if (const Json* patients = jsonio::member(data, "total_patients")) {
            if (!patients->is_number_integer()) throw jsonio::JsonShapeError("\"total_patients\" is not an integer");
            d.totalPatients = patients->get<qint64>();
        }
        co_return d;
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> TurnkeyRepository::addWard(QString tenantId, Json body) {
    try {
        // Only the envelope matters here. The awaited reply is a temporary that lives until the
        // check returns, and its data is dropped.
        checkTurnkeyResponse(co_await m_client->post(wardAddPath(tenantId), std::move(body)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> TurnkeyRepository::addDepartment(QString tenantId, Json body) {
    try {
        checkTurnkeyResponse(co_await m_client->post(departmentAddPath(tenantId), std::move(body)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<IssuedCredentials> TurnkeyRepository::hireStaff(QString tenantId, Json body) {
    try {
        const ApiReply reply = co_await m_client->post(staffHirePath(tenantId), std::move(body));
        checkTurnkeyResponse(reply);
        const Json data = turnkeyDataObject(reply);
        // The null test comes first so that a member is looked up only in an object.
        const Json* credentials = data.is_null() ? nullptr : jsonio::member(data, "credentials");
        // A hire that went through without a readable login is still a hire: the dialog says no password came back.
        if (!credentials || !credentials->is_object()) co_return IssuedCredentials{};
        co_return IssuedCredentials::fromJson(*credentials);
    } catch (...) {
        rethrowMapped();
    }
}

void registerTurnkeyRepository(ServiceLocator& locator) {
    // An earlier registration is kept, which makes repeated calls harmless; the accessor below
    // relies on that.
    if (locator.isRegistered<TurnkeyRepository>()) return;
    locator.registerLazy<TurnkeyRepository>(
        [] { return std::make_shared<TurnkeyRepository>(ServiceLocator::instance().get<ApiClient>()); });
}

std::shared_ptr<TurnkeyRepository> turnkeyRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerTurnkeyRepository(locator);
    return locator.get<TurnkeyRepository>();
}
