#pragma once

#include <QCoro/QCoroTask>

#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class Debouncer;
class LeadListModel;
class LeadListView;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class PipelineBoardView;
class PrimaryAppBar;
class ProductionErrorDialog;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QuickActionsButton;
class SegmentedSwitch;
class SkeletonList;

// "/marketing/pipeline": the representative's target leads as a paged list or as a board of stage columns, with
// search, filters, pull to refresh (F5 and the refresh button, list view only), paging on scroll, drag and drop
// between stages, and the workspace's texts (errors in a blocking dialog, successes in a green snack bar).
//
//   router.push(QStringLiteral("/marketing/pipeline?campaign=7"));   // opens filtered by campaign 7
class PipelineBoardScreen : public Page {
    Q_OBJECT
  public:
    enum class ViewMode { list, kanban };
    enum class Body { skeleton, list, board, empty, failed };
    static constexpr int kSearchDelayMs = 500;

    // campaign: the "campaign" query of the route; a whole number there filters the board by that campaign.
    explicit PipelineBoardScreen(std::shared_ptr<MarketingWorkspaceController> workspace = {},
                                 std::optional<QString> campaign = std::nullopt, QWidget* parent = nullptr);
    ~PipelineBoardScreen() override;

    ViewMode viewMode() const { return m_mode; }
    void setViewMode(ViewMode mode);
    Body body() const { return m_body; }

    void onSearchChanged(const QString& text);
    void clearFilters();
    void openFilters();
    // Page 1 again; the list view only.
    QCoro::Task<void> refresh();
    // What the role in force may do: the four distribution roles deploy tenants.
    bool mayDeploy() const;

    LeadListModel* leadModel() const { return m_model; }
    LeadListView* listView() const { return m_list; }
    PipelineBoardView* boardView() const { return m_board; }
    QLineEdit* searchField() const { return m_search; }
    SegmentedSwitch* viewSwitch() const { return m_switch; }
    QToolButton* clearFiltersButton() const { return m_clearFilters; }
    QToolButton* filterButton() const { return m_filters; }
    QToolButton* refreshButton() const { return m_refresh; }
    PrimaryAppBar* appBar() const { return m_bar; }
    QLabel* emptyText() const { return m_emptyText; }
    Debouncer* searchDebouncer() const { return m_debounce; }
    // The error dialog of the latest error, while it is open.
    ProductionErrorDialog* errorDialog() const;

  protected:
    void retranslate() override;
    void retranslateEmptyText();
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildLayout();
    QWidget* buildHeaderBand();
    QWidget* buildEmptyState();
    void render(const MarketingWorkspaceState& state);
    void openLead(const QString& id);
    void openConversion(const QString& id);
    void placeQuickActions();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    ViewMode m_mode = ViewMode::list;
    Body m_body = Body::skeleton;
    // The text of the failed load that emptied the list, while the list stays empty by it.
    std::optional<QString> m_loadFailure;

    LeadListModel* m_model = nullptr;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_clearFilters = nullptr;
    QToolButton* m_filters = nullptr;
    QToolButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    SegmentedSwitch* m_switch = nullptr;
    QStackedWidget* m_stack = nullptr;
    SkeletonList* m_skeleton = nullptr;
    LeadListView* m_list = nullptr;
    PipelineBoardView* m_board = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    Debouncer* m_debounce = nullptr;
    QuickActionsButton* m_quickActions = nullptr;
    QPointer<ProductionErrorDialog> m_dialog;
    std::optional<StateMessageWatch> m_messages;
};
