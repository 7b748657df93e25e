/*
 * Drives a stored callback from a repeating QTimer; starting replaces both the interval and the
 * callback, and stopping also releases the callback with whatever it captured.
 */
#include "shell/notifications/poll_timer.h"

#include <QTimer>

QtPollTimer::QtPollTimer() : m_timer(std::make_unique<QTimer>()) {
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        if (m_tick) m_tick();
    });
}

QtPollTimer::~QtPollTimer() = default;

void QtPollTimer::start(std::chrono::milliseconds interval, std::function<void()> tick) {
    m_tick = std::move(tick);
    m_timer->start(interval);
}

void QtPollTimer::stop() {
    m_timer->stop();
    m_tick = nullptr;
}

bool QtPollTimer::isActive() const { return m_timer->isActive(); }
