#pragma once

#include "shell/notifications/app_notification.h"

#include <QAbstractListModel>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <vector>

// The centre's rows: the notifications of the state, less those swiped away while the centre is open, and a
// spinner row while the next page loads.
class NotificationsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NotificationRole = Qt::UserRole + 1, SpinnerRole };

    using QAbstractListModel::QAbstractListModel;

    void setContent(const std::vector<AppNotification>& notifications, bool loadingMore);
    // Takes the row out of the list on screen.
    void dismiss(qint64 id);
    bool isDismissed(qint64 id) const { return m_dismissed.contains(id); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const AppNotification* notificationAt(int row) const;
    bool isSpinnerRow(int row) const;

private:
    void rebuild();

    std::vector<AppNotification> m_all;
    std::vector<AppNotification> m_shown;
    QSet<qint64> m_dismissed;
    bool m_loadingMore = false;
};

// Paints one row as its card: the accent bar, the category badge, title and time, the message, the category
// chip and the "NEW" mark.
class NotificationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row being swiped and how far (logical pixels towards the end edge).
    void setSwipe(int row, int offset) {
        m_swipeRow = row;
        m_swipeOffset = offset;
    }

private:
    int m_swipeRow = -1;
    int m_swipeOffset = 0;
};

// The list with a tap and a start-to-end swipe per row.
class NotificationsListView : public QListView {
    Q_OBJECT
public:
    explicit NotificationsListView(QWidget* parent = nullptr);

    NotificationDelegate* notificationDelegate() const { return m_delegate; }
    // What a completed swipe does, without the gesture (also for the keyboard: Delete on the current row).
    void completeSwipe(int row);

signals:
    void notificationTapped(const AppNotification& notification);
    void notificationSwiped(const AppNotification& notification);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int towardsEnd(int dx) const;

    NotificationDelegate* m_delegate = nullptr;
    int m_pressRow = -1;
    QPoint m_pressPos;
    bool m_swiping = false;
};
