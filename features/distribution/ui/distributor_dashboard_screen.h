#pragma once

#include "features/distribution/state/distributor_dashboard_state.h"
#include "features/distribution/state/franchise_state.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

class ClinicsTab;
class DistributorController;
class EarningsTab;
class FranchiseController;
class FranchiseTreeView;
class PageScaffold;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class SuppliersTab;

// The home of a distributor: commissions and payouts, the onboarded clinics and partners with their switches,
// and the franchise downline. It holds no business data: it watches the distributor and franchise controllers
// and shows their texts once each, as they change.
class DistributorDashboardScreen : public Page {
    Q_OBJECT
public:
    enum Tab { earnings = 0, clinics, suppliers, downline };

    explicit DistributorDashboardScreen(QWidget* parent = nullptr);
    ~DistributorDashboardScreen() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    QTabBar* tabBar() const { return m_tabs; }
    bool showsSpinner() const;
    EarningsTab* earningsTab() const { return m_earnings; }
    ClinicsTab* clinicsTab() const { return m_clinics; }
    SuppliersTab* suppliersTab() const { return m_suppliers; }
    FranchiseTreeView* treeView() const { return m_tree; }
    // The app bar's refresh (the dashboard) and the tree tab's own (the tree).
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* treeRefreshButton() const { return m_treeRefresh; }
    void selectTab(Tab tab);

    // What the buttons and menus do, for the screen's own wiring and its tests.
    void openRecruitSheet();
    void openWithdrawal();
    void openPartnerCategories();
    void manageAgent(qint64 agentId, QString action, std::optional<double> cut);

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void onDistributorChanged(const DistributorDashboardState& previous, const DistributorDashboardState& current);
    void onFranchiseChanged(const FranchiseState& previous, const FranchiseState& current);
    QCoro::Task<void> runToggleClinic(QString id);
    QCoro::Task<void> runToggleSupplier(qint64 id);
    QCoro::Task<void> runManage(qint64 agentId, QString action, std::optional<double> cut);
    QString userName() const;

    std::shared_ptr<DistributorController> m_distributor;
    std::shared_ptr<FranchiseController> m_franchise;
    std::optional<StateMessageWatch> m_distributorMessages;
    std::optional<StateMessageWatch> m_franchiseMessages;
    PageScaffold* m_scaffold;
    QTabBar* m_tabs;
    QStackedWidget* m_body;
    QStackedWidget* m_pages;
    EarningsTab* m_earnings;
    ClinicsTab* m_clinics;
    SuppliersTab* m_suppliers;
    QLabel* m_downlineTitle;
    QPushButton* m_hire;
    QToolButton* m_refresh;
    QToolButton* m_treeRefresh;
    FranchiseTreeView* m_tree;
    QSet<QString> m_pendingClinics;
    QSet<qint64> m_pendingSuppliers;
    QSet<qint64> m_managing;
    bool m_opened = false;
};
