// A representative captures leads against the development backend: one through the full form online, with the
// position read from a recorded NMEA fix through Qt Positioning, and one through the drawer's Quick Add while
// the connection is down, which waits in the offline queue until the connection returns.
#include "core/platform/geolocation.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_form_screen.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/marketing/ui/pipeline_board_screen.h"
#include "features/marketing/ui/quick_add_lead_sheet.h"
#include "platform/services/qt_geolocation.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/support/fake_connectivity.h"
#include "tests/e2e/leads/lead_walks_fixture.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tools/dev-backend/dev_backend.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNmeaPositionInfoSource>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

// The recorded fix replayed at its own pace, as a receiver on a serial line would deliver it.
QtGeolocation::SourceFactory leadCaptureRecordedFix() {
    return [](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* file = new QFile(QStringLiteral(TRELLON_LEADS_NMEA_FILE), source);
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        source->setDevice(file);
        return source;
    };
}

bool leadCaptureBoardShows(const MarketingWorkspaceController& workspace, const QString& name) {
    for (const Lead& lead : workspace.state().leads)
        if (lead.phyName == name) return true;
    return false;
}

BottomSheet* leadCaptureOpenSheet(RootApp* root) {
    for (BottomSheet* sheet : root->findChildren<BottomSheet*>())
        if (qobject_cast<QuickAddLeadSheet*>(sheet->content()) && !sheet->isFinished()) return sheet;
    return nullptr;
}

TEST_F(LeadWalks, AFormLeadWithItsFixAndAnOfflineQuickAddReachTheBackendAndTheBoard) {
    Geolocation::install(std::make_shared<QtGeolocation>(leadCaptureRecordedFix()));
    RootApp* root = app->root();
    AppRouter& router = app->router();
    ASSERT_NO_FATAL_FAILURE(app->signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));

    router.go(QStringLiteral("/marketing/pipeline"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PipelineBoardScreen*>(router.currentPage()) != nullptr; }));
    auto* board = qobject_cast<PipelineBoardScreen*>(router.currentPage());
    auto workspace = marketingWorkspaceEntry();
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().leads.isEmpty(); }));

    // Online, through the form: the fix arrives from the recording while the fields are typed.
    router.push(QStringLiteral("/marketing/leads/create"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LeadFormScreen*>(router.currentPage()) != nullptr; }));
    auto* form = qobject_cast<LeadFormScreen*>(router.currentPage());
    ASSERT_TRUE(waitFor([&] { return !form->coordinates().isEmpty() && !form->isGpsBusy(); }, 15000));
    const QStringList parts = form->coordinates().split(QLatin1Char(','));
    ASSERT_EQ(parts.size(), 2) << form->coordinates().toStdString();
    EXPECT_NEAR(parts[0].toDouble(), 15.3694, 1e-6);
    EXPECT_NEAR(parts[1].toDouble(), 44.191, 1e-6);
    EXPECT_EQ(form->gpsText()->text(), QStringLiteral("GPS: ") + form->coordinates());
    // The form goes once it saves.
    const QString fix = form->coordinates();

    const QString formName = QString::fromUtf8("د. هدى المقطري");
    // An Arabic name arrives as an input method commits it, between blanks the payload trims.
    QTest::keyClicks(form->contactField(), QStringLiteral("  "));
    QInputMethodEvent arabic;
    arabic.setCommitString(formName);
    QApplication::sendEvent(form->contactField(), &arabic);
    QTest::keyClicks(form->contactField(), QStringLiteral(" "));
    ASSERT_EQ(form->contactField()->text(), QStringLiteral("  ") + formName + QStringLiteral(" "));
    QTest::keyClicks(form->facilityField(), QStringLiteral("Al-Thawra Family Clinic"));
    QTest::keyClicks(form->phoneField(), QStringLiteral("777123456"));
    // The save waits for the campaigns the form asked for as it opened.
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && form->saveButton()->isEnabled(); }));
    EXPECT_EQ(root->height(), 860) << "the pages under the form do not grow the window";
    // The button sits below the fold of the form: scrolled to, as a user would.
    auto* scroll = form->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    settle();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    ASSERT_LE(form->saveButton()->mapTo(root, QPoint(0, form->saveButton()->height())).y(), root->height());
    saveScreenshot(root, QStringLiteral("e2e_lead_form_gps_en"));
    // The form asks for its campaigns on its first turn of the event loop, which on a busy machine may come only
    // now: Save is pressed once that load has ended, as a user sees the button come back.
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && form->saveButton()->isEnabled(); }));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/pipeline"); }));
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && leadCaptureBoardShows(*workspace, formName); }));
    const auto stored = e2e::backendLeads(app->backend(), formName);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(QString::fromStdString(stored[0].value("gps_coordinates", std::string())), fix);

    // Offline, through the drawer's Quick Add: the lead waits in the queue and nothing reaches the backend.
    app->connectivity().setOnline(false);
    settle();
    auto* drawer = ShellDrawer::open(router.currentPage());
    settle();
    QPushButton* quickAdd = nullptr;
    for (QPushButton* row : drawer->rows())
        if (row->text() == QStringLiteral("Quick Add Lead")) quickAdd = row;
    ASSERT_NE(quickAdd, nullptr);
    QTest::mouseClick(quickAdd, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return leadCaptureOpenSheet(root) != nullptr; }));
    auto* sheet = qobject_cast<QuickAddLeadSheet*>(leadCaptureOpenSheet(root)->content());
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && sheet->saveButton()->isEnabled(); }));
    QTest::qWait(300);
    const QString quickName = QStringLiteral("Dr. Khaled Ba-Wazir");
    QTest::keyClicks(sheet->nameField(), quickName);
    QTest::keyClicks(sheet->phoneField(), QStringLiteral("733987654"));
    saveScreenshot(root, QStringLiteral("e2e_quick_add_offline_en"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return leadCaptureOpenSheet(root) == nullptr; }));
    QTest::qWait(300);
    EXPECT_TRUE(e2e::backendLeads(app->backend(), quickName).empty());
    EXPECT_FALSE(leadCaptureBoardShows(*workspace, quickName));

    // Back online: the queue flushes to the backend, and the next pull of the board shows the lead once.
    app->connectivity().setOnline(true);
    ASSERT_TRUE(waitFor([&] { return e2e::backendLeads(app->backend(), quickName).size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading; }));
    QTest::mouseClick(board->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && leadCaptureBoardShows(*workspace, quickName); }));
    const auto flushed = e2e::backendLeads(app->backend(), quickName);
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].value("pipeline_stage", std::string()), "new");
    EXPECT_EQ(flushed[0].value("lead_type", std::string()), "CLINIC");
    QTest::qWait(2500);
    EXPECT_EQ(e2e::backendLeads(app->backend(), quickName).size(), 1u) << "the confirmed action is not sent again";
}

}  // namespace
