#pragma once

#include "core/platform/geolocation.h"
#include "platform/plugins/geolocation/qt_geolocation.h"

#include <QBuffer>
#include <QFile>
#include <QNmeaPositionInfoSource>

#include <memory>

// The Qt geolocation fed by the recorded NMEA fix in Sana'a that the field tests ship, played back as a
// simulation so positions come at the recording's own pace.
inline std::shared_ptr<Geolocation> recordedSanaaFixGeolocation() {
    QFile recording(qEnvironmentVariable("TRELLON_SOURCE_DIR") +
                    QStringLiteral("/tests/features/marketing/fieldops/fixtures/sanaa_fix.nmea"));
    recording.open(QIODevice::ReadOnly);
    const QByteArray bytes = recording.readAll();
    return std::make_shared<QtGeolocation>([bytes](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* device = new QBuffer(source);
        device->setData(bytes);
        device->open(QIODevice::ReadOnly);
        source->setDevice(device);
        return source;
    });
}
