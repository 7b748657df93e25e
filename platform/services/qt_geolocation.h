#pragma once

#include "core/platform/geolocation.h"

#include <QGeoPositionInfoSource>

#include <functional>

// The device's location through Qt Positioning. The desktop has no location permission of its own: access is
// granted whenever a position source exists.
class QtGeolocation : public Geolocation {
  public:
    // Makes a new position source, or none when the system has none. The default asks Qt for its default source.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;
    explicit QtGeolocation(SourceFactory factory = {});

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds> timeLimit) override;

  private:
    SourceFactory m_factory;
};
