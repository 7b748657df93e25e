// Every request of the marketing workspace against the development backend's own routes, signed in as a field
// representative: each one answers in the shape the repository reads, with content enough for its screen, and the
// offline queue's actions land through the sync batch.
#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"
#include "tools/dev-backend/route_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Runs the backend, its HTTP server and the client side in one process, and drives them all from
// the test's own thread. Repository calls return coroutines, which the fixture's run helper
// completes one at a time, so each test reads as a plain sequence. Queued actions take another
// path: the sync service, found through the service locator, sends them from a box in the local
// store, and the tests wait for that box to empty. Each test builds a fresh backend, session and
// folder, so its counts do not depend on the tests before it.
const QString kSecretMarketingBackendWalkTest = QStringLiteral("marketing-walk-secret");

// Owns both ends of the connection. The parts refer to one another, so SetUp builds them from the
// backend outwards and TearDown takes them down in an order that leaves no user without what it
// uses.
class MarketingBackendWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Storage is replaced before the session is touched, so tokens are written to memory and
        // not to the platform's key store. The session store is a single instance, and its reset
        // drops what an earlier test left in it.
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
        SessionStore::instance().resetMemoryForTesting();
        connectivity = FakeConnectivity::install(true);

        DevBackendSettings settings;
        // The client options below carry the same secret; the two sides have to agree on it.
        settings.signingSecret = kSecretMarketingBackendWalkTest;
        settings.accountPassword = QStringLiteral("marketing-walk-password");
        backend = std::make_unique<DevBackend>(settings);
        // Accounts have to be seeded before the lookup of "med_rep" below, which would otherwise
        // give null and end the setup.
        seedAccounts(*backend);
        registerDevBackendRoutes(*backend);
        server = std::make_unique<DevBackendServer>(*backend);

        DevAccount* rep = backend->findAccount(QStringLiteral("med_rep"));
        ASSERT_NE(rep, nullptr);
        // Tokens come straight from the backend, so these tests start signed in without a login
        // request.
        const DevBackend::TokenPair tokens = backend->issueTokens(*rep);
        async::waitFor(SessionStore::instance().saveTokens(tokens.access, tokens.refresh));
        // Queued work belongs to the signed-in user: a session without one sends none.
        async::waitFor(SessionStore::instance().saveUserId(QString::number(rep->id)));

        ApiClientOptions options;
        options.serverOrigin = server->origin();
        options.signingSecret = kSecretMarketingBackendWalkTest;
        client = std::make_shared<ApiClient>(options);
        repository = std::make_shared<MarketingRepository>(client);

        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<LocalStore>(folder.path());
        // The order counts here: the store is initialised, then the adapters for the queue's
        // records are registered, and only then is the box that holds them opened.
        async::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        store->openBox(SyncService::queueBoxName());
        // Clears registrations left by an earlier test before the new ones. Both factories capture
        // this fixture, and the sync service gets a plain pointer to the store, so the locator has
        // to be reset before these members go.
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
        ServiceLocator::instance().registerLazy<SyncService>(
            [this] { return SyncService::create(client, connectivity, store.get()); });
    }

    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, in which case the sync
        // service may not be registered. Otherwise the queue is given time to drain while the
        // server and the store still exist.
        if (ServiceLocator::instance().isRegistered<SyncService>()) waitForQueue(0);
        // The locator lets go first, because its services use the client and the store. The server
        // goes before the backend it was built on.
        ServiceLocator::instance().resetForTesting();
        repository.reset();
        client.reset();
        server.reset();
        backend.reset();
        store.reset();
        FakeConnectivity::uninstall();
        SecureStorage::install(nullptr);
    }

    // Runs the event loop until the task is done and gives its result. A failure inside the task
    // is thrown from here, which is how the tests below catch ApiFailure. It also works for tasks
    // without a result.
    template <class T>
    T run(QCoro::Task<T> task) {
        return async::waitFor(std::move(task));
    }

    // Lets the queue's own flushes run until it holds at most `left` actions; gives what it holds then.
    std::size_t waitForQueue(std::size_t left, int milliseconds = 15000) {
        auto sync = ServiceLocator::instance().get<SyncService>();
        QElapsedTimer clock;
        clock.start();
        // Reads the box anew on each call, so the loop sees actions leave as they are confirmed.
        auto held = [this] { return store->box(SyncService::queueBoxName())->entries().size(); };
        // A short queue is not enough: a flush still in progress keeps the loop going too. When
        // the time runs out the loop simply ends, so callers have to check the returned number.
        while ((held() > left || sync->isSyncing()) && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return held();
    }

    // Collects pages from 1 until one comes back empty: with leads on pages 1 to 3, page 4 ends
    // it. The limit of 99 pages stops the loop if an empty page never comes. The filters are
    // copied for each request, so the page number does not alter the caller's.
    QList<Lead> allLeads(const Json& filters = Json::object()) {
        QList<Lead> all;
        for (int page = 1; page < 100; ++page) {
            Json query = filters;
            query["page"] = page;
            const QList<Lead> leads = run(repository->fetchLeads(query));
            if (leads.isEmpty()) break;
            all.append(leads);
        }
        return all;
    }

    std::shared_ptr<FakeConnectivity> connectivity;
    std::unique_ptr<DevBackend> backend;
    std::unique_ptr<DevBackendServer> server;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<MarketingRepository> repository;
    // Declared before the store, so it is destroyed after it and the directory is not removed
    // under an open store.
    QTemporaryDir folder;
    std::unique_ptr<LocalStore> store;
};

