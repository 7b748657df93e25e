/*
 * Both waits spin on processEvents, which returns early once nothing is pending, so the slice only
 * caps one pass.
 */
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool runEventsUntil(const std::function<bool()>& done, int limitMs, int sliceMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    // Asked again, since the last slice may have met it.
    return done();
}

void runEventsFor(int ms, int sliceMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
}
