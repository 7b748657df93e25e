// How the outcome of what a user started reaches the user wherever the user is, and how a refresh shows that it
// runs: the kit's message watch and refresh helper, on a real router with real pages.

#include "core/startup/detached_task.h"
#include "core/storage/session_generation.h"
#include "shell/router/app_router.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/state_messages.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A holder's texts as its screens see them, with the listeners it calls on every change in the order they
// connected.
struct Holder : QObject {
    std::optional<QString> success;
    std::optional<QString> error;
    std::vector<StateMessageWatch*> watches;

    // Each watch hears the change as it was published, as a controller hands its records by value: a clear
    // from one watch publishes inside this loop, and the later watches still hear the text as new.
    void publish(std::optional<QString> newSuccess, std::optional<QString> newError) {
        const auto before = std::pair(success, error);
        success = std::move(newSuccess);
        error = std::move(newError);
        const auto now = std::pair(success, error);
        for (StateMessageWatch* watch : watches) watch->show({before.first, now.first}, {before.second, now.second});
    }
    void clear() {
        const auto before = std::pair(success, error);
        success.reset();
        error.reset();
        for (StateMessageWatch* watch : watches) watch->show({before.first, success}, {before.second, error});
    }
};

class OutcomeReach : public ::testing::Test {
  protected:
    void SetUp() override {
        useAppLookForTests();
        RouteTable table;
        table.add(QStringLiteral("/start"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("start"); });
        table.add(QStringLiteral("/other"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("other"); });
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(900, 700);
        router->view()->show();
        settle();
        shown = std::make_unique<SnackBarRecorder>(router->view());
    }
    void TearDown() override {
        while (SnackBar* bar = SnackBar::current(router->view())) bar->dismiss();
        shown.reset();
        router.reset();
        settle();
    }
    void drain() {
        while (SnackBar* bar = SnackBar::current(router->view())) {
            bar->dismiss();
            settle();
        }
    }

    std::unique_ptr<AppRouter> router;
    std::unique_ptr<SnackBarRecorder> shown;
};

struct ReachCase {
    const char* name;
    HolderUse use;
    // The page above watches the same holder (a workspace two pages share).
    bool aboveWatches;
    bool refused;
};

class OutcomeReachTable : public OutcomeReach, public ::testing::WithParamInterface<ReachCase> {};

