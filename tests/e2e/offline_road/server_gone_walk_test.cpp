// The offline road with the desktop's own connectivity plug-in and no network manager on the bus: the server
// stops, Quick Add queues the lead; the server comes back and nothing tells the app, yet the queue empties
// within the retry interval.
#include "core/offline/server_reachability.h"
#include "core/offline/sync_service.h"
#include "core/settings/app_settings.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/marketing/ui/quick_add_lead_sheet.h"
#include "platform/plugins/native_plugins.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/support/tcp_relay.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

BottomSheet* openQuickAdd(RootApp* root) {
    for (BottomSheet* sheet : root->findChildren<BottomSheet*>())
        if (qobject_cast<QuickAddLeadSheet*>(sheet->content()) && !sheet->isFinished()) return sheet;
    return nullptr;
}

TEST(ServerGoneWalk, QuickAddQueuesWhileTheServerIsGoneAndTheQueueEmptiesWhenItIsBack) {
    // No system bus: NetworkManager's backend cannot load, as on a desktop without it.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    e2e::App app(e2e::App::Options{.signingSecret = QStringLiteral("e2e-server-gone-secret"),
                                   .accountPassword = QStringLiteral("e2e-server-gone-password"),
                                   .windowSize = {1280, 800},
                                   .resetFeatures = resetMarketingWorkspaceEntryForTesting,
                                   .appLook = true,
                                   .offlineQueue = true});
    TcpRelay relay(static_cast<quint16>(QUrl(app.server().origin()).port()));
    ASSERT_TRUE(relay.start());
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(relay.port());
    AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, origin);
    ServiceLocator::instance().resetForTesting();
    QCoro::waitFor(registerServices());
    registerAuthServices(ServiceLocator::instance());
    // The desktop's own plug-in in place of the test's switch.
    registerConnectivityPlugin(nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<ServerReachability>(ConnectivityMonitor::installed()), nullptr);

    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));
    auto sync = ServiceLocator::instance().get<SyncService>();
    sync->setRetryInterval(std::chrono::seconds(3));

    // The server goes away.
    relay.stop();
    const QString name = QStringLiteral("Dr. Nabil Al-Sharabi");
    auto* drawer = ShellDrawer::open(app.router().currentPage());
    ASSERT_NE(drawer, nullptr);
    settle();
    QPushButton* quickAdd = nullptr;
    for (QPushButton* row : drawer->rows())
        if (row->text() == QStringLiteral("Quick Add Lead")) quickAdd = row;
    ASSERT_NE(quickAdd, nullptr);
    QTest::mouseClick(quickAdd, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return openQuickAdd(app.root()) != nullptr; }));
    auto* sheet = qobject_cast<QuickAddLeadSheet*>(openQuickAdd(app.root())->content());
    ASSERT_TRUE(waitFor([&] { return sheet->saveButton()->isEnabled(); }, 15000));
    QTest::keyClicks(sheet->nameField(), name);
    QTest::keyClicks(sheet->phoneField(), QStringLiteral("733456789"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return openQuickAdd(app.root()) == nullptr; }, 15000)) << "the save did not end";
    ASSERT_TRUE(waitFor([&] { return LocalStore::instance().box(SyncService::queueBoxName())->count() == 1; }))
        << "nothing queued";
    EXPECT_EQ(e2e::backendLeads(app.backend(), name).size(), 0u);

    // Back on the same port; no connectivity change is announced by anything but the app's own probes.
    ASSERT_TRUE(relay.start(relay.port()));
    EXPECT_TRUE(waitFor([&] { return LocalStore::instance().box(SyncService::queueBoxName())->isEmpty(); }, 30000))
        << "the queue still waits";
    EXPECT_EQ(e2e::backendLeads(app.backend(), name).size(), 1u);

    ConnectivityMonitor::install(nullptr);
}

}  // namespace
