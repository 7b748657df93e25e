/*
 * Checks that the outcome of a write is told once, and to the right account, wherever the user has
 * gone in the meantime. Each table row is combined with its moves and with both an accepted and a
 * refused reply. runCase() presses the button, holds the server's reply behind a gate, makes the
 * move, opens the gate and then compares the recorded snack bars with what the row expects.
 * SetUp() and TearDown() build and clear the fake backend, the store and the sign-in state around
 * each case.
 */
#include "tests/support/ui/outcome_table.h"

#include "core/async/async_helpers.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/home_shell.h"
#include "shell/router/app_router.h"
#include "shell/ui/state_messages.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>

namespace outcome_table {

namespace {

using Json = nlohmann::ordered_json;

// Dismissing one bar can bring up the next in line, so this repeats until none is current, with a
// short run of events between for the change to take effect.
void dismissEvery(AppRouter& router) {
    while (SnackBar* bar = SnackBar::current(router.view())) {
        bar->dismiss();
        runEventsFor(10);
    }
}

void signIn(const QString& token, const QString& role) {
    async::waitFor(authEntry()->completeLogin(token, role));
}

}  // namespace

const char* moveName(Move move) {
    switch (move) {
        case Move::stay: return "stays";
        case Move::above: return "opens_a_page_above";
        case Move::back: return "goes_back";
        case Move::tab: return "picks_another_tab";
        case Move::signOut: return "signs_out";
        case Move::otherAccount: return "another_account_signs_in";
    }
    return "?";
}

// A row with the moves stay and back gives four cases: stay accepted, stay refused, back accepted,
// back refused.
std::vector<Case> casesOf(const std::vector<Row>& rows) {
    std::vector<Case> cases;
    for (const Row& row : rows) {
        for (const Move move : row.moves) {
            cases.push_back({row, move, false});
            cases.push_back({row, move, true});
        }
    }
    return cases;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.row.name << ", the user " << moveName(c.move) << (c.refused ? ", refused" : ", accepted");
}

// GoogleTest takes only letters, digits and underscores in a name and wants each one unique, so
// row names must keep to that. A row named "save" with Move::back and a refusal becomes
// "save_goes_back_refused".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.row.name) + "_" + moveName(info.param.move) +
           (info.param.refused ? "_refused" : "_success");
}

