// Every partner facility's road: sign in through the login page and land on the role's own dashboard with the
// development backend's figures; the pharmacy opens a target lead and the hospital its pipeline.
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "features/partners/ui/aggregator_dashboard_screen.h"
#include "features/partners/ui/doctor_dashboard_screen.h"
#include "features/partners/ui/hospital_dashboard_screen.h"
#include "features/partners/ui/laboratory_dashboard_screen.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/pharmacy_dashboard_screen.h"
#include "features/partners/ui/radiology_dashboard_screen.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using e2e::waitFor;

// The current page may be the dashboard itself or a page that holds one among its descendants, so
// the cast is tried first and the search second. The result is null when there is no page or no
// dashboard in it, and the caller has to check it.
PartnerDashboardFrame* partnerHomeDashboard(AppRouter& router) {
    QWidget* page = router.currentPage();
    if (auto* frame = qobject_cast<PartnerDashboardFrame*>(page)) return frame;
    return page ? page->findChild<PartnerDashboardFrame*>() : nullptr;
}

// Signs out as a user does: the page's menu, then the drawer's "Sign Out".
void partnerSignOut(AppRouter& router) {
    // A failed ASSERT leaves only this helper, so the test calls it inside ASSERT_NO_FATAL_FAILURE
    // to stop there too.
    ShellDrawer* drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    // The next role signs in from the login page, so the helper returns only once the router is
    // there.
    ASSERT_TRUE(waitFor([&] { return router.location() == QLatin1String("/login"); }));
}

// The dashboard as a person sees it, wide and narrow, in English and Arabic: the texts follow the language at
// once and the grid its width.
void partnerLooks(e2e::App& app, PartnerDashboardFrame* screen, const QString& name) {
    // Read before any language change, so the app has to be in English on entry. The restore at
    // the end keeps that true for the next role.
    const QString englishTitle = screen->titleShown();
    for (const char* language : {"en", "ar"}) {
        QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
        // The second letter tells the languages apart: 'n' in "en", 'r' in "ar". The layout must
        // have turned right to left for Arabic, or back for English, before anything is measured
        // or saved.
        ASSERT_TRUE(waitFor([&] { return QApplication::isRightToLeft() == (language[1] == 'r'); }));
        // 1280 is above the 900 limit of the check below and expects 4 columns; 600 is under it
        // and expects 2.
        for (int width : {1280, 600}) {
            app.root()->resize(width, 800);
            e2e::settle();
            // The grid is found through the object name PartnerKpiGrid, and the cast is unchecked:
            // that widget's layout must stay a ResponsiveGrid.
            const auto* grid = static_cast<ResponsiveGrid*>(
                screen->pageContent()->findChild<QWidget*>(QStringLiteral("PartnerKpiGrid"))->layout());
            EXPECT_EQ(grid->columns(), width > 900 ? 4 : 2) << width;
            // For the doctor in Arabic at the narrow width this gives "e2e_partner_doctor_ar_600",
            // and the second picture adds "_end".
            const QString shot = QStringLiteral("e2e_partner_%1_%2_%3").arg(name, QLatin1String(language)).arg(width);
            saveScreenshot(app.root(), shot);
            QScrollBar* bar =
                screen->findChild<QScrollArea*>(QStringLiteral("PartnerDashboardScroll"))->verticalScrollBar();
            // The second picture shows the end of the page. The bar goes back to 0 afterwards so
            // that the next width starts from the top.
            bar->setValue(bar->maximum());
            e2e::settle();
            saveScreenshot(app.root(), shot + QStringLiteral("_end"));
            bar->setValue(0);
        }
        // The comparison works both ways: in English the title must equal the one read at the
        // start, and in Arabic it must differ from it.
        EXPECT_EQ(screen->titleShown() == englishTitle, language[1] == 'n');
    }
    // The steps that follow, and the next role's title, count on English and the wide window.
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    app.root()->resize(1280, 800);
    e2e::settle();
}

