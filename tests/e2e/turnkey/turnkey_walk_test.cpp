// A partner deploys a hospital and sets it up through its proxy; a representative turns a won lead into a
// tenant. Both against the development backend, with the real position source and file dialog.
#include "core/platform/file_open_dialog.h"
#include "core/network/path_segment.h"
#include "core/platform/geolocation.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/deployed_network_screen.h"
#include "features/partners/ui/deployed_tenant_card.h"
#include "features/partners/ui/facility_department_sheet.h"
#include "features/partners/ui/facility_hire_sheet.h"
#include "features/partners/ui/facility_ward_sheet.h"
#include "features/partners/ui/tenant_conversion_screen.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/partners/ui/tenant_deploy_screen.h"
#include "features/partners/ui/tenant_infrastructure_sheet.h"
#include "features/partners/ui/tenant_deploy_success_dialog.h"
#include "features/partners/ui/tenant_proxy_row_model.h"
#include "features/partners/ui/tenant_proxy_screen.h"
#include "features/partners/ui/tenant_staff_credentials_dialog.h"
#include "platform/plugins/file_open_dialog/qt_file_open_dialog.h"
#include "platform/services/qt_geolocation.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/hover_card.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/file_dialog_answer.h"
#include "tests/support/ui/screenshot.h"
#include "tests/e2e/turnkey/turnkey_walk_support.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QNmeaPositionInfoSource>
#include <QPointer>
#include <QTabBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kTurnkeySecret = QStringLiteral("e2e-turnkey-secret");
const QString kTurnkeyPassword = QStringLiteral("e2e-turnkey-password");

using e2e::settle;
using e2e::waitFor;

// A recorded fix: 15.3694 N, 44.191 E.
constexpr char kTurnkeyFix[] =
    "$GPGGA,093000,1522.164,N,04411.460,E,1,08,0.9,2250.0,M,0.0,M,,*49\r\n"
    "$GPRMC,093000,A,1522.164,N,04411.460,E,000.0,000.0,161226,,,A*7F\r\n";

// Installs the real position and file dialog services for the walk. The position service gets a
// source that replays the recorded sentences instead of asking a device, and the dialog service
// gets the window as its parent, which is how the walk finds the dialog later. The window is
// captured as a plain pointer, so both plug-ins must be removed before it is destroyed.
void installTurnkeyPlatform(RootApp* root) {
    Geolocation::install(std::make_shared<QtGeolocation>([](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        // Owned by the source, which belongs to the given parent, so nothing here needs deleting.
        // A source gets its own buffer each time and starts reading at the first sentence.
        auto* device = new QBuffer(source);
        // The data must be set before opening, because QBuffer ignores setData while it is open.
        device->setData(QByteArray(kTurnkeyFix));
        device->open(QIODevice::ReadOnly);
        source->setDevice(device);
        return source;
    }));
    FileOpenDialog::install(std::make_shared<QtFileOpenDialog>([root] { return static_cast<QWidget*>(root); }));
}

void resetTurnkeyFeatures() { resetMarketingWorkspaceEntryForTesting(); }

// The plug-ins installed for one walk go with its window.
struct TurnkeyPlatformScope {
    // Runs on an early return from a failed ASSERT too, so a broken walk does not leave its
    // plug-ins to the next test.
    ~TurnkeyPlatformScope() {
        Geolocation::install(nullptr);
        FileOpenDialog::install(nullptr);
    }
};

template <class T>
T* openSheetContent(RootApp* root) {
    T* found = nullptr;
    waitFor([&] {
        for (T* content : root->findChildren<T*>()) {
            if (content->isVisible()) found = content;
        }
        return found != nullptr;
    });
    return found;
}

