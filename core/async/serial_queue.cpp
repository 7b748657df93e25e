#include "core/async/serial_queue.h"

#include "core/async/async_helpers.h"

SerialQueue::Turn& SerialQueue::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void SerialQueue::Turn::release() {
    if (!m_state) return;
    auto state = std::move(m_state);
    if (state->waiting.empty()) {
        state->busy = false;
        return;
    }
    // The queue stays busy: the turn goes straight to the next waiter. It resumes from the event loop so that
    // a long line of waiters never nests resumptions on one stack.
    const auto next = state->waiting.front();
    state->waiting.pop_front();
    async::resumeFromEventLoop(next);
}

bool SerialQueue::Awaiter::await_ready() const noexcept {
    if (m_state->busy) return false;
    m_state->busy = true;
    return true;
}

void SerialQueue::Awaiter::await_suspend(std::coroutine_handle<> waiter) { m_state->waiting.push_back(waiter); }
