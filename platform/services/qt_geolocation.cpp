/*
 * Reads the device's position from a Qt position source that is made afresh for each question.
 * currentPosition connects the source, and a timer if there is a limit, to a PositionWait, starts
 * the updates and suspends until the first answer settles it. It then stops the updates and
 * returns the position or throws.
 */
#include "platform/services/qt_geolocation.h"

#include <QCoro/QCoroSignal>
#include <QGeoCoordinate>
#include <QTimer>

#include <memory>

namespace {

// Gathers the first answer of a source: a position, an error, or the time limit passing.
class PositionWait : public QObject {
    Q_OBJECT
  public:
    // A source that answers inside startUpdates may fill more than one of these before they are
    // read; currentPosition looks at the position first, then at the time limit, then at the
    // error.
    std::optional<QGeoPositionInfo> position;
    std::optional<QGeoPositionInfoSource::Error> error;
    bool timedOut = false;

    // Only the first call emits, so a later answer does not signal the waiting coroutine again.
    void settle() {
        if (!m_settled) {
            m_settled = true;
            emit settled();
        }
    }

    bool isSettled() const { return m_settled; }

  signals:
    void settled();

  private:
    bool m_settled = false;
};

QString describe(QGeoPositionInfoSource::Error error) {
    switch (error) {
        case QGeoPositionInfoSource::AccessError:
            return QStringLiteral("Access to the location service was refused.");
        case QGeoPositionInfoSource::ClosedError:
            return QStringLiteral("The location service was closed.");
        default:
            return QStringLiteral("The location service failed.");
    }
}

}  // namespace

// An empty factory is replaced here, so the other methods can call m_factory without checking it;
// its result may still be null.
QtGeolocation::QtGeolocation(SourceFactory factory) : m_factory(std::move(factory)) {
    if (!m_factory) {
        m_factory = [](QObject* parent) { return QGeoPositionInfoSource::createDefaultSource(parent); };
    }
}

QCoro::Task<bool> QtGeolocation::isLocationServiceEnabled() {
    // Made without a parent, so the unique_ptr alone owns it; it is asked for its methods and
    // never started.
    std::unique_ptr<QGeoPositionInfoSource> source(m_factory(nullptr));
    co_return source && source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

QCoro::Task<LocationPermission> QtGeolocation::checkPermission() { co_return LocationPermission::whileInUse; }

QCoro::Task<LocationPermission> QtGeolocation::requestPermission() { co_return LocationPermission::whileInUse; }

QCoro::Task<GeoPosition> QtGeolocation::currentPosition(std::optional<std::chrono::milliseconds> timeLimit) {
    auto wait = std::make_unique<PositionWait>();
    // The wait object is the parent, so the default source is deleted along with it, whether the
    // coroutine returns or throws.
    QGeoPositionInfoSource* source = m_factory(wait.get());
    if (!source) throw GeolocationError("No location source is available on this device.");
    // High accuracy: satellite fixes first.
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);

    PositionWait* waiting = wait.get();
    QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, waiting,
                     [waiting](const QGeoPositionInfo& info) {
                         // An invalid fix does not end the wait; a later valid one, an error or
                         // the time limit does.
                         if (!info.isValid()) return;
                         waiting->position = info;
                         waiting->settle();
                     });
    QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, waiting,
                     [waiting](QGeoPositionInfoSource::Error error) {
                         waiting->error = error;
                         waiting->settle();
                     });
    // Without a limit the timer never starts, and the wait lasts until the source answers or
    // fails.
    QTimer limit;
    if (timeLimit) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, waiting, [waiting] {
            waiting->timedOut = true;
            waiting->settle();
        });
        limit.start(*timeLimit);
    }
    source->startUpdates();
    // A source may answer inside startUpdates already.
    if (!waiting->isSettled()) co_await qCoro(waiting, &PositionWait::settled);
    source->stopUpdates();

    if (waiting->position) {
        const QGeoCoordinate coordinate = waiting->position->coordinate();
        GeoPosition position;
        position.latitude = coordinate.latitude();
        position.longitude = coordinate.longitude();
        // A source that reports no accuracy gives 0.0, which therefore does not mean an exact fix.
        position.accuracyMeters = waiting->position->hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                                      ? waiting->position->attribute(QGeoPositionInfo::HorizontalAccuracy)
                                      : 0.0;
        position.timestamp = waiting->position->timestamp();
        co_return position;
    }
    // The caller's limit and the source's own timeout end in the same exception; an empty error
    // compares unequal here.
    if (waiting->timedOut || waiting->error == QGeoPositionInfoSource::UpdateTimeoutError) {
        throw TimeoutError("The current position could not be determined in time.");
    }
    throw GeolocationError(describe(waiting->error.value_or(QGeoPositionInfoSource::UnknownSourceError)).toStdString());
}

#include "qt_geolocation.moc"
