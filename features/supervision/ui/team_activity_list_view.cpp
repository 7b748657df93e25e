#include "features/supervision/ui/team_activity_list_view.h"

#include "features/supervision/ui/team_activity_list_model.h"

#include <QKeyEvent>
#include <QMouseEvent>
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
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);

    m_spinnerTick->setInterval(50);
    connect(m_spinnerTick, &QTimer::timeout, this, [this] {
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
        if (m_model->showsSpinner() && !m_spinnerTick->isActive()) m_spinnerTick->start();
        checkNearEnd();
    });
}

void TeamActivityListView::checkNearEnd() {
    // Rows arrive before the view has laid them out; the range is read once it has.
    if (m_checkPending) return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        if (m_model->activityCount() == 0 || !isVisible()) return;
        executeDelayedItemsLayout();
        const QScrollBar* bar = verticalScrollBar();
        if (bar->value() >= bar->maximum() - kNearEndPx) emit nearEnd();
    });
}

QRect TeamActivityListView::buttonRect(int row, ActivityCardDelegate::Button button) const {
    const FieldVisitRecord* activity = m_model->activityAt(row);
    if (!activity || button == ActivityCardDelegate::Button::none) return {};
    const ActivityCardDelegate::Layout l =
        m_delegate->layoutFor(*activity, visualRect(m_model->index(row)), layoutDirection());
    return button == ActivityCardDelegate::Button::coach ? l.coachButton : l.leadButton;
}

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
        if (button != ActivityCardDelegate::Button::none) {
            setCurrentIndex(m_model->index(row));
            m_delegate->setFocusedButton(button);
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

void TeamActivityListView::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The two buttons sit at the card's start and end, in reading order.
            const bool towardsEnd = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
            m_delegate->setFocusedButton(towardsEnd ? ActivityCardDelegate::Button::lead
                                                    : ActivityCardDelegate::Button::coach);
            if (row < 0 && m_model->activityCount() > 0) setCurrentIndex(m_model->index(0));
            viewport()->update();
            event->accept();
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (row >= 0) {
                press(row, m_delegate->focusedButton());
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QListView::keyPressEvent(event);
    // The spinner row is no card to stop at.
    if (currentIndex().isValid() && !m_model->activityAt(currentIndex().row()) && m_model->activityCount() > 0)
        setCurrentIndex(m_model->index(m_model->activityCount() - 1));
}

void TeamActivityListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    checkNearEnd();
}

void TeamActivityListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    checkNearEnd();
}
