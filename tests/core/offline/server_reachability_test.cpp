/*
 * Tests a connectivity monitor that combines the system's network state with a probe of the
 * server. The fixture's tests hand each monitor a scripted probe and a fake clock, so no real
 * network is used and the tests decide when time passes. They drive it either by waiting on a
 * check or a probe directly, or by turning the event loop until a change signal arrives. The
 * installed monitor is process-wide state, so each test that installs one ends by installing null.
 */
#include "core/offline/server_reachability.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_connectivity.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using Results = QList<ConnectivityResult>;

// The server's answer to the probe, set by the test; a held probe waits until released.
class FakeServer : public QObject {
    Q_OBJECT
public:
    bool answers = true;
    bool hold = false;
    int probes = 0;

    // The returned probe keeps a raw pointer to this object, so the object must outlive each
    // monitor using it; the fixture's member does, since the tests hold their monitors as locals.
    // A probe is counted before it waits, so a held one already shows in the count, and the answer
    // is read only after the release.
    ServerReachability::Probe probe() {
        return [this]() -> QCoro::Task<bool> {
            ++probes;
            if (hold) co_await qCoro(this, &FakeServer::released);
            co_return answers;
        };
    }
    void release() {
        // Cleared before the signal, so that a probe started by whatever the signal resumes
        // answers at once and does not wait for a release that has already gone by.
        hold = false;
        emit released();
    }

signals:
    void released();
};

class ServerReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override { clock = FakeClock::install(); }
    void TearDown() override { FakeClock::uninstall(); }

    std::unique_ptr<ServerReachability> make(std::shared_ptr<ConnectivityMonitor> system, bool local = false) {
        // The first two intervals are the ones the tests read back through nextProbeIn: 30 s after
        // an answer, 5 s after a failure.
        return std::make_unique<ServerReachability>(std::move(system), server.probe(), local,
                                                    ServerReachability::Intervals{30s, 5s, 10s});
    }

    std::shared_ptr<FakeClock> clock;
    FakeServer server;
};

TEST_F(ServerReachabilityTest, OnlineOnlyWhenTheServerAnswersAndTheSystemDoesNotSayOtherwise) {
    const struct {
        const char* what;
        bool hasSystem;
        bool systemOnline;
        bool local;
        bool answers;
        Results expected;
    } cases[] = {
        {"system and server up", true, true, false, true, {ConnectivityResult::wifi}},
        {"a network but no server", true, true, false, false, {ConnectivityResult::none}},
        {"no network, remote server", true, false, false, true, {ConnectivityResult::none}},
        {"no network, server on this machine", true, false, true, true, {ConnectivityResult::other}},
        {"no backend, server answers", false, false, false, true, {ConnectivityResult::other}},
        {"no backend, no server", false, false, false, false, {ConnectivityResult::none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answers = c.answers;
        auto system = c.hasSystem ? std::make_shared<FakeConnectivity>(c.systemOnline) : nullptr;
        // A new monitor for each row: the fake clock stands still here, so a reused one could
        // repeat the previous row's answer without asking.
        auto monitor = make(system, c.local);
        EXPECT_EQ(QCoro::waitFor(monitor->checkConnectivity()), c.expected);
    }
}

TEST_F(ServerReachabilityTest, PublishesTheServerGoingAndComingBackOnceEach) {
    auto monitor = make(nullptr);
    QSignalSpy changes(monitor.get(), &ConnectivityMonitor::connectivityChanged);
    EXPECT_TRUE(monitor->watching()) << "a listener starts the watch";
    EXPECT_EQ(monitor->nextProbeIn(), 30s);

    QCoro::waitFor(monitor->probeNow());
    EXPECT_EQ(changes.count(), 0) << "a first answer of online is no change";

    server.answers = false;
    QCoro::waitFor(monitor->probeNow());
    // The second failure repeats a state already published, so the count below stays at one.
    QCoro::waitFor(monitor->probeNow());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<Results>(), Results{ConnectivityResult::none});
    EXPECT_EQ(monitor->nextProbeIn(), 5s) << "its return is looked for sooner";

    server.answers = true;
    QCoro::waitFor(monitor->probeNow());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(hasConnection(changes[1][0].value<Results>()));
    EXPECT_EQ(monitor->nextProbeIn(), 30s);
}

TEST_F(ServerReachabilityTest, AFailedRequestAndASystemChangeEachAskTheServerAtOnce) {
    auto system = std::make_shared<FakeConnectivity>(true);
    auto monitor = make(system);
    QSignalSpy changes(monitor.get(), &ConnectivityMonitor::connectivityChanged);
    QCoro::waitFor(monitor->checkConnectivity());
    ASSERT_EQ(server.probes, 1);

    server.answers = false;
    // The unique_ptr keeps ownership; the empty deleter stops the installed shared_ptr from
    // deleting the monitor a second time.
    ConnectivityMonitor::install(std::shared_ptr<ConnectivityMonitor>(monitor.get(), [](ConnectivityMonitor*) {}));
    ConnectivityMonitor::reportFailedConnection();
    ConnectivityMonitor::install(nullptr);
    // The report gives no task to wait on, so the event loop is turned until the probe it started
    // has published its change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));
    EXPECT_EQ(server.probes, 2);

    server.answers = true;
    system->setResults({ConnectivityResult::ethernet});
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }, 5000));
    EXPECT_EQ(server.probes, 3);
    EXPECT_EQ(changes[1][0].value<Results>(), Results{ConnectivityResult::ethernet});

    // The system losing its network is offline at once, before the server is asked.
    server.hold = true;
    system->setOnline(false);
    // No event loop turn lies between the switch and this check, so the change must have been
    // published during the call itself.
    ASSERT_GE(changes.count(), 3);
    EXPECT_EQ(changes[2][0].value<Results>(), Results{ConnectivityResult::none});
    server.release();
}