void OutcomeTable::SetUp() {
    startFakeBackend(QStringLiteral("outcome-table-secret"));
    // Online, with the offline queue's service as start-up leaves it: a write goes to the server.
    auto connectivity = FakeConnectivity::install(true);
    // Gives the sync service an answer of success with no records, should it post while a case
    // runs.
    service->route("POST", "mobile/sync/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));
    ASSERT_TRUE(storeFolder.isValid());
    store = std::make_unique<LocalStore>(storeFolder.path());
    async::waitFor(store->init());
    registerSyncRecordAdapters(*store);
    store->openBox(SyncService::queueBoxName());
    // Built on first use. The service gets a bare pointer to the store, so the store has to
    // outlive it.
    ServiceLocator::instance().registerLazy<SyncService>(
        [this, connectivity] { return SyncService::create(client, connectivity, store.get()); });
    useAppLookForTests();
    switchLanguageForTests(QStringLiteral("en"));
    resetAuthEntryForTesting();
    resetHolders();
}

void OutcomeTable::TearDown() {
    // A flush a queue write started ends before its store goes.
    if (ServiceLocator::instance().isRegistered<SyncService>()) {
        const auto sync = ServiceLocator::instance().get<SyncService>();
        runEventsUntil([&] { return !sync->isSyncing(); }, 5000);
    }
    if (router) dismissEvery(*router);
    // The recorder was made on the router's view, so it is released before the router.
    shown.reset();
    router.reset();
    runEventsFor(50);
    resetHolders();
    resetAuthEntryForTesting();
    FakeConnectivity::uninstall();
    stopFakeBackend();
    store.reset();
}

// The order matters: the request must have reached the server before the move, and the reply must
// leave only after it, or the case would not test an outcome that arrives late.
void OutcomeTable::runCase() {
    const Case& c = GetParam();
    const Row& row = c.row;
    const auto gate = std::make_shared<ReplyGate>();
    FakeResponse reply = c.refused ? FakeResponse::json(400, {{"status", "error"}, {"message", row.refusal.toStdString()}})
                                   : FakeResponse::json(row.successStatus, row.successBody);
    // The row registers its own routes and gets the reply already tied to the gate, so the request
    // is received but stays unanswered until gate->open().
    row.routes(*service, std::move(reply.heldBy(gate)));
    if (!row.role.isEmpty()) signIn(QStringLiteral("token-a"), row.role);

    RouteTable table;
    QStringList plain = {kBase, kAbove, kTab, kLogin};
    plain += row.locations;
    // Every place other than the screen under test is a bare label, so no other page can send
    // requests or show messages.
    for (const QString& location : plain)
        table.add(location, RouteFrame::window, [](const RouteArgs& args) { return new QLabel(args.location); });
    table.add(kScreen, RouteFrame::window, [make = row.make](const RouteArgs&) { return make(); });
    router = std::make_unique<AppRouter>(table, kBase);
    router->view()->resize(1280, 900);
    router->view()->show();
    router->push(kScreen);
    QWidget* screen = router->currentPage();
    ASSERT_TRUE(runEventsUntil([&] { return row.ready(screen); }, 5000)) << "the screen never became ready";
    // Messages from loading the screen are cleared away before the recorder starts.
    dismissEvery(*router);
    shown = std::make_unique<SnackBarRecorder>(router->view());

    row.press(screen);
    // Waits for the request to be recorded; its reply is still held at this point.
    ASSERT_TRUE(runEventsUntil([&] { return !service->requestsTo(row.method, row.path).empty(); }, 5000))
        << "the press sent nothing";
    const bool sessionEnds = c.move == Move::signOut || c.move == Move::otherAccount;
    switch (c.move) {
        case Move::stay: break;
        case Move::above: router->push(kAbove); break;
        case Move::back:
            // A row may bring its own way back, for a screen that a plain pop() does not leave as
            // a user would.
            if (row.back) {
                row.back(*router, screen);
            } else {
                router->pop();
            }
            break;
        case Move::tab: router->go(kTab); break;
        case Move::signOut:
        case Move::otherAccount:
            ASSERT_TRUE(HomeShell::signOut(router.get())) << "the sign-out was held";
            // The next sign-in must not begin while the old session is still being taken down.
            runEventsUntil([] { return !authEntry()->state().isAuthenticated && !authEntry()->state().isLoading; },
                           5000);
            if (c.move == Move::otherAccount) {
                // A different token makes this another session; the role stays that of the row, or
                // MED_REP when the row names none.
                signIn(QStringLiteral("token-b"), row.role.isEmpty() ? QStringLiteral("MED_REP") : row.role);
                router->go(kBase);
            }
            break;
    }
    // Destroys what the move gave up through deleteLater(), so the reply finds those objects
    // already gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runEventsFor(20);
    const QString where = router->location();
    // Forgets messages caused by the move itself, leaving only those that follow the reply.
    shown->clear();

    gate->open();
    const std::function<bool()> ended = row.ended ? row.ended : [] { return outcomeRoute::inFlight() == 0; };
    ASSERT_TRUE(runEventsUntil(ended, 5000)) << "the operation never ended";
    // After a sign-out or a change of account nothing may be shown, because the outcome belongs to
    // the earlier session. Otherwise a refusal expects the row's refusal text and an accepted
    // write its success text, which a row may leave unset to expect silence.
    const std::optional<QString> expected =
        sessionEnds ? std::nullopt : (c.refused ? std::optional<QString>(row.refusal) : row.success);
    // The result is not asserted here, as the count of recorded messages below fails if none came.
    if (expected) runEventsUntil([&] { return SnackBar::current(router->view()) != nullptr; }, 5000);
    // Long enough for a second telling of the same outcome to be asked for.
    runEventsFor(150);
    dismissEvery(*router);

    EXPECT_EQ(service->requestsTo(row.method, row.path).size(), 1u) << "one press, one request";
    const auto& seen = shown->shown();
    const std::string texts = shown->texts().join(QStringLiteral(" | ")).toStdString();
    if (!expected) {
        EXPECT_TRUE(seen.empty()) << "shown although nothing should: " << texts;
    } else {
        ASSERT_EQ(seen.size(), 1u) << "on " << where.toStdString() << ": " << texts;
        EXPECT_EQ(seen[0].kind, c.refused ? SnackBar::Kind::error : SnackBar::Kind::success) << texts;
        // A refusal may be wrapped in further words, so it only has to contain the server's
        // message, while a success text must match exactly.
        if (c.refused) {
            EXPECT_TRUE(seen[0].text.contains(*expected)) << texts;
        } else {
            EXPECT_EQ(seen[0].text, *expected);
        }
    }
    if (c.move == Move::signOut) {
        // The history must hold the login page alone, so that going back cannot reach a page of
        // the old session.
        EXPECT_EQ(router->locations(), QStringList({kLogin}));
        EXPECT_FALSE(authEntry()->state().isAuthenticated) << "the signed-out account's reply signed nobody in";
    }
    if (c.move == Move::otherAccount) {
        EXPECT_EQ(router->locations(), QStringList({kBase}));
    }
    if (row.after) row.after(*router, c.move, c.refused);
}

}  // namespace outcome_table
