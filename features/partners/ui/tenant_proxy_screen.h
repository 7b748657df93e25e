#pragma once

#include "features/partners/state/turnkey_state.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class AppBar;
class FacilityDepartmentSheet;
class FacilityHireSheet;
class FacilityWardSheet;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TenantProxyRowModel;
class TurnkeyController;

// A deployed tenant set up from outside: its staff, departments and (for a hospital) wards, and the sheets
// that hire, create a department and generate a ward. Only data loaded for this screen's tenant is shown.
class TenantProxyScreen : public Page {
    Q_OBJECT
public:
    enum class View { loading, failure, tenant };
    enum Tab { staffTab, departmentsTab, wardsTab };

    explicit TenantProxyScreen(QString clinicId, QWidget* parent = nullptr);
    ~TenantProxyScreen() override;

    const QString& clinicId() const { return m_clinicId; }
    View view() const;
    QTabBar* tabs() const { return m_tabs; }
    TenantProxyRowModel* rowsOf(Tab tab) const { return m_models[tab]; }
    // Whether a tab shows its empty view.
    bool showsEmpty(Tab tab) const;
    QPushButton* builderButton() const { return m_build; }
    QPushButton* retryButton() const { return m_retry; }
    // The bar over the spinner, with its way back.
    AppBar* loadingBar() const { return m_loadingBar; }
    QString titleText() const;
    QString subtitleText() const;

    // 3 tabs for a hospital, 2 otherwise; a change starts again at the first tab.
    void syncTabCount(bool hospital);
    void showInfrastructureBuilder();
    FacilityWardSheet* showWardSheet();
    FacilityDepartmentSheet* showDepartmentSheet();
    FacilityHireSheet* showHireStaffSheet();
    void submitWard(FacilityWardSheet* sheet);
    void submitDepartment(FacilityDepartmentSheet* sheet);
    void submitStaffHire(FacilityHireSheet* sheet);
    void onTurnkeyStateChanged(const TurnkeyState& previous, const TurnkeyState& current);
    void showStaffCredentialsDialog(const IssuedCredentials& credentials);
    // While a hire runs the screen cannot be left.
    bool isHiring() const { return m_hires.isBusy(); }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTenantView();
    QWidget* buildTabPage(Tab tab, const QString& icon);
    void render();
    void placeBuilderButton();
    bool isHospital() const;
    QCoro::Task<void> runHire(nlohmann::ordered_json body);
    // Loads this page's tenant; its own failure is the one the failure page shows.
    QCoro::Task<void> loadTenant();

    QString m_clinicId;
    std::shared_ptr<TurnkeyController> m_turnkey;
    QStackedWidget* m_views;
    AppBar* m_loadingBar;
    AppBar* m_failureBar;
    QLabel* m_failureText;
    QPushButton* m_retry;
    QToolButton* m_back;
    QLabel* m_title;
    QLabel* m_subtitle;
    QTabBar* m_tabs;
    QStackedWidget* m_tabPages;
    TenantProxyRowModel* m_models[3];
    QStackedWidget* m_tabBodies[3];
    QLabel* m_emptyTexts[3];
    QPushButton* m_build;
    std::optional<QString> m_loadFailure;
    quint64 m_tenantLoads = 0;
    bool m_opened = false;
    // Every running hire counts: the page stays until the last one has handed back its password.
    BusyGuard m_hires;
    std::optional<StateMessageWatch> m_messages;
};
