#pragma once

#include "features/marketing/state/marketing_workspace_state.h"
#include "shell/auth/auth_state.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <utility>

class ActivityFeedPanel;
class CommandCenterHeader;
class DirectivePanel;
class MarketingWorkspaceController;
class NotificationBell;
class PrimaryAppBar;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QuickActionsButton;
class StaggeredList;
class TileGrid;

// The "CRM Command Center" at "/marketing/dashboard", the home of every role without one of its own. It keeps no
// data: everything comes from the app-wide marketing workspace and the session.
class MarketingDashboardScreen : public Page {
    Q_OBJECT
public:
    // Wheel steps up at the top of the page that make a pull to refresh (two notches of a mouse wheel).
    static constexpr int kEntranceMs = 400;
    static constexpr int kEntranceSlidePx = 40;
    // The sections sit this far in from each side of the page.
    static constexpr int kSectionPadding = 16;

    explicit MarketingDashboardScreen(std::shared_ptr<MarketingWorkspaceController> controller = {},
                                      QWidget* parent = nullptr);
    ~MarketingDashboardScreen() override;

    // The app bar's refresh: the dashboard, directive and lead loads started side by side, none awaited.
    // The bar's refresh: the three loads at once, as the user's own.
    QCoro::Task<void> refresh();
    // The three loads at once; ends with the last.
    QCoro::Task<void> loadAll();
    // Pull to refresh (F5, or pulling at the top): the same three loads one after the other; the thin bar shows
    // until the lead load has ended.
    QCoro::Task<void> refreshAll();
    bool isRefreshing() const { return m_refreshing; }

    // The listener on the workspace: a new error text in red, then a new success text in green, each followed by
    // clearMessages.
    void showWorkspaceMessages(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current);

    // Opens the audience drilldown of a sector tile, or the territories for "Regions".
    void openSector(int index);

    bool showsSpinner() const;
    PrimaryAppBar* appBar() const { return m_bar; }
    QToolButton* refreshButton() const { return m_refresh; }
    NotificationBell* bell() const { return m_bell; }
    CommandCenterHeader* header() const { return m_header; }
    DirectivePanel* directivePanel() const { return m_directives; }
    TileGrid* sectorGrid() const { return m_sectors; }
    TileGrid* figureGrid() const { return m_figures; }
    ActivityFeedPanel* activityFeed() const { return m_feed; }
    QPushButton* viewAllButton() const { return m_viewAll; }
    QProgressBar* refreshBar() const { return m_refreshBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    StaggeredList* sections() const { return m_sections; }
    QuickActionsButton* quickActions() const { return m_quick; }
    // The figure tiles' values and labels, in order, as shown.
    QStringList figureValues() const;
    QStringList figureLabels() const;
    // Snack bars waiting for the one on screen to go.

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    QWidget* buildSectorSection();
    QWidget* buildFigureSection();
    QWidget* buildActivitySection();
    void render();
    void renderFigures(const nlohmann::ordered_json& kpis, bool manager);
    void layoutColumns();
    void placeQuickActions();
    void openLead(const QString& leadId);

    std::shared_ptr<MarketingWorkspaceController> m_controller;
    PrimaryAppBar* m_bar = nullptr;
    NotificationBell* m_bell = nullptr;
    QToolButton* m_refresh = nullptr;
    QProgressBar* m_refreshBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    StaggeredList* m_sections = nullptr;
    CommandCenterHeader* m_header = nullptr;
    DirectivePanel* m_directives = nullptr;
    QLabel* m_sectorHeading = nullptr;
    TileGrid* m_sectors = nullptr;
    QLabel* m_figureHeading = nullptr;
    TileGrid* m_figures = nullptr;
    QLabel* m_activityHeading = nullptr;
    QPushButton* m_viewAll = nullptr;
    ActivityFeedPanel* m_feed = nullptr;
    QuickActionsButton* m_quick = nullptr;

    nlohmann::ordered_json m_shownKpis;
    bool m_shownManager = false;
    bool m_figuresBuilt = false;
    bool m_firstShown = false;
    bool m_refreshing = false;
    std::optional<StateMessageWatch> m_messages;
};
