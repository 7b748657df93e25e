// A signed-in user's road through the shell against the development backend: the navigation bar, the bell and
// the notifications centre, Arabic, the profile page, and signing out to the login page, all through the
// pages' own buttons.
#include "core/offline/connectivity_monitor.h"
#include "core/l10n/locale_controller.h"
#include "core/storage/session_store.h"
#include "core/theme/root_app.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/home/home_shell.h"
#include "shell/home/language_switch.h"
#include "shell/home/nav_bars.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/notifications/notification_bell.h"
#include "shell/notifications/notifications_center_screen.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/notifications/notifications_list.h"
#include "shell/profile/profile_screen.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/router_entry.h"
#include "shell/router/unavailable_page.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/quick_actions_button.h"
#include "shell/ui/window_overlay.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kSecret = QStringLiteral("e2e-shell-signing-secret");
const QString kPassword = QStringLiteral("e2e-shell-password");

using e2e::settle;
using e2e::waitFor;

HomeShell* shellOf(AppRouter& router) {
    QWidget* page = router.currentPage();
    return HomeShell::of(page);
}

// The development backend behind the real services, the root app and the app's router, made once for the
// suite (the app's router lives for the run); every case starts on the login page in English.
class ShellRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        storage = std::make_shared<InMemorySecureStorage>();
        app = std::make_unique<e2e::App>(e2e::App::Options{
            .signingSecret = kSecret, .accountPassword = kPassword, .storage = storage, .shellRoutes = true});
        root = app->root();
    }

    static void TearDownTestSuite() {
        root = nullptr;
        app.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(waitFor([&] { return routerEntry().location() == QStringLiteral("/login"); }));
        settle();
    }

    void TearDown() override { QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en"))); }

    // Presses the drawer's "Sign Out" and checks that the session is gone.
    void signOutThrough(ShellDrawer* drawer) {
        AppRouter& router = routerEntry();
        QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login"); }));
        EXPECT_EQ(router.locations(), QStringList({"/login"}));
        ASSERT_TRUE(waitFor([] { return !authEntry()->state().isAuthenticated && !authEntry()->state().user; }));
        ASSERT_TRUE(waitFor([&] { return !storage->value(QStringLiteral("access_token")).has_value(); }));
        EXPECT_EQ(existingNotificationsController(), nullptr);
        EXPECT_EQ(QCoro::waitFor(SessionStore::instance().readAccessToken()), std::nullopt);
        EXPECT_NE(qobject_cast<LoginScreen*>(router.currentPage()), nullptr);
    }

    static inline std::shared_ptr<InMemorySecureStorage> storage;
    static inline std::unique_ptr<e2e::App> app;
    static inline RootApp* root = nullptr;
};

