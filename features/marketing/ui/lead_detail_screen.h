#pragma once

#include "core/models/lead.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ElidedLabel;
class LeadDetailHeader;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class MonthGoalsGrid;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class StaggeredList;
class ValueRing;

// "/marketing/lead/:id": one target lead as the workspace holds it, and the hub to work it (contact actions,
// the stage sheet, the visit report, the tenant deployment for distribution roles, the monthly goals and the
// timeline). It loads nothing and follows the workspace state. The lead last found stays on screen while the
// list reloads and when a reloaded page lacks it; only a lead never found shows the error page.
class LeadDetailScreen : public Page {
    Q_OBJECT
  public:
    explicit LeadDetailScreen(QString leadId, std::shared_ptr<MarketingWorkspaceController> workspace = {},
                              QWidget* parent = nullptr);
    ~LeadDetailScreen() override;

    // The first lead of `leads` whose id is the text, else of `routeStops`, else none.
    static std::optional<Lead> findLead(const MarketingWorkspaceState& state, const QString& id);
    // Green for a lead exactly "won" or converted, the primary blue otherwise.
    static QColor headerColorFor(const Lead& lead);

    const QString& leadId() const { return m_id; }
    // The lead on screen; none while the error page shows.
    const std::optional<Lead>& shownLead() const { return m_lead; }
    bool showsErrorPage() const { return !m_lead.has_value(); }
    bool mayDeploy() const;

    // The actions; each works on the lead on screen.
    void callLead(const QString& phone);
    void openWhatsApp(const QString& phone, const QString& name);
    void openMap(const Lead& lead);
    void copyContact(const Lead& lead);
    void showActionResult(const QString& text);
    void openStageSheet();
    void updateStage(const Lead& lead, const QString& stage);
    void confirmDeleteVisit(qint64 visitId);
    void openDeleteLead();
    void confirmDelete();

    LeadDetailHeader* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ElidedLabel* barTitle() const { return m_barTitle; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* drawerButton() const { return m_drawerButton; }
    // The body sections, which enter one after another on the first show.
    StaggeredList* sections() const { return m_sections; }
    static constexpr int kSectionEntranceMs = 400;
    QPushButton* deployButton() const { return m_deploy; }
    QPushButton* logVisitButton() const { return m_logVisit; }
    QPushButton* contactButton(const QString& key) const;
    QWidget* stageCard() const { return m_stageCard; }
    QLabel* stageText() const { return m_stageText; }
    QLabel* classChip() const { return m_classChip; }
    ValueRing* scoreRing() const { return m_ring; }
    QLabel* scoreText() const { return m_scoreText; }
    MonthGoalsGrid* goalsGrid() const { return m_goals; }
    QLabel* goalsTotal() const { return m_total; }
    QLabel* errorText() const { return m_errorText; }
    QToolButton* errorRefreshButton() const { return m_errorRefresh; }
    QWidget* timeline() const { return m_timeline; }

  protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildErrorPage();
    void buildLeadPage();
    void render(const MarketingWorkspaceState& state);
    QCoro::Task<void> reloadLeads();
    void showLead(const Lead& lead);
    QWidget* buildContactRow();
    QWidget* buildContactAction(const QString& key, const QString& icon, const QColor& color);
    QWidget* buildStageCard();
    QWidget* buildButtonRow();
    QWidget* buildGoalsCard();
    void fillTimeline(const Lead& lead);
    QLabel* sectionTitle();
    // The header collapses by what the page has scrolled; the bar shows the title once it has gone.
    void followScroll();
    void retranslateErrorText();

    QString m_id;
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    std::optional<Lead> m_lead;
    // The lead's DELETE, and each visit record's, go once until their answer.
    BusyGuard m_deleting;
    BusyGuard m_deletingVisits;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorTitle = nullptr;
    QLabel* m_errorText = nullptr;
    // Whether the list the lead is looked up in failed to load, and that load's failure text.
    bool m_leadsFailed = false;
    std::optional<QString> m_loadFailure;
    QToolButton* m_errorBack = nullptr;
    QToolButton* m_errorRefresh = nullptr;
    QWidget* m_leadPage = nullptr;
    QWidget* m_topBar = nullptr;
    ElidedLabel* m_barTitle = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_drawerButton = nullptr;
    StaggeredList* m_sections = nullptr;
    QToolButton* m_delete = nullptr;
    QScrollArea* m_scroll = nullptr;
    LeadDetailHeader* m_header = nullptr;
    std::vector<std::pair<QString, QPushButton*>> m_contacts;
    std::vector<std::pair<QString, QLabel*>> m_contactLabels;
    QWidget* m_stageCard = nullptr;
    QWidget* m_stageFrame = nullptr;
    QLabel* m_stageHeading = nullptr;
    QLabel* m_stageText = nullptr;
    QLabel* m_classChip = nullptr;
    QLabel* m_stageHint = nullptr;
    ValueRing* m_ring = nullptr;
    QLabel* m_scoreText = nullptr;
    QPushButton* m_logVisit = nullptr;
    QPushButton* m_deploy = nullptr;
    QLabel* m_goalsTitle = nullptr;
    QLabel* m_goalsHeading = nullptr;
    QLabel* m_total = nullptr;
    MonthGoalsGrid* m_goals = nullptr;
    QLabel* m_timelineTitle = nullptr;
    QWidget* m_timeline = nullptr;
};
