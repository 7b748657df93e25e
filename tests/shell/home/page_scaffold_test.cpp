// The signed-in pages' scaffold, on the notice page that stands for a home not built yet: its bar opens the
// drawer and the centre, and the quick actions float at the end edge in both languages.
#include "shell/home/language_switch.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/notifications/notification_bell.h"
#include "shell/router/unavailable_page.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "tests/shell/home/shell_fixture.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These tests put a second router, with its own small route table, into the fixture's window and
// hide the first router's view, so that pages built on the real scaffold and app bar can be
// clicked. The user signs in before that router is built, because the page's contents depend on
// the role. The tests then click the bar or the quick actions and look for the drawer, the sheet
// or the new location that results. The second router must be released before the base fixture is
// torn down.
class PageScaffoldTest : public ShellFixture {
protected:
    // The router starts directly on the pharmacy route, so no navigation is needed. The cast gives
    // null when the current page is of another type, which is why callers assert on the result
    // before using it.
    UnavailablePage* openNotice() {
        RouteTable table;
        table.add("/login", RouteFrame::window, namedPage);
        table.add("/notifications", RouteFrame::window, [](const RouteArgs&) { return new NotificationsCenterScreen; });
        table.add("/partner/pharmacy", RouteFrame::shell, [](const RouteArgs&) { return new UnavailablePage; });
        noticeRouter = std::make_unique<AppRouter>(table, QStringLiteral("/partner/pharmacy"));
        window->layout()->addWidget(noticeRouter->view());
        router->view()->hide();
        settle();
        return qobject_cast<UnavailablePage*>(noticeRouter->currentPage());
    }

    // The second router's view sits in the fixture's window, so the router goes first, while the
    // window and session still stand.
    void TearDown() override {
        noticeRouter.reset();
        ShellFixture::TearDown();
    }

    // Stays null until a test builds its router; resetting a null pointer in TearDown() does
    // nothing.
    std::unique_ptr<AppRouter> noticeRouter;
};

// The bell stands only on the CRM Command Center: a page's scaffold shows none unless asked.
TEST_F(PageScaffoldTest, TheNoticePageOffersTheDrawerAndTheQuickActionsAndNoBell) {
    signIn("PHARMACY");
    UnavailablePage* notice = openNotice();
    ASSERT_NE(notice, nullptr);
    PageScaffold* scaffold = notice->scaffold();
    EXPECT_EQ(scaffold->appBar()->title(), QStringLiteral("Trellon CRM"));
    EXPECT_EQ(scaffold->appBar()->leadingButton()->accessibleName(), QStringLiteral("Menu"));

    QTest::mouseClick(scaffold->appBar()->leadingButton(), Qt::LeftButton);
    settle();
    // The search starts at the window because the drawer is not looked for inside the page that
    // opened it.
    auto* drawer = window->findChild<ShellDrawer*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isVisible());
    EXPECT_EQ(drawer->roleChipText(), QStringLiteral("PHARMACY"));

    // The drawer is still open at this point. QTest delivers the click to the button widget
    // itself, so nothing lying over the button can take it.
    QTest::mouseClick(scaffold->quickActions(), Qt::LeftButton);
    settle();
    ASSERT_NE(scaffold->quickActions()->openPanel(), nullptr);
    EXPECT_EQ(scaffold->quickActions()->openPanel()->tiles().size(), 2u) << "WhatsApp and B2B Catalog";
    BottomSheet::of(scaffold->quickActions()->openPanel())->close();
    settle();

    EXPECT_EQ(scaffold->bell(), nullptr);
    // Searches the whole window, so a bell placed outside the scaffold would fail the test too.
    EXPECT_TRUE(window->findChildren<NotificationBell*>().isEmpty());
}

