#pragma once

#include "core/offline/clock.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace async {

namespace detail {

// The outcome of an operation raced against its time limit; whichever ends first settles it.
struct LimitRace {
    bool settled = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void settle(std::exception_ptr failure) {
        if (settled) return;
        settled = true;
        error = std::move(failure);
        if (waiter) std::exchange(waiter, {}).resume();
    }
};

struct LimitRaceAwaiter {
    std::shared_ptr<LimitRace> race;
    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> waiter) { race->waiter = waiter; }
    void await_resume() const noexcept {}
};

template <typename T, typename Out>
QCoro::Task<void> driveLimited(QCoro::Task<T> task, std::shared_ptr<LimitRace> race, std::shared_ptr<Out> out) {
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            T value = co_await std::move(task);
            if (!race->settled) out->emplace(std::move(value));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    race->settle(failure);
}

inline QCoro::Task<void> expireLimited(std::shared_ptr<LimitRace> race, std::chrono::milliseconds limit,
                                       std::function<std::exception_ptr()> expired) {
    const std::shared_ptr<Clock> clock = Clock::installed();
    co_await clock->sleepFor(limit);
    if (!race->settled) race->settle(expired());
}

}  // namespace detail

// The task's result, or the failure `expired` makes when the limit (on the installed Clock) passes first. The
// task itself runs on to its end; a result that arrives after the limit is dropped.
template <typename T>
QCoro::Task<T> withinLimit(QCoro::Task<T> task, std::chrono::milliseconds limit,
                           std::function<std::exception_ptr()> expired) {
    auto race = std::make_shared<detail::LimitRace>();
    using Out = std::conditional_t<std::is_void_v<T>, std::optional<bool>, std::optional<T>>;
    auto out = std::make_shared<Out>();
    { auto running = detail::driveLimited<T, Out>(std::move(task), race, out); }
    if (!race->settled) { auto timer = detail::expireLimited(race, limit, std::move(expired)); }
    // A named awaiter: a braced temporary in a co_await expression is miscompiled by GCC 12.
    detail::LimitRaceAwaiter settled{race};
    co_await settled;
    if (race->error) std::rethrow_exception(race->error);
    if constexpr (!std::is_void_v<T>) co_return std::move(**out);
}

}  // namespace async
