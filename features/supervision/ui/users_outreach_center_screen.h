#pragma once

#include "features/supervision/state/users_outreach_controller.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class Debouncer;
class CardButtons;
class FollowUpUserDelegate;
class FollowUpUserModel;
class MarketingWorkspaceController;
class OutreachKpiChip;
class PageScaffold;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class SkeletonList;
class UsersOutreachBulkBar;

// The new users outreach centre: search and three filter menus, the KPI strip, the paged card list of newly
// registered users with selection for a bulk conversion, and on each card the way to the user's dossier and to
// the WhatsApp, log and conversion sheets.
class UsersOutreachCenterScreen : public Page {
    Q_OBJECT
  public:
    static constexpr int kSearchDelayMs = 400;
    static constexpr int kPagingReachPx = 200;

    explicit UsersOutreachCenterScreen(QWidget* parent = nullptr);
    ~UsersOutreachCenterScreen() override;

    // The filters as the screen holds them now, sent through the controller.
    void applyFilters();
    void onSearchChanged();
    void openUserDossier(qint64 userId);
    BottomSheet* openBulkLeadConversionSheet();
    BottomSheet* openConvertUserToLeadSheet(const FollowUpUser& user);
    BottomSheet* openLogOutreachActivitySheet(const FollowUpUser& user);
    // Fetches the "welcome" proposal first; a failure opens nothing.
    QCoro::Task<void> openWhatsAppDispatcher(FollowUpUser user);

    const std::shared_ptr<UsersOutreachController>& controller() const { return m_controller; }
    QLineEdit* searchField() const { return m_search; }
    QAction* clearSearchAction() const { return m_clearSearch; }
    QComboBox* roleMenu() const { return m_role; }
    QComboBox* timeframeMenu() const { return m_timeframe; }
    QComboBox* statusMenu() const { return m_status; }
    QToolButton* selectAllButton() const { return m_selectAll; }
    QToolButton* refreshButton() const { return m_refresh; }
    QListView* list() const { return m_list; }
    CardButtons* cardButtons() const { return m_cardButtons; }
    FollowUpUserModel* model() const { return m_model; }
    FollowUpUserDelegate* delegate() const { return m_delegate; }
    UsersOutreachBulkBar* bulkBar() const { return m_bulkBar; }
    QScrollArea* kpiStrip() const { return m_kpiStrip; }
    const QList<OutreachKpiChip*>& kpiChips() const { return m_kpiChips; }
    QLabel* emptyText() const { return m_empty; }
    Debouncer* searchTimer() const { return m_searchTimer; }
    // "skeleton", "empty" or "list".
    QString shownBody() const;
    // The space kept below the list's last card.
    int listBottomSpace() const;
    // The last sheet opened from here, while it is open.
    BottomSheet* openSheet() const { return m_sheet; }

  protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct LogDraft {
        QString outcome;
        QString notes;
        // The save that kept it, in the order the saves were made.
        quint64 send = 0;
    };

    QWidget* buildFilterPanel();
    void render(const UsersOutreachState& state);
    void showMessages(const UsersOutreachState& previous, const UsersOutreachState& current);
    void onPartClicked(qint64 userId, int part);
    void onScroll();
    // Asks for the next page when the loaded rows do not fill the view.
    void checkFill();
    void placeBulkBar();
    void fillMenus();
    void retranslateEmptyText();

    std::shared_ptr<UsersOutreachController> m_controller;
    // A card's WhatsApp press fetches its template and opens one sheet; presses meanwhile do nothing.
    BusyGuard m_openingWhatsApp;
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    QHash<qint64, LogDraft> m_logDrafts;
    quint64 m_logSends = 0;
    bool m_firstShown = false;
    QPointer<BottomSheet> m_sheet;

    PageScaffold* m_scaffold = nullptr;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    QAction* m_clearSearch = nullptr;
    QComboBox* m_role = nullptr;
    QComboBox* m_timeframe = nullptr;
    QComboBox* m_status = nullptr;
    QScrollArea* m_kpiStrip = nullptr;
    QList<OutreachKpiChip*> m_kpiChips;
    QWidget* m_listArea = nullptr;
    QStackedWidget* m_body = nullptr;
    SkeletonList* m_skeleton = nullptr;
    QLabel* m_empty = nullptr;
    // The failure of the load that left the list empty, shown in place of the empty text.
    std::optional<QString> m_loadFailure;
    bool m_loadFailed = false;
    QListView* m_list = nullptr;
    CardButtons* m_cardButtons = nullptr;
    FollowUpUserModel* m_model = nullptr;
    FollowUpUserDelegate* m_delegate = nullptr;
    UsersOutreachBulkBar* m_bulkBar = nullptr;
    Debouncer* m_searchTimer = nullptr;
    std::optional<StateMessageWatch> m_messages;
};
