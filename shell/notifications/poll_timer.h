#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

// A periodic timer behind the unread-count poll, so tests can tick it by hand instead of waiting.
class PollTimer {
public:
    virtual ~PollTimer() = default;
    // Restarts the timer: the first tick comes one interval after the start.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The event-loop timer of the application.
class QtPollTimer : public PollTimer {
public:
    QtPollTimer();
    ~QtPollTimer() override;
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override;

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_tick;
};
