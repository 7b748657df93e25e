/*
 * Exercises route matching and the router's page stack with pages that merely record what they
 * were given. One list of locations serves both as the yardstick for the app's own table and as
 * the source of a test table whose pages echo their pattern and arguments as properties, so a test
 * reads the outcome from the current page. The router tests then navigate and compare the stack,
 * listed from bottom to top. Redirects and navigation asked for while a page is being built are
 * put off, so their result shows only after the event loop has been run. Guards that hold a page
 * and the reading of numeric ids complete the picture.
 */
#include "shell/ui/page_viewport.h"
#include "shell/router/app_router.h"

#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/router/unknown_route_page.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// A page that shows what the router gave it.
QWidget* echoPage(const QString& pattern, const RouteArgs& args) {
    // The values are kept as dynamic properties because the router hands pages back as plain
    // QWidget pointers, and properties can be read without a cast.
    auto* page = new QLabel;
    page->setProperty("pattern", pattern);
    page->setProperty("args.id", args.param(QStringLiteral("id")));
    // The fallback "(none)" makes a value the location left out visible, where an empty text could
    // also be a value that was given.
    page->setProperty("args.type", args.queryValue(QStringLiteral("type"), QStringLiteral("(none)")));
    page->setProperty("args.facility", args.extraText(QStringLiteral("(none)")));
    // -1 can stand for "no integer" because intParam refuses negative numbers, so no location can
    // produce it.
    page->setProperty("args.intId", args.intParam(QStringLiteral("id")).value_or(-1));
    return page;
}

// The app's locations as the product defines them, written out here rather than read from the code, so that a
// row dropped, moved or framed differently in the code shows up: five full-window pages, then the 36 pages of
// the home shell, in matching order.
const std::pair<const char*, RouteFrame> kDefinedLocations[] = {
    {"/splash", RouteFrame::window},
    {"/login", RouteFrame::window},
    {"/register", RouteFrame::window},
    {"/notifications", RouteFrame::window},
    {"/profile/edit", RouteFrame::window},
    {"/marketing/outreach/:userId", RouteFrame::shell},
    {"/marketing/visit-dossier/:visitId", RouteFrame::shell},
    {"/partner/pharmacy", RouteFrame::shell},
    {"/partner/laboratory", RouteFrame::shell},
    {"/partner/radiology", RouteFrame::shell},
    {"/partner/hospital", RouteFrame::shell},
    {"/partner/doctor", RouteFrame::shell},
    {"/partner/aggregator", RouteFrame::shell},
    {"/marketing/dashboard", RouteFrame::shell},
    {"/marketing/pipeline", RouteFrame::shell},
    {"/marketing/leads/create", RouteFrame::shell},
    {"/marketing/routing", RouteFrame::shell},
    {"/marketing/inventory", RouteFrame::shell},
    {"/marketing/performance", RouteFrame::shell},
    {"/marketing/import-wizard", RouteFrame::shell},
    {"/marketing/users/follow-up", RouteFrame::shell},
    {"/marketing/ambassador", RouteFrame::shell},
    {"/marketing/campaigns", RouteFrame::shell},
    {"/marketing/campaigns/create", RouteFrame::shell},
    {"/marketing/campaigns/:id", RouteFrame::shell},
    {"/marketing/visit/:id", RouteFrame::shell},
    {"/marketing/lead/:id", RouteFrame::shell},
    {"/marketing/convert/:id", RouteFrame::shell},
    {"/supplier/dashboard", RouteFrame::shell},
    {"/supplier/team", RouteFrame::shell},
    {"/b2b/catalog", RouteFrame::shell},
    {"/supplier/procurement", RouteFrame::shell},
    {"/distributor/dashboard", RouteFrame::shell},
    {"/supervisor/matrix", RouteFrame::shell},
    {"/supervisor/team-activities", RouteFrame::shell},
    {"/supervisor/intelligence", RouteFrame::shell},
    {"/distributor/onboard/clinic", RouteFrame::shell},
    {"/distributor/onboard/partner", RouteFrame::shell},
    {"/b2b/network", RouteFrame::shell},
    {"/b2b/deploy/:type", RouteFrame::shell},
    {"/b2b/proxy/:clinicId", RouteFrame::shell},
};