// Reads only, against the seeded data. Most checks ask for content and not for exact numbers, so
// the seed can grow without breaking them.
TEST_F(MarketingBackendWalk, EveryReadHasContentForItsScreen) {
    const QList<Lead> leads = allLeads();
    EXPECT_GE(leads.size(), 200);
    QSet<QString> stages, types;
    // Keeps the first visit found on any lead; the comments at the end are fetched for it. Zero
    // means none has been found.
    qint64 visitId = 0;
    for (const Lead& lead : leads) {
        stages.insert(lead.pipelineStage);
        types.insert(lead.leadType);
        if (!visitId && !lead.activities.empty()) visitId = lead.activities.front().id;
    }
    // The six stages, and the two odd ones the board must cope with: capitals and none.
    EXPECT_EQ(stages, (QSet<QString>{"new", "contacted", "demo", "negotiating", "won", "lost", "WON", ""}));
    EXPECT_EQ(types.size(), 5);
    EXPECT_NE(visitId, 0) << "some leads carry visits";
    EXPECT_FALSE(allLeads({{"stage", "won"}, {"class", "A"}}).isEmpty());

    const QList<Campaign> campaigns = run(repository->fetchCampaigns());
    ASSERT_FALSE(campaigns.isEmpty());
    const Json analytics = run(repository->fetchCampaignAnalytics(campaigns.front().id));
    EXPECT_EQ(analytics["id"], campaigns.front().id);
    EXPECT_FALSE(run(repository->fetchAvailableSuppliers()).isEmpty());
    // The preview takes filters and answers with a number only, so a positive count is all there
    // is to check.
    EXPECT_GT(run(repository->fetchLeadCountPreview({{"lead_type", "CLINIC"}}))["count"].get<int>(), 0);

    const Json dashboard = run(repository->fetchDashboard());
    EXPECT_GT(dashboard["data"]["kpis"]["visits_done"].get<int>(), 0);
    EXPECT_FALSE(run(repository->optimizeRoute(Json::object())).isEmpty());
    const QList<InventoryItem> stock = run(repository->fetchInventory());
    ASSERT_FALSE(stock.isEmpty());
    EXPECT_FALSE(stock.front().collateralDetails.name.isEmpty());
    EXPECT_FALSE(run(repository->fetchSampleRequests()).isEmpty());
    // Each sector is a request of its own; the trace names the one that failed.
    for (const char* sector : {"clinics", "hospitals", "doctors", "pharmacies", "wholesalers"}) {
        SCOPED_TRACE(sector);
        EXPECT_FALSE(run(repository->fetchAudienceDrilldown(QString::fromLatin1(sector))).isEmpty());
    }
    EXPECT_FALSE(run(repository->fetchSupervisorIntelligence(Json::object())).territories.empty());

    EXPECT_FALSE(run(repository->fetchDirectives()).isEmpty());
    EXPECT_FALSE(run(repository->fetchComments(visitId)).isEmpty());
    EXPECT_FALSE(run(repository->fetchAmbassadorMetrics()).empty());
}