// The reply is held, another page is pushed, the reply opens, the page is popped again: its outcome shows once.
TEST_P(OutcomeReachTable, AnOutcomeArrivingUnderAnotherPageShowsExactlyOnce) {
    const ReachCase& c = GetParam();
    Holder holder;
    QWidget* startPage = router->currentPage();
    StateMessageWatch started(startPage, &holder, c.use, [&holder] { holder.clear(); });
    holder.watches.push_back(&started);

    holder.publish(QStringLiteral("stale"), std::nullopt);  // left by an earlier operation, already shown
    drain();
    shown->clear();
    OwnedOperation operation = started.own();
    EXPECT_FALSE(holder.success) << "an operation clears the stale texts at its start";

    router->push(QStringLiteral("/other"));
    settle();
    std::optional<StateMessageWatch> above;
    if (c.aboveWatches) {
        above.emplace(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
        holder.watches.push_back(&*above);
    }
    const QString text = c.refused ? QStringLiteral("Refused.") : QStringLiteral("Coaching saved.");
    if (c.refused) holder.publish(std::nullopt, text);
    else holder.publish(text, std::nullopt);
    operation.reset();
    router->pop();
    settle();
    // Coming back, the page sees its holder again; nothing is new.
    holder.publish(holder.success, holder.error);
    drain();

    ASSERT_EQ(shown->texts(), QStringList({text}));
    EXPECT_EQ(shown->shown()[0].kind, c.refused ? SnackBar::Kind::error : SnackBar::Kind::success);
    EXPECT_FALSE(holder.success || holder.error) << "shown, then cleared";
}

const ReachCase kReach[] = {
    {"own_holder_success", HolderUse::thisPage, false, false},
    {"own_holder_refusal", HolderUse::thisPage, false, true},
    {"shared_holder_success", HolderUse::shared, false, false},
    {"shared_holder_refusal", HolderUse::shared, false, true},
    {"shared_watched_above_success", HolderUse::shared, true, false},
    {"shared_watched_above_refusal", HolderUse::shared, true, true},
};

INSTANTIATE_TEST_SUITE_P(Kit, OutcomeReachTable, ::testing::ValuesIn(kReach),
                         [](const auto& info) { return std::string(info.param.name); });

// What a covered page did not start belongs to the page above; a sheet that shows its outcome itself keeps the
// page beneath from telling it a second time.
TEST_F(OutcomeReach, TextsOfOthersStayWithThemAndAClaimedOutcomeIsLeftToItsSheet) {
    Holder holder;
    StateMessageWatch beneath(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
    holder.watches.push_back(&beneath);
    router->push(QStringLiteral("/other"));
    settle();
    holder.publish(std::nullopt, QStringLiteral("The page above's failure."));
    router->pop();
    settle();
    {
        const OwnedOperation claimed = claimOutcome(&holder);
        holder.publish(std::nullopt, QStringLiteral("Directive refused."));
    }
    drain();
    EXPECT_TRUE(shown->texts().isEmpty()) << shown->texts().join(" | ").toStdString();
}

// An operation's outcome outlives the page that started it, and the reloads behind it tell their failure after.
TEST_F(OutcomeReach, AnOutcomeShowsInTheWindowAfterItsPageClosedAndItsReloadsFollow) {
    router->push(QStringLiteral("/other"));
    settle();
    const OutcomeAnchor anchor(router->currentPage());
    Outcome deleted = Outcome::success(QStringLiteral("Target Lead deleted."));
    deleted.followUp = std::make_shared<FollowUp>();
    router->pop();
    settle();
    showOutcome(anchor, deleted);
    deleted.followUp->finish(QStringLiteral("No internet connection."));
    drain();
    EXPECT_EQ(shown->texts(), QStringList({"Target Lead deleted.", "No internet connection."}));
}

// Once: two pages that each run an operation of their own on one shared holder tell its text once, also when the
// first page's clear publishes inside the same change.
TEST_F(OutcomeReach, TwoPagesRunningTheirOwnOperationsOnOneHolderTellItsTextOnce) {
    Holder holder;
    StateMessageWatch beneath(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
    holder.watches.push_back(&beneath);
    const OwnedOperation refreshing = beneath.ownLoad();
    router->push(QStringLiteral("/other"));
    settle();
    StateMessageWatch above(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
    holder.watches.push_back(&above);
    const OwnedOperation loading = above.ownLoad();
    holder.publish(std::nullopt, QStringLiteral("[HTTP 500] Board offline."));
    drain();
    EXPECT_EQ(shown->texts(), QStringList({"[HTTP 500] Board offline."}));
}

// A claimed operation's outcome is told once by the route while a page beneath runs a load of its own; what that
// load publishes of another kind meanwhile still shows, after the outcome.
TEST_F(OutcomeReach, AClaimedOutcomeIsToldOnceAndTheLoadBeneathKeepsItsOwnText) {
    Holder holder;
    StateMessageWatch beneath(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
    holder.watches.push_back(&beneath);
    const OwnedOperation reloading = beneath.ownLoad();
    QTimer gate;
    gate.setSingleShot(true);
    bool told = false;
    startDetached([](QTimer& gate, Holder& holder, QWidget* page, bool& told) -> QCoro::Task<void> {
        co_await tellingOutcome(page, &holder, [&]() -> QCoro::Task<Outcome> {
            return [](QTimer& gate, Holder& holder) -> QCoro::Task<Outcome> {
                co_await qCoro(&gate, &QTimer::timeout);
                holder.publish(QStringLiteral("Directive sent."), std::nullopt);
                co_return Outcome::success(QStringLiteral("Mission directive broadcasted!"));
            }(gate, holder);
        });
        told = true;
    }(gate, holder, router->currentPage(), told));
    holder.publish(std::nullopt, QStringLiteral("Directives could not be loaded."));
    gate.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(told, 3000);
    drain();
    EXPECT_EQ(shown->texts(), QStringList({"Mission directive broadcasted!", "Directives could not be loaded."}));
}

// A claim ends with its page: a load left running by a page that has gone keeps its failures to itself, but the
// other pages' outcomes on the holder still show; its own watch's operations claim nothing any more.
TEST_F(OutcomeReach, ALeftPagesLoadMutesOnlyItsFailures) {
    Holder holder;
    StateMessageWatch network(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
    holder.watches.push_back(&network);
    router->push(QStringLiteral("/other"));
    settle();
    OwnedOperation proxyLoad;
    {
        StateMessageWatch proxy(router->currentPage(), &holder, HolderUse::shared, [&holder] { holder.clear(); });
        proxyLoad = proxy.ownLoad();
        const OwnedOperation proxyWrite = proxy.own();
    }
    router->pop();
    settle();
    holder.publish(std::nullopt, QStringLiteral("[HTTP 500] Tenant A offline"));
    holder.publish(QStringLiteral("Ward & Beds generated."), std::nullopt);
    drain();
    EXPECT_EQ(shown->texts(), QStringList({"Ward & Beds generated."}));
    proxyLoad.reset();
    holder.publish(std::nullopt, QStringLiteral("Later failure."));
    drain();
    EXPECT_EQ(shown->texts(), QStringList({"Ward & Beds generated.", "Later failure."}));
}

// Nowhere once the session ended: the page's or the window's, whichever is there.
TEST_F(OutcomeReach, AnOutcomeOfAnEndedSessionShowsNowhere) {
    const OutcomeAnchor anchor(router->currentPage());
    sessionGeneration::advance();
    showOutcome(anchor, Outcome::success(QStringLiteral("Target Lead deleted.")));
    drain();
    EXPECT_TRUE(shown->texts().isEmpty()) << shown->texts().join(" | ").toStdString();
    EXPECT_EQ(anchor.widget(), nullptr);
}

// A load whose result is not void turns the button as well, by F5, by the button and by the wheel pulled past the
// top, until the load ends.
TEST_F(OutcomeReach, RefreshShowsProgressUntilAHeldLoadEndsWhateverStartsIt) {
    auto* page = router->currentPage();
    auto* layout = new QVBoxLayout(page);
    auto* list = new QListWidget(page);
    for (int i = 0; i < 40; ++i) list->addItem(QStringLiteral("row %1").arg(i));
    layout->addWidget(list);
    settle();
    QTimer gate;
    gate.setSingleShot(true);
    int loads = 0;
    QToolButton* button = addRefreshAffordance(page, [&]() -> QCoro::Task<Outcome> {
        ++loads;
        co_await qCoro(&gate, &QTimer::timeout);
        co_return Outcome::success();
    });
    layout->addWidget(button);
    settle();

    const auto pullWheel = [&](int delta) {
        const QPoint at = list->viewport()->rect().center();
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> starts = {
        {"button", [&] { button->click(); }},
        {"F5", [&] {
             router->view()->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(router->view()));
             list->setFocus();
             QTest::keyClick(list, Qt::Key_F5);
         }},
        {"wheel", [&] {
             list->verticalScrollBar()->setValue(0);
             pullWheel(120);
             settle();
             pullWheel(120);
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const int before = loads;
        start();
        settle();
        ASSERT_EQ(loads, before + 1);
        EXPECT_TRUE(isRefreshRunning(button));
        gate.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(!isRefreshRunning(button), 3000);
    }

    // Scrolling back up inside the list is no pull.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const int before = loads;
    pullWheel(120);
    settle();
    pullWheel(120);
    settle();
    EXPECT_EQ(loads, before);
}

}  // namespace
