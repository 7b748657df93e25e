/*
 * Time is a microsecond count that a wait moves on only after its zero-length suspension, so code
 * running in between still sees the old time.
 */
#include "tests/support/fake_clock.h"

#include <QCoro/QCoroTimer>

FakeClock::FakeClock(QDateTime start) : m_micros(start.toMSecsSinceEpoch() * 1000) {}

QCoro::Task<void> FakeClock::sleepFor(std::chrono::milliseconds duration) {
    m_waits.push_back(duration);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    advance(duration);
}

std::shared_ptr<FakeClock> FakeClock::install() {
    auto clock = std::make_shared<FakeClock>();
    Clock::install(clock);
    return clock;
}
