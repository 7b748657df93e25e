// The pages a user met cut or covered, signed in against the development backend and shown in a window 560 px
// wide (the narrow layout with the bottom navigation) and in a laptop's 1280x720, in English and in Arabic: what
// lies outside the window or under the floating Quick Actions, what a box cuts, what stays lit. Each case also
// writes its picture to the screenshots folder, for a person to look at.
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/smart_route_screen.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/home/home_shell.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/router_entry.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/progress_ring.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tools/dev-backend/dev_backend.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSecret = QStringLiteral("e2e-layout-signing-secret");
const QString kPassword = QStringLiteral("e2e-layout-password");
// Both sizes share the height of 720, so the width alone decides which layout a case meets.
const QSize kNarrow(560, 720);
const QSize kLaptop(1280, 720);

using e2e::settle;
using e2e::waitFor;

// The first visible child of the type, in tree order, with the object name when one is given, or
// null. Visible is meant in Qt's sense: a widget scrolled out of view or covered by another still
// counts, so where it stands has to be measured apart.
template <typename T>
T* shown(QWidget* root, const char* name = nullptr) {
    for (T* w : root->findChildren<T*>(name ? QString::fromLatin1(name) : QString()))
        if (w->isVisible()) return w;
    return nullptr;
}

// The widget's full box in the window's coordinates, cut by nothing. The widget must be the root
// itself or lie below it, as mapTo requires.
QRect onWindow(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

// The part of the widget the window shows: clipped by every parent on the way up.
QRect visiblePart(const QWidget* w, const QWidget* root) {
    // Starts from the full box and keeps what each parent leaves of it. A button 100 px high that
    // starts at y 680 in a window 720 px high keeps 40 px, and one scrolled out entirely gives an
    // empty rectangle.
    QRect part = onWindow(w, root);
    for (const QWidget* up = w->parentWidget(); up && up != root; up = up->parentWidget())
        part &= onWindow(up, root);
    return part & root->rect();
}

QString sizeName(QSize size) { return QString::number(size.width()); }

// One app and one window serve the whole suite, and users change by signing out and in again. Each
// case therefore has to leave the login page, the laptop size and English behind, which TearDown
// sees to.
class NarrowAndLaptopLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        app = std::make_unique<e2e::App>(e2e::App::Options{.signingSecret = kSecret,
                                                           .accountPassword = kPassword,
                                                           .windowSize = kLaptop,
                                                           .shellRoutes = true,
                                                           .appLook = true});
    }
    static void TearDownTestSuite() { app.reset(); }

    void TearDown() override {
        // Overlays go first, so no drawer or sheet is open over the page while the user is signed
        // out.
        closeOverlays();
        AppRouter& router = routerEntry();
        // A case may end early with nobody signed in; then there is nobody to sign out and the
        // waiting is skipped.
        if (authEntry()->state().user) {
            HomeShell::signOut(&router);
            waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; });
        }
        app->root()->resize(kLaptop);
        // The change of language is a coroutine; waiting for it keeps it from running on into the
        // next case.
        QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
        settle();
    }

    // Signs in as the user in the language, the window at its size, through the login page's own fields; the
    // home's location, empty when no home came.
    QString signIn(const QString& user, const char* language, QSize size) {
        // Language and size are set before the login, so the home page is built in them from the
        // start and not changed over afterwards.
        QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
        app->root()->resize(size);
        settle();
        AppRouter& router = routerEntry();
        if (authEntry()->state().user) {
            closeOverlays();
            HomeShell::signOut(&router);
        }
        // Both conditions count: the login page must be showing and the former user must be gone
        // from the auth state. If that fails, or no home comes, the answer is empty, and callers
        // assert on it.
        if (!waitFor([&] { return router.location() == QStringLiteral("/login") && !authEntry()->state().user; }))
            return {};
        if (e2e::signInThroughLoginPage(user, kPassword).isEmpty()) return {};
        settle(30);
        return router.location();
    }

    void go(const QString& location, bool push = false) {
        AppRouter& router = routerEntry();
        push ? router.push(location) : router.go(location);
        settle(30);
        // Compares the beginning, so a location that carries more after the asked path is
        // accepted. A timeout is not reported here; the case finds out when it looks for what the
        // page should show.
        waitFor([&] { return router.location().startsWith(location); }, 5000);
        waitLoaded();
    }

    // Until the page's loads have ended: no placeholder or spinner left on it.
    void waitLoaded() {
        // Counts visible placeholders and spinners alone, so a page that keeps hidden ones is
        // taken as loaded. It is asked after a settle, which gives a new page time to put its
        // placeholders up.
        waitFor([&] {
            return !shown<SkeletonBox>(app->root()) && !shown<SkeletonList>(app->root()) &&
                   !shown<ProgressRing>(app->root());
        }, 10000);
        settle(30);
    }

    // Asks all drawers and all unfinished sheets to close, then waits until none is visible, since
    // closing may take a few turns of the event loop. With nothing open it passes straight
    // through.
    void closeOverlays() {
        QWidget* root = app->root();
        for (DrawerHost* host : root->findChildren<DrawerHost*>()) host->close();
        for (BottomSheet* sheet : root->findChildren<BottomSheet*>())
            if (!sheet->isFinished()) sheet->close();
        waitFor([&] { return !shown<DrawerHost>(root) && !shown<BottomSheet>(root); }, 5000);
        settle();
    }

    QString picture(const QString& name) { return saveScreenshot(app->root(), QStringLiteral("layout-") + name); }

    // Built in SetUpTestSuite and released in TearDownTestSuite, so the window is destroyed while
    // the test program is still running and not among its statics at exit.
    static inline std::unique_ptr<e2e::App> app;
};

