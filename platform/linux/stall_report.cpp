/*
 * A repeating timer measures how late its own beats arrive and prints each delay above the
 * threshold.
 */
#include "platform/linux/stall_report.h"

#include <cstdio>

namespace {

constexpr int kBeatMs = 5;

}  // namespace

StallReport::StallReport(int thresholdMs, QObject* parent) : QObject(parent), m_threshold(thresholdMs) {
    m_clock.start();
    m_beat.setTimerType(Qt::PreciseTimer);
    m_beat.setInterval(kBeatMs);
    connect(&m_beat, &QTimer::timeout, this, &StallReport::beat);
    m_beat.start();
}

void StallReport::beat() {
    const qint64 now = m_clock.elapsed();
    // Beats at 100 and 180 ms give 180 - 100 - 5 = 75, printed when the threshold is below 75.
    const qint64 held = now - m_last - kBeatMs;
    if (held > m_threshold) {
        std::printf("stall: %lld ms at %lld ms\n", static_cast<long long>(held), static_cast<long long>(m_last));
        std::fflush(stdout);
    }
    m_last = now;
}