// Every defined location with an echo page, in the defined order and framing.
RouteTable fullTable() {
    RouteTable table;
    // Rows are added in list order, which counts for matching: /marketing/campaigns/create has to
    // precede /marketing/campaigns/:id, which would fit it too.
    for (const auto& [location, frame] : kDefinedLocations) {
        const QString pattern = QString::fromLatin1(location);
        // The pattern is captured by value, since the factory runs long after this loop's variable
        // is gone.
        table.add(pattern, frame, [pattern](const RouteArgs& args) { return echoPage(pattern, args); });
    }
    return table;
}

// Gives an empty text for no page and also for a page that echoPage did not build, which has no
// such property.
QString patternOf(QWidget* page) { return page ? page->property("pattern").toString() : QString(); }

void settle() {
    // Several passes, because handling one event can post another that only a later pass would
    // deliver.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(RouteTable, TheAppsTableHoldsTheDefinedLocationsInOrderWithTheirFrames) {
    const RouteTable live = appRouteTable();
    // The sizes must agree before the loop, which reads both lists by the same index. Comparing by
    // position also catches two rows that merely changed places.
    ASSERT_EQ(live.rows().size(), std::size(kDefinedLocations));
    for (std::size_t i = 0; i < live.rows().size(); ++i) {
        EXPECT_EQ(live.rows()[i].pattern, QString::fromLatin1(kDefinedLocations[i].first)) << "row " << i;
        EXPECT_EQ(live.rows()[i].frame, kDefinedLocations[i].second) << kDefinedLocations[i].first;
    }
}

// Covers locations that fit more than one row or differ in form from the pattern. "create" would
// also do as a campaign id, yet the literal row takes it; a trailing slash and a query do not
// hinder a match.
TEST(RouteTable, MatchesLiteralRowsBeforeParameterRowsAndReadsTheirValues) {
    const RouteTable table = fullTable();
    struct Case {
        const char* location;
        const char* pattern;
    } cases[] = {
        {"/marketing/campaigns/create", "/marketing/campaigns/create"},
        {"/marketing/campaigns/12", "/marketing/campaigns/:id"},
        {"/marketing/campaigns", "/marketing/campaigns"},
        {"/marketing/leads/create", "/marketing/leads/create"},
        {"/marketing/lead/L-77", "/marketing/lead/:id"},
        {"/marketing/lead/L-77/", "/marketing/lead/:id"},
        {"/distributor/onboard/partner?type=laboratory", "/distributor/onboard/partner"},
        {"/b2b/deploy/hospital", "/b2b/deploy/:type"},
    };
    for (const Case& c : cases) {
        const auto found = table.match(QString::fromLatin1(c.location));
        // The result is dereferenced on the next line, so a missing match has to end the test
        // here.
        ASSERT_TRUE(found.has_value()) << c.location;
        EXPECT_EQ(found->row->pattern, QString::fromLatin1(c.pattern)) << c.location;
    }
    // Each of these misses by one thing: a path with no row of its own, an empty id, a segment too
    // many, no leading slash, and an upper-case letter.
    for (const char* unknown : {"/marketing/leads", "/marketing/lead/", "/marketing/lead/1/notes", "marketing/pipeline",
                                "/Marketing/pipeline"}) {
        EXPECT_FALSE(table.matches(QString::fromLatin1(unknown))) << unknown;
    }
}

