#pragma once

#include "shell/ui/geography/geography_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class ApiClient;

// The app-wide holder of the territory lists: loads the governorates once and caches every region list and
// sub-region list that was fetched successfully, for the run. Failures leave lists empty and are not reported.
class GeographyController : public QObject, public std::enable_shared_from_this<GeographyController> {
    Q_OBJECT
public:
    // Starts loading the governorates (use create(), so that operations can keep the controller alive).
    static std::shared_ptr<GeographyController> create(std::shared_ptr<ApiClient> client);

    const GeographyState& state() const { return m_state; }

    QCoro::Task<void> loadGovernorates();
    // The regions of a governorate, from the cache or the server; empty on failure (and then not cached).
    QCoro::Task<std::vector<GeoArea>> loadRegions(int governorateId);
    QCoro::Task<std::vector<GeoArea>> loadSubRegions(int regionId);

signals:
    void stateChanged(const GeographyState& previous, const GeographyState& current);

private:
    explicit GeographyController(std::shared_ptr<ApiClient> client);
    void publish(GeographyState next);
    QCoro::Task<std::vector<GeoArea>> fetchList(QString path, QString key, int parentId);

    std::shared_ptr<ApiClient> m_client;
    GeographyState m_state;
};

// The app's controller, made on first read around the ServiceLocator's ApiClient.
std::shared_ptr<GeographyController> geographyEntry();
