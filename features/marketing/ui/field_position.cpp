/*
 * Takes the installed Geolocation through service check, permission and one fix, each awaited
 * before the next, in a throwing form and in a form that turns an exception into an empty
 * optional. Two small helpers prepare the position and error text for display.
 */
#include "features/marketing/ui/field_position.h"

#include "core/l10n/number_text.h"

QCoro::Task<GeoPosition> requireFieldPosition(std::chrono::milliseconds limit) {
    std::shared_ptr<Geolocation> geolocation = Geolocation::installed();
    // With no Geolocation installed the && skips the await, and the user gets the same text as for
    // a disabled service.
    const bool serviceOn = geolocation && co_await geolocation->isLocationServiceEnabled();
    if (!serviceOn)
        throw FieldPositionError("Location services are disabled. Please enable GPS.");
    LocationPermission permission = co_await geolocation->checkPermission();
    if (permission == LocationPermission::denied) {
        permission = co_await geolocation->requestPermission();
        if (permission == LocationPermission::denied) throw FieldPositionError("Location permissions denied by user.");
    }
    // Tested after the request, because the user's answer can turn a plain denial into a permanent
    // one.
    if (permission == LocationPermission::deniedForever)
        throw FieldPositionError(
            "Location permissions are permanently denied. Please enable them in system settings.");
    const GeoPosition position = co_await geolocation->currentPosition(limit);
    co_return position;
}

QCoro::Task<std::optional<GeoPosition>> optionalFieldPosition(std::chrono::milliseconds limit) {
    try {
        const GeoPosition position = co_await requireFieldPosition(limit);
        co_return position;
    } catch (...) {
        co_return std::nullopt;
    }
}

QString positionText(const GeoPosition& position) {
    return coordinatesText(position.latitude, position.longitude);
}

QString shownErrorText(QString text) { return text.remove(QStringLiteral("Exception: ")); }