// The router hands a page the values its location carries, and nothing for those it leaves out (the page's own
// registration supplies the default; tests/app checks the app's pages).
TEST(AppRouter, PassesPathQueryAndExtraValuesAndNothingForThoseLeftOut) {
    // The start location is opened by the constructor, query included, so the first page can be
    // read without any navigation.
    AppRouter router(fullTable(), QStringLiteral("/distributor/onboard/partner?type=laboratory"));
    EXPECT_EQ(router.currentPage()->property("args.type").toString(), QStringLiteral("laboratory"));

    // The same row without its query: the page must show the fallback, not the "laboratory" of the
    // page before it.
    router.go(QStringLiteral("/distributor/onboard/partner"));
    EXPECT_EQ(router.currentPage()->property("args.type").toString(), QStringLiteral("(none)"));

    router.push(QStringLiteral("/marketing/visit/L-9"));
    EXPECT_EQ(router.currentPage()->property("args.id").toString(), QStringLiteral("L-9"));
    EXPECT_EQ(router.currentPage()->property("args.facility").toString(), QStringLiteral("(none)"));

    // Same location as the push before, differing only in the extra value. The page shows the new
    // value, so the one already on the stack was not simply reused.
    router.push(QStringLiteral("/marketing/visit/L-9"), QStringLiteral("Al Noor Clinic"));
    EXPECT_EQ(router.currentPage()->property("args.facility").toString(), QStringLiteral("Al Noor Clinic"));

    // Percent-encoded ids arrive decoded; a non-numeric id is no integer.
    router.push(QStringLiteral("/marketing/campaigns/a%2Fb"));
    // The path is split into segments before they are decoded. Decoding first would turn a%2Fb
    // into two segments, and the row with its single :id would no longer match.
    EXPECT_EQ(router.currentPage()->property("args.id").toString(), QStringLiteral("a/b"));
    EXPECT_EQ(router.currentPage()->property("args.intId").toInt(), -1);
    router.push(QStringLiteral("/marketing/campaigns/42"));
    EXPECT_EQ(router.currentPage()->property("args.intId").toInt(), 42);
}

TEST(AppRouter, GoReplacesTheStackPushStacksAndPopReturns) {
    AppRouter router(fullTable(), QStringLiteral("/splash"));
    // Attached after construction, so opening /splash is not counted. The five changes expected
    // below are go, push, push, pop and go; the refused pop adds none.
    QSignalSpy changes(&router, &AppRouter::locationChanged);
    router.go(QStringLiteral("/marketing/dashboard"));
    router.push(QStringLiteral("/marketing/lead/5"));
    router.push(QStringLiteral("/notifications"));
    EXPECT_EQ(router.locations(), QStringList({"/marketing/dashboard", "/marketing/lead/5", "/notifications"}));

    // Watches the page on top at this point, that of /notifications, which the pop below takes
    // off. A QPointer turns null when its object is destroyed, so it can tell later whether the
    // page was freed.
    QPointer<QWidget> lead = router.currentPage();
    ASSERT_TRUE(router.pop());
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/lead/5"));
    EXPECT_EQ(patternOf(router.currentPage()), QStringLiteral("/marketing/lead/:id"));

    router.go(QStringLiteral("/login"));
    EXPECT_EQ(router.locations(), QStringList({"/login"}));
    // The last page cannot be popped, so the router is not left without one.
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(changes.count(), 5);
    settle();
    // Processing events outside a running event loop leaves deferred deletions pending, so they
    // are delivered by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lead.isNull()) << "pages left behind by go are released";
}

TEST(AppRouter, FramesShellRoutesOnlyAndUsesTheInstalledFrame) {
    // For a full-window route the widget in the view, once unwrapped from its viewport, is the
    // page itself. With a shell route it is the frame around the page, and that difference is what
    // this test relies on.
    AppRouter router(fullTable(), QStringLiteral("/notifications"));
    EXPECT_EQ(PageViewport::unwrap(router.view()->currentWidget()), router.currentPage())
        << "top-level page without frame";

    QString framedLocation;
    // Has to be installed before the go below, as the frame is made when a shell route opens. It
    // notes the location and leaves the building to the plain frame, whose object name is checked
    // afterwards.
    router.setShellFrame([&](QWidget* page, const QString& location, QWidget* parent) {
        framedLocation = location;
        return plainShellFrame(page, location, parent);
    });
    router.go(QStringLiteral("/marketing/pipeline?campaign=3"));
    EXPECT_NE(PageViewport::unwrap(router.view()->currentWidget()), router.currentPage());
    EXPECT_EQ(PageViewport::unwrap(router.view()->currentWidget())->objectName(), QStringLiteral("ShellFrame"));
    // The frame receives the whole location with its query, not just the matched pattern.
    EXPECT_EQ(framedLocation, QStringLiteral("/marketing/pipeline?campaign=3"));

    router.go(QStringLiteral("/profile/edit"));
    // An installed frame does not reach full-window routes: this page is again the bare content of
    // the view.
    EXPECT_EQ(PageViewport::unwrap(router.view()->currentWidget()), router.currentPage());
}

TEST(AppRouter, UnknownLocationShowsProgressThenGoesToTheMappedRouteOrTheSplash) {
    AppRouter router(fullTable(), QStringLiteral("/splash"));
    // No row has this path, but it maps to the pipeline. The placeholder page is there at once and
    // the redirect follows in the event loop, hence one check before settle and the others after
    // it.
    router.go(QStringLiteral("/marketing/leads"));
    EXPECT_NE(qobject_cast<UnknownRoutePage*>(router.currentPage()), nullptr);
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/pipeline"));
    // The redirect replaces the placeholder instead of stacking on it, so going back cannot land
    // on the unknown location again.
    EXPECT_EQ(router.locations().size(), 1);

    // A location with neither a row nor a mapping ends on the splash.
    router.go(QStringLiteral("/clinic/overview"));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
}

// The table has no row for /marketing/pipeline, the target that /marketing/leads maps to, so the
// redirect itself meets an unknown location. The router must then settle for the splash rather
// than try the mapping again and again.
TEST(AppRouter, MappedRouteWithoutAPageEndsOnTheSplashInsteadOfLooping) {
    RouteTable table;
    table.add(QStringLiteral("/splash"), RouteFrame::window, [](const RouteArgs& a) { return echoPage("/splash", a); });
    AppRouter router(std::move(table), QStringLiteral("/marketing/leads"));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));

    // Without even a splash the page stays on its progress circle.
    AppRouter bare(RouteTable{}, QStringLiteral("/marketing/leads"));
    settle();
    EXPECT_EQ(bare.location(), QStringLiteral("/marketing/leads"));
}

TEST(AppRouter, NavigationFromInsideAPageBeingBuiltRunsAfterIt) {
    RouteTable table;
    // Declared ahead of the router because the splash factory needs it, and captured by reference
    // so that the address set further down is seen when the factory runs.
    AppRouter* routerPtr = nullptr;
    table.add(QStringLiteral("/splash"), RouteFrame::window, [&](const RouteArgs& a) {
        // Asks for another route while the router is still waiting for this page. Carried out on
        // the spot, it would change the stack in the middle of the build.
        routerPtr->go(QStringLiteral("/login"));
        return echoPage("/splash", a);
    });
    table.add(QStringLiteral("/login"), RouteFrame::window, [](const RouteArgs& a) { return echoPage("/login", a); });
    // The empty start location keeps the splash factory from running inside the constructor, when
    // routerPtr is still null.
    AppRouter router(std::move(table), QString());
    routerPtr = &router;
    router.go(QStringLiteral("/splash"));
    // The splash is finished and current first; the request for /login made during its build is
    // carried out only once events are processed.
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
}

TEST(AppRouter, AGuardedTopPageStaysUntilItsGuardLetsGo) {
    AppRouter router(fullTable(), QStringLiteral("/distributor/dashboard"));
    router.push(QStringLiteral("/distributor/onboard/clinic"));
    // Captured by reference below, so the same guard can hold now and let go later in the test.
    bool busy = true;
    // The guard sits deep inside the page, as a form inside a scroll area would put it.
    auto* inner = new QWidget(router.currentPage());
    // The callback answers whether the page may be left, so it returns true when not busy. The
    // router has to find the guard although it hangs on a child of the page and not on the page
    // itself.
    new LeaveGuard(inner, [&busy] { return !busy; });

    EXPECT_FALSE(router.pop());
    // Running the event loop afterwards shows that the go was refused and not just postponed.
    router.go(QStringLiteral("/login"));
    settle();
    EXPECT_EQ(router.locations(), QStringList({"/distributor/dashboard", "/distributor/onboard/clinic"}));
    // A push is allowed because the guarded page stays on the stack beneath the new one and
    // nothing in it is lost.
    router.push(QStringLiteral("/notifications"));
    EXPECT_TRUE(router.pop()) << "a page stacked above the guarded one leaves freely";

    busy = false;
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location(), QStringLiteral("/distributor/dashboard"));
}

