/*
 * Runs the distributor's server calls as coroutines over one shared ApiClient. Each awaits its
 * request, lets ensureSuccessResponse check the reply before anything is read from it, and sends
 * whatever was thrown through rethrowMapped. The two onboarding calls differ only in path and
 * success text and share onboard(). The free functions at the end register the repository in the
 * ServiceLocator and fetch it from there.
 */
#include "features/distribution/data/distributor_repository.h"

#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_refusal.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distribution_requests.h"

DistributorRepository::DistributorRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<DistributorDashboardData> DistributorRepository::fetchDashboard() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/distributor/dashboard/"));
        ensureSuccessResponse(reply);
        // Parsing stays inside the try, so a "data" of the wrong shape reaches the caller by the
        // same route as a failed request.
        co_return DistributorDashboardData::fromData(jsonio::member(reply.body, "data"));
    } catch (...) {
        // Takes no argument because it works on the exception in flight, so it must be called from
        // within a catch block.
        rethrowMapped();
    }
}

QCoro::Task<void> DistributorRepository::toggleSupplier(qint64 partnerId) {
    try {
        ensureSuccessResponse(co_await m_client->post(toggleSupplierPath(partnerId)));
    } catch (...) {
        rethrowMapped();
    }
}

// Takes text where toggleSupplier takes a number, matching OnboardedFacility::id and
// NetworkPartner::id. By value, so the coroutine frame owns the string.
QCoro::Task<void> DistributorRepository::toggleClinic(QString facilityId) {
    try {
        ensureSuccessResponse(co_await m_client->post(toggleClinicPath(facilityId)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> DistributorRepository::requestPayout(QString justification, double amount) {
    try {
        // The braces with text keys make a JSON object, and toStdString() gives the UTF-8 that the
        // JSON library expects, so Arabic text survives.
        nlohmann::ordered_json body{{"amount", amount}, {"justification", justification.toStdString()}};
        ensureSuccessResponse(co_await m_client->post(QStringLiteral("partners/distributor/ajax/request-payout/"),
                                                      std::move(body)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<QString> DistributorRepository::onboardClinic(nlohmann::ordered_json fields,
                                                          std::optional<QString> logoPath) {
    // Not a coroutine itself: it hands back onboard()'s task, and the moved arguments live on in
    // that coroutine's frame.
    return onboard(QStringLiteral("partners/distributor/onboard-clinic/"), std::move(fields), std::move(logoPath),
                   QStringLiteral("Clinic onboarded successfully."));
}

QCoro::Task<QString> DistributorRepository::onboardPartner(nlohmann::ordered_json fields,
                                                           std::optional<QString> logoPath) {
    return onboard(QStringLiteral("partners/distributor/onboard-supplier/"), std::move(fields), std::move(logoPath),
                   QStringLiteral("Supplier onboarded successfully."));
}

QCoro::Task<QString> DistributorRepository::onboard(QString path, nlohmann::ordered_json fields,
                                                    std::optional<QString> logoPath, QString successText) {
    MultipartBody form;
    // An ordered_json is walked in insertion order, so the form keeps the order in which the
    // caller filled the fields.
    for (const auto& [key, value] : fields.items()) form.addValue(QString::fromStdString(key), value);
    // Sending the form without the picture the user chose would make a workspace without its logo.
    const bool logoRead = !logoPath || logoPath->isEmpty() || form.addFileFromPath(QStringLiteral("logo"), *logoPath);
    try {
        // The || chain above stops at its first true part, so a missing or empty path counts as
        // read and no file is opened. Only a non-empty path that addFileFromPath rejects ends
        // here. The throw sits inside the try so that it passes through rethrowMapped like the
        // other failures.
        if (!logoRead) {
            throw ApiFailure(ErrorType::validation,
                             tr2("The selected logo could not be read. Pick it again or choose another picture.",
                                 "تعذرت قراءة الشعار المختار. اختره مرة أخرى أو اختر صورة أخرى."));
        }
        const ApiReply reply = co_await m_client->post(std::move(path), std::move(form));
        ensureSuccessResponse(reply);
        const jsonio::Json* message = jsonio::member(reply.body, "message");
        // A message of another kind, such as 5, is passed over for successText; an empty string is
        // still a string and is not replaced by it.
        if (message && message->is_string()) co_return cutServerText(QString::fromStdString(message->get<std::string>()));
        co_return successText;
    } catch (...) {
        rethrowMapped();
    }
}

void registerDistributorRepository(ServiceLocator& locator) {
    // Makes repeated calls do nothing, which distributorRepository() relies on, and leaves an
    // earlier registration in force.
    if (locator.isRegistered<DistributorRepository>()) return;
    // The ApiClient is looked up when the factory runs, not here, so it may be registered later
    // than the repository. It comes from the global locator even if another one was passed in.
    locator.registerLazy<DistributorRepository>(
        [] { return std::make_shared<DistributorRepository>(ServiceLocator::instance().get<ApiClient>()); });
}

std::shared_ptr<DistributorRepository> distributorRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerDistributorRepository(locator);
    return locator.get<DistributorRepository>();
}
