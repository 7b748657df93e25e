// The supervisor-distributor's matrix against the development backend: sign in, read the four tabs, open a
// drilldown, search the downline, suspend an agent, switch a facility, provision a hospital with its logo and
// position and see its login once, and register a pharmacy.
#include "core/platform/file_open_dialog.h"
#include "core/l10n/locale_controller.h"
#include "core/platform/geolocation.h"
#include "core/theme/root_app.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/clinic_onboarding_screen.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/downline_agent_filter.h"
#include "features/distribution/ui/downline_agent_model.h"
#include "features/distribution/ui/matrix_analytics_tab.h"
#include "features/distribution/ui/matrix_downline_tab.h"
#include "features/distribution/ui/matrix_network_tab.h"
#include "features/distribution/ui/matrix_overwatch_tab.h"
#include "features/distribution/ui/matrix_tiles.h"
#include "features/distribution/ui/onboarding_choice_card.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "features/distribution/ui/partner_onboarding_screen.h"
#include "features/distribution/ui/supervisor_matrix_screen.h"
#include "features/supervision/ui/specialty_drilldown_sheet.h"
#include "platform/plugins/file_open_dialog/qt_file_open_dialog.h"
#include "platform/services/qt_geolocation.h"
#include "shell/router/app_router.h"
#include "shell/ui/toggle_switch.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/file_dialog_answer.h"
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QNmeaPositionInfoSource>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kMatrixSecret = QStringLiteral("e2e-matrix-secret");
const QString kMatrixPassword = QStringLiteral("e2e-matrix-password");

// A fix recorded off a receiver in Sana'a.
const QByteArray kMatrixRecordedFix =
    "$GPGGA,093015,1521.000,N,04412.000,E,1,08,0.9,2250.0,M,0.0,M,,*4C\r\n"
    "$GPRMC,093015,A,1521.000,N,04412.000,E,000.0,000.0,161226,,,A*7A\r\n";

using e2e::waitFor;