TEST_F(ShellRoad, ARepresentativeWorksThroughTheShellAndSignsOut) {
    AppRouter& router = routerEntry();
    app->signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard"));
    if (HasFatalFailure()) return;

    // The shell's bar moves between the representative's pages.
    HomeShell* shell = shellOf(router);
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->isWide());
    QTest::mouseClick(shell->topBar()->chips()[2], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/pipeline"); }));
    settle();
    QTest::mouseClick(shellOf(router)->topBar()->chips()[0], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/dashboard"); }));
    settle();

    // The page's own bell opens the centre.
    auto* bell = router.currentPage()->findChild<NotificationBell*>();
    ASSERT_NE(bell, nullptr);
    ASSERT_TRUE(bell->isVisible());
    ASSERT_TRUE(waitFor([&] { return bell->shownCount() > 0; }));
    const qint64 unreadBefore = bell->shownCount();
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/notifications"); }));
    auto* centre = qobject_cast<NotificationsCenterScreen*>(router.currentPage());
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(waitFor([&] { return centre->content() == NotificationsCenterScreen::Content::list; }));
    settle();

    // Mark one unread notification without a link read: the count drops by one and the user stays here.
    auto* model = centre->listModel();
    int row = -1;
    for (int i = 0; i < model->rowCount(); ++i) {
        const AppNotification* n = model->notificationAt(i);
        if (n && !n->isRead && !n->link) {
            row = i;
            break;
        }
    }
    ASSERT_GE(row, 0);
    const qint64 markedId = model->notificationAt(row)->id;
    centre->listView()->scrollTo(model->index(row, 0));
    settle();
    const QRect rect = centre->listView()->visualRect(model->index(row, 0));
    QTest::mouseClick(centre->listView()->viewport(), Qt::LeftButton, {}, rect.center());
    auto controller = notificationsEntry();
    ASSERT_TRUE(waitFor([&] { return controller->state().unreadCount == unreadBefore - 1; }));
    EXPECT_EQ(router.location(), QStringLiteral("/notifications"));
    for (const auto& n : controller->state().notifications) {
        if (n.id == markedId) {
            EXPECT_TRUE(n.isRead);
        }
    }
    saveScreenshot(root, "e2e_notifications_centre_en");

    // Back on the dashboard, the drawer switches to Arabic: the layout flips and the page stays.
    QTest::mouseClick(centre->appBar()->leadingButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/dashboard"); }));
    auto* drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    QTest::mouseClick(drawer->languageSwitch()->arabicChip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::layoutDirection() == Qt::RightToLeft; }));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/dashboard"));
    EXPECT_EQ(shellOf(router)->topBar()->chips()[0]->text(), QStringLiteral("الرئيسية"));
    EXPECT_EQ(drawer->signOutButton()->text(), QStringLiteral("تسجيل الخروج"));
    QTest::qWait(400);  // the drawer slides over to the right-hand edge
    saveScreenshot(root, "e2e_drawer_ar");

    // The avatar opens the profile page over the dashboard; a save reaches the server and the session.
    QTest::mouseClick(drawer->avatar(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/profile/edit"); }));
    EXPECT_EQ(router.locations(), QStringList({"/marketing/dashboard", "/profile/edit"}));
    auto* profile = qobject_cast<ProfileScreen*>(router.currentPage());
    ASSERT_NE(profile, nullptr);
    settle();
    profile->field(QStringLiteral("City"))->setText(QStringLiteral("Aden"));
    QTest::mouseClick(profile->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return SnackBar::current(profile) &&
               SnackBar::current(profile)->text() == QStringLiteral("✅ Profile and settings saved successfully!");
    }));
    EXPECT_EQ(authEntry()->state().user->city, QStringLiteral("Aden"));
    saveScreenshot(root, "e2e_profile_ar");

    // Signing out from the profile page's drawer lands on the login page and clears the session.
    drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    signOutThrough(drawer);
}

TEST_F(ShellRoad, APartnerFindsTheDrawerOnItsDashboardAndSignsOut) {
    AppRouter& router = routerEntry();
    app->signIn(QStringLiteral("pharmacy"), QStringLiteral("/partner/pharmacy"));
    if (HasFatalFailure()) return;
    ASSERT_NE(shellOf(router), nullptr);
    EXPECT_EQ(qobject_cast<UnavailablePage*>(router.currentPage()), nullptr);
    auto* scaffold = router.currentPage()->findChild<PageScaffold*>();
    ASSERT_NE(scaffold, nullptr);
    EXPECT_TRUE(scaffold->quickActions()->isVisible());

    auto* drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->roleChipText(), QStringLiteral("PHARMACY"));
    QTest::mouseClick(drawer->languageSwitch()->arabicChip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::layoutDirection() == Qt::RightToLeft; }));
    settle();
    EXPECT_EQ(drawer->signOutButton()->text(), QStringLiteral("تسجيل الخروج"));
    EXPECT_EQ(scaffold->appBar()->title(), QStringLiteral("لوحة تسويق الصيدلية والوصفات"));
    QTest::qWait(400);
    saveScreenshot(root, "e2e_partner_dashboard_drawer_ar");

    QTest::mouseClick(drawer->languageSwitch()->englishChip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::layoutDirection() == Qt::LeftToRight; }));
    settle();
    EXPECT_EQ(drawer->signOutButton()->text(), QStringLiteral("Sign Out"));
    EXPECT_EQ(router.location(), QStringLiteral("/partner/pharmacy"));
    signOutThrough(drawer);
}

}  // namespace
