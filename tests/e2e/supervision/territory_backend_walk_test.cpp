// The territory picture and the three drilldowns against the development backend over HTTP, signed in as a
// supervisor-distributor: the holders read every reply, a governorate narrows the picture, and the drilldowns
// answer every specialty, governorate and seeded agent.
#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/supervision/state/supervisor_drilldown_controller.h"
#include "features/supervision/state/territory_intelligence_controller.h"
#include "shell/ui/geography/geography_controller.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString territoryWalkSecret = QStringLiteral("territory-walk-secret");

// Runs the controllers without any screens. The backend is started in-process, tokens are issued
// to the account directly instead of through a login, and a real ApiClient sends requests to the
// server's origin. Each test gets its own backend and client.
class TerritoryBackendWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The in-memory storage goes in before the session store is reset or given tokens, so that
        // nothing of this test reaches a real store.
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
        SessionStore::instance().resetMemoryForTesting();
        dev = std::make_unique<e2e::Backend>(e2e::Backend::Options{
            .signingSecret = territoryWalkSecret, .accountPassword = QStringLiteral("territory-walk-password")});
        DevAccount* supervisor = dev->backend().findAccount(QStringLiteral("supervisor_distributor"));
        // A fatal failure here skips the test body but still runs TearDown, which copes because
        // resetting an empty pointer does nothing.
        ASSERT_NE(supervisor, nullptr);
        const DevBackend::TokenPair tokens = dev->backend().issueTokens(*supervisor);
        // Blocks until the tokens are stored, so that the first request of a test already finds
        // them.
        async::waitFor(SessionStore::instance().saveTokens(tokens.access, tokens.refresh));
        ApiClientOptions options;
        options.serverOrigin = dev->server().origin();
        // Must be the same secret the backend was started with, since both sides work from it when
        // requests are signed.
        options.signingSecret = territoryWalkSecret;
        client = std::make_shared<ApiClient>(options);
    }

    void TearDown() override {
        // The client is released before the backend it talks to, and the storage is taken out
        // last.
        client.reset();
        dev.reset();
        SecureStorage::install(nullptr);
    }

    std::unique_ptr<e2e::Backend> dev;
    std::shared_ptr<ApiClient> client;
};

}  // namespace

TEST_F(TerritoryBackendWalk, AGovernorateNarrowsThePictureAndTheSelectorListsItsAreas) {
    auto territory = std::make_shared<TerritoryIntelligenceController>(std::make_shared<MarketingRepository>(client));
    async::waitFor(territory->load());
    ASSERT_TRUE(territory->state().intelligence) << territory->state().errorMessage.value_or(QString()).toStdString();
    // The size of the unfiltered picture, against which the narrowed one is compared at the end.
    const size_t all = territory->state().intelligence->territories.size();
    EXPECT_GT(all, 3u);
    EXPECT_FALSE(territory->state().intelligence->activeRepsToday.empty());

    auto geography = GeographyController::create(client);
    async::waitFor(geography->loadGovernorates());
    ASSERT_EQ(geography->state().governorates.size(), 6u);
    const std::vector<GeoArea> regions = async::waitFor(geography->loadRegions(2));
    // Fatal, because the next line indexes the first region and an empty list would be read out of
    // bounds.
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(async::waitFor(geography->loadSubRegions(regions[0].id)).size(), 2u);

    // The same controller loads again with a filter, using the id whose regions were just listed.
    // The result is checked anew before it is dereferenced, as this load may fail on its own.
    async::waitFor(territory->load({{"governorate", 2}}));
    ASSERT_TRUE(territory->state().intelligence);
    const size_t narrowed = territory->state().intelligence->territories.size();
    // Both bounds are needed: zero territories would also be "fewer", and an ignored filter would
    // return all of them.
    EXPECT_GT(narrowed, 0u);
    EXPECT_LT(narrowed, all);
}

TEST_F(TerritoryBackendWalk, TheDrilldownsAnswerEverySeededBucketAndRefuseAnUnknownAgent) {
    auto drilldown = std::make_shared<SupervisorDrilldownController>(client);
    // Gathered over all four specialties with |=, so one row anywhere is enough and no single
    // specialty has to contain both cases.
    bool someArabic = false, someWithoutLead = false;
    for (const char* specialty : {"family_medicine", "cardiology", "pediatrics", "other"}) {
        async::waitFor(drilldown->loadSpecialty(QString::fromLatin1(specialty)));
        // Stops at the first specialty that fails and names it, before its rows are read.
        ASSERT_FALSE(drilldown->state().errorMessage) << specialty;
        EXPECT_FALSE(drilldown->state().doctors->empty()) << specialty;
        for (const DoctorPortfolioRow& row : *drilldown->state().doctors) {
            someArabic |= !row.doctorNameAr.isEmpty();
            someWithoutLead |= row.leadId.isEmpty();
        }
    }
    EXPECT_TRUE(someArabic);
    EXPECT_TRUE(someWithoutLead);

    for (const char* governorate : {"Sanaa", "Aden", "Taiz", "Hadramawt", "Ibb", "Hodeidah"}) {
        async::waitFor(drilldown->loadGeography(QString::fromLatin1(governorate)));
        EXPECT_FALSE(drilldown->state().facilities->empty()) << governorate;
    }
    // An unknown name is an answer with no rows, not an error. The spaces and the ampersand have a
    // meaning of their own in a URL, so the name also exercises how the request is built.
    async::waitFor(drilldown->loadGeography(QStringLiteral("Atlantis & Co")));
    EXPECT_TRUE(drilldown->state().facilities->empty());
    EXPECT_FALSE(drilldown->state().errorMessage);

    for (qint64 agent = 101; agent <= 104; ++agent) {
        async::waitFor(drilldown->loadAgent(agent));
        // Fatal, since the next two lines dereference the portfolio; the agent's id is printed on
        // failure.
        ASSERT_TRUE(drilldown->state().agentPortfolio) << agent;
        EXPECT_GT(drilldown->state().agentPortfolio->totalAssignedLeads, 0);
        EXPECT_FALSE(drilldown->state().agentPortfolio->recentActivities.empty());
    }
    async::waitFor(drilldown->loadAgent(999));
    // Agent 104's portfolio was loaded just before, so its absence here shows that a refused
    // request clears the previous agent instead of leaving it on show.
    EXPECT_FALSE(drilldown->state().agentPortfolio);
    EXPECT_FALSE(drilldown->state().errorMessage) << "a refusal is no failure";
}
