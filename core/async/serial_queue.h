#pragma once

#include <coroutine>
#include <deque>
#include <memory>

// Hands out turns one at a time, in the order they were asked for: a coroutine that awaits `acquire` resumes
// when every earlier turn has been released. The turn is released when its Turn object goes out of scope.
//
//   auto turn = co_await m_queue.acquire();
//   ... handle one event, awaiting as needed ...
class SerialQueue {
    struct State {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

  public:
    class Turn {
      public:
        Turn() = default;
        explicit Turn(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        Turn(Turn&& other) noexcept : m_state(std::move(other.m_state)) {}
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { release(); }

        // Passes the turn on before the scope ends.
        void release();

      private:
        std::shared_ptr<State> m_state;
    };

    class Awaiter {
      public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Turn await_resume() noexcept { return Turn(m_state); }

      private:
        std::shared_ptr<State> m_state;
    };

    SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    Awaiter acquire() { return Awaiter(m_state); }

    bool isBusy() const { return m_state->busy; }
    std::size_t waitingCount() const { return m_state->waiting.size(); }

  private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
