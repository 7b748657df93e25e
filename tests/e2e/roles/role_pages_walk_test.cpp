// Every role's pages, signed in through the login page against the development backend: each location the
// role's navigation bar, drawer and quick actions reach opens its own page (never the notice or the unknown-route
// page, never an empty one) without growing the window past its 1280x720 or asking for more height than the window
// leaves it (only its content scrolls, never its bar), with its floating Quick Actions inside the visible window;
// and every control a user can press there, on the page, in the drawer, the Quick Actions sheet and the sheets its
// tiles open, has an accessible name, in English and in Arabic.
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/home/drawer_items.h"
#include "shell/home/home_shell.h"
#include "shell/home/language_switch.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/nav_item.h"
#include "shell/home/quick_action_tiles.h"
#include "shell/home/quick_actions_button.h"
#include "shell/router/app_router.h"
#include "shell/router/router_entry.h"
#include "shell/router/unavailable_page.h"
#include "shell/router/unknown_route_page.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/page_viewport.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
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

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

namespace {

// The fixture starts the app with these two values, and signIn types the same password for every
// account.
const QString kSecret = QStringLiteral("e2e-roles-signing-secret");
const QString kPassword = QStringLiteral("e2e-roles-password");
// A laptop's window: no page may make it larger.
const QSize kWindow(1280, 720);

using e2e::settle;
using e2e::waitFor;

// The role decides first. Anything with another role still counts when it offers the press action,
// which catches custom painted controls that report no button role.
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

// A control a user types into or sets a value on: a text field, a spin box, a slider, a choice.
bool isEditable(QAccessibleInterface* iface) {
    // Read-only fields are left out, as a user can't change them. Scroll and progress bars are
    // turned away by role before the last test, which takes in any other object with an editable
    // text interface.
    switch (iface->role()) {
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Dial:
        case QAccessible::ComboBox:
            return !iface->state().readOnly;
        case QAccessible::ScrollBar:
        case QAccessible::ProgressBar:
            return false;
        default:
            break;
    }
    return iface->editableTextInterface() && !iface->state().readOnly;
}

// Gives a text such as "Class#name in Parent#name", so that a nameless control can be found in the
// source. Without a QObject behind the interface the text is just "?".
QString describe(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    QString out = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?");
    if (object && !object->objectName().isEmpty()) out += QLatin1Char('#') + object->objectName();
    // Climbs to the nearest ancestor with an object name, passing over those that start with
    // "qt_", which Qt gives to its own inner widgets. Only that one ancestor is added.
    for (QObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            out += QStringLiteral(" in ") + QString::fromLatin1(up->metaObject()->className()) + QLatin1Char('#') +
                   up->objectName();
            break;
        }
    }
    return out;
}

// The pressable objects met on a role's screens, counted once per screen they are on.
struct Tally {
    // "objects" is the sum of named and nameless ones, but "unnamed" is a set of descriptions: two
    // nameless controls with the same description add 2 to "objects" and one entry here.
    int objects = 0;
    int named = 0;
    std::set<QString> unnamed;
};

// Counts the pressable and editable objects on screen and notes those that have no accessible name.
void collectPressable(QAccessibleInterface* iface, Tally& tally, int depth = 0) {
    // An invisible object ends the descent, so its children are not counted either. The depth
    // limit of 60 stops the recursion on a very deep tree.
    if (!iface || depth > 60 || iface->state().invisible) return;
    // A table's cell reads its text; one that shows only a painted control must still say what it is.
    if (isPressable(iface) || isEditable(iface) || iface->role() == QAccessible::Cell) {
        // A name made only of spaces counts as missing. The walk goes on into the children of a
        // counted object as well, so a control inside another is judged on its own.
        ++tally.objects;
        if (iface->text(QAccessible::Name).trimmed().isEmpty()) tally.unnamed.insert(describe(iface));
        else ++tally.named;
    }
    for (int i = 0; i < iface->childCount(); ++i) collectPressable(iface->child(i), tally, depth + 1);
}

// The first visible descendant of type T, or null. The root itself is not considered, and without
// a name any T will do. Visibility includes the ancestors, so a widget on a hidden page does not
// match.
template <typename T>
T* shown(QWidget* root, const char* name = nullptr) {
    for (T* w : root->findChildren<T*>(name ? QString::fromLatin1(name) : QString()))
        if (w->isVisible()) return w;
    return nullptr;
}

