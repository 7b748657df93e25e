#pragma once

#include "core/platform/geolocation.h"
#include "platform/services/qt_geolocation.h"

#include <QBuffer>
#include <QFile>
#include <QNmeaPositionInfoSource>

#include <memory>

// The Qt geolocation fed by the recorded NMEA fix in Sana'a that the field tests ship, played back as a
// simulation so positions come at the recording's own pace. The recording is built into the program (see
// tests/CMakeLists.txt), so it does not depend on where the checkout lies.
inline QByteArray recordedSanaaFix() {
    QFile recording(QStringLiteral(":/fixtures/sanaa_fix.nmea"));
    if (!recording.open(QIODevice::ReadOnly)) return {};
    return recording.readAll();
}

inline std::shared_ptr<Geolocation> recordedSanaaFixGeolocation() {
    const QByteArray bytes = recordedSanaaFix();
    return std::make_shared<QtGeolocation>([bytes](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* device = new QBuffer(source);
        device->setData(bytes);
        device->open(QIODevice::ReadOnly);
        source->setDevice(device);
        return source;
    });
}
