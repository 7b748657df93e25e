/*
 * Declares a page whose widgets are handed out through plain accessors, while the choice of what
 * to show is left to contentFor. That function is static and takes just a MarketingWorkspaceState,
 * so it can be asked without building a screen. The widget pointers start as null and are not
 * owned through smart pointers; the controller is the one object held by shared ownership.
 */
#pragma once

#include "features/marketing/state/marketing_workspace_state.h"
#include "shell/ui/page.h"

#include <memory>

class CampaignCardDelegate;
class CampaignListModel;
class MarketingWorkspaceController;
class PrimaryAppBar;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

// The page at "/marketing/campaigns": the user's campaigns as a grid of cards, the ways to launch one and to
// import targets into one, refresh (F5) and a tap through to a campaign's dossier.
class CampaignsScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kPlaceholders = 6;
    static constexpr int kGap = 24;

    // The workspace may be left out, in which case the shared pointer is empty rather than
    // pointing at a default controller.
    explicit CampaignsScreen(std::shared_ptr<MarketingWorkspaceController> workspace = {}, QWidget* parent = nullptr);

    enum class Content { placeholders, empty, grid };
    // What the page shows for a workspace state.
    static Content contentFor(const MarketingWorkspaceState& state);
    Content content() const;
    int columns() const { return m_columns; }

    QListView* grid() const { return m_grid; }
    CampaignListModel* model() const { return m_model; }
    CampaignCardDelegate* delegate() const { return m_delegate; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* launchButton() const { return m_launch; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* emptyLaunchButton() const { return m_emptyLaunch; }
    PrimaryAppBar* appBar() const { return m_bar; }
    // Takes a campaign's id, not a row of the model, so the caller needs no knowledge of the
    // grid's order.
    void openCampaign(qint64 id);

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const MarketingWorkspaceState& state);
    void relayout();
    void push(const QString& location);

    // Shared ownership: the controller stays alive at least as long as this member holds it, even
    // when the code that passed it lets go.
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_launch = nullptr;
    QPushButton* m_import = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_placeholders = nullptr;
    QGridLayout* m_placeholderGrid = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyLaunch = nullptr;
    QListView* m_grid = nullptr;
    CampaignListModel* m_model = nullptr;
    CampaignCardDelegate* m_delegate = nullptr;
    QTimer* m_entranceTick = nullptr;
    // Starts at 1, not 0, so columns() already reports a usable count before a first layout has
    // set it.
    int m_columns = 1;
    bool m_firstShown = false;
    bool m_gridShown = false;
};
