// Every location of the app's table builds its own page from the application's own registrations (as app.so
// links them all), with the values a location leaves out taken at their defaults; only the Command Center has
// the notifications bell.
#include "features/distribution/ui/partner_onboarding_screen.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "shell/notifications/notification_bell.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_table.h"
#include "tests/support/fake_backend_test.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// gtest makes a new fixture object for each test, and table is filled during that construction,
// before SetUp() starts the fake backend.
class AppRoutesTest : public FakeBackendTest {
protected:
    void SetUp() override { startFakeBackend(QStringLiteral("app-routes-test-secret")); }
    void TearDown() override {
        // Events the pages left queued run while the fake backend is still up, so this comes
        // before stopFakeBackend(). Handling one event may post another, hence several rounds;
        // five is a fixed bound, not a wait until the queue is empty.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        stopFakeBackend();
    }

    // Gives null when no row matches, so a caller checks before using the page. extra carries a
    // value that is not in the location's text; left out, it is an invalid QVariant. The page
    // lives as long as the returned pointer.
    std::unique_ptr<QWidget> build(const char* location, const QVariant& extra = {}) {
        const auto match = table.match(QString::fromUtf8(location), extra);
        if (!match) return nullptr;
        return std::unique_ptr<QWidget>(match->row->build(match->args));
    }

    const RouteTable table = appRouteTable();
};

TEST_F(AppRoutesTest, EveryLocationBuildsItsOwnPage) {
    // "/marketing/campaigns/create" and "/marketing/campaigns/12" differ only in their last
    // segment, so the pair also shows that "create" is not taken for a campaign's id.
    const struct {
        const char* location;
        const char* page;
    } cases[] = {
        {"/splash", "SplashScreen"},
        {"/login", "LoginScreen"},
        {"/register", "RegisterScreen"},
        {"/notifications", "NotificationsCenterScreen"},
        {"/profile/edit", "ProfileScreen"},
        {"/marketing/outreach/7001", "UserOutreachDossierScreen"},
        {"/marketing/visit-dossier/5", "VisitDossierScreen"},
        {"/marketing/users/follow-up", "UsersOutreachCenterScreen"},
        {"/marketing/ambassador", "AmbassadorHubScreen"},
        {"/supervisor/team-activities", "TeamActivityFeedScreen"},
        {"/supervisor/intelligence", "TerritoryIntelligenceScreen"},
        {"/marketing/dashboard", "MarketingDashboardScreen"},
        {"/marketing/campaigns", "CampaignsScreen"},
        {"/marketing/campaigns/create", "CampaignCreateScreen"},
        {"/marketing/campaigns/12", "CampaignDossierScreen"},
        {"/marketing/pipeline", "PipelineBoardScreen"},
        {"/marketing/leads/create", "LeadFormScreen"},
        {"/marketing/lead/L-77", "LeadDetailScreen"},
        {"/marketing/routing", "SmartRouteScreen"},
        {"/marketing/import-wizard", "CampaignBuilderScreen"},
        {"/marketing/visit/L-9", "VisitReportScreen"},
        {"/marketing/inventory", "InventoryScreen"},
        {"/marketing/performance", "PerformanceHudScreen"},
        {"/marketing/convert/L-5", "TenantConversionScreen"},
        {"/partner/pharmacy", "PharmacyDashboardScreen"},
        {"/partner/laboratory", "LaboratoryDashboardScreen"},
        {"/partner/radiology", "RadiologyDashboardScreen"},
        {"/partner/hospital", "HospitalDashboardScreen"},
        {"/partner/doctor", "DoctorDashboardScreen"},
        {"/partner/aggregator", "AggregatorDashboardScreen"},
        {"/b2b/network", "DeployedNetworkScreen"},
        {"/b2b/deploy/hospital", "TenantDeployScreen"},
        {"/b2b/proxy/31", "TenantProxyScreen"},
        {"/b2b/catalog", "B2bCatalogScreen"},
        {"/distributor/dashboard", "DistributorDashboardScreen"},
        {"/distributor/onboard/clinic", "ClinicOnboardingScreen"},
        {"/distributor/onboard/partner", "PartnerOnboardingScreen"},
        {"/supervisor/matrix", "SupervisorMatrixScreen"},
        {"/supplier/dashboard", "SupplierDashboardScreen"},
        {"/supplier/procurement", "ProcurementScreen"},
        {"/supplier/team", "SupplierTeamScreen"},
    };
    // With 41 cases listed, a 42nd row in the table fails here until it gets a case of its own.
    // The loop still runs after such a failure.
    EXPECT_EQ(table.rows().size(), std::size(cases)) << "one case per row";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const auto match = table.match(QString::fromUtf8(c.location));
        // Matched here as well as inside build(), which gives null both for an unknown location
        // and for a row that made nothing: the two assertions tell these apart.
        ASSERT_TRUE(match);
        const std::unique_ptr<QWidget> page = build(c.location);
        ASSERT_TRUE(page);
        // The name comes from the page's own meta-object, so a screen class needs Q_OBJECT to be
        // reported under its own name rather than its base's.
        EXPECT_STREQ(page->metaObject()->className(), c.page);
        // The bell sits in the Command Center's bar and nowhere else.
        const bool commandCenter = QByteArray(c.location) == "/marketing/dashboard";
        // findChild() searches all descendants, however deep. Comparing the two booleans checks
        // both directions: the bell must be on the dashboard and must be absent from the other 40
        // pages.
        EXPECT_EQ(page->findChild<NotificationBell*>() != nullptr, commandCenter) << "the bell";
    }
}

TEST_F(AppRoutesTest, AValueALocationLeavesOutTakesItsDefault) {
    // A page of another class, or none at all, makes the cast null; the text in brackets then
    // shows up in the failed comparison instead of a crash.
    const auto partnerType = [&](const char* location) {
        const std::unique_ptr<QWidget> page = build(location);
        const auto* onboarding = qobject_cast<const PartnerOnboardingScreen*>(page.get());
        return onboarding ? onboarding->partnerType() : QStringLiteral("(no onboarding page)");
    };
    EXPECT_EQ(partnerType("/distributor/onboard/partner"), QStringLiteral("pharmacy"));
    EXPECT_EQ(partnerType("/distributor/onboard/partner?type=laboratory"), QStringLiteral("laboratory"));

    // Joins the lead id and the title so that one comparison covers both sources: "L-9" comes from
    // the path, the name after "Visit: " from extra or, without one, from the default.
    const auto visitTitle = [&](const QVariant& extra) {
        const std::unique_ptr<QWidget> page = build("/marketing/visit/L-9", extra);
        const auto* visit = qobject_cast<const VisitReportScreen*>(page.get());
        return visit ? visit->leadId() + QStringLiteral(" | ") + visit->title() : QStringLiteral("(no visit page)");
    };
    EXPECT_EQ(visitTitle({}), QStringLiteral("L-9 | Visit: Facility / Doctor"));
    EXPECT_EQ(visitTitle(QStringLiteral("Al Noor Clinic")), QStringLiteral("L-9 | Visit: Al Noor Clinic"));
}

}  // namespace
