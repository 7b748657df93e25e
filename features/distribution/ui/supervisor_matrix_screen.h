/*
 * Declares a page that joins two shared controllers, one for the distributor side and one for the
 * franchise side, under a single row of tabs. Each side has its own change handler, which gets the
 * state before and after a change, and its own message watch. Longer work runs in coroutines: the
 * joint refresh, the toggle of one clinic and the action on one agent.
 */
#pragma once

#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/issued_credentials.h"
#include "features/distribution/state/distributor_dashboard_state.h"
#include "features/distribution/state/franchise_state.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

class DistributorController;
class FranchiseController;
class MatrixAnalyticsTab;
class PageScaffold;
class MatrixDownlineTab;
class MatrixNetworkTab;
class MatrixOverwatchTab;
class QStackedWidget;
class QTabBar;

// The supervisor-distributor's home: the franchise side (matrix, downline, new agents' logins) and the
// distributor side (balance, directly onboarded facilities, payouts) on four tabs. It holds no business data of
// its own; it watches both controllers and shows each changed text once.
class SupervisorMatrixScreen : public Page {
    Q_OBJECT
public:
    // Numbered from 0 in this order, so downline is 2; a tab added in the middle shifts the
    // numbers after it.
    enum Tab { overwatch = 0, analytics, downline, directNetwork };

    explicit SupervisorMatrixScreen(QWidget* parent = nullptr);
    ~SupervisorMatrixScreen() override;

    // The three loads, started together and awaited by none.
    QCoro::Task<void> refreshAll();
    void onAgentMenuAction(const QString& key, const FranchiseAgentNode& node);

    PageScaffold* scaffold() const { return m_scaffold; }
    QTabBar* tabBar() const { return m_tabs; }
    void selectTab(Tab tab);
    bool showsSpinner() const;
    MatrixOverwatchTab* overwatchTab() const { return m_overwatch; }
    MatrixAnalyticsTab* analyticsTab() const { return m_analytics; }
    MatrixDownlineTab* downlineTab() const { return m_downline; }
    MatrixNetworkTab* networkTab() const { return m_network; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void onDistributorStateChanged(const DistributorDashboardState& previous, const DistributorDashboardState& next);
    void onFranchiseStateChanged(const FranchiseState& previous, const FranchiseState& next);
    void openRecruitSheet();
    void openWithdrawal();
    // The coroutines take their arguments by value: the copies live in the coroutine frame and
    // stay valid after a suspension, when a caller's reference could already be gone.
    QCoro::Task<void> runToggleClinic(QString id);
    QCoro::Task<void> runManageAgent(qint64 agentId, QString action, std::optional<double> cut);

    // Shared ownership keeps both controllers alive for at least as long as the page holds them.
    std::shared_ptr<DistributorController> m_distributor;
    std::shared_ptr<FranchiseController> m_franchise;
    // Empty until emplaced, so the page can be constructed before there is a controller to watch.
    std::optional<StateMessageWatch> m_distributorMessages;
    std::optional<StateMessageWatch> m_franchiseMessages;
    PageScaffold* m_scaffold = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_pages = nullptr;
    MatrixOverwatchTab* m_overwatch = nullptr;
    MatrixAnalyticsTab* m_analytics = nullptr;
    MatrixDownlineTab* m_downline = nullptr;
    MatrixNetworkTab* m_network = nullptr;
    QSet<QString> m_pendingClinics;
    BusyGuard m_managingAgents;
    bool m_firstShown = false;
};