// Where a label's text stands in the window: its advance, at the edge its alignment puts it (a plain QLabel
// aligns by the text's own direction unless the alignment is absolute).
QRect textOnWindow(const QLabel* label, const QWidget* root) {
    const QRect box = onWindow(label, root);
    // Held to the box, so text longer than its label is not counted beyond the label's edge.
    const int width = std::min(box.width(), label->fontMetrics().horizontalAdvance(label->text()));
    const Qt::Alignment a = label->alignment();
    // Without the absolute flag, left and right swap for right-to-left text: Arabic in a label
    // aligned left stands at the right edge, and Latin text stays at the left.
    const bool right = (a & Qt::AlignAbsolute) ? bool(a & Qt::AlignRight)
                                               : bool(a & Qt::AlignRight) != label->text().isRightToLeft();
    // QRect's right is the last column inside, hence the added 1. A box from x 100, 200 px wide,
    // with 60 px of text at the right gives 299 + 1 - 60 = 240, so the text covers 240 to 299.
    return QRect(right ? box.right() + 1 - width : box.left(), box.top(), width, box.height());
}

// Whether the widget is whole inside the window and every view around it.
bool whole(const QWidget* w, const QWidget* root) { return visiblePart(w, root) == onWindow(w, root); }

// Each case writes its picture (layout-<who>-<page>-<language>-<width>.png) and checks what the user met.
TEST_F(NarrowAndLaptopLayout, PagesFitTheWindowAndNothingFloatsOverWhatTheyShow) {
    QWidget* root = app->root();
    // Waits until the widget stands in the same place on two looks in a row, with a short settle
    // between them. The first look compares with an empty rectangle and so cannot pass. Measuring
    // during an animation would report a cut that is gone a moment later.
    const auto waitStill = [&](const QWidget* w) {
        QRect was;
        waitFor([&] {
            const QRect now = onWindow(w, root);
            const bool still = now == was;
            was = now;
            settle(5);
            return still;
        }, 5000);
    };
    // Two languages by two sizes make four passes, and each pass signs in four users in turn. A
    // failed ASSERT ends all of it, while a failed EXPECT lets the remaining pages be measured and
    // pictured.
    for (const char* language : {"en", "ar"}) {
        for (QSize size : {kNarrow, kLaptop}) {
            // Puts the language and width on each failure message, as the same checks run in all
            // the passes.
            SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()));
            const bool narrow = size == kNarrow;
            // The end of the picture's name, for example ar-560, so the passes do not overwrite
            // each other's pictures.
            const QString tag = QLatin1String(language) + QLatin1Char('-') + sizeName(size);
            ASSERT_FALSE(signIn(QStringLiteral("med_rep"), language, size).isEmpty());
            waitLoaded();
            picture(QStringLiteral("med_rep-home-") + tag);

            go(QStringLiteral("/marketing/pipeline"));
            picture(QStringLiteral("med_rep-pipeline-") + tag);
            // The equality checks both ways: at 560 px the button must be at most 64 px wide, and
            // at 1280 px it must be wider than that.
            if (auto* quick = shown<QuickActionsButton>(root)) {
                // Narrow, it is its round icon alone, still named.
                EXPECT_EQ(quick->width() <= 64, narrow) << quick->width();
                EXPECT_FALSE(quick->accessibleName().isEmpty());
            }

            go(QStringLiteral("/marketing/routing"));
            picture(QStringLiteral("med_rep-routing-") + tag);
            if (narrow) {
                // The filters are whole in their area (the page scrolls as one), and above the band.
                auto* route = qobject_cast<SmartRouteScreen*>(routerEntry().currentPage());
                ASSERT_NE(route, nullptr);
                // The band comes with the route, once the leads are in and ordered.
                waitFor([&] { return shown<QWidget>(root, "RouteBand") != nullptr; }, 10000);
                settle(30);
                auto* filters = shown<QWidget>(root, "RouteFilterCard");
                auto* band = shown<QWidget>(root, "RouteBand");
                ASSERT_TRUE(filters && band);
                // The viewport is compared without scrolling first, so the card has to be whole as
                // the page opens.
                EXPECT_TRUE(onWindow(route->filterScroll()->viewport(), root).contains(onWindow(filters, root)))
                    << "the filter card is cut in its own area";
                // The card's last row must come before the band's first: 499 against 500 passes,
                // 500 against 500 is an overlap.
                EXPECT_LT(onWindow(filters, root).bottom(), onWindow(band, root).top()) << "the card lies under the band";
            }

            go(QStringLiteral("/marketing/users/follow-up"), true);
            picture(QStringLiteral("med_rep-outreach-") + tag);
            for (const char* name : {"OutreachRoleMenu", "OutreachTimeframeMenu", "OutreachStatusMenu"}) {
                auto* menu = shown<QComboBox>(root, name);
                ASSERT_NE(menu, nullptr) << name;
                // The box's own option is not reachable from outside, so one is filled in from the
                // widget and its text. The style then gives the part left for the text once frame
                // and arrow are taken off: in a box 130 px wide with 50 px taken, a text of 90 px
                // is cut at 80.
                QStyleOptionComboBox option;
                option.initFrom(menu);
                option.currentText = menu->currentText();
                const QRect field = menu->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                  QStyle::SC_ComboBoxEditField, menu);
                EXPECT_GE(field.width(), menu->fontMetrics().horizontalAdvance(menu->currentText()))
                    << name << " cuts " << menu->currentText().toStdString();
            }

            // The list must hold a lead before its first one is taken on the next line.
            ASSERT_TRUE(waitFor([] { return !marketingWorkspaceEntry()->state().leads.isEmpty(); }, 10000));
            const QString id = marketingWorkspaceEntry()->state().leads.front().id;
            go(QStringLiteral("/marketing/lead/") + id, true);
            auto* lead = qobject_cast<LeadDetailScreen*>(routerEntry().currentPage());
            ASSERT_NE(lead, nullptr);
            // The sections move into place as the page opens. Their animation has to end and the
            // button has to rest before positions are measured, or the checks would catch them on
            // the way.
            ASSERT_TRUE(waitFor([&] { return !lead->sections()->isAnimating(); }));
            waitStill(lead->logVisitButton());
            picture(QStringLiteral("med_rep-lead-") + tag);
            // Content wider than the viewport would have to be scrolled sideways or lose its edge.
            EXPECT_LE(lead->scrollArea()->widget()->width(), lead->scrollArea()->viewport()->width())
                << "the lead's page is wider than its window";
            EXPECT_TRUE(whole(lead->contactButton(QStringLiteral("copy")), root)) << "Copy is cut";
            // Compares the width alone: the foot of the card may lie below the fold, where
            // scrolling reaches it, but its sides may not be cut.
            EXPECT_EQ(visiblePart(lead->stageCard(), root).width(), lead->stageCard()->width()) << "the stage card is cut";
            // The laptop window has to show the button without scrolling; in the narrow one this
            // is not asked.
            if (!narrow) {
                // Once the sections have risen into place.
                EXPECT_TRUE(waitFor([&] { return whole(lead->logVisitButton(), root); }, 5000)) << "Log Field Visit is cut";
            }

            // The representative is still signed in here; signIn closes the overlays and signs
            // that user out before it goes on.
            ASSERT_FALSE(signIn(QStringLiteral("distributor"), language, size).isEmpty());
            waitLoaded();
            picture(QStringLiteral("distributor-home-") + tag);
            if (auto* quick = shown<QuickActionsButton>(root)) {
                for (int card = 0; card < 4; ++card) {
                    auto* amount = shown<QLabel>(root, qPrintable(QStringLiteral("CardAmount%1").arg(card)));
                    // A card that is absent, or whose amount is scrolled out of the window, has
                    // nothing the button could cover.
                    if (!amount || visiblePart(amount, root).isEmpty()) continue;
                    // Uses the text's own place, not the label's box: the button may float over
                    // the blank part of a wide label without hiding a figure.
                    EXPECT_FALSE(textOnWindow(amount, root).intersects(onWindow(quick, root)))
                        << "Quick Actions covers " << amount->text().toStdString();
                }
            }
            if (ShellDrawer* drawer = e2e::openDrawerFromMenu(routerEntry())) {
                // The drawer has to be whole in the window and then at rest, as its rows are
                // measured where they stand.
                waitFor([&] { return whole(drawer, root); }, 5000);
                waitStill(drawer);
                picture(QStringLiteral("distributor-drawer-") + tag);
                auto* menu = drawer->findChild<QAbstractScrollArea*>();
                ASSERT_NE(menu, nullptr);
                // Each row must lie inside the viewport without scrolling, so the whole menu has
                // to fit the height of 720 at both widths.
                for (QAbstractButton* row : drawer->findChildren<QAbstractButton*>(QStringLiteral("DrawerRow")))
                    EXPECT_TRUE(onWindow(menu->viewport(), root).contains(onWindow(row, root)))
                        << row->text().toStdString() << " lies under the footer";
            } else {
                // Noted as a failure without ending the case, so the pages that follow are still
                // checked.
                ADD_FAILURE() << "no drawer";
            }
            closeOverlays();
            if (auto* quick = shown<QuickActionsButton>(root)) {
                // Pressed through click(), not at a point on the screen, so the sheet opens
                // wherever the button stands.
                quick->click();
                ASSERT_TRUE(waitFor([&] { return quick->openPanel() && quick->openPanel()->isVisible(); }));
                // Risen, it stands whole in the window: no taller than it.
                EXPECT_TRUE(waitFor([&] { return whole(quick->openPanel(), root); }, 5000))
                    << "the Quick Actions sheet is taller than the window";
                // The tiles are measured after the sheet has come to rest; while it rises, its
                // lower tiles may still be outside the window.
                waitStill(quick->openPanel());
                picture(QStringLiteral("distributor-quick-") + tag);
                for (auto* tile : quick->openPanel()->tiles()) EXPECT_TRUE(whole(tile, root)) << tile->text().toStdString();
            }
            closeOverlays();

            ASSERT_FALSE(signIn(QStringLiteral("supervisor_distributor"), language, size).isEmpty());
            go(QStringLiteral("/supervisor/team-activities"));
            picture(QStringLiteral("supervisor-feed-") + tag);
            {
                auto* list = shown<QAbstractScrollArea>(root, "TeamActivityList");
                ASSERT_NE(list, nullptr);
                const QWidget* page = routerEntry().currentPage();
                // Leaves a gap of up to 8 px at the foot: with the page ending at 719, a list
                // ending at 711 passes and one ending at 710 fails. The page's visible part is
                // used, so what runs below the window does not count.
                EXPECT_GE(onWindow(list->viewport(), root).bottom() + 8, visiblePart(page, root).bottom())
                    << "an empty band between the list and the window's foot";
            }

            // The pharmacy home has no measurements of its own: the sign-in must succeed, and the
            // picture is left for a person to judge.
            ASSERT_FALSE(signIn(QStringLiteral("pharmacy"), language, size).isEmpty());
            waitLoaded();
            picture(QStringLiteral("pharmacy-home-") + tag);
        }
    }
}

}  // namespace
