#pragma once

#include "core/async/latest_request.h"
#include "features/marketing/state/marketing_workspace_state.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class DeleteCampaignDialog;
class QBoxLayout;
class MarketingWorkspaceController;
class PrimaryAppBar;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The page at "/marketing/campaigns/:id": one campaign's analytics (figures, funnel, agents, audience and
// geography), a refresh, a delete behind a confirmation and a jump to the campaign's leads on the pipeline
// board. English only. A route id that is no integer opens nothing and loads nothing.
class CampaignDossierScreen : public Page {
    Q_OBJECT
public:
    // Above this available width the figures take 4 columns and the cards go side by side.
    static constexpr int kWideAbove = 800;

    CampaignDossierScreen(std::optional<qint64> campaignId,
                          std::shared_ptr<MarketingWorkspaceController> workspace = {}, QWidget* parent = nullptr);

    enum class Content { spinner, failure, analytics };
    Content content() const;
    QString title() const;
    QString failureText() const;
    std::optional<qint64> campaignId() const { return m_id; }

    // Loads this campaign's analytics again (the refresh icon, F5 and "Retry").
    QCoro::Task<void> reload();
    // Opens the "Delete Campaign?" dialog.
    DeleteCampaignDialog* askDelete();
    // "DELETE": closes the dialog first, then deletes; the page closes on success and stays on a refusal.
    QCoro::Task<void> confirmDelete(QWidget* dialogContent);
    void queryPipeline();

    // Figures' columns and whether the cards sit side by side, for the available width.
    static int kpiColumns(int availableWidth) { return availableWidth > kWideAbove ? 4 : 2; }
    int shownKpiColumns() const { return m_kpiColumns; }
    bool cardsSideBySide() const { return m_wide; }
    // A KPI tile: value, label, icon body and colour.
    static QWidget* buildKpiTile(const QString& value, const QString& label, const char* icon, const QColor& color);

    PrimaryAppBar* appBar() const { return m_bar; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* pipelineButton() const { return m_pipeline; }
    QWidget* analyticsView() const { return m_body; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const MarketingWorkspaceState& state);
    void buildAnalytics(const nlohmann::ordered_json& analytics);
    void arrange();
    int availableWidth() const;

    std::optional<qint64> m_id;
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_retry = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QPushButton* m_pipeline = nullptr;
    QGridLayout* m_kpis = nullptr;
    QList<QWidget*> m_kpiTiles;
    QBoxLayout* m_topCards = nullptr;
    QBoxLayout* m_bottomCards = nullptr;
    nlohmann::ordered_json m_shown;
    std::optional<QString> m_failed;
    LatestRequest m_loads;
    bool m_deleting = false;
    bool m_firstShown = false;
    int m_kpiColumns = 2;
    bool m_wide = false;
};
