/*
 * Checks that waiting coroutines take turns in order, that a turn is given up even on an
 * exception, and that waiting for a signal ends with its value or a timeout. Each test drives its
 * coroutines to the end with async::waitFor, which also hands on what they throw.
 */
#include "core/async/async_helpers.h"
#include "core/async/serial_queue.h"
#include "core/network/api_failure.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTimer>

#include <vector>

namespace {

using namespace std::chrono_literals;

// queue and trace are references and must outlive the task; name is copied into it.
QCoro::Task<void> holdTurn(SerialQueue& queue, std::vector<QString>& trace, QString name,
                           std::chrono::milliseconds work) {
    // The turn is held by this local until the coroutine's body ends, so both trace entries fall
    // inside it.
    auto turn = co_await queue.acquire();
    trace.push_back(name + " in");
    co_await async::sleep(work);
    trace.push_back(name + " out");
}

TEST(SerialQueue, HandlesOneEventAtATimeInArrivalOrder) {
    SerialQueue queue;
    std::vector<QString> trace;
    // The first holds its turn longest; the others must still wait and keep their order.
    auto all = [&]() -> QCoro::Task<void> {
        // A QCoro task starts running when called, so a, b and c ask for their turns in this order
        // before the first co_await. Without the queue, c would finish first and a last.
        auto a = holdTurn(queue, trace, "a", 40ms);
        auto b = holdTurn(queue, trace, "b", 5ms);
        auto c = holdTurn(queue, trace, "c", 0ms);
        co_await a;
        co_await b;
        co_await c;
    };
    async::waitFor(all());
    EXPECT_EQ(trace, (std::vector<QString>{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_FALSE(queue.isBusy());
}

TEST(SerialQueue, ATurnIsPassedOnWhenItsHolderThrows) {
    SerialQueue queue;
    auto failing = [&]() -> QCoro::Task<void> {
        auto turn = co_await queue.acquire();
        co_await async::sleep(1ms);
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(async::waitFor(failing()), std::runtime_error);
    std::vector<QString> trace;
    // Gets its turn only if the exception above released the one before.
    async::waitFor(holdTurn(queue, trace, "next", 0ms));
    EXPECT_EQ(trace.size(), 2u);
}

TEST(SignalWithin, GivesTheSignalOrATimeout) {
    // A public signal with an argument: the tag of a private signal is not a value a waiter may hold.
    QLineEdit source;
    QTimer::singleShot(5ms, &source, [&source] { source.setText(QStringLiteral("ready")); });
    EXPECT_EQ(async::waitFor(async::signalWithin(&source, &QLineEdit::textChanged, 2000ms)),
              QStringLiteral("ready"));

    QLineEdit idle;
    try {
        async::waitFor(async::signalWithin(&idle, &QLineEdit::textChanged, 20ms));
        FAIL() << "no signal, so the wait must time out";
    } catch (const TimeoutError&) {
        EXPECT_EQ(mapApiFailure(std::current_exception()).message(), "The request timed out.");
    }
}

}  // namespace