TEST(PartnerHomes, EveryPartnerRoleLandsOnItsOwnDashboardWithItsFigures) {
    // An account, the route it should land on, the class of the screen there and the name its
    // header shows. "then" is an extra step on that dashboard; an empty function means there is
    // none.
    struct Case {
        const char* username;
        const char* home;
        const char* screenClass;
        const char* facility;
        std::function<void(e2e::App&, PartnerDashboardFrame*)> then;
    };
    // The click goes to a point near the row's top left corner instead of the default centre. The
    // expected route holds the id 1002, so the backend's first row for this pharmacy has to stay
    // that lead.
    const auto openFirstLead = [](e2e::App& app, PartnerDashboardFrame* screen) {
        QWidget* row = screen->pageContent()->findChild<QWidget*>(QStringLiteral("PharmacyLeadRow"));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(waitFor([&] { return app.router().location() == QLatin1String("/marketing/lead/1002"); }))
            << app.router().location().toStdString();
    };
    const auto openPipeline = [](e2e::App& app, PartnerDashboardFrame* screen) {
        auto* link = screen->pageContent()->findChild<QPushButton*>(QStringLiteral("ViewPipelineButton"));
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return app.router().location() == QLatin1String("/marketing/pipeline"); }))
            << app.router().location().toStdString();
    };
    const std::vector<Case> cases{
        {"aggregator", "/partner/aggregator", "AggregatorDashboardScreen", "Tabibi Booking", {}},
        {"doctor", "/partner/doctor", "DoctorDashboardScreen", "Dr. Salma Yahya", {}},
        {"surgeon", "/partner/doctor", "DoctorDashboardScreen", "Dr. Adel Sharaf", {}},
        {"hospital_admin", "/partner/hospital", "HospitalDashboardScreen", "Al-Thawra Hospital", openPipeline},
        {"laboratory", "/partner/laboratory", "LaboratoryDashboardScreen", "Al-Amal Medical Lab", {}},
        {"lab_tech", "/partner/laboratory", "LaboratoryDashboardScreen", "Al-Amal Medical Lab", {}},
        {"pharmacy", "/partner/pharmacy", "PharmacyDashboardScreen", "Al-Shifa Pharmacy", openFirstLead},
        {"radiology", "/partner/radiology", "RadiologyDashboardScreen", "Haidar Radiology Center", {}},
        {"rad_tech", "/partner/radiology", "RadiologyDashboardScreen", "Haidar Radiology Center", {}},
    };
    // One app for the whole table, as the app's router lives for the run: each role signs out for the next.
    e2e::App app({.signingSecret = QStringLiteral("e2e-partners-secret"),
                  .accountPassword = QStringLiteral("e2e-partners-password"),
                  .appLook = true});
    // Each turn begins and ends on the login page, which is why a fatal failure in any helper ends
    // the whole table instead of moving on to the next role.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.username);
        ASSERT_TRUE(app.reachesLogin());
        ASSERT_NO_FATAL_FAILURE(app.signIn(QString::fromLatin1(c.username), QString::fromLatin1(c.home)));
        PartnerDashboardFrame* screen = partnerHomeDashboard(app.router());
        ASSERT_NE(screen, nullptr) << "the home is not a dashboard";
        // The pointer is of the base type, but the meta-object is that of the real class, so this
        // tells one role's screen from another's.
        EXPECT_STREQ(screen->metaObject()->className(), c.screenClass);
        // The header is looked up only after the body has switched to its page state.
        ASSERT_TRUE(waitFor([&] { return screen->body() == PartnerDashboardFrame::Body::page; }));
        auto* header = screen->findChild<PartnerHeaderCard*>();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->nameText(), QString::fromLatin1(c.facility));
        // Takes pictures of each of the six screens once. "doctor" begins "DoctorDashboardScreen"
        // when case is ignored, while "surgeon", "lab_tech" and "rad_tech" do not match and share
        // a screen already covered. "hospital_admin" matches no class name, so it is listed by
        // hand.
        if (QLatin1String(c.screenClass).startsWith(QLatin1String(c.username), Qt::CaseInsensitive) ||
            QLatin1String(c.username) == QLatin1String("hospital_admin")) {
            ASSERT_NO_FATAL_FAILURE(partnerLooks(app, screen, QString::fromLatin1(c.username)));
        }
        if (c.then) {
            ASSERT_NO_FATAL_FAILURE(c.then(app, screen));
            // The extra step left another page on top. Popping it must bring the role's home back,
            // because signing out starts from the current page's menu.
            app.router().pop();
            ASSERT_TRUE(waitFor([&] { return app.router().location() == QLatin1String(c.home); }));
        }
        ASSERT_NO_FATAL_FAILURE(partnerSignOut(app.router()));
    }
}

}  // namespace
