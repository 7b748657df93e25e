/*
 * Shows the notifications in one of three stacked pages (skeleton, empty notice, list) under a
 * title bar and a row of category chips. The controller owns the data: taps, swipes, chips and
 * scrolling ask it to act, and its stateChanged signal brings the new state to render, which
 * updates the button, chips and pages together. The constructor builds the widgets, draws the
 * state already held and sets the texts; the first show then starts a load. Marking as read runs
 * in detached tasks, kept from overlapping by busy guards.
 */
#include "shell/notifications/notifications_center_screen.h"

#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_icon.h"
#include "shell/notifications/notification_look.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/notifications/notifications_list.h"
#include "shell/router/app_routes.h"
#include "shell/router/app_router.h"
#include "shell/router/route_mapper.h"
#include "shell/ui/chip.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

NotificationsCenterScreen::NotificationsCenterScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("NotificationsCenterScreen"));
    m_controller = notificationsEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (auto* r = router()) r->pop();
    });
    m_markAll = new QToolButton(this);
    m_markAll->setObjectName(QStringLiteral("MarkAllRead"));
    m_markAll->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_markAll->setCursor(Qt::PointingHandCursor);
    m_markAll->setIcon(shellIcon(QStringLiteral("done_all"), 18, Qt::white));
    m_markAll->setFont(appFont(13, 700));
    m_markAll->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; padding: 6px 10px; border-radius: 8px; }"
                                            "QToolButton:hover { background: rgba(255,255,255,0.15); }"
                                            "QToolButton:disabled { color: rgba(255,255,255,0.45); }"));
    connect(m_markAll, &QToolButton::clicked, this, [this] { markAllRead(); });
    // The button depends on this guard as well as on the controller's state, and the guard is not
    // part of that state, so its changes need their own way into render.
    m_markingAll.onChange([this] { render(m_controller->state()); });
    m_bar->addAction(addRefreshAffordance(this, [this] { return m_controller->load(); }));
    m_bar->addAction(m_markAll);
    layout->addWidget(m_bar);

    auto* chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(56);
    auto* chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(16, 10, 16, 10);
    chipLayout->setSpacing(8);
    // Only the keys are used here. retranslate sets the labels by position, so m_chips must keep
    // the order of this list.
    for (const auto& chip : notificationCategoryChips(false)) {
        auto* button = new Chip(QString(), true, chipRow);
        button->setObjectName(QStringLiteral("CategoryChip"));
        button->setProperty("categoryKey", chip.key);
        // The controller decides the selection; a tap only asks for it.
        connect(button, &Chip::clicked, this, [this, key = chip.key] {
            m_controller->selectCategory(key);
            // Rendered directly, so the chips match the controller's selection even if no
            // stateChanged follows the tap.
            render(m_controller->state());
        });
        chipLayout->addWidget(button);
        m_chips.push_back(button);
    }
    chipLayout->addStretch(1);
    chipScroll->setWidget(chipRow);
    layout->addWidget(chipScroll);
    layout->addWidget(new Divider(Qt::Horizontal, this));

    m_stack = new QStackedWidget(this);
    m_skeleton = new SkeletonList(8);
    auto* skeletonScroll = new QScrollArea;
    skeletonScroll->setFrameShape(QFrame::NoFrame);
    skeletonScroll->setWidgetResizable(true);
    skeletonScroll->setWidget(m_skeleton);
    // The order of adding fixes the indices that render, content and maybeLoadMore use: 0 for the
    // skeleton, 1 for the empty notice, 2 for the list.
    m_stack->addWidget(skeletonScroll);

    m_empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* bell = new QLabel(m_empty);
    bell->setPixmap(shellIconPixmap(QStringLiteral("notifications_off"), 64, appTheme().colors.outline));
    bell->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(bell);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("NotificationsEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setFont(appFont(14, 600));
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(2);
    m_stack->addWidget(m_empty);

    m_model = new NotificationsListModel(this);
    m_list = new NotificationsListView;
    m_list->setModel(m_model);
    m_stack->addWidget(m_list);
    layout->addWidget(m_stack, 1);

    connect(m_list, &NotificationsListView::notificationTapped, this, &NotificationsCenterScreen::openNotification);
    connect(m_list, &NotificationsListView::notificationSwiped, this, [this](const AppNotification& n) {
        // A swipe on a row already read sends no request.
        if (!n.isRead) markRead(n.id);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    // New rows or a resize can change the range without moving the value, so the check runs on
    // both signals.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });
    connect(m_controller.get(), &NotificationsController::stateChanged, this,
            [this](const NotificationsState&, const NotificationsState& current) { render(current); });

    render(m_controller->state());
    // Comes last, because it touches the bar, the button, the chips and the empty text, which must
    // all exist by then.
    retranslate();
}

void NotificationsCenterScreen::retranslate() {
    m_bar->setTitle(tr2("Notifications Center", "مركز الإشعارات والتنبيهات"));
    m_markAll->setText(tr2("Mark all read", "تحديد الكل كمقروء"));
    const auto labels = notificationCategoryChips(isArabic());
    for (std::size_t i = 0; i < m_chips.size() && i < labels.size(); ++i) m_chips[i]->setText(labels[i].label);
    m_emptyText->setText(tr2("No notifications to display.", "لا توجد إشعارات جديدة حالياً."));
}

void NotificationsCenterScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Showing the screen again does not start another load.
    if (m_firstShown) return;
    // The timer below is bound to this screen and does not fire if the screen is gone by then; the
    // captured pointer keeps the controller alive until the load has been started.
    m_firstShown = true;
    // After the first frame: refresh whatever the state already holds.
    QTimer::singleShot(0, this, [controller = m_controller] { controller->load(); });
}

void NotificationsCenterScreen::render(const NotificationsState& state) {
    // With 3 unread the button is enabled until a marking run takes the guard; with 0 unread it
    // stays disabled.
    m_markAll->setEnabled(state.unreadCount >= 1 && !m_markingAll.isBusy());
    for (auto* chip : m_chips) {
        const bool selected = chip->property("categoryKey").toString() == state.category;
        chip->setChecked(selected);
        chip->setStyleSheet(selected ? QStringLiteral("font-weight: 700;") : QString());
    }
    // Rows already held stay in view during a reload; the skeleton appears only while there is
    // nothing to show yet.
    if (state.isLoading && state.notifications.empty()) {
        m_stack->setCurrentIndex(0);
    } else if (state.notifications.empty()) {
        m_stack->setCurrentIndex(1);
    } else {
        // Replacing the rows can move the view, so the position is taken before and put back
        // after. Qt limits the value to the current range, so a list that became shorter ends up
        // at its last position.
        const int scroll = m_list->verticalScrollBar()->value();
        m_model->setContent(state.notifications, state.isLoadingMore);
        m_list->verticalScrollBar()->setValue(scroll);
        m_stack->setCurrentIndex(2);
    }
}

NotificationsCenterScreen::Content NotificationsCenterScreen::content() const {
    switch (m_stack->currentIndex()) {
        case 0: return Content::skeleton;
        case 1: return Content::empty;
        default: return Content::list;
    }
}

void NotificationsCenterScreen::maybeLoadMore() {
    // Scroll bar signals can arrive while the skeleton or the empty notice is in front, and
    // nothing more is fetched then.
    if (m_stack->currentIndex() != 2) return;
    const QScrollBar* bar = m_list->verticalScrollBar();
    // A list that does not fill the page has reached its end as well.
    if (bar->value() >= bar->maximum() - kLoadMoreDistance) {
        const NotificationsState& state = m_controller->state();
        // Scrolling near the end raises many signals, so a running load of either kind blocks a
        // further request, and hasMore ends the chain once there is nothing left to fetch.
        if (state.hasMore && !state.isLoadingMore && !state.isLoading) m_controller->load(true);
    }
}

void NotificationsCenterScreen::openNotification(const AppNotification& notification) {
    // Marking runs detached, so the link below opens without waiting for it to finish.
    if (!notification.isRead) markRead(notification.id);
    if (notification.link && !notification.link->isEmpty()) openLink(*notification.link);
}

void NotificationsCenterScreen::markAllRead() {
    BusyGuard::Hold hold = m_markingAll.tryHold();
    if (!hold) return;
    // The hold is a by-value parameter and not a capture: parameters live in the coroutine's frame
    // until the marking ends, whereas the lambda object and its captures are gone at the end of
    // this statement. The guard thus stays taken for the whole run, and the button stays disabled
    // with it.
    startDetached([](BusyGuard::Hold, QCoro::Task<void> marking) -> QCoro::Task<void> {
        co_await std::move(marking);
    }(std::move(hold), m_controller->markAllRead()));
}

void NotificationsCenterScreen::markRead(qint64 id) {
    // Keyed by id: a second tap on the same row while its marking runs is dropped, while other
    // rows can be marked at the same time. The hold travels into the coroutine as in markAllRead.
    BusyGuard::Hold hold = m_marking.tryHold(QString::number(id));
    if (!hold) return;
    startDetached([](BusyGuard::Hold, QCoro::Task<void> marking) -> QCoro::Task<void> {
        co_await std::move(marking);
    }(std::move(hold), m_controller->markRead(id)));
}

void NotificationsCenterScreen::openLink(const QString& link) {
    const std::optional<QString> route = RouteMapper::map(link);
    // A link of no page of the app keeps the user on the centre.
    if (!route) return;
    if (auto* r = router()) r->push(*route);
}

AppRouter* NotificationsCenterScreen::router() const { return AppRouter::of(this); }

// The bell pushes this same path, so the two strings must agree.
TRELLON_ROUTE("/notifications", [](const RouteArgs&) { return new NotificationsCenterScreen; });
