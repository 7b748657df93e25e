/*
 * Delays an action until calls have paused, using a restartable single-shot timer. A timeout and
 * an early flush() take the same path, so a pending action runs at most once.
 */
#include "shell/ui/debouncer.h"

#include <QTimer>

Debouncer::Debouncer(std::chrono::milliseconds delay, QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(delay);
    connect(m_timer, &QTimer::timeout, this, &Debouncer::flush);
}

void Debouncer::call(std::function<void()> action) {
    m_pending = std::move(action);
    m_timer->start();
}

void Debouncer::cancel() {
    m_timer->stop();
    m_pending = nullptr;
}

void Debouncer::flush() {
    m_timer->stop();
    // Taken out before it runs, so an action that calls call() again keeps its new pending action.
    auto action = std::move(m_pending);
    m_pending = nullptr;
    if (action) action();
}

bool Debouncer::isPending() const { return static_cast<bool>(m_pending); }

std::chrono::milliseconds Debouncer::delay() const { return m_timer->intervalAsDuration(); }

void Debouncer::setDelay(std::chrono::milliseconds delay) { m_timer->setInterval(delay); }
