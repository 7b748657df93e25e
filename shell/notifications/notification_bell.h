#pragma once

#include <QToolButton>

#include <memory>

class NotificationsController;

// The app-bar bell with the unread badge; a tap opens the notifications centre over the current page.
// Creating it creates the notifications controller when none exists yet (first load and polling).
class NotificationBell : public QToolButton {
    Q_OBJECT
public:
    explicit NotificationBell(QWidget* parent = nullptr);

    qint64 shownCount() const { return m_count; }
    // "", "1" .. "99", "99+".
    QString badgeText() const;

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<NotificationsController> m_controller;
    qint64 m_count = 0;
};
