#pragma once

#include "features/supervision/state/team_activity_feed_controller.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class BottomSheet;
class Chip;
class CoachingSheet;
class PageScaffold;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class SkeletonList;
class TeamActivityListModel;
class TeamActivityListView;

// "/supervisor/team-activities": the downline team's field activities with their four headline numbers, a search
// sent at every keystroke, the "Unreviewed" filter and paged cards from which the supervisor coaches a rep or
// opens the visited lead. A coaching text stays the activity's draft until the server accepts it, and while it
// is on its way the sheet of that activity cannot send it again.
class TeamActivityFeedScreen : public Page {
    Q_OBJECT
  public:
    enum class View { skeleton, empty, list };

    explicit TeamActivityFeedScreen(QWidget* parent = nullptr);
    ~TeamActivityFeedScreen() override;

    // Asks for the next page when the list is near its end (the controller refuses when it may not).
    void onScroll();
    void openCoachingSheet(const FieldVisitRecord& activity);
    // The KPI value texts: counts as integers, the GPS share as "87.5%".
    static QString gpsText(double percentage);

    View shownView() const;
    const std::shared_ptr<TeamActivityFeedController>& controller() const { return m_controller; }
    TeamActivityListView* listView() const { return m_list; }
    TeamActivityListModel* listModel() const { return m_model; }
    QLineEdit* searchField() const { return m_search; }
    Chip* unreviewedChip() const { return m_chip; }
    PageScaffold* scaffold() const { return m_scaffold; }
    QLabel* kpiValue(int tile) const { return m_kpiValues.value(tile); }
    QLabel* emptyLabel() const { return m_emptyText; }
    QString feedbackFilter() const { return m_feedbackFilter; }
    // The coaching sheet now open, if any.
    CoachingSheet* openSheet() const;
    QString draftOf(qint64 activityId) const { return m_drafts.value(activityId).text; }

  protected:
    void retranslate() override;

  private:
    QWidget* buildKpiStrip();
    QWidget* kpiTile(int index, const QString& icon, const QColor& color);
    void render(const TeamActivityFeedState& state);
    void retranslateEmptyText();
    void sendCoaching(qint64 activityId, const QString& text);
    void openLead(int row);

    std::shared_ptr<TeamActivityFeedController> m_controller;
    QString m_feedbackFilter;
    // What the supervisor wrote per activity, until its send is accepted.
    // A coaching typed and not yet accepted, with the coaching it was typed over: a newer one from a reload wins.
    struct CoachingDraft {
        QString text;
        QString over;
    };
    QHash<qint64, CoachingDraft> m_drafts;
    QSet<qint64> m_coachingRunning;
    QPointer<BottomSheet> m_sheet;

    PageScaffold* m_scaffold = nullptr;
    QScrollArea* m_kpiScroll = nullptr;
    QHash<int, QLabel*> m_kpiLabels;
    QHash<int, QLabel*> m_kpiValues;
    QLineEdit* m_search = nullptr;
    Chip* m_chip = nullptr;
    QStackedWidget* m_views = nullptr;
    SkeletonList* m_skeleton = nullptr;
    QLabel* m_emptyText = nullptr;
    bool m_loadFailed = false;
    std::optional<QString> m_loadFailure;
    TeamActivityListModel* m_model = nullptr;
    TeamActivityListView* m_list = nullptr;
    std::optional<StateMessageWatch> m_messages;
};
