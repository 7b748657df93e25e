#pragma once

#include "core/platform/geolocation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

// The device position for field work, read through the installed Geolocation.

// How long a field screen waits for a fix before it gives up.
inline constexpr std::chrono::milliseconds kFieldPositionLimit{15000};

// A refusal of the location flow, carrying the text the user sees.
class FieldPositionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The check-in's position: service on, permission granted (asked once when it was only denied), then one fix
// within the limit. Throws FieldPositionError with the user's text for the service and permission refusals, and
// passes the source's own failures (a time-out included) on.
QCoro::Task<GeoPosition> requireFieldPosition(std::chrono::milliseconds limit = kFieldPositionLimit);

// The same position when it can be had, none on any refusal or failure (nothing is shown for it).
QCoro::Task<std::optional<GeoPosition>> optionalFieldPosition(std::chrono::milliseconds limit = kFieldPositionLimit);

// "lat,lng", each in its shortest exact decimal form.
QString positionText(const GeoPosition& position);

// The error's text with every "Exception: " taken out, as the field screens show it.
QString shownErrorText(QString text);
