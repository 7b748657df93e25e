#pragma once

#include "shell/notifications/app_notification.h"
#include "shell/notifications/notifications_state.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class AppRouter;
class Chip;
class NotificationsController;
class NotificationsListModel;
class NotificationsListView;
class PrimaryAppBar;
class QLabel;
class QStackedWidget;
class QToolButton;
class SkeletonList;

// The page at "/notifications": the user's notifications with a category filter, paging on scroll, refresh
// (F5), marking read by a tap or a swipe and all at once, and the link a notification carries.
class NotificationsCenterScreen : public Page {
    Q_OBJECT
public:
    // Pages on once the scroll offset comes within this distance of the end.
    static constexpr int kLoadMoreDistance = 200;

    explicit NotificationsCenterScreen(QWidget* parent = nullptr);

    // Marks an unread notification read (not awaited), then follows its link when it has one.
    void openNotification(const AppNotification& notification);
    // Pushes the route the link maps to over the centre; a link that maps to none leaves the user here.
    void openLink(const QString& link);

    enum class Content { skeleton, empty, list };
    Content content() const;
    NotificationsListView* listView() const { return m_list; }
    NotificationsListModel* listModel() const { return m_model; }
    QToolButton* markAllButton() const { return m_markAll; }
    const std::vector<Chip*>& categoryChips() const { return m_chips; }
    PrimaryAppBar* appBar() const { return m_bar; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render(const NotificationsState& state);
    void maybeLoadMore();
    // Each sends once while its own request runs: a second press, or a second tap on the same row, sends nothing.
    void markAllRead();
    void markRead(qint64 id);
    AppRouter* router() const;

    std::shared_ptr<NotificationsController> m_controller;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_markAll = nullptr;
    std::vector<Chip*> m_chips;
    QStackedWidget* m_stack = nullptr;
    SkeletonList* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    NotificationsListView* m_list = nullptr;
    NotificationsListModel* m_model = nullptr;
    bool m_firstShown = false;
    BusyGuard m_markingAll;
    BusyGuard m_marking;
};