TEST_F(ServerReachabilityTest, AQuestionReusesAFreshAnswerAndJoinsARunningProbe) {
    auto monitor = make(nullptr);
    QCoro::waitFor(monitor->checkConnectivity());
    QCoro::waitFor(monitor->checkConnectivity());
    EXPECT_EQ(server.probes, 1) << "an answer of a moment ago";

    clock->advance(11s);
    server.hold = true;
    bool firstDone = false;
    bool secondDone = false;
    // The closure holds the captures, not the coroutine's frame, so it has to stay a named local
    // that lives until both questions have ended.
    auto ask = [&](bool& done) -> QCoro::Task<void> {
        co_await monitor->checkConnectivity();
        done = true;
    };
    auto first = ask(firstDone);
    auto second = ask(secondDone);
    QTest::qWait(20);
    EXPECT_FALSE(firstDone || secondDone) << "both wait for the server";
    server.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstDone && secondDone; }, 5000));
    EXPECT_EQ(server.probes, 2) << "one probe for both";
}

}  // namespace

#include "server_reachability_test.moc"

// The desktop's monitor is installed as the way to make it: nothing is made before the first question, a failed
// connection reported before then makes none, and a maker that gives none leaves the default, always connected.
TEST(InstalledConnectivity, AMonitorInstalledLaterIsMadeOnTheFirstQuestionOnly) {
    int made = 0;
    auto fake = std::make_shared<FakeConnectivity>(true);
    ConnectivityMonitor::installLater([&]() -> std::shared_ptr<ConnectivityMonitor> {
        ++made;
        return fake;
    });
    ConnectivityMonitor::reportFailedConnection();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ConnectivityMonitor::installed(), fake);
    EXPECT_EQ(ConnectivityMonitor::installed(), fake);
    EXPECT_EQ(made, 1);

    // Replaces both the earlier maker and the monitor it made, so the next question runs this one
    // and gets null.
    ConnectivityMonitor::installLater([] { return std::shared_ptr<ConnectivityMonitor>(); });
    const auto fallback = ConnectivityMonitor::installed();
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(hasConnection(QCoro::waitFor(fallback->checkConnectivity())));
    ConnectivityMonitor::install(nullptr);
}
