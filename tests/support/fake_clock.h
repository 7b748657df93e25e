#pragma once

#include "core/offline/clock.h"

#include <QDateTime>

#include <chrono>
#include <vector>

// A clock whose time moves only when told, or by the waits asked of it: a wait is recorded, resumes on the
// next turn of the event loop and moves the time on by its length. Retry waits of seconds so take no time.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));

    qint64 microsecondsSinceEpoch() const override { return m_micros; }
    QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds by) { m_micros += by.count() * 1000; }
    void set(const QDateTime& time) { m_micros = time.toMSecsSinceEpoch() * 1000; }
    const std::vector<std::chrono::milliseconds>& waits() const { return m_waits; }

    // Makes a fake clock the process's clock; uninstall() returns to the system clock.
    static std::shared_ptr<FakeClock> install();
    static void uninstall() { Clock::install(nullptr); }

private:
    qint64 m_micros;
    std::vector<std::chrono::milliseconds> m_waits;
};