// A guard holds for the whole stack: a "go" from a page pushed above a guarded one is held like one from the
// guarded page itself. Ending the session passes a guard of the user's input, never one of one-time credentials.
TEST(AppRouter, GuardsHoldBeneathTheTopAndOnlyOneTimeCredentialsHoldASignOut) {
    // Both rows build the same stack of three pages with a busy guard on the middle one; only the
    // kind of guard differs. Either kind stops an ordinary go, and sessionEnds says whether a
    // sign-out gets past it.
    const struct {
        const char* name;
        LeaveGuard::Holds holds;
        bool sessionEnds;
    } cases[] = {{"the user's input", LeaveGuard::userInput, true},
                 {"one-time credentials", LeaveGuard::oneTimeCredentials, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppRouter router(fullTable(), QStringLiteral("/distributor/dashboard"));
        router.push(QStringLiteral("/distributor/onboard/clinic"));
        bool busy = true;
        new LeaveGuard(new QWidget(router.currentPage()), [&busy] { return !busy; }, c.holds);
        router.push(QStringLiteral("/notifications"));
        // This go would drop the two pages above the dashboard, the guarded one among them, so it
        // is refused although the page on top has no guard.
        router.go(QStringLiteral("/distributor/dashboard"));
        settle();
        EXPECT_EQ(router.locations(), QStringList({"/distributor/dashboard", "/distributor/onboard/clinic",
                                                   "/notifications"}));

        // mayEndSession only asks, while endSession acts and reports whether it did. The two must
        // agree, so that a caller can ask first and rely on the answer.
        EXPECT_EQ(router.mayEndSession(), c.sessionEnds);
        EXPECT_EQ(router.endSession(QStringLiteral("/login")), c.sessionEnds);
        settle();
        // After a refusal the user is still on the page on top, with the stack untouched.
        EXPECT_EQ(router.location(), c.sessionEnds ? QStringLiteral("/login") : QStringLiteral("/notifications"));
        busy = false;
        // With one-time credentials this is the first sign-out to succeed, as the guard has now
        // let go. With the user's input the stack is already at /login, and ending the session
        // once more must still succeed.
        EXPECT_TRUE(router.endSession(QStringLiteral("/login")));
        EXPECT_EQ(router.locations(), QStringList({"/login"}));
    }
}

TEST(AppRouter, PageFindsItsRouter) {
    AppRouter router(fullTable(), QStringLiteral("/login"));
    // A page can reach its router starting from its own widget, without having been handed a
    // pointer to it.
    EXPECT_EQ(AppRouter::of(router.currentPage()), &router);
}

}  // namespace

// Every id a list can carry opens its page; anything else is no id rather than a wrapped or cut one.
TEST(RouteArgs, ReadsEverySixtyFourBitIdAndRefusesTheRest) {
    // The limits are tried from both sides: 4294967296 is 2^32 and would wrap to 0 in 32 bits, the
    // largest qint64 is accepted and the number one above it refused. Signs, blanks and trailing
    // letters are refused too, and so are Arabic-Indic digits: the last row spells 42 in them.
    const struct {
        const char* text;
        std::optional<qint64> id;
    } cases[] = {
        {"42", 42},
        {"1000000000", 1000000000},
        {"4294967296", Q_INT64_C(4294967296)},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"12a", std::nullopt},
        {"\u0664\u0662", std::nullopt},
    };
    for (const auto& c : cases) {
        RouteArgs args;
        // The value is put straight into the parameters, so texts that no matched path would
        // deliver, such as the empty one, can be tried as well. It is decoded as UTF-8 because the
        // last row is not ASCII.
        args.params.insert(QStringLiteral("id"), QString::fromUtf8(c.text));
        EXPECT_EQ(args.intParam(QStringLiteral("id")), c.id) << c.text;
    }
}
