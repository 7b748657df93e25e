/*
 * Gives the process its time and its waits through one replaceable Clock, held in a slot that
 * starts with the system clock.
 */
#include "core/offline/clock.h"

#include <QCoro/QCoroTimer>

namespace {
std::shared_ptr<Clock>& clockSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

// Integer division drops what is below a millisecond: 1999 microseconds become 1 ms.
QDateTime Clock::now() const { return QDateTime::fromMSecsSinceEpoch(microsecondsSinceEpoch() / 1000); }

std::shared_ptr<Clock> Clock::installed() { return clockSlot(); }

void Clock::install(std::shared_ptr<Clock> clock) {
    // Null brings the system clock back, so the slot is never empty.
    clockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

qint64 SystemClock::microsecondsSinceEpoch() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QCoro::Task<void> SystemClock::sleepFor(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }
