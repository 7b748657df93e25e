#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <memory>

// Wall-clock time and waiting, behind one interface so that retry waits and time limits run on a fake clock
// in tests instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    virtual qint64 microsecondsSinceEpoch() const = 0;
    // Resumes after the given time on the event loop.
    virtual QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) = 0;

    QDateTime now() const;

    // The process's clock: the system clock unless a test installed another.
    static std::shared_ptr<Clock> installed();
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    qint64 microsecondsSinceEpoch() const override;
    QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) override;
};