// Closes every drawer, sheet and dialog left open over the page and lets them go.
void closeOverlays(QWidget* root) {
    // Works from the root because overlays may hang anywhere in the window, not just under the
    // page. Sheets that have already finished are left alone.
    for (DrawerHost* host : root->findChildren<DrawerHost*>()) host->close();
    for (BottomSheet* sheet : root->findChildren<BottomSheet*>())
        if (!sheet->isFinished()) sheet->close();
    for (ModalDialog* dialog : root->findChildren<ModalDialog*>()) dialog->close();
    // Closing may take a while, so this waits until none of the three kinds is visible. Otherwise
    // the next walk would count the controls of the old overlay.
    e2e::waitFor([&] {
        return !shown<DrawerHost>(root) && !shown<BottomSheet>(root) && !shown<ModalDialog>(root);
    });
    settle();
}

// What is wrong with the page's room: it asks for more height than its viewport has, or its floating Quick
// Actions stand outside what the window shows. Empty when all is well.
QString roomFault(QWidget* root, QWidget* page) {
    // Climbs from the page, the page included, to the nearest PageViewport. A page outside any
    // viewport skips the height check and has only its Quick Actions button checked.
    PageViewport* viewport = nullptr;
    for (QWidget* w = page; w && !viewport; w = w->parentWidget()) viewport = qobject_cast<PageViewport*>(w);
    if (viewport && viewport->page()) {
        const int needs = viewport->page()->minimumSizeHint().height();
        // Only the first fault is returned, so a page that is too tall says nothing about its
        // button.
        if (needs > viewport->viewport()->height())
            return QStringLiteral("needs %1 px in a view of %2").arg(needs).arg(viewport->viewport()->height());
    }
    if (QWidget* quick = shown<QuickActionsButton>(page)) {
        // Both rectangles are in global coordinates, since the button and the window have
        // different parents. The message turns them back into window coordinates: a button 56 high
        // at y 700 in a window of 720 reads "Quick Actions at y 700-755 of a window ending at
        // 720".
        const QRect window(root->mapToGlobal(QPoint(0, 0)), root->size());
        const QRect button(quick->mapToGlobal(QPoint(0, 0)), quick->size());
        if (!window.contains(button))
            return QStringLiteral("Quick Actions at y %1-%2 of a window ending at %3")
                .arg(button.top() - window.top())
                .arg(button.bottom() - window.top())
                .arg(window.height());
    }
    return {};
}

// What a page shows a user: visible texts, buttons or lists.
int visibleContent(QWidget* page) {
    // Counts within the page alone, so the drawer or another overlay can't make an empty page look
    // full. The caller only cares whether the result is 0.
    int shown = 0;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Asks whether the widget would be visible with the page itself shown, leaving aside what
        // lies above the page.
        if (!w->isVisibleTo(page)) continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) ++shown;
        // Buttons, lists and text fields count even when empty; a label counts only with text.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w))
            ++shown;
    }
    return shown;
}

// One place to visit. "push" tells whether it is stacked over the home or replaces the current
// page, and "from" only serves the fault messages.
struct Reached {
    QString location;
    bool push = false;
    QString from;  // "bar", "drawer", "quick action"
};

// Lists each location once, in the order bar, drawer, quick actions. The home is put in "seen" at
// the start and so left out; the caller adds it as the first entry.
std::vector<Reached> reachedLocations(const QString& role, const QString& home) {
    std::vector<Reached> out;
    std::set<QString> seen{home};
    const auto add = [&](const QString& location, bool push, const char* from) {
        // The first source wins: a route on both the bar and a quick action is opened as the bar
        // does it, without a push, and is reported as "bar". Entries without a route are dropped
        // here.
        if (location.isEmpty() || !seen.insert(location).second) return;
        out.push_back({location, push, QString::fromLatin1(from)});
    };
    for (const NavItem& item : navItemsForRole(role, false)) add(item.route, false, "bar");
    // Outreach entries are pushed and role rows replace the page. Drawer entries of other kinds
    // are not visited.
    for (const DrawerItem& item : drawerItemsForRole(role, false)) {
        if (item.kind == DrawerItem::Kind::Outreach) add(item.route, true, "drawer");
        if (item.kind == DrawerItem::Kind::RoleRow) add(item.route, false, "drawer");
    }
    // Only tiles that push a route lead to a page. The others are pressed from the sheet itself in
    // the test below.
    for (const QuickActionTile& tile : quickActionTilesForRole(role, false)) {
        if (tile.action == QuickActionTile::Action::PushRoute) add(tile.route, true, "quick action");
    }
    return out;
}

// The accounts this run walks. The walks over every account take minutes, so the build runs them as several
// programs side by side: TRELLON_WALK_SHARD "i/n" takes the accounts whose place in the list is i modulo n.
std::vector<QString> accountsOfThisShard(const std::vector<QString>& all) {
    // With "1/4" and 17 accounts this takes places 1, 5, 9 and 13. When the variable is unset or
    // has no single slash, index 0 of 1 takes them all. The index counts from 0, and one at or
    // above the count gives an empty list, which the tests reject.
    const QStringList shard = qEnvironmentVariable("TRELLON_WALK_SHARD").split(QLatin1Char('/'));
    const int index = shard.size() == 2 ? shard[0].toInt() : 0;
    // At least 1, since the count is a divisor below.
    const int count = shard.size() == 2 ? std::max(1, shard[1].toInt()) : 1;
    std::vector<QString> mine;
    for (size_t i = 0; i < all.size(); ++i)
        if (static_cast<int>(i % count) == index) mine.push_back(all[i]);
    return mine;
}

// The app is shared by all the tests of this suite. Each test therefore has to end signed out on
// the login page and in English, or the next one starts from the wrong state.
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
        // An empty result stands for any failure: the login page did not come up, or the sign in
        // gave no home. Callers assert that it isn't empty.
        AppRouter& router = routerEntry();
        if (!waitFor([&] { return router.location() == QStringLiteral("/login"); })) return {};
        if (e2e::signInThroughLoginPage(username, kPassword).isEmpty()) return {};
        // The location is read only after settling, so that redirects after the sign in are over.
        settle(20);
        return router.location();
    }

    static inline std::unique_ptr<e2e::App> app;
};

// Faults are gathered and reported at the end, so one run shows all of them. Only a failed sign in
// or sign out stops the test, as nothing after it could be trusted to run as the right account.
TEST_F(RolePagesWalk, EveryLocationOfEveryRoleOpensItsOwnPageAndNamesEveryControl) {
    AppRouter& router = routerEntry();
    std::vector<QString> all;
    for (const DevAccount& account : app->backend().accounts()) all.push_back(account.username);
    // Checked on the full list, before it is split, so that a shrunken account list fails in each
    // shard.
    ASSERT_GE(all.size(), 17u);
    const std::vector<QString> users = accountsOfThisShard(all);
    ASSERT_FALSE(users.empty());
    const int walkedUsers = static_cast<int>(users.size());

    // Every nameless control with the place it was met, while the tallies below are kept per role
    // over all its accounts and both languages.
    std::set<QString> unnamed;
    std::map<QString, Tally> byRole;
    std::vector<std::string> wrongPages;
    int pagesSeen = 0;
    int overlaysSeen = 0;
    for (const QString& user : users) {
        SCOPED_TRACE(user.toStdString());
        for (const char* language : {"en", "ar"}) {
            // Set while the app is still on the login page, so the sign in and every page after it
            // run in this language.
            QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
            const QString home = signIn(user);
            ASSERT_FALSE(home.isEmpty()) << "no home after signing in";
            // The role is read after signing in, because the locations to visit depend on it.
            const QString role = currentRoleEntry().value();
            std::vector<Reached> locations{{home, false, QStringLiteral("home")}};
            for (const Reached& r : reachedLocations(role, home)) locations.push_back(r);

            for (const Reached& reached : locations) {
                // Each location is opened from the home, so a pushed page has the home beneath it
                // and nothing left from the location before. The home entry comes first and is
                // already open.
                if (reached.location != home) {
                    router.go(home);
                    settle();
                    reached.push ? router.push(reached.location) : router.go(reached.location);
                }
                settle(20);
                QWidget* page = router.currentPage();
                // The place as reports name it, for example "pharmacy ar home /partner/pharmacy".
                const QString where = user + QLatin1Char(' ') + QLatin1String(language) + QLatin1Char(' ') +
                                      reached.from + QLatin1Char(' ') + reached.location;
                if (!page || qobject_cast<UnknownRoutePage*>(page) || qobject_cast<UnavailablePage*>(page)) {
                    wrongPages.push_back((where + QStringLiteral(": notice or unknown-route page")).toStdString());
                    // A wrong page is neither counted in pagesSeen nor walked; its controls would
                    // say nothing about the expected one.
                    continue;
                }
                if (visibleContent(page) == 0) wrongPages.push_back((where + QStringLiteral(": empty")).toStdString());
                ++pagesSeen;
                // The size catches a page that has already stretched the window, and the minimum
                // size one that would not let it shrink back to 1280x720. Either alone is a fault.
                if (app->root()->size() != kWindow || app->root()->minimumSizeHint().height() > kWindow.height() ||
                    app->root()->minimumSizeHint().width() > kWindow.width()) {
                    wrongPages.push_back((where + QStringLiteral(": the window is %1x%2, at least %3x%4")
                                                      .arg(app->root()->width())
                                                      .arg(app->root()->height())
                                                      .arg(app->root()->minimumSizeHint().width())
                                                      .arg(app->root()->minimumSizeHint().height()))
                                             .toStdString());
                }
                if (const QString fault = roomFault(app->root(), page); !fault.isEmpty())
                    wrongPages.push_back((where + QStringLiteral(": ") + fault).toStdString());
                // Starts at the root window, so the bar and any open overlay are taken along with
                // the page. An object that stays visible under an overlay is therefore counted
                // again for that overlay.
                const auto walk = [&](const QString& what) {
                    Tally here;
                    collectPressable(QAccessible::queryAccessibleInterface(app->root()), here);
                    Tally& tally = byRole[role];
                    tally.objects += here.objects;
                    tally.named += here.named;
                    for (const QString& control : here.unnamed) {
                        tally.unnamed.insert(control);
                        // The place becomes part of the entry here, so the same control is listed
                        // for each page and language where it lacks a name; the role's set holds
                        // it once.
                        unnamed.insert(control + QStringLiteral(" (") + where + what + ')');
                    }
                };
                walk({});
                // The drawer and Quick Actions are walked from the home only, which spares
                // repeating them on each page.
                if (reached.location != home) continue;
                // On the home: the drawer, the Quick Actions sheet, and each sheet or dialog its tiles open.
                if (QAbstractButton* menu = shown<QAbstractButton>(page, "AppBarMenu")
                                                ? shown<QAbstractButton>(page, "AppBarMenu")
                                                : shown<QAbstractButton>(page, "DrawerButton")) {
                    menu->click();
                    // A drawer that doesn't open adds nothing to overlaysSeen, and the total at
                    // the end has to make up for it.
                    if (waitFor([&] { return shown<DrawerHost>(app->root()) != nullptr; })) {
                        settle(20);
                        walk(QStringLiteral(" drawer"));
                        ++overlaysSeen;
                    }
                    closeOverlays(app->root());
                }
                auto* quick = shown<QuickActionsButton>(page);
                if (!quick) continue;
                // Taken in the current language, as the labels go into the reports.
                const std::vector<QuickActionTile> tiles = quickActionTilesForRole(role, isArabic());
                // The turn with t = -1 walks the sheet itself, and the turns from 0 on press one
                // tile each. Every turn opens the sheet anew, because closeOverlays has shut it at
                // the end of the turn before.
                for (int t = -1; t < static_cast<int>(tiles.size()); ++t) {
                    // These tiles lead to pages that reachedLocations has already put on the list.
                    if (t >= 0 && tiles[static_cast<size_t>(t)].action == QuickActionTile::Action::PushRoute) continue;
                    quick->click();
                    // If the panel does not open once, the remaining tiles are given up.
                    if (!waitFor([&] { return quick->openPanel() != nullptr; })) break;
                    settle(20);
                    if (t < 0) {
                        walk(QStringLiteral(" quick actions"));
                        ++overlaysSeen;
                    } else if (t < static_cast<int>(quick->openPanel()->tiles().size())) {
                        // The tile is found by its place, so the panel's buttons must be in the
                        // order of the tiles list. The bound above covers a panel with fewer
                        // buttons.
                        quick->openPanel()->tiles()[static_cast<size_t>(t)]->click();
                        settle(30);
                        // A tile that brings up neither a sheet nor a dialog is not walked or
                        // counted.
                        if (shown<BottomSheet>(app->root()) || shown<ModalDialog>(app->root())) {
                            walk(QStringLiteral(" tile ") + tiles[static_cast<size_t>(t)].label);
                            ++overlaysSeen;
                        }
                    }
                    closeOverlays(app->root());
                }
            }
            // Leaves any pushed page before signing out.
            router.go(home);
            settle();
            HomeShell::signOut(&router);
            // Both must hold: the login page is shown and the user is gone from the auth state.
            // Going by the location alone could start the next sign in with the old user still
            // set.
            ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; }));
            settle();
        }
    }
    // The other tests share this app and would otherwise run in Arabic.
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    for (const auto& [role, tally] : byRole)
        std::cout << "accessibility walk " << role.toStdString() << ": objects " << tally.objects << ", named "
                  << tally.named << ", unnamed " << tally.unnamed.size() << "\n";
    // About six pages an account, and its drawer and Quick Actions in either language.
    EXPECT_GT(pagesSeen, 5 * walkedUsers);
    // A drawer and a Quick Actions sheet in two languages make 4 overlays for an account that has
    // both, so more than 2 on average leaves room for homes without one of them. Both limits grow
    // with the accounts walked and so hold in a shard too.
    EXPECT_GT(overlaysSeen, 2 * walkedUsers) << "the drawer and the Quick Actions of every role";
    // Each fault becomes a failure of its own, without stopping the loop.
    for (const std::string& wrong : wrongPages) ADD_FAILURE() << wrong;
    std::string list;
    for (const QString& control : unnamed) list += "\n  " + control.toStdString();
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " pressable or editable controls without a name:" << list;
}

// The first shown pressable of the window whose name is one of names (in either language).
QAccessibleInterface* shownPressable(QAccessibleInterface* iface, const QStringList& names, int depth = 0) {
    // Goes depth first and tests a parent before its children. The name must match in full once
    // trimmed, unlike in pressNamedStart. Null means that nothing visible matches.
    if (!iface || depth > 60 || iface->state().invisible) return nullptr;
    if (isPressable(iface) && names.contains(iface->text(QAccessible::Name).trimmed())) return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* found = shownPressable(iface->child(i), names, depth + 1)) return found;
    return nullptr;
}

// Goes through the accessibility action rather than a mouse click, so it also works for painted
// controls without a widget. The interface must offer actions.
void press(QAccessibleInterface* iface) { iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }

// Both languages are listed, so the search doesn't depend on the one in use.
const QStringList kMenuNames{QStringLiteral("Menu"), QStringLiteral("القائمة")};
const QStringList kBackNames{QStringLiteral("Back"), QStringLiteral("رجوع")};

// Each route is opened twice, first replacing the stack and then pushed over the home, because the
// bar has to look different: the menu and no Back in the first case, either of them in the second.
// As in the walk above, faults are collected and reported at the end.
TEST_F(RolePagesWalk, EveryBarAndDrawerEntryOfEveryRoleHasTheShellMenuAndBackWhenPushed) {
    AppRouter& router = routerEntry();
    std::vector<std::string> faults;
    int entries = 0;
    std::vector<QString> all;
    for (const DevAccount& account : app->backend().accounts()) all.push_back(account.username);
    ASSERT_GE(all.size(), 17u);
    const std::vector<QString> users = accountsOfThisShard(all);
    ASSERT_FALSE(users.empty());
    for (const QString& user : users) {
        SCOPED_TRACE(user.toStdString());
        const QString home = signIn(user);
        ASSERT_FALSE(home.isEmpty()) << "no home after signing in";
        const QString role = currentRoleEntry().value();
        // The navigation bar's entries and the drawer's rows: both replace the stack with their page.
        QStringList routes;
        for (const NavItem& item : navItemsForRole(role, false)) routes << item.route;
        // A row that the bar already offers is skipped, so it isn't tested twice.
        for (const DrawerItem& item : drawerItemsForRole(role, false))
            if (item.kind == DrawerItem::Kind::RoleRow && !routes.contains(item.route)) routes << item.route;
        for (const QString& route : routes) {
            ++entries;
            const std::string where = (user + QLatin1Char(' ') + route).toStdString();
            // The search covers the whole window, so the menu and Back are found wherever the page
            // or the shell puts them.
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(app->root());
            // From the bar: the shell's menu, whose drawer holds Sign Out and the language switch; no arrow that
            // would lead nowhere.
            router.go(home);
            settle();
            router.go(route);
            settle(20);
            // Only two routes are pictured. The last part of the route follows the user directly:
            // "med_rep" on "/b2b/catalog" would give "bar_menu_med_repcatalog".
            if (route == QStringLiteral("/marketing/performance") || route == QStringLiteral("/b2b/catalog"))
                saveScreenshot(app->root(), QStringLiteral("bar_menu_") + user + route.section(QLatin1Char('/'), -1));
            // The page has replaced the stack, so a Back here would have no page to return to.
            if (shownPressable(window, kBackNames)) faults.push_back(where + ": a Back with nothing beneath");
            if (QAccessibleInterface* menu = shownPressable(window, kMenuNames)) {
                press(menu);
                // An open drawer is not enough: its Sign Out and its language switch must both be
                // visible.
                const bool drawer = waitFor([&] {
                    auto* open = shown<ShellDrawer>(app->root());
                    return open && open->signOutButton()->isVisible() && open->languageSwitch()->isVisible();
                }, 5000);
                if (!drawer) faults.push_back(where + ": the menu brings no drawer with Sign Out and the language");
                // Closed before the page is opened the second time, so the search for Back and the
                // menu doesn't look into the drawer.
                closeOverlays(app->root());
            } else {
                faults.push_back(where + ": no menu");
            }
            // Pushed over the home (as a tile or a link opens it): a Back that returns there, unless the page leads
            // with the menu.
            router.go(home);
            settle();
            router.push(route);
            settle(20);
            // A Back that exists is always tried, and must return to the home. The menu is
            // accepted only in place of a missing Back, and is not pressed again here.
            if (QAccessibleInterface* back = shownPressable(window, kBackNames)) {
                press(back);
                if (!waitFor([&] { return router.location() == home; }, 5000))
                    faults.push_back(where + ": pushed, its Back does not return to the home");
            } else if (!shownPressable(window, kMenuNames)) {
                faults.push_back(where + ": pushed, neither Back nor the menu");
            }
        }
        // Signing out from the home leaves no pushed page behind for the next account.
        router.go(home);
        settle();
        HomeShell::signOut(&router);
        ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; }));
        settle();
    }
    // A check on the test itself: with 17 accounts at least 68 entries must have been visited. It
    // is a total, so one role may have fewer than 4.
    EXPECT_GE(entries, static_cast<int>(users.size()) * 4);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The first id in a backend list the account reads (a lead, a tenant, a campaign): asked past the app.
QString firstListedId(DevBackend& backend, const QString& username, const QString& path) {
    // Empty when the account is unknown, the reply is no JSON object with "data", or no listed
    // item has an id. The caller then leaves out the pages that need one.
    DevAccount* account = backend.findAccount(username);
    if (!account) return {};
    DevRequest request;
    request.method = "GET";
    request.path = path;
    // The token is issued by the backend itself for this account, so no one has to be signed in to
    // the app yet.
    request.headers["authorization"] = "Bearer " + backend.issueTokens(*account).access.toUtf8();
    const DevReply reply = backend.dispatch(std::move(request));
    // The last argument turns exceptions off: a body that can't be parsed gives a discarded value,
    // which is not an object and so ends in the empty result.
    const auto body = nlohmann::ordered_json::parse(reply.body.toStdString(), nullptr, false);
    // Searches depth first for an object with an id inside an array. The id of an object outside
    // an array is passed over: {"data":{"id":7,"results":[{"id":1002}]}} gives "1002". The ordered
    // JSON type keeps the reply's order, so "first" means first as listed.
    std::function<QString(const nlohmann::ordered_json&)> find = [&](const nlohmann::ordered_json& value) -> QString {
        if (value.is_array()) {
            for (const auto& item : value) {
                if (item.is_object() && item.contains("id")) {
                    const auto& id = item["id"];
                    // Ids may be integers or strings, and both come back as text, ready to be
                    // joined to a route. With an id of another type the search goes on inside the
                    // item.
                    if (id.is_number_integer()) return QString::number(id.get<qint64>());
                    if (id.is_string()) return QString::fromStdString(id.get<std::string>());
                }
                if (QString found = find(item); !found.isEmpty()) return found;
            }
        } else if (value.is_object()) {
            for (const auto& [key, item] : value.items())
                if (QString found = find(item); !found.isEmpty()) return found;
        }
        return {};
    };
    return body.is_object() && body.contains("data") ? find(body["data"]) : QString();
}

// Presses the shown control with the object name (a button, a pressable card) as a screen reader would.
bool pressObject(QWidget* root, const char* objectName) {
    // Several widgets may share the object name, so hidden ones and those without actions are
    // skipped until one can be pressed.
    for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(objectName))) {
        if (!w->isVisible()) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || !iface->actionInterface()) continue;
        press(iface);
        // True means that the press was sent, not that something opened; the caller waits for the
        // sheet itself.
        return true;
    }
    return false;
}

// Presses the first painted card button of the window whose name starts with one of prefixes.
bool pressNamedStart(QAccessibleInterface* iface, const QStringList& prefixes, int depth = 0) {
    // Compares the start of the name only, so a card whose name goes on after the label still
    // matches. A parent is tried before its children, and the search ends with the first press.
    if (!iface || depth > 60 || iface->state().invisible) return false;
    if (isPressable(iface)) {
        const QString name = iface->text(QAccessible::Name);
        for (const QString& prefix : prefixes) {
            if (name.startsWith(prefix)) {
                press(iface);
                return true;
            }
        }
    }
    for (int i = 0; i < iface->childCount(); ++i)
        if (pressNamedStart(iface->child(i), prefixes, depth + 1)) return true;
    return false;
}

// Covers what the walks over the bar and drawer don't reach: pages opened by a push, many of them
// with an id, and the sheets opened by a control on a page. It uses six fixed accounts and is not
// split into shards.
TEST_F(RolePagesWalk, EveryPushedPageAndSheetNamesEveryControl) {
    AppRouter& router = routerEntry();
    DevBackend& backend = app->backend();
    std::set<QString> unnamed;
    std::set<QString> opened;
    int walked = 0;
    int sheets = 0;
    // What a sheet or dialog is opened by, on the page it sits on.
    struct Opener {
        // Each opener uses one of two ways: with an object name the control is pressed through its
        // widget, and with a null one the window is searched for the prefixes.
        QString location;
        const char* objectName = nullptr;  // a control to press, or
        QStringList namePrefixes;          // a painted card button to press
    };
    for (const char* username : {"med_rep", "distributor", "supervisor_distributor", "supplier", "hospital_admin",
                                 "pharmacy"}) {
        const QString user = QString::fromLatin1(username);
        // The ids are fetched before the sign in, once per account, and serve both languages. An
        // account without such a list gets an empty id.
        const QString lead = firstListedId(backend, user, QStringLiteral("marketing/leads/"));
        const QString tenant = firstListedId(backend, user, QStringLiteral("b2b/turnkey/network/"));
        const QString campaign = firstListedId(backend, user, QStringLiteral("marketing/campaigns/"));
        const QString follower = firstListedId(backend, user, QStringLiteral("marketing/users/follow-up/"));
        // Eight pages that need no id; those with an id are added below when the account has one.
        QStringList pushed{QStringLiteral("/marketing/leads/create"), QStringLiteral("/marketing/campaigns/create"),
                           QStringLiteral("/notifications"), QStringLiteral("/profile/edit"),
                           QStringLiteral("/distributor/onboard/clinic"), QStringLiteral("/distributor/onboard/partner"),
                           QStringLiteral("/b2b/deploy/clinic"), QStringLiteral("/b2b/deploy/hospital")};
        if (!lead.isEmpty())
            pushed << QStringLiteral("/marketing/lead/") + lead << QStringLiteral("/marketing/visit/") + lead
                   << QStringLiteral("/marketing/convert/") + lead;
        if (!tenant.isEmpty()) pushed << QStringLiteral("/b2b/proxy/") + tenant;
        if (!campaign.isEmpty()) pushed << QStringLiteral("/marketing/campaigns/") + campaign;
        if (!follower.isEmpty()) pushed << QStringLiteral("/marketing/outreach/") + follower;
        // All accounts get the same openers, even if a page or control is not there for them; such
        // an opener is simply skipped. The prefixes are given in both languages because the list
        // is built once for both passes.
        std::vector<Opener> openers{
            {QStringLiteral("/marketing/inventory"), "RequestSamples", {}},
            {QStringLiteral("/distributor/dashboard"), "CommissionCard3", {}},
            {QStringLiteral("/supervisor/team-activities"), nullptr,
             {QStringLiteral("Coach & Guide Rep"), QStringLiteral("Edit Coaching"), QStringLiteral("توجيه ومساعدة"),
              QStringLiteral("تعديل التوجيه")}},
        };
        // A lead's page needs its id, so its delete dialog is tried only for accounts that list a
        // lead.
        if (!lead.isEmpty()) openers.push_back({QStringLiteral("/marketing/lead/") + lead, "DeleteLead", {}});
        SCOPED_TRACE(user.toStdString());
        for (const char* language : {"en", "ar"}) {
            QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
            const QString home = signIn(user);
            ASSERT_FALSE(home.isEmpty()) << "no home after signing in";
            // Only nameless controls are kept here; this test makes no count per role.
            const auto walk = [&](const QString& where) {
                Tally here;
                collectPressable(QAccessible::queryAccessibleInterface(app->root()), here);
                for (const QString& control : here.unnamed)
                    unnamed.insert(control + QStringLiteral(" (") + user + QLatin1Char(' ') +
                                   QLatin1String(language) + QLatin1Char(' ') + where + ')');
            };
            for (const QString& location : pushed) {
                router.go(home);
                settle();
                router.push(location);
                settle(30);
                QWidget* page = router.currentPage();
                // Not every account knows every route, so an unknown one is passed over. The total
                // at the end keeps this from hiding too much.
                if (!page || qobject_cast<UnknownRoutePage*>(page)) continue;
                walk(location);
                ++walked;
            }
            for (const Opener& opener : openers) {
                router.go(home);
                settle();
                // A lead's page is pushed over the home as a detail page, and the other pages
                // replace it.
                opener.location.startsWith(QStringLiteral("/marketing/lead/")) ? router.push(opener.location)
                                                                                : router.go(opener.location);
                settle(30);
                QAccessibleInterface* window = QAccessible::queryAccessibleInterface(app->root());
                // A named control may appear only after its page has its data, so it gets up to
                // 5000 to become visible. For prefixes there is no widget to wait for, and the
                // limit of 1 ends the wait at once. Whether it succeeded is left to the press
                // below.
                waitFor([&] {
                    return opener.objectName ? app->root()->findChild<QWidget*>(QString::fromLatin1(opener.objectName)) &&
                                                   app->root()->findChild<QWidget*>(QString::fromLatin1(opener.objectName))->isVisible()
                                             : false;
                }, opener.objectName ? 5000 : 1);
                settle(10);
                const bool pressed = opener.objectName ? pressObject(app->root(), opener.objectName)
                                                       : pressNamedStart(window, opener.namePrefixes);
                if (!pressed) continue;
                // Without a sheet or dialog there is nothing to walk or close, so the next opener
                // starts from the home again.
                if (!waitFor([&] { return shown<BottomSheet>(app->root()) || shown<ModalDialog>(app->root()); }, 5000))
                    continue;
                settle(20);
                // For prefixes the first one is the label in both languages, so the coaching sheet
                // is recorded as "Coach & Guide Rep" even when its Arabic button was pressed.
                const QString what =
                    opener.objectName ? QString::fromLatin1(opener.objectName) : opener.namePrefixes.first();
                walk(opener.location + QStringLiteral(" sheet of ") + what);
                opened.insert(what);
                ++sheets;
                closeOverlays(app->root());
            }
            router.go(home);
            settle();
            HomeShell::signOut(&router);
            ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; }));
            settle();
        }
    }
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    // The eight fixed pages for 6 accounts in 2 languages make 96. More than that is required, so
    // at least some pages with an id must have been walked too.
    EXPECT_GT(walked, 6 * 2 * 8);
    // The sample request, the payout claim, the coaching sheet and the lead's deletion, each opened as a screen
    // reader opens it.
    EXPECT_GE(sheets, 2 * 4);
    // The count alone could be reached by one sheet opened many times. The set demands that each
    // of the four opened for at least one account.
    EXPECT_EQ(opened, (std::set<QString>{QStringLiteral("RequestSamples"), QStringLiteral("CommissionCard3"),
                                         QStringLiteral("Coach & Guide Rep"), QStringLiteral("DeleteLead")}));
    // Lists each nameless control with its account, language and place in a single failure
    // message.
    std::string list;
    for (const QString& control : unnamed) list += "\n  " + control.toStdString();
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " pressable or editable controls without a name:" << list;
}

}  // namespace
