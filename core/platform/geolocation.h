#pragma once

#include "core/async/timeout_error.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The answer of the platform's location permission check or request.
enum class LocationPermission {
    denied,         // not granted yet; a request may still grant it
    deniedForever,  // refused for good; only the system settings can change it
    whileInUse,
    always,
};

struct GeoPosition {
    double latitude = 0.0;
    double longitude = 0.0;
    double accuracyMeters = 0.0;
    QDateTime timestamp;
};

// A failure of the location service other than a time-out (no source, source error, access refused).
class GeolocationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The device's location service. Positions are read at high accuracy, without a distance filter.
class Geolocation {
  public:
    virtual ~Geolocation() = default;

    // Whether the device's location service is switched on (and a position source exists at all).
    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    // Asks the user once; answers the permission in force afterwards.
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // One current position. Without a limit it waits as long as the source takes. Throws TimeoutError when the
    // limit passes first, GeolocationError when the source fails.
    virtual QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds> timeLimit) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<Geolocation> installed();
    static void install(std::shared_ptr<Geolocation> geolocation);
    // Installs the implementation that make gives on the first question.
    static void installLater(std::function<std::shared_ptr<Geolocation>()> make);
};
