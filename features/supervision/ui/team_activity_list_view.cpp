/*
 * Shows the model's rows as painted cards and finds the buttons on them by geometry, since no
 * button is a widget of its own. Mouse releases and CardButtons' key presses both end in press(),
 * which decides whether a signal goes out. Scrolling, a changed range, new rows, a reset, a resize
 * and being shown all lead to checkNearEnd, which waits for the layout before it measures. A timer
 * repaints the spinner row for as long as the model shows one.
 */
#include "features/supervision/ui/team_activity_list_view.h"

#include "features/supervision/ui/team_activity_list_model.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/visible_area.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

TeamActivityListView::TeamActivityListView(TeamActivityListModel* model, QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(new ActivityCardDelegate(this)), m_spinnerTick(new QTimer(this)) {
    setObjectName(QStringLiteral("TeamActivityList"));
    setItemDelegate(m_delegate);
    m_delegate->watchModel(model);
    setModel(model);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    // checkNearEnd compares the scroll bar with a distance in pixels, which is only right while
    // the bar counts pixels and not items.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    // The coach button sits at the card's start edge, "View Target" at its end.
    m_buttons = new CardButtons(this, [this](int row, const QRect&) {
        // The order matters: the pressed handler below takes index 0 for coach and any other for
        // lead. The spinner row has no activity and so gives no buttons.
        std::vector<CardButtons::Button> buttons;
        const FieldVisitRecord* activity = m_model->activityAt(row);
        if (!activity) return buttons;
        buttons.push_back({buttonRect(row, ActivityCardDelegate::Button::coach),
                           ActivityCardDelegate::coachButtonText(*activity), true});
        buttons.push_back({buttonRect(row, ActivityCardDelegate::Button::lead), ActivityCardDelegate::leadButtonText(),
                           ActivityCardDelegate::leadButtonEnabled(*activity)});
        return buttons;
    });
    connect(m_buttons, &CardButtons::pressed, this, [this](int row, int button) {
        press(row, button == 0 ? ActivityCardDelegate::Button::coach : ActivityCardDelegate::Button::lead);
    });

    m_spinnerTick->setInterval(50);
    connect(m_spinnerTick, &QTimer::timeout, this, [this] {
        // The timer stops itself at the first tick without a spinner, so whoever removes the row
        // need not know of it.
        if (!m_model->showsSpinner()) {
            m_spinnerTick->stop();
            return;
        }
        viewport()->update(visualRect(m_model->index(m_model->rowCount() - 1)));
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkNearEnd(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_model->showsSpinner() && !m_spinnerTick->isActive()) m_spinnerTick->start();
        checkNearEnd();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The isActive test keeps a running timer from being started afresh, which would put off
        // its next tick.
        if (m_model->showsSpinner() && !m_spinnerTick->isActive()) m_spinnerTick->start();
        checkNearEnd();
    });
}

void TeamActivityListView::checkNearEnd() {
    // Rows arrive before the view has laid them out; the range is read once it has.
    if (m_checkPending) return;
    // One check at a time is queued, so a burst of scroll and range signals ends in a single
    // measurement.
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        // An empty or hidden list asks for nothing; showEvent checks again once the list is on
        // screen.
        if (m_model->activityCount() == 0 || !isVisible()) return;
        // Forces a layout still pending, as the maximum read below would otherwise belong to the
        // old rows.
        executeDelayedItemsLayout();
        const QScrollBar* bar = verticalScrollBar();
        // With a maximum of 1000 this holds from 800 on; a list that does not fill the view has
        // maximum 0, and 0 >= -200 holds at once. The signal repeats at each such check, so its
        // receiver must refuse surplus requests.
        if (bar->value() >= bar->maximum() - kNearEndPx) emit nearEnd();
    });
}

// Asks the delegate for the layout of the card at its present place, so the result moves with
// scrolling. The empty rect for a missing activity contains no point, which buttonAt relies on.
QRect TeamActivityListView::buttonRect(int row, ActivityCardDelegate::Button button) const {
    const FieldVisitRecord* activity = m_model->activityAt(row);
    if (!activity || button == ActivityCardDelegate::Button::none) return {};
    const ActivityCardDelegate::Layout l =
        m_delegate->layoutFor(*activity, visualRect(m_model->index(row)), layoutDirection());
    return button == ActivityCardDelegate::Button::coach ? l.coachButton : l.leadButton;
}

// Off the rows, the row is set to -1; over a card but beside its buttons it is still the card's
// row, with none returned.
ActivityCardDelegate::Button TeamActivityListView::buttonAt(const QPoint& viewportPos, int* row) const {
    const QModelIndex index = indexAt(viewportPos);
    if (row) *row = index.row();
    if (!index.isValid()) return ActivityCardDelegate::Button::none;
    if (buttonRect(index.row(), ActivityCardDelegate::Button::coach).contains(viewportPos))
        return ActivityCardDelegate::Button::coach;
    if (buttonRect(index.row(), ActivityCardDelegate::Button::lead).contains(viewportPos))
        return ActivityCardDelegate::Button::lead;
    return ActivityCardDelegate::Button::none;
}

// The lead button's enabled state is tested here for mouse and keyboard alike, as buttonAt reports
// a disabled button too.
void TeamActivityListView::press(int row, ActivityCardDelegate::Button button) {
    const FieldVisitRecord* activity = m_model->activityAt(row);
    if (!activity) return;
    if (button == ActivityCardDelegate::Button::coach) emit coachRequested(row);
    if (button == ActivityCardDelegate::Button::lead && ActivityCardDelegate::leadButtonEnabled(*activity))
        emit leadRequested(row);
}

void TeamActivityListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        int row = -1;
        const ActivityCardDelegate::Button button = buttonAt(event->position().toPoint(), &row);
        // A release on a disabled lead button is also taken here and does not reach QListView,
        // though press() emits nothing for it.
        if (button != ActivityCardDelegate::Button::none) {
            press(row, button);
            event->accept();
            return;
        }
    }
    QListView::mouseReleaseEvent(event);
}

void TeamActivityListView::mouseMoveEvent(QMouseEvent* event) {
    int row = -1;
    const ActivityCardDelegate::Button button = buttonAt(event->position().toPoint(), &row);
    const FieldVisitRecord* activity = m_model->activityAt(row);
    const bool live =
        button == ActivityCardDelegate::Button::coach || (button == ActivityCardDelegate::Button::lead && activity &&
                                                          ActivityCardDelegate::leadButtonEnabled(*activity));
    viewport()->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void TeamActivityListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A list flowing top to bottom lays itself out again only when its height changes; a card's height follows
    // the width, so a new width lays the cards out as well.
    if (event->oldSize().width() != event->size().width()) scheduleDelayedItemsLayout();
    checkNearEnd();
}

void TeamActivityListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    checkNearEnd();
}

// The base call works out the scroll range from the contents anew, so the foot room has to be
// given again after it each time.
void TeamActivityListView::updateGeometries() {
    QListView::updateGeometries();
    // The last card scrolls up clear of the page's floating Quick Actions.
    leaveRoomUnderRows(this, contentsSize().height(), kFootRoomPx);
}
