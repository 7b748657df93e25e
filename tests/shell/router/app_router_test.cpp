#include "shell/router/app_router.h"

#include "shell/router/app_routes.h"
#include "shell/router/unknown_route_page.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page that shows what the router gave it.
QWidget* echoPage(const QString& pattern, const RouteArgs& args) {
    auto* page = new QLabel;
    page->setProperty("pattern", pattern);
    page->setProperty("args.id", args.param(QStringLiteral("id")));
    page->setProperty("args.type", args.queryValue(QStringLiteral("type"), QStringLiteral("pharmacy")));
    page->setProperty("args.facility", args.extraText(QStringLiteral("Facility / Doctor")));
    page->setProperty("args.intId", args.intParam(QStringLiteral("id")).value_or(-1));
    return page;
}

// Every location of the app with an echo page, in the app's own order and framing.
RouteTable fullTable() {
    RouteTable table;
    for (const AppLocation& location : appLocations()) {
        const QString pattern = QString::fromLatin1(location.pattern);
        table.add(pattern, location.frame, [pattern](const RouteArgs& args) { return echoPage(pattern, args); });
    }
    return table;
}

QString patternOf(QWidget* page) { return page ? page->property("pattern").toString() : QString(); }

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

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
        ASSERT_TRUE(found.has_value()) << c.location;
        EXPECT_EQ(found->row->pattern, QString::fromLatin1(c.pattern)) << c.location;
    }
    for (const char* unknown : {"/marketing/leads", "/marketing/lead/", "/marketing/lead/1/notes", "marketing/pipeline",
                                "/Marketing/pipeline"}) {
        EXPECT_FALSE(table.matches(QString::fromLatin1(unknown))) << unknown;
    }
}

TEST(AppRouter, PassesPathQueryAndExtraValuesWithTheirDefaults) {
    AppRouter router(fullTable(), QStringLiteral("/distributor/onboard/partner?type=laboratory"));
    EXPECT_EQ(router.currentPage()->property("args.type").toString(), QStringLiteral("laboratory"));

    router.go(QStringLiteral("/distributor/onboard/partner"));
    EXPECT_EQ(router.currentPage()->property("args.type").toString(), QStringLiteral("pharmacy"));

    router.push(QStringLiteral("/marketing/visit/L-9"));
    EXPECT_EQ(router.currentPage()->property("args.id").toString(), QStringLiteral("L-9"));
    EXPECT_EQ(router.currentPage()->property("args.facility").toString(), QStringLiteral("Facility / Doctor"));

    router.push(QStringLiteral("/marketing/visit/L-9"), QStringLiteral("Al Noor Clinic"));
    EXPECT_EQ(router.currentPage()->property("args.facility").toString(), QStringLiteral("Al Noor Clinic"));

    // Percent-encoded ids arrive decoded; a non-numeric id is no integer.
    router.push(QStringLiteral("/marketing/campaigns/a%2Fb"));
    EXPECT_EQ(router.currentPage()->property("args.id").toString(), QStringLiteral("a/b"));
    EXPECT_EQ(router.currentPage()->property("args.intId").toInt(), -1);
    router.push(QStringLiteral("/marketing/campaigns/42"));
    EXPECT_EQ(router.currentPage()->property("args.intId").toInt(), 42);
}

TEST(AppRouter, GoReplacesTheStackPushStacksAndPopReturns) {
    AppRouter router(fullTable(), QStringLiteral("/splash"));
    QSignalSpy changes(&router, &AppRouter::locationChanged);
    router.go(QStringLiteral("/marketing/dashboard"));
    router.push(QStringLiteral("/marketing/lead/5"));
    router.push(QStringLiteral("/notifications"));
    EXPECT_EQ(router.locations(), QStringList({"/marketing/dashboard", "/marketing/lead/5", "/notifications"}));

    QPointer<QWidget> lead = router.currentPage();
    ASSERT_TRUE(router.pop());
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/lead/5"));
    EXPECT_EQ(patternOf(router.currentPage()), QStringLiteral("/marketing/lead/:id"));

    router.go(QStringLiteral("/login"));
    EXPECT_EQ(router.locations(), QStringList({"/login"}));
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(changes.count(), 5);
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lead.isNull()) << "pages left behind by go are released";
}

TEST(AppRouter, FramesShellRoutesOnlyAndUsesTheInstalledFrame) {
    AppRouter router(fullTable(), QStringLiteral("/notifications"));
    EXPECT_EQ(router.view()->currentWidget(), router.currentPage()) << "top-level page without frame";

    QString framedLocation;
    router.setShellFrame([&](QWidget* page, const QString& location) {
        framedLocation = location;
        return plainShellFrame(page, location);
    });
    router.go(QStringLiteral("/marketing/pipeline?campaign=3"));
    EXPECT_NE(router.view()->currentWidget(), router.currentPage());
    EXPECT_EQ(router.view()->currentWidget()->objectName(), QStringLiteral("ShellFrame"));
    EXPECT_EQ(framedLocation, QStringLiteral("/marketing/pipeline?campaign=3"));

    router.go(QStringLiteral("/profile/edit"));
    EXPECT_EQ(router.view()->currentWidget(), router.currentPage());
}

TEST(AppRouter, UnknownLocationShowsProgressThenGoesToTheMappedRouteOrTheSplash) {
    AppRouter router(fullTable(), QStringLiteral("/splash"));
    router.go(QStringLiteral("/marketing/leads"));
    EXPECT_NE(qobject_cast<UnknownRoutePage*>(router.currentPage()), nullptr);
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/pipeline"));
    EXPECT_EQ(router.locations().size(), 1);

    router.go(QStringLiteral("/clinic/overview"));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
}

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
    AppRouter* routerPtr = nullptr;
    table.add(QStringLiteral("/splash"), RouteFrame::window, [&](const RouteArgs& a) {
        routerPtr->go(QStringLiteral("/login"));
        return echoPage("/splash", a);
    });
    table.add(QStringLiteral("/login"), RouteFrame::window, [](const RouteArgs& a) { return echoPage("/login", a); });
    AppRouter router(std::move(table), QString());
    routerPtr = &router;
    router.go(QStringLiteral("/splash"));
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
}

TEST(AppRouter, PageFindsItsRouter) {
    AppRouter router(fullTable(), QStringLiteral("/login"));
    EXPECT_EQ(AppRouter::of(router.currentPage()), &router);
}

}  // namespace
