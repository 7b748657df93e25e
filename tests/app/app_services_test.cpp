// The start-up's registrations through the application's own registrar, installed as app.so's entry installs it.
#include "app/app_services.h"
#include "core/network/api_client.h"
#include "core/notifications/push_messaging_service.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/sync_service.h"
#include "core/async/async_helpers.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distributor_repository.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/partners/data/turnkey_repository.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/supervision/data/users_outreach_repository.h"
#include "shell/auth/auth_repository.h"
#include "shell/auth/profile_repository.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include <stdexcept>

namespace {

// One plain function per service type, so that its address fits into a Row and the tests can loop
// over types.
template <class T>
bool registered() {
    return ServiceLocator::instance().isRegistered<T>();
}

// Occupies T's place before the start-up gets to it, so that the real registration of T fails. The
// factory gives null because only the occupied place matters here.
template <class T>
void takeFirst() {
    ServiceLocator::instance().registerLazy<T>([] { return std::shared_ptr<T>(); });
}

struct Row {
    const char* type;
    bool (*registered)();
    void (*takeFirst)();
};

// Every service of the registry, in the order of its registration.
const Row kRows[] = {
    {"ConnectivityMonitor", registered<ConnectivityMonitor>, takeFirst<ConnectivityMonitor>},
    {"ApiClient", registered<ApiClient>, takeFirst<ApiClient>},
    {"AuthRepository", registered<AuthRepository>, takeFirst<AuthRepository>},
    {"SyncService", registered<SyncService>, takeFirst<SyncService>},
    {"PushMessagingService", registered<PushMessagingService>, takeFirst<PushMessagingService>},
    {"ProfileRepository", registered<ProfileRepository>, takeFirst<ProfileRepository>},
    {"MarketingRepository", registered<MarketingRepository>, takeFirst<MarketingRepository>},
    {"UsersOutreachRepository", registered<UsersOutreachRepository>, takeFirst<UsersOutreachRepository>},
    {"TurnkeyRepository", registered<TurnkeyRepository>, takeFirst<TurnkeyRepository>},
    {"DistributorRepository", registered<DistributorRepository>, takeFirst<DistributorRepository>},
    {"PharmacyDashboardRepository", registered<PharmacyDashboardRepository>, takeFirst<PharmacyDashboardRepository>},
    {"LaboratoryDashboardRepository", registered<LaboratoryDashboardRepository>,
     takeFirst<LaboratoryDashboardRepository>},
    {"RadiologyDashboardRepository", registered<RadiologyDashboardRepository>,
     takeFirst<RadiologyDashboardRepository>},
    {"HospitalDashboardRepository", registered<HospitalDashboardRepository>, takeFirst<HospitalDashboardRepository>},
    {"DoctorDashboardRepository", registered<DoctorDashboardRepository>, takeFirst<DoctorDashboardRepository>},
    {"AggregatorDashboardRepository", registered<AggregatorDashboardRepository>,
     takeFirst<AggregatorDashboardRepository>},
};
// Signed, to be compared with the int indexes below.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

class AppServicesTest : public ::testing::Test {
protected:
    // The locator is one instance for the whole process, so registrations left by an earlier test
    // are cleared before the registrar is installed. Nothing is expected to be registered until a
    // test runs registerServices().
    void SetUp() override {
        ServiceLocator::instance().resetForTesting();
        installAppServices();
    }
    void TearDown() override {
        // An empty registrar takes the place of the application's, so a later test in this process
        // does not start with these services.
        setFeatureServiceRegistrar({});
        ServiceLocator::instance().resetForTesting();
    }
};

TEST_F(AppServicesTest, TheStartUpRegistersEveryService) {
    async::waitFor(registerServices());
    for (const Row& row : kRows) EXPECT_TRUE(row.registered()) << row.type;
}

// A registration that fails ends the step there: the ones before it stay, none after it is made. That shows the
// order: core's client before the sign-in repository, the sign-in repository before the sync service, push before
// every other feature's.
TEST_F(AppServicesTest, AFailedRegistrationKeepsTheOnesBeforeItAndMakesNoneAfterIt) {
    // Traced for "SyncService": at becomes 3, so rows 0 to 2 (ConnectivityMonitor, ApiClient,
    // AuthRepository) must be registered and rows 4 to 15 must not. For "ConnectivityMonitor" at
    // is 0, and no other row may be registered. The order of kRows is therefore part of what is
    // tested.
    for (const char* failing : {"ConnectivityMonitor", "ApiClient", "SyncService", "PushMessagingService"}) {
        SCOPED_TRACE(failing);
        // Each pass needs an empty locator: what the pass before registered would make rows after
        // the failing one look registered.
        ServiceLocator::instance().resetForTesting();
        int at = 0;
        while (at < kRowCount && std::string(kRows[at].type) != failing) ++at;
        // A name that is in no row leaves at equal to kRowCount, and the next line would then read
        // past the end of kRows.
        ASSERT_LT(at, kRowCount);
        kRows[at].takeFirst();
        EXPECT_THROW(async::waitFor(registerServices()), std::logic_error);
        for (int i = 0; i < kRowCount; ++i) {
            // The failing row is left out because takeFirst() itself registered it, although i <
            // at is false for it.
            if (i == at) continue;
            EXPECT_EQ(kRows[i].registered(), i < at) << kRows[i].type;
        }
    }
}

}  // namespace