// Each write is followed by a read through the same repository, so an accepted request that
// changed nothing is still noticed.
TEST_F(MarketingBackendWalk, EveryWriteIsAcceptedAndShowsInTheNextRead) {
    // The base for the counts below. From 3 campaigns, the first creation gives 4, the second 5,
    // and deleting the second brings it back to 4.
    const qint64 campaignsBefore = run(repository->fetchCampaigns()).size();
    run(repository->createCampaign({{"name", "Walk Campaign"}, {"campaign_type", "field_push"}}));
    const QList<Campaign> campaigns = run(repository->fetchCampaigns());
    ASSERT_EQ(campaigns.size(), campaignsBefore + 1);
    // Gives the new campaign leads, which is what makes the deletion below fail with 400. The new
    // campaign is taken from the end of the list.
    EXPECT_TRUE(run(repository->importTargetsToCampaign(campaigns.back().id, {{"lead_type", "PHARMACY"}})));
    try {
        run(repository->deleteCampaign(campaigns.back().id));
        // Reached only if the deletion threw nothing; without this line a wrongly accepted
        // deletion would pass unnoticed.
        ADD_FAILURE() << "a campaign with leads stays";
    } catch (const ApiFailure& failure) {
        EXPECT_EQ(failure.statusCode(), 400);
    }
    run(repository->createCampaign({{"name", "Walk Campaign 2"}, {"campaign_type", "digital"}}));
    // This campaign was given no leads, so unlike the first one it can be deleted.
    run(repository->deleteCampaign(run(repository->fetchCampaigns()).back().id));
    EXPECT_EQ(run(repository->fetchCampaigns()).size(), campaignsBefore + 1);

    const Lead made = run(repository->createLead({{"lead_type", "CLINIC"}, {"facility_name", "Walk Clinic"}}));
    ASSERT_FALSE(made.id.isEmpty());
    run(repository->updateLeadStage(made.id, QStringLiteral("demo")));
    // Searching by name checks the creation and the stage change in one read. The name must be
    // unique in the seed, since exactly one result is expected.
    const QList<Lead> found = run(repository->fetchLeads({{"page", 1}, {"search", "Walk Clinic"}}));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().pipelineStage, QStringLiteral("demo"));
    const Json converted = run(repository->convertLeadToNode(
        made.id, {{"phone_number", "+967777000111"}, {"email", "walk@example.ye"}, {"subdomain", "walkclinic"}}));
    EXPECT_TRUE(converted["credentials"].contains("password"));
    // The lead is deleted after its conversion, so this also shows that a converted lead can still
    // be removed.
    run(repository->deleteLead(made.id));
    EXPECT_TRUE(run(repository->fetchLeads({{"page", 1}, {"search", "Walk Clinic"}})).isEmpty());

    const QList<Lead> withVisits = run(repository->fetchLeads({{"page", 1}}));
    qint64 visitId = 0;
    for (const Lead& lead : withVisits)
        if (!visitId && !lead.activities.empty()) visitId = lead.activities.front().id;
    // Ends the test if the first page has no visit, since the comment and both deletions need a
    // real id.
    ASSERT_NE(visitId, 0);
    EXPECT_TRUE(run(repository->postComment(visitId, QStringLiteral("On my way"), false)).isMe);
    run(repository->deleteActivity(visitId));
    // The second deletion of the same visit has to be refused with 404, which shows that the first
    // one took effect.
    try {
        run(repository->deleteActivity(visitId));
        ADD_FAILURE() << "a deleted visit is gone";
    } catch (const ApiFailure& failure) {
        EXPECT_EQ(failure.statusCode(), 404);
    }

    EXPECT_TRUE(run(
        repository->dispatchDirective(QStringLiteral("Walk"), QStringLiteral("Visit all"), QStringLiteral("HIGH"))));
    const QList<Directive> directives = run(repository->fetchDirectives());
    ASSERT_FALSE(directives.isEmpty());
    // The directive just sent is expected first in the list; the acknowledgement and the read
    // after it rely on that place too.
    EXPECT_EQ(directives.front().title, QStringLiteral("Walk"));
    EXPECT_TRUE(run(repository->acknowledgeDirective(directives.front().id)));
    EXPECT_TRUE(run(repository->fetchDirectives()).front().isAcknowledged);
    EXPECT_TRUE(run(repository->submitAmbassadorApplication({{"full_name", "Sara"}, {"phone_number", "+967777"}})));
}

