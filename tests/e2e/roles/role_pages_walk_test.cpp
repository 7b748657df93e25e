// Every role's pages, signed in through the login page against the development backend: each location the
// role's navigation bar, drawer and quick actions reach opens its own page (never the notice or the unknown-route
// page, never an empty one) without growing the window past its 1280x720, and every control a user can press
// there has an accessible name, in English and in Arabic.
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/home/drawer_items.h"
#include "shell/home/home_shell.h"
#include "shell/home/nav_item.h"
#include "shell/home/quick_action_tiles.h"
#include "shell/router/app_router.h"
#include "shell/router/router_entry.h"
#include "shell/router/unavailable_page.h"
#include "shell/router/unknown_route_page.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

const QString kSecret = QStringLiteral("e2e-roles-signing-secret");
const QString kPassword = QStringLiteral("e2e-roles-password");
// A laptop's window: no page may make it larger.
const QSize kWindow(1280, 720);

using e2e::settle;
using e2e::waitFor;

bool isPressable(QAccessibleInterface* iface) {
    switch (iface->role()) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonMenu:
        case QAccessible::Link:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
            return true;
        default:
            break;
    }
    QAccessibleActionInterface* actions = iface->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

QString describe(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    QString out = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?");
    if (object && !object->objectName().isEmpty()) out += QLatin1Char('#') + object->objectName();
    for (QObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            out += QStringLiteral(" in ") + QString::fromLatin1(up->metaObject()->className()) + QLatin1Char('#') +
                   up->objectName();
            break;
        }
    }
    return out;
}

// The pressable objects on screen that have no accessible name.
void collectUnnamed(QAccessibleInterface* iface, std::set<QString>& unnamed, int depth = 0) {
    if (!iface || depth > 60 || iface->state().invisible) return;
    if (isPressable(iface) && iface->text(QAccessible::Name).trimmed().isEmpty()) unnamed.insert(describe(iface));
    for (int i = 0; i < iface->childCount(); ++i) collectUnnamed(iface->child(i), unnamed, depth + 1);
}

// What a page shows a user: visible texts, buttons or lists.
int visibleContent(QWidget* page) {
    int shown = 0;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page)) continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) ++shown;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w))
            ++shown;
    }
    return shown;
}

struct Reached {
    QString location;
    bool push = false;
    QString from;  // "bar", "drawer", "quick action"
};

std::vector<Reached> reachedLocations(const QString& role, const QString& home) {
    std::vector<Reached> out;
    std::set<QString> seen{home};
    const auto add = [&](const QString& location, bool push, const char* from) {
        if (location.isEmpty() || !seen.insert(location).second) return;
        out.push_back({location, push, QString::fromLatin1(from)});
    };
    for (const NavItem& item : navItemsForRole(role, false)) add(item.route, false, "bar");
    for (const DrawerItem& item : drawerItemsForRole(role, false)) {
        if (item.kind == DrawerItem::Kind::Outreach) add(item.route, true, "drawer");
        if (item.kind == DrawerItem::Kind::RoleRow) add(item.route, false, "drawer");
    }
    for (const QuickActionTile& tile : quickActionTilesForRole(role, false)) {
        if (tile.action == QuickActionTile::Action::PushRoute) add(tile.route, true, "quick action");
    }
    return out;
}

class RolePagesWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app = std::make_unique<e2e::App>(e2e::App::Options{.signingSecret = kSecret,
                                                           .accountPassword = kPassword,
                                                           .windowSize = kWindow,
                                                           .shellRoutes = true,
                                                           .appLook = true});
    }
    static void TearDownTestSuite() { app.reset(); }

    // Signs in through the login page's own fields; the role's home once the router has settled on it.
    QString signIn(const QString& username) {
        AppRouter& router = routerEntry();
        if (!waitFor([&] { return router.location() == QStringLiteral("/login"); })) return {};
        auto* login = qobject_cast<LoginScreen*>(router.currentPage());
        if (!login) return {};
        QSignalSpy loaded(login, &LoginScreen::savedCredentialsLoaded);
        loaded.wait(300);
        login->identifierField()->clear();
        QTest::keyClicks(login->identifierField(), username);
        login->passwordField()->clear();
        QTest::keyClicks(login->passwordField(), kPassword);
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
        if (!waitFor([&] { return router.location() != QStringLiteral("/login") && authEntry()->state().user; }))
            return {};
        settle(20);
        return router.location();
    }

    static inline std::unique_ptr<e2e::App> app;
};

TEST_F(RolePagesWalk, EveryLocationOfEveryRoleOpensItsOwnPageAndNamesEveryControl) {
    AppRouter& router = routerEntry();
    std::vector<QString> users;
    for (const DevAccount& account : app->backend().accounts()) users.push_back(account.username);
    ASSERT_GE(users.size(), 17u);

    std::set<QString> unnamed;
    std::vector<std::string> wrongPages;
    int pagesSeen = 0;
    for (const QString& user : users) {
        SCOPED_TRACE(user.toStdString());
        for (const char* language : {"en", "ar"}) {
            QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
            const QString home = signIn(user);
            ASSERT_FALSE(home.isEmpty()) << "no home after signing in";
            const QString role = currentRoleEntry().value();
            std::vector<Reached> locations{{home, false, QStringLiteral("home")}};
            for (const Reached& r : reachedLocations(role, home)) locations.push_back(r);

            for (const Reached& reached : locations) {
                if (reached.location != home) {
                    router.go(home);
                    settle();
                    reached.push ? router.push(reached.location) : router.go(reached.location);
                }
                settle(20);
                QWidget* page = router.currentPage();
                const QString where = user + QLatin1Char(' ') + QLatin1String(language) + QLatin1Char(' ') +
                                      reached.from + QLatin1Char(' ') + reached.location;
                if (!page || qobject_cast<UnknownRoutePage*>(page) || qobject_cast<UnavailablePage*>(page)) {
                    wrongPages.push_back((where + QStringLiteral(": notice or unknown-route page")).toStdString());
                    continue;
                }
                if (visibleContent(page) == 0) wrongPages.push_back((where + QStringLiteral(": empty")).toStdString());
                ++pagesSeen;
                if (app->root()->size() != kWindow || app->root()->minimumSizeHint().height() > kWindow.height() ||
                    app->root()->minimumSizeHint().width() > kWindow.width()) {
                    wrongPages.push_back((where + QStringLiteral(": the window is %1x%2, at least %3x%4")
                                                      .arg(app->root()->width())
                                                      .arg(app->root()->height())
                                                      .arg(app->root()->minimumSizeHint().width())
                                                      .arg(app->root()->minimumSizeHint().height()))
                                             .toStdString());
                }
                std::set<QString> here;
                collectUnnamed(QAccessible::queryAccessibleInterface(app->root()), here);
                for (const QString& control : here) unnamed.insert(control + QStringLiteral(" (") + where + ')');
            }
            router.go(home);
            settle();
            HomeShell::signOut(&router);
            ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; }));
            settle();
        }
    }
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    EXPECT_GT(pagesSeen, 100);
    for (const std::string& wrong : wrongPages) ADD_FAILURE() << wrong;
    std::string list;
    for (const QString& control : unnamed) list += "\n  " + control.toStdString();
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " pressable controls without a name:" << list;
}

}  // namespace
