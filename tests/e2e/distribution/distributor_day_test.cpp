// A distributor's day against the development backend: sign in through the login page, read the figures, claim a
// payout, switch a clinic and a partner, search the downline, hire a sub-agent and re-cut and suspend an agent.
#include "core/theme/root_app.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/clinics_tab.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/distributor_dashboard_screen.h"
#include "features/distribution/ui/franchise_tree_rules.h"
#include "features/distribution/ui/franchise_tree_view.h"
#include "features/distribution/ui/recruit_agent_sheet.h"
#include "features/distribution/ui/suppliers_tab.h"
#include "features/distribution/ui/withdrawal_dialog.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/toggle_switch.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The test clicks through the distributor's screen but judges the outcome mostly by two state
// holders, one for the distributor's figures and one for the tree of agents. Each step notes a
// value, acts, and waits until the state shows the change, because requests and reloads finish in
// the event loop. The steps share one session and one backend, so counts are compared with those
// taken just before. Actions on an agent also wait for loading to end before the next one starts.
const QString kSecret = QStringLiteral("e2e-distribution-secret");
const QString kPassword = QStringLiteral("e2e-distribution-password");

using e2e::waitFor;

int pendingClaims(const DistributorDashboardState& state) {
    int count = 0;
    // The comparison adds 1 or 0, so a ledger of two pending records and one with another status
    // gives 2.
    for (const PayoutRecord& r : state.payoutsLedger) count += r.status == QLatin1String("pending");
    return count;
}

TEST(DistributorDay, SignInClaimSwitchSearchHireAndManage) {
    e2e::App app({.signingSecret = kSecret, .accountPassword = kPassword});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("distributor"), QStringLiteral("/distributor/dashboard")));

    auto* screen = qobject_cast<DistributorDashboardScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    auto distributor = distributorEntry();
    auto franchise = franchiseEntry();
    // Loading being false is not enough, as it could also be so before a load has begun. The
    // agreement and the tree show that both loads have brought their data.
    ASSERT_TRUE(waitFor([&] {
        return distributor->state().agreement && !distributor->state().isLoading && franchise->state().tree &&
               !franchise->state().isLoading;
    }));
    EXPECT_EQ(distributor->state().clinics.size(), 15);
    EXPECT_GE(franchise->state().tree ? 1 : 0, 1);
    saveScreenshot(root, "e2e_distributor_dashboard_en_1280");

    // A payout claim: a double click sends one request, and the claim joins the ledger.
    const int pendingBefore = pendingClaims(distributor->state());
    screen->openWithdrawal();
    auto* dialog = root->findChild<WithdrawalDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->amountField()->setText(QStringLiteral("1000"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // Sent with no wait in between, so it meets the dialog while the first request is under way. A
    // second request would raise the pending claims by two and fail the check below.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return dialog->isClosed(); }));
    ASSERT_TRUE(waitFor([&] { return !distributor->state().isLoading; }));
    EXPECT_EQ(pendingClaims(distributor->state()), pendingBefore + 1);

    // A clinic and a partner switched: the next load shows the flipped status.
    screen->selectTab(DistributorDashboardScreen::clinics);
    // A copy, because the state changes with the reload and the old status is needed to see the
    // flip. The wait reads the first clinic again and so relies on the order staying the same.
    const OnboardedFacility clinic = distributor->state().clinics.front();
    ToggleSwitch* clinicSwitch = screen->clinicsTab()->switchOf(clinic.id);
    ASSERT_NE(clinicSwitch, nullptr);
    QTest::mouseClick(clinicSwitch, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return distributor->state().clinics.front().isActive != clinic.isActive; }));
    screen->selectTab(DistributorDashboardScreen::suppliers);
    const NetworkPartner partner = SuppliersTab::partnersOf(distributor->state()).front();
    ToggleSwitch* partnerSwitch = screen->suppliersTab()->switchOf(partner.id);
    ASSERT_NE(partnerSwitch, nullptr);
    QTest::mouseClick(partnerSwitch, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return SuppliersTab::partnersOf(distributor->state()).front().isActive != partner.isActive; }));

    // The downline: about three hundred agents, a search narrows it.
    screen->selectTab(DistributorDashboardScreen::downline);
    FranchiseTreeView* tree = screen->treeView();
    // countDescendants() leaves out the root, so one is added to count it as an agent.
    EXPECT_GE(countDescendants(*franchise->state().tree) + 1, 250);
    // Three levels below the root: its second child, then the first child twice. It is a reference
    // into the current tree, so it is used only before the hire replaces that tree.
    const FranchiseAgentNode& deep = franchise->state().tree->children[1].children[0].children[0];
    tree->setQueryText(deep.phone);
    EXPECT_TRUE(tree->shownIds().contains(deep.id));
    EXPECT_LT(tree->shownIds().size(), 10);
    // An empty query lifts the filter, so the later steps and the last picture see the full tree.
    tree->setQueryText(QString());

    // A hire: the sheet closes, the credentials show once.
    const int agentsBefore = countDescendants(*franchise->state().tree);
    screen->openRecruitSheet();
    auto* sheet = root->findChild<RecruitAgentSheet*>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Salem Qasem"));
    QTest::keyClicks(sheet->phoneField(), QStringLiteral("771234567"));
    EXPECT_EQ(sheet->submit(), RecruitAgentSheet::Outcome::sent);
    ASSERT_TRUE(waitFor([&] { return !root->findChildren<CredentialsDialog*>().isEmpty(); }));
    // The credentials and the reloaded tree arrive separately, so the dialog being open does not
    // yet mean that the new agent is counted.
    ASSERT_TRUE(waitFor([&] { return countDescendants(*franchise->state().tree) == agentsBefore + 1; }));
    EXPECT_EQ(root->findChildren<CredentialsDialog*>().size(), 1);
    saveScreenshot(root, "e2e_distributor_credentials_en_1280");
    QTest::mouseClick(root->findChild<CredentialsDialog*>()->findChild<QPushButton*>("CredentialsClose"), Qt::LeftButton);
    // Deferred deletes are normally carried out by the event loop. Naming the event type delivers
    // them now, so the closed dialog is gone before the state is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(franchise->state().newCredentials);

    // Re-cut, then suspend, the first agent below the root.
    const qint64 agentId = franchise->state().tree->children.front().id;
    // 12.5 is exact in binary, so the wait below can compare with plain equality.
    screen->manageAgent(agentId, AgentAction::updateCut, 12.5);
    // The agent's entries stay shut until its whole manage (the request and both reloads) has ended.
    ASSERT_TRUE(waitFor([&] {
        return franchise->state().tree->children.front().cutPercentage == 12.5 && !franchise->state().isLoading;
    }));
    const bool wasActive = franchise->state().tree->children.front().isActive;
    // A toggle carries no percentage, hence the empty value. The status was read just before,
    // after the reload of the first change had ended.
    screen->manageAgent(agentId, AgentAction::toggle, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return franchise->state().tree->children.front().isActive != wasActive; }));
    ASSERT_TRUE(waitFor([&] { return !franchise->state().isLoading; }));
    saveScreenshot(root, "e2e_distributor_downline_en_1280");

    // The test lets go of both state holders here, before the app declared at its top is
    // destroyed.
    distributor.reset();
    franchise.reset();
}

}  // namespace