// The check-in and the sample request are made online and the lead offline. All three have to
// leave the queue before the server is read.
TEST_F(MarketingBackendWalk, QueuedCheckInsSampleRequestsAndOfflineLeadsLandThroughTheSyncBatch) {
    auto controller = std::make_shared<MarketingWorkspaceController>(repository);
    const Lead target = run(repository->fetchLeads({{"page", 1}})).front();
    // Counted before the request, so that the check at the end can ask for exactly one more.
    const qsizetype requestsBefore = run(repository->fetchSampleRequests()).size();
    const qint64 item = run(repository->fetchInventory()).front().collateral;

    EXPECT_TRUE(run(controller->submitVisitCheckIn(target.id, QStringLiteral("Walk visit"),
                                                   QStringLiteral("15.35,44.2"), std::nullopt, std::nullopt)));
    EXPECT_TRUE(run(controller->requestSample(item, 4)));
    // Offline for the lead only. Its call still has to answer true, although the server cannot
    // have the lead yet.
    connectivity->setOnline(false);
    EXPECT_TRUE(run(controller->createLead({{"lead_type", "PHARMACY"}, {"facility_name", "Walk Pharmacy"}})));
    connectivity->setOnline(true);
    run(ServiceLocator::instance().get<SyncService>()->flush());
    // Waits after the explicit flush as well, since a flush can still be running; the test goes on
    // with the reads once the box is empty or the time is up.
    EXPECT_EQ(waitForQueue(0), 0u) << "every queued action was confirmed";

    // The search narrows the list by facility name, but other leads may share that name, so the
    // visited one is picked by id from all pages.
    const QList<Lead> leads = allLeads({{"search", target.facilityName.toStdString()}});
    const auto visited =
        std::find_if(leads.begin(), leads.end(), [&](const Lead& lead) { return lead.id == target.id; });
    ASSERT_NE(visited, leads.end());
    ASSERT_FALSE(visited->activities.empty());
    // The new visit is expected at the front of the lead's list, ahead of any it had before.
    EXPECT_EQ(visited->activities.front().notes, QStringLiteral("Walk visit"));
    EXPECT_EQ(run(repository->fetchSampleRequests()).size(), requestsBefore + 1);
    // Exactly one lead: none would mean the queued creation was lost, two that it was sent and
    // applied twice.
    EXPECT_EQ(run(repository->fetchLeads({{"page", 1}, {"search", "Walk Pharmacy"}})).size(), 1);
}

}  // namespace