TEST_F(PageScaffoldTest, TheQuickActionsFloatAtTheEndEdgeInBothLanguages) {
    signIn("PHARMACY");
    UnavailablePage* notice = openNotice();
    ASSERT_NE(notice, nullptr);
    PageScaffold* scaffold = notice->scaffold();
    // Gives the free space right of the button, then left of it, measured anew on each call.
    // QRect::right() is the last pixel inside the rectangle, hence the 1: a button at 300 that is
    // 100 wide has right() 399, and in a scaffold 416 wide the gap is 416 - 399 - 1 = 16.
    const auto gaps = [scaffold] {
        const QRect button = scaffold->quickActions()->geometry();
        return std::pair{scaffold->width() - button.right() - 1, button.left()};
    };
    const int margin = PageScaffold::kFloatingMargin;
    EXPECT_EQ(gaps().first, margin) << "at the right-hand edge in English";
    EXPECT_EQ(scaffold->height() - scaffold->quickActions()->geometry().bottom() - 1, margin);

    switchLanguageForTests("ar");
    settle();
    EXPECT_EQ(gaps().second, margin) << "at the left-hand edge in Arabic";
    EXPECT_EQ(scaffold->quickActions()->text(), QStringLiteral("إجراء سريع"));
    // The left gap alone would not show a stale width, because the button is now anchored on the
    // left. This check proves that it was measured again for the Arabic text.
    EXPECT_EQ(scaffold->quickActions()->geometry().width(), scaffold->quickActions()->sizeHint().width())
        << "sized for the new label";
    EXPECT_EQ(scaffold->appBar()->leadingButton()->accessibleName(), QStringLiteral("القائمة"));

    // A new width must not disturb the gap at the left, which is the end edge while the layout is
    // Arabic.
    window->resize(700, 760);
    settle();
    EXPECT_EQ(gaps().second, margin);
}

// A page that leads with a back arrow: reached by "go" (from the navigation bar or the drawer) it is alone on the
// stack, and its bar offers the drawer instead of an arrow that leads nowhere; pushed over a page, it goes back.
TEST_F(PageScaffoldTest, ABackBarAloneOnTheStackOpensTheDrawerAndPushedGoesBack) {
    signIn("MED_REP");
    RouteTable table;
    table.add("/login", RouteFrame::window, namedPage);
    table.add("/marketing/dashboard", RouteFrame::shell, namedPage);
    table.add("/marketing/inventory", RouteFrame::shell, [](const RouteArgs&) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("BackBarPage"));
        auto* column = new QVBoxLayout(page);
        auto* bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, page);
        // The bar only reports the click and the page decides what it means. With the page as
        // context object, the connection ends when the page is destroyed.
        QObject::connect(bar, &PrimaryAppBar::leadingClicked, page, [page] { AppRouter::of(page)->closePage(page); });
        column->addWidget(bar);
        column->addStretch();
        return page;
    });
    // Starting on the inventory route makes that page the only one on the stack, as a "go" would.
    noticeRouter = std::make_unique<AppRouter>(table, QStringLiteral("/marketing/inventory"));
    window->layout()->addWidget(noticeRouter->view());
    router->view()->hide();
    settle();
    // Looks the bar up on each call, since navigation below replaces the current page and a kept
    // pointer would be out of date.
    const auto bar = [this] { return noticeRouter->currentPage()->findChild<PrimaryAppBar*>(); };
    ASSERT_NE(bar(), nullptr);
    // The bar was built with a back arrow, yet it reports the drawer and takes the menu's name
    // because there is no page beneath it.
    EXPECT_TRUE(bar()->leadsToDrawer());
    EXPECT_EQ(bar()->leadingButton()->accessibleName(), QStringLiteral("Menu"));
    QTest::mouseClick(bar()->leadingButton(), Qt::LeftButton);
    settle();
    auto* drawer = window->findChild<ShellDrawer*>();
    ASSERT_NE(drawer, nullptr) << "the alone page's bar opens no drawer";
    EXPECT_TRUE(drawer->isVisible());
    DrawerHost::of(drawer)->close();
    // Waits until the drawer object has left the window, not merely until it is hidden, so the
    // next steps start without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<ShellDrawer*>() == nullptr; }, 2000));

    // go() leaves the dashboard alone on the stack and push() lays the inventory over it, so the
    // same bar now has somewhere to go back to.
    noticeRouter->go(QStringLiteral("/marketing/dashboard"));
    noticeRouter->push(QStringLiteral("/marketing/inventory"));
    settle();
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->leadsToDrawer());
    // Switching language with the page open shows that the button is renamed as a back arrow and
    // does not fall back to the menu.
    switchLanguageForTests("ar");
    settle();
    EXPECT_EQ(bar()->leadingButton()->accessibleName(), QStringLiteral("رجوع"));
    QTest::mouseClick(bar()->leadingButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(noticeRouter->location(), QStringLiteral("/marketing/dashboard"));
}

}  // namespace