// The form, the network page and the proxy page share one state, turnkeyEntry(). The walk
// therefore checks both what the pages show and what that state still holds, above all that issued
// logins are dropped once their dialog is closed.
TEST(TurnkeyWalk, DeployAndSetUpAHospital) {
    e2e::App app({.signingSecret = kTurnkeySecret,
                  .accountPassword = kTurnkeyPassword,
                  .resetFeatures = resetTurnkeyFeatures,
                  .appLook = true});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    // Declared after the app and so destroyed before it: the plug-ins go while the window they
    // point to still exists.
    TurnkeyPlatformScope platform;
    installTurnkeyPlatform(root);
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("distributor"), QStringLiteral("/distributor/dashboard")));

    router.push(QStringLiteral("/b2b/network"));
    auto* network = turnkeyPage<DeployedNetworkScreen>(router);
    ASSERT_TRUE(network);
    ASSERT_TRUE(waitFor([&] { return network->body() == DeployedNetworkScreen::Body::grid; }));
    // The number of tenants the backend starts with. It is read after the grid has appeared and is
    // the base for the later check that one deployment adds one card, 12 to 13.
    const int before = network->cards().size();
    EXPECT_EQ(before, 12);
    settle(40);
    shootTurnkey(root, QStringLiteral("network"));
    router.push(QStringLiteral("/b2b/deploy/clinic"));
    ASSERT_TRUE(turnkeyPage<TenantDeployScreen>(router));
    // Locating starts by itself when the form opens. Waiting for its end keeps the picture from
    // showing a half-done position.
    ASSERT_TRUE(waitFor([&] { return !turnkeyPage<TenantDeployScreen>(router)->isLocating(); }, 15000));
    shootTurnkey(root, QStringLiteral("deploy_clinic"));
    // An untouched form lets itself be left, unlike the one that is deploying further down.
    ASSERT_TRUE(router.pop());

    // The network page stayed alive beneath the clinic form, so its pointer is still good after
    // the pop, and it is compared with the current page again after the deployment.
    QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("DeployHospitalButton")), Qt::LeftButton);
    auto* form = turnkeyPage<TenantDeployScreen>(router);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isHospital());
    // Both conditions are needed: not locating is also true before the search starts or after it
    // fails, and the text shows that a position really arrived.
    ASSERT_TRUE(waitFor([&] { return !form->gpsText().isEmpty() && !form->isLocating(); }, 15000));
    // NMEA writes degrees and minutes together: 1522.164 is 15 degrees and 22.164 minutes, and
    // 22.164 / 60 = 0.3694, hence 15.3694. The longitude 04411.460 gives 44 + 11.46 / 60 = 44.191
    // in the same way.
    EXPECT_TRUE(form->gpsText().startsWith(QStringLiteral("15.3694"))) << form->gpsText().toStdString();

    form->line(QStringLiteral("BrandName"))->setText(QStringLiteral("Sana'a Walk-In Hospital"));
    // The blanks around the name are deliberate; the deployed tenant must come back as "walkin".
    form->line(QStringLiteral("Subdomain"))->setText(QStringLiteral(" walkin "));
    form->line(QStringLiteral("OfficialPhone"))->setText(QStringLiteral("777000111"));
    form->line(QStringLiteral("DirectorName"))->setText(QStringLiteral("Dr. Nabil Qasem"));

    // The logo through the real file dialog.
    QTemporaryDir dir;
    // A file name with a blank in it, to show that such a path gets through the dialog whole. The
    // directory and the picture are deleted when the test ends.
    const QString logo = dir.filePath(QStringLiteral("walkin logo.png"));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(logo));
    QTest::mouseClick(form->logoBox(), Qt::LeftButton);
    QFileDialog* dialog = nullptr;
    // The click returns while the dialog is still open, so the walk can answer it. It must be
    // visible first, since a dialog that exists but is not yet shown cannot take the choice.
    ASSERT_TRUE(waitFor([&] { return (dialog = root->findChild<QFileDialog*>()) && dialog->isVisible(); }));
    chooseInFileDialog(*dialog, logo);
    ASSERT_TRUE(waitFor([&] { return form->logoPath().has_value(); }));
    shootTurnkey(root, QStringLiteral("deploy_hospital"));

    // Starts before the submit so that whatever the deployment logs is caught.
    LogCapture log;
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // A second click while the first deployment runs must do nothing. The single success dialog
    // and the single new card below prove it.
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // While the deployment runs the form holds itself on screen.
    EXPECT_FALSE(router.pop());
    TenantDeploySuccessDialog* success = nullptr;
    ASSERT_TRUE(waitFor([&] { return (success = root->findChild<TenantDeploySuccessDialog*>()) != nullptr; }));
    settle();
    // Counted after settling, to give a second dialog the time to appear.
    EXPECT_EQ(root->findChildren<TenantDeploySuccessDialog*>().size(), 1);
    // A copy, which stays readable after the state has dropped its own. The password has to be
    // non-empty, or searching the log for it would prove nothing.
    const auto credentials = turnkeyEntry()->state().newCredentials;
    ASSERT_TRUE(credentials);
    ASSERT_FALSE(credentials->password.isEmpty());
    EXPECT_FALSE(log.contains(credentials->password));
    shootTurnkey(root, QStringLiteral("deploy_success"));
    QTest::mouseClick(success->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.currentPage() == network; }));
    // Closing the dialog is the end of the login's life in the shared state; it was there to be
    // shown once.
    EXPECT_FALSE(turnkeyEntry()->state().newCredentials);
    ASSERT_TRUE(waitFor([&] { return network->cards().size() == before + 1; }));
    // The newest tenant stands first. The record is copied, so the checks do not depend on the
    // card staying alive while the grid is rebuilt.
    const DeployedFacility deployed = network->cards().front()->facility();
    EXPECT_EQ(deployed.name, QStringLiteral("Sana'a Walk-In Hospital"));
    EXPECT_EQ(deployed.subdomain, QStringLiteral("walkin"));
    // The number typed without its country code comes back with it, as every other tenant's does.
    EXPECT_EQ(deployed.phone, QStringLiteral("+967777000111"));

    // Its proxy: a department, a ward in it, then a doctor.
    network->cards().front()->hoverCard()->setFocus();
    QTest::mouseClick(network->cards().front()->hoverCard(), Qt::LeftButton);
    auto* proxy = turnkeyPage<TenantProxyScreen>(router);
    ASSERT_TRUE(proxy);
    ASSERT_TRUE(waitFor([&] { return proxy->view() == TenantProxyScreen::View::tenant; }));
    // A hospital has departments, wards and staff, one tab for each.
    EXPECT_EQ(proxy->tabs()->count(), 3);
    shootTurnkey(root, QStringLiteral("proxy_empty"));
    proxy->showInfrastructureBuilder();
    shootTurnkey(root, QStringLiteral("proxy_builder"));
    // The builder was opened for its picture alone. It is closed before the next sheet opens, so
    // the two do not lie on top of each other.
    if (auto* builder = root->findChild<TenantInfrastructureSheet*>()) BottomSheet::of(builder)->close();
    settle();

    FacilityDepartmentSheet* department = proxy->showDepartmentSheet();
    department->nameEdit()->setText(QStringLiteral("Cardiology"));
    department->codeEdit()->setText(QStringLiteral("card"));
    shootTurnkey(root, QStringLiteral("department_sheet"));
    QTest::mouseClick(department->submitButton(), Qt::LeftButton);
    // The row proves the department was stored, and the idle state that the next request does not
    // start while this one is still running.
    ASSERT_TRUE(waitFor([&] { return proxy->rowsOf(TenantProxyScreen::departmentsTab)->rowCount() == 1 && !turnkeyEntry()->state().isLoading; }));

    FacilityWardSheet* ward = proxy->showWardSheet();
    ward->nameEdit()->setText(QStringLiteral("ICU Wing A"));
    shootTurnkey(root, QStringLiteral("ward_sheet"));
    QTest::mouseClick(ward->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return proxy->rowsOf(TenantProxyScreen::wardsTab)->rowCount() == 1 && !turnkeyEntry()->state().isLoading; }));
    // The walk types just the ward's name, so the five beds are the default that an untouched form
    // leads to.
    EXPECT_EQ(proxy->rowsOf(TenantProxyScreen::wardsTab)->rows()[0].tag, QStringLiteral("5 BEDS"));

    FacilityHireSheet* hire = proxy->showHireStaffSheet();
    // The role is chosen by its stored key, so neither the language of the labels nor their order
    // matters.
    hire->roleChoice()->setCurrentIndex(hire->roleChoice()->findData(QStringLiteral("doctor")));
    hire->firstNameEdit()->setText(QStringLiteral("Reem"));
    hire->phoneEdit()->setText(QStringLiteral("733222111"));
    settle(40);
    shootTurnkey(root, QStringLiteral("hire_sheet"));
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    TenantStaffCredentialsDialog* staffLogin = nullptr;
    ASSERT_TRUE(waitFor([&] { return (staffLogin = root->findChild<TenantStaffCredentialsDialog*>()) != nullptr; }));
    // The login dialog can appear while the state is still loading, so the staff row is counted
    // after loading has ended.
    ASSERT_TRUE(waitFor([&] { return !turnkeyEntry()->state().isLoading; }));
    EXPECT_EQ(proxy->rowsOf(TenantProxyScreen::staffTab)->rowCount(), 1);
    shootTurnkey(root, QStringLiteral("staff_login"));
    QTest::mouseClick(staffLogin->closeButton(), Qt::LeftButton);
    // Checked without a wait: the login must be gone from the state as soon as the dialog's button
    // has been clicked.
    EXPECT_FALSE(turnkeyEntry()->state().newCredentials);
    proxy->tabs()->setCurrentIndex(TenantProxyScreen::wardsTab);
    shootTurnkey(root, QStringLiteral("proxy_wards"));
    proxy->tabs()->setCurrentIndex(TenantProxyScreen::staffTab);

    // Another tenant shows none of this one's data.
    ASSERT_TRUE(router.pop());
    router.push(QStringLiteral("/b2b/proxy/T-104"));
    auto* other = turnkeyPage<TenantProxyScreen>(router);
    ASSERT_TRUE(other);
    ASSERT_TRUE(waitFor([&] { return other->view() == TenantProxyScreen::View::tenant; }));
    EXPECT_EQ(other->rowsOf(TenantProxyScreen::staffTab)->rowCount(), 0);
    // Two tabs here against three for the hospital: the tabs follow the tenant being shown and are
    // not left over from the page before.
    EXPECT_EQ(other->tabs()->count(), 2);
    EXPECT_TRUE(other->showsEmpty(TenantProxyScreen::departmentsTab));
}

}  // namespace
