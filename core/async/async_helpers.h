#pragma once

#include "core/async/timeout_error.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace async {

// Resumes after the given time on the event loop.
inline QCoro::Task<void> sleep(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

// Resumes the coroutine from the event loop, after what is already posted to this thread, never inside the
// caller's own stack.
inline void resumeFromEventLoop(std::coroutine_handle<> waiter) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

namespace detail {
struct PostedResume {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const { resumeFromEventLoop(waiter); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once the event loop has delivered what was posted to this thread before the call, in posting order
// (a keyring job's queued start, say).
inline QCoro::Task<void> afterPostedEvents() {
    // A named awaiter: a braced temporary in a co_await expression is miscompiled by GCC 12.
    detail::PostedResume resume;
    co_await resume;
}

// Waits for one emission of a signal and gives its arguments (one value, a tuple, or an empty tuple). Throws
// TimeoutError when the limit passes first, or when the object is destroyed while waiting.
template <typename T, typename Signal>
auto signalWithin(T* object, Signal signal, std::chrono::milliseconds limit)
    -> QCoro::Task<typename decltype(qCoro(object, signal, limit))::value_type::value_type> {
    QPointer<T> guard(object);
    auto result = co_await qCoro(object, signal, limit);
    if (!result.has_value())
        throw TimeoutError(guard ? "signal not emitted in time" : "object destroyed while waiting");
    co_return std::move(*result);
}

namespace detail {

template <typename T>
QCoro::Task<std::optional<T>> captured(QCoro::Task<T> task, std::exception_ptr* error) {
    try {
        co_return co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> capturedVoid(QCoro::Task<void> task, std::exception_ptr* error) {
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    co_return true;
}

}  // namespace detail

// Runs a task to its end in a nested event loop and gives its result or rethrows its failure. For tests and
// tools only: product code never blocks. (QCoro::waitFor never returns from a task that throws.)
template <typename T>
T waitFor(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::capturedVoid(std::move(task), &error));
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor(detail::captured<T>(std::move(task), &error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

}  // namespace async