TEST(SupervisorMatrixWalk, FourTabsADrilldownTheDownlineAFacilityAndTwoOnboardings) {
    // Keeps file dialogs as Qt widgets inside this process; a native dialog would sit outside the
    // widget tree, where a test cannot answer it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    // The source replays the recorded sentences instead of asking a real receiver. The buffer is a
    // child of the source, so it lives as long as the source reads from it.
    Geolocation::install(std::make_shared<QtGeolocation>([](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* device = new QBuffer(source);
        device->setData(kMatrixRecordedFix);
        device->open(QIODevice::ReadOnly);
        source->setDevice(device);
        return source;
    }));
    // The parent window is passed as a callable because no window exists yet: the app is only
    // built on the next line.
    FileOpenDialog::install(std::make_shared<QtFileOpenDialog>([] { return QApplication::activeWindow(); }));
    e2e::App app({.signingSecret = kMatrixSecret, .accountPassword = kMatrixPassword});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin()) << router.location().toStdString();
    // A fatal failure inside a helper returns from that helper alone; the macro stops the test as
    // well, so nothing runs against a session that never signed in.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("supervisor_distributor"), QStringLiteral("/supervisor/matrix")));
    auto* screen = qobject_cast<SupervisorMatrixScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    auto distributor = distributorEntry();
    auto franchise = franchiseEntry();
    // Checks for data as well as for idle entries, since an entry that has not started loading is
    // not loading either.
    ASSERT_TRUE(waitFor([&] {
        return franchise->state().matrix && franchise->state().tree && !franchise->state().isLoading &&
               !distributor->state().clinics.isEmpty() && !distributor->state().isLoading;
    }));

    // Four tabs with data.
    EXPECT_EQ(screen->overwatchTab()->kpiTile(1)->value(), QStringLiteral("3,120,000 YER"));
    saveScreenshot(root, "e2e_matrix_overwatch_en_1280");
    screen->selectTab(SupervisorMatrixScreen::analytics);
    e2e::settle();
    // The exact counts here and on the network tab, like the revenue figure above, are tied to the
    // development backend's data and change with it. The downline is held only to a lower bound.
    EXPECT_EQ(screen->analyticsTab()->specialtyRows().size(), 12);
    EXPECT_EQ(screen->analyticsTab()->geographyRows().size(), 10);
    saveScreenshot(root, "e2e_matrix_analytics_en_1280");
    screen->selectTab(SupervisorMatrixScreen::downline);
    e2e::settle();
    MatrixDownlineTab* downline = screen->downlineTab();
    EXPECT_GT(downline->filter()->rowCount(), 100);
    saveScreenshot(root, "e2e_matrix_downline_en_1280");
    screen->selectTab(SupervisorMatrixScreen::directNetwork);
    e2e::settle();
    EXPECT_EQ(screen->networkTab()->cards().size(), 15);
    saveScreenshot(root, "e2e_matrix_network_en_1280");

    // A specialty drilldown opens over the matrix.
    screen->selectTab(SupervisorMatrixScreen::analytics);
    e2e::settle();
    QTest::mouseClick(screen->analyticsTab()->specialtyRows().front(), Qt::LeftButton);
    // The sheet is looked up as a descendant of the root, so it must be parented somewhere in the
    // app's own tree.
    ASSERT_TRUE(waitFor([&] { return root->findChild<SpecialtyDrilldownSheet*>() != nullptr; }));
    QTest::keyClick(root->findChild<SpecialtyDrilldownSheet*>(), Qt::Key_Escape);
    e2e::settle();

    // The root found by search offers no self-actions; one suspend of another agent is sent once.
    screen->selectTab(SupervisorMatrixScreen::downline);
    // The row count is read straight after the text is set, so the filter has to apply at once. A
    // delayed search would need a wait here.
    downline->searchField()->setText(QStringLiteral("Fares"));
    // Fatal, because the next step takes row 0 and follows the pointer stored in it; with no match
    // there would be no node to read.
    ASSERT_GE(downline->filter()->rowCount(), 1);
    // The role carries the address of a node, not a copy. It is used right here, before the
    // toggles below change the tree.
    const auto* rootNode = reinterpret_cast<const FranchiseAgentNode*>(
        downline->filter()->index(0, 0).data(DownlineAgentModel::NodeRole).value<quintptr>());
    // Compares the whole list, so an extra action on the root fails just as a missing one does.
    EXPECT_EQ(downline->menuKeys(*rootNode), QStringList{QStringLiteral("whatsapp")});
    downline->searchField()->clear();
    // Copied on purpose: the tree changes after the toggle, and a reference into it could not tell
    // the old flag from the new one.
    const FranchiseAgentNode agent = franchise->state().tree->children.front();
    // Both calls carry the same snapshot and run with no wait between them, so the second arrives
    // before the walk has waited for the first to finish.
    screen->onAgentMenuAction(QStringLiteral("toggle"), agent);
    screen->onAgentMenuAction(QStringLiteral("toggle"), agent);
    ASSERT_TRUE(waitFor([&] { return franchise->state().tree->children.front().isActive != agent.isActive; }));
    // Gives a second request time to land. If one had gone out and flipped the flag back, say true
    // to false to true, the check below would find the old value again.
    e2e::settle(20);
    EXPECT_NE(franchise->state().tree->children.front().isActive, agent.isActive) << "a second press sent nothing";

    // A facility switched.
    screen->selectTab(SupervisorMatrixScreen::directNetwork);
    e2e::settle();
    // Also a copy, kept to compare with after the switch. The first card is taken to show the
    // first clinic of the state, so the two orders must agree.
    const OnboardedFacility facility = distributor->state().clinics.front();
    auto* facilitySwitch = screen->networkTab()->cards().front()->findChild<ToggleSwitch*>(QStringLiteral("FacilitySwitch"));
    ASSERT_NE(facilitySwitch, nullptr);
    QTest::mouseClick(facilitySwitch, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return distributor->state().clinics.front().isActive != facility.isActive; }));

    // A hospital with its logo and position; its login shows once, in the dialog.
    QTemporaryDir folder;
    // The file lives in a temporary folder that is removed when the test ends, so it stays
    // readable while the form is submitted.
    const QString logo = folder.filePath(QStringLiteral("dar-al-shifa.png"));
    QImage(64, 64, QImage::Format_RGB32).save(logo);
    router.push(QStringLiteral("/distributor/onboard/clinic"));
    auto* clinicForm = qobject_cast<ClinicOnboardingScreen*>(router.currentPage());
    ASSERT_NE(clinicForm, nullptr);
    // Nothing is pressed to get the position: the form has to ask for it on opening, and the
    // answer arrives later.
    ASSERT_TRUE(waitFor([&] { return !clinicForm->gpsRow()->coordinates().isEmpty(); }));
    // The receiver's minutes do not land on a binary fraction; the text is the shortest that reads back exactly.
    const QStringList fix = clinicForm->gpsRow()->coordinates().split(QLatin1Char(','));
    ASSERT_EQ(fix.size(), 2);
    // The sentences give degrees and minutes: 1521.000 is 15 + 21/60 = 15.35, and 04412.000 is 44
    // + 12/60 = 44.2.
    EXPECT_NEAR(fix[0].toDouble(), 15.35, 1e-9);
    EXPECT_NEAR(fix[1].toDouble(), 44.2, 1e-9);
    QTest::mouseClick(clinicForm->kindCard(FacilityKind::hospital), Qt::LeftButton);
    clinicForm->field(QStringLiteral("name"))->setText(QStringLiteral("Dar Al-Shifa Hospital"));
    clinicForm->field(QStringLiteral("phone"))->setText(QStringLiteral("771234999"));
    clinicForm->field(QStringLiteral("subdomain"))->setText(QStringLiteral("daralshifa"));
    clinicForm->field(QStringLiteral("director_name"))->setText(QStringLiteral("Dr. Salem Noman"));
    // The answer is set up before the click, because the click is what opens the dialog.
    answerNextFileDialog(logo);
    QTest::mouseClick(clinicForm->logoBox(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return clinicForm->logoBox()->logoPath() == logo; }));
    saveScreenshot(root, "e2e_matrix_clinic_form_en_1280");
    QTest::mouseClick(clinicForm->submitButton(), Qt::LeftButton);
    // A second press right after the first must not provision a second hospital; the dialog count
    // below would show a second login.
    QTest::mouseClick(clinicForm->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/supervisor/matrix"); }));
    ASSERT_TRUE(waitFor([&] { return root->findChildren<CredentialsDialog*>().size() == 1; }));
    // The wait above ends as soon as one dialog exists, so the count is taken again after a pause
    // in which another could appear.
    e2e::settle(20);
    EXPECT_EQ(root->findChildren<CredentialsDialog*>().size(), 1) << "the login is shown once";
    // Looks in the shared state without asking for a reload, so the onboarding itself must bring
    // the new hospital into the list.
    const bool added = std::any_of(distributor->state().clinics.begin(), distributor->state().clinics.end(),
                                   [](const OnboardedFacility& f) { return f.name == QLatin1String("Dar Al-Shifa Hospital"); });
    EXPECT_TRUE(added);
    saveScreenshot(root, "e2e_matrix_credentials_en_1280");
    // Closed so that the dialog does not cover the forms and pictures that follow.
    for (CredentialsDialog* d : root->findChildren<CredentialsDialog*>()) d->close();
    e2e::settle();

    // A pharmacy.
    router.push(QStringLiteral("/distributor/onboard/partner?type=pharmacy"));
    auto* partnerForm = qobject_cast<PartnerOnboardingScreen*>(router.currentPage());
    ASSERT_NE(partnerForm, nullptr);
    partnerForm->field(QStringLiteral("name"))->setText(QStringLiteral("Al-Dawaa Pharmacy Hadda"));
    partnerForm->field(QStringLiteral("phone"))->setText(QStringLiteral("733111222"));
    saveScreenshot(root, "e2e_matrix_partner_form_en_1280");
    QTest::mouseClick(partnerForm->submitButton(), Qt::LeftButton);
    // Returning to the matrix is the sign of success here; the form does it by itself, with no pop
    // from the test.
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/supervisor/matrix"); }));

    // Pictures of every tab and both forms, in both languages, wide and narrow, for a person to look at.
    for (const char* language : {"ar", "en"}) {
        // Blocks until the language has changed, so no picture is taken halfway. English comes
        // second, which leaves the app in the language of the earlier steps.
        QCoro::waitFor(LocaleController::instance().setLanguage(QString::fromLatin1(language)));
        for (int width : {1280, 600}) {
            root->resize(width, 800);
            e2e::settle();
            const QString suffix = QStringLiteral("_%1_%2").arg(QString::fromLatin1(language)).arg(width);
            // The index is cast to the tab enum below, so these names must stay in the enum's
            // order or the pictures get the wrong names.
            const char* tabs[] = {"overwatch", "analytics", "downline", "network"};
            for (int tab = 0; tab < 4; ++tab) {
                screen->selectTab(SupervisorMatrixScreen::Tab(tab));
                e2e::settle();
                saveScreenshot(root, QStringLiteral("matrix_") + QString::fromLatin1(tabs[tab]) + suffix);
            }
            // The partner form is opened as a laboratory here, as the walk above has already
            // pictured it for a pharmacy.
            for (const char* form : {"/distributor/onboard/clinic", "/distributor/onboard/partner?type=laboratory"}) {
                router.push(QString::fromLatin1(form));
                e2e::settle();
                saveScreenshot(root, (QString::fromLatin1(form).contains(QLatin1String("clinic")) ? QStringLiteral("form_clinic")
                                                                                                  : QStringLiteral("form_partner")) +
                                         suffix);
                // The cast gives null on the partner page, so the extra hospital picture is taken
                // for the clinic form only.
                if (auto* c = qobject_cast<ClinicOnboardingScreen*>(router.currentPage())) {
                    c->setFacilityKind(FacilityKind::hospital);
                    e2e::settle();
                    saveScreenshot(root, QStringLiteral("form_hospital") + suffix);
                }
                // Each form is popped before the next one opens; the next round selects tabs on
                // the matrix, which has to be the page in view again.
                router.pop();
                e2e::settle();
            }
        }
    }
    // Both services are installed process-wide, so they are taken out again and do not reach tests
    // that run later in the same process.
    Geolocation::install(nullptr);
    FileOpenDialog::install(nullptr);
}

}  // namespace
