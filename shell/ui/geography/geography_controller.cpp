/*
 * Loads territory lists from the API and holds them in one state object that views observe. Each
 * loader answers from that state when it can; otherwise it awaits the request, copies the state,
 * adds its result and publishes the copy. Failures are logged and turn into empty lists here, so
 * callers see no exception from a failed request.
 */
#include "shell/ui/geography/geography_controller.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/startup/service_locator.h"

#include <QUrlQuery>

#include <stdexcept>

namespace {

// One malformed element throws and fails the whole reply; the loaders' catch blocks handle it like
// a network error.
std::vector<GeoArea> areasOf(const ApiReply& reply) {
    if (!reply.body.is_array()) throw std::invalid_argument("geography reply is not a list");
    std::vector<GeoArea> areas;
    areas.reserve(reply.body.size());
    for (const auto& element : reply.body) areas.push_back(GeoArea::fromJson(element));
    return areas;
}

}  // namespace

std::shared_ptr<GeographyController> GeographyController::create(std::shared_ptr<ApiClient> client) {
    // The private constructor rules out make_shared. The shared pointer must exist before loading
    // starts, because loadGovernorates calls shared_from_this().
    std::shared_ptr<GeographyController> controller(new GeographyController(std::move(client)));
    // A QCoro task starts running at once and carries on after its handle is dropped, so create
    // returns without waiting for the list.
    controller->loadGovernorates();
    return controller;
}

GeographyController::GeographyController(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

void GeographyController::publish(GeographyState next) {
    // The new state is in place before the signal goes out, so a slot that calls state() sees the
    // same value as the signal's second argument.
    GeographyState previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous, m_state);
}

QCoro::Task<void> GeographyController::loadGovernorates() {
    // An empty list counts as not loaded, so a call after a failure asks the server again.
    if (!m_state.governorates.empty()) co_return;
    // Keeps the controller alive until the coroutine ends, even if its last outside owner lets go
    // during the request.
    auto self = shared_from_this();
    GeographyState loading = m_state;
    loading.isLoading = true;
    publish(std::move(loading));
    std::vector<GeoArea> governorates;
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("type"), QStringLiteral("governorate"));
        governorates = areasOf(co_await m_client->get(QStringLiteral("marketing/geography/"), query));
    } catch (...) {
        logWarning(QStringLiteral("Governorates could not be loaded"), std::current_exception());
        governorates.clear();
    }
    // The state is copied afresh after the wait: region lists published meanwhile would be lost if
    // the earlier copy were reused.
    GeographyState done = m_state;
    done.isLoading = false;
    done.governorates = std::move(governorates);
    publish(std::move(done));
}

QCoro::Task<std::vector<GeoArea>> GeographyController::fetchList(QString path, QString key, int parentId) {
    QUrlQuery query;
    query.addQueryItem(key, QString::number(parentId));
    co_return areasOf(co_await m_client->get(path, query));
}

QCoro::Task<std::vector<GeoArea>> GeographyController::loadRegions(int governorateId) {
    // A cached entry may be an empty list: a governorate whose reply held no regions is not asked
    // about again.
    if (const auto it = m_state.regionsByGovernorate.find(governorateId); it != m_state.regionsByGovernorate.end()) {
        co_return it->second;
    }
    auto self = shared_from_this();
    std::vector<GeoArea> regions;
    try {
        regions = co_await fetchList(QStringLiteral("marketing/regions/"), QStringLiteral("governorate_id"),
                                     governorateId);
    } catch (...) {
        logWarning(QStringLiteral("Regions could not be loaded"), std::current_exception());
        // Leaves before the cache is written, so the next call for this governorate tries again.
        co_return std::vector<GeoArea>{};
    }
    // Copied after the request, so that entries added by other loads during the wait are kept.
    GeographyState next = m_state;
    next.regionsByGovernorate[governorateId] = regions;
    publish(std::move(next));
    co_return regions;
}

// Follows the same steps as loadRegions, with the region id as the cache key.
QCoro::Task<std::vector<GeoArea>> GeographyController::loadSubRegions(int regionId) {
    if (const auto it = m_state.subRegionsByRegion.find(regionId); it != m_state.subRegionsByRegion.end()) {
        co_return it->second;
    }
    auto self = shared_from_this();
    std::vector<GeoArea> subRegions;
    try {
        subRegions = co_await fetchList(QStringLiteral("marketing/sub-regions/"), QStringLiteral("region_id"), regionId);
    } catch (...) {
        logWarning(QStringLiteral("Sub-regions could not be loaded"), std::current_exception());
        co_return std::vector<GeoArea>{};
    }
    GeographyState next = m_state;
    next.subRegionsByRegion[regionId] = subRegions;
    publish(std::move(next));
    co_return subRegions;
}

std::shared_ptr<GeographyController> geographyEntry() {
    // A function-local static is created once, on the first call, so the ApiClient must be
    // registered with the ServiceLocator before then.
    static std::shared_ptr<GeographyController> controller =
        GeographyController::create(ServiceLocator::instance().get<ApiClient>());
    return controller;
}
