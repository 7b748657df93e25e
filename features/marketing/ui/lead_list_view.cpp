/*
 * Shows lead cards and tells taps, long-press drags and scrolling near the end apart. A press
 * records the card and may start the timer; if the timer runs out, beginDrag sets m_dragId, and
 * from then on moves and the release are reported as a drag. Otherwise a release on the pressed
 * card is a tap. Scrolling, resizing and model changes all go through checkNearEnd, which answers
 * one event-loop turn later.
 */
#include "features/marketing/ui/lead_list_view.h"

#include "core/models/lead.h"
#include "features/marketing/ui/lead_card_delegate.h"
#include "features/marketing/ui/lead_list_model.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

LeadListView::LeadListView(LeadCardDelegate* delegate, QWidget* parent)
    : QListView(parent), m_delegate(delegate), m_pressTimer(new QTimer(this)), m_spinnerTick(new QTimer(this)) {
    // The view becomes the delegate's parent and deletes it, so give each view a delegate of its
    // own; it also carries this view's dragged lead.
    delegate->setParent(this);
    setItemDelegate(delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setFocusPolicy(Qt::NoFocus);

    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kLongPressMs);
    connect(m_pressTimer, &QTimer::timeout, this, &LeadListView::beginDrag);

    // The spinner row turns while it is there.
    m_spinnerTick->setInterval(50);
    connect(m_spinnerTick, &QTimer::timeout, this, [this] {
        const int rows = model() ? model()->rowCount() : 0;
        if (rows > 0 && model()->index(rows - 1, 0).data(LeadListModel::SpinnerRole).toBool()) {
            viewport()->update(visualRect(model()->index(rows - 1, 0)));
        } else {
            // The timer ends itself once the last row is no spinner; the rangeChanged handler
            // below starts it again when rows change the scroll range.
            m_spinnerTick->stop();
        }
    });

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        checkNearEnd();
        if (!m_spinnerTick->isActive()) m_spinnerTick->start();
    });
}

QString LeadListView::leadIdAt(const QModelIndex& index) const {
    const Lead* lead = LeadCardDelegate::leadOf(index);
    return lead ? lead->id : QString();
}

// The picture is 320 logical pixels wide whatever the column's width, but keeps the row's height.
// A row without a lead gives a transparent picture.
QPixmap LeadListView::cardPicture(const QModelIndex& index) const {
    const Lead* lead = LeadCardDelegate::leadOf(index);
    const QRect rect = visualRect(index);
    QPixmap picture(QSize(320, rect.height()) * 2);
    picture.setDevicePixelRatio(2.0);
    picture.fill(Qt::transparent);
    if (!lead) return picture;
    QPainter painter(&picture);
    m_delegate->paintCard(&painter, QRect(0, 0, 320, rect.height()), *lead, layoutDirection(), true);
    return picture;
}

void LeadListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::rowsInserted, this, &LeadListView::checkNearEnd);
    connect(model, &QAbstractItemModel::modelReset, this, &LeadListView::checkNearEnd);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LeadListView::checkNearEnd);
}

// Calls made before the queued check runs fold into one, so a burst of inserts and range changes
// emits nearEnd at most once. Later checks can emit it again while the list stays near its end, so
// a listener must cope with repeats.
void LeadListView::checkNearEnd() {
    // Rows arrive before the view has laid them out; the range is read once it has.
    if (m_checkPending) return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        if (!model() || model()->rowCount() == 0 || !isVisible()) return;
        // Forces any pending layout now, since the scroll bar's maximum is stale until then.
        executeDelayedItemsLayout();
        const QScrollBar* bar = verticalScrollBar();
        // With a maximum of 1000 this holds from 800 on. Rows that do not fill the view give a
        // maximum of 0, and 0 >= -200 holds too.
        if (bar->value() >= bar->maximum() - 200) emit nearEnd();
    });
}

void LeadListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    checkNearEnd();
}

void LeadListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The persistent index follows its row if leads are inserted or removed during the press, and
    // turns invalid if the row goes away. The base class does not see left presses, so its own
    // press handling stays out.
    m_pressed = indexAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_lastGlobal = event->globalPosition().toPoint();
    if (m_dragEnabled && m_pressed.isValid()) m_pressTimer->start();
    event->accept();
}

// Runs when the press timer ends. It gives up if the pressed row has vanished or holds no lead,
// which leaves isDragging() false.
void LeadListView::beginDrag() {
    if (!m_pressed.isValid()) return;
    m_dragId = leadIdAt(m_pressed);
    if (m_dragId.isEmpty()) return;
    const QRect rect = visualRect(m_pressed);
    // The picture keeps the grab point under the pointer.
    const QPoint offset = m_pressPos - rect.topLeft();
    // Only x is scaled, because the picture has the row's height: a grab 50 px into a 200 px wide
    // card becomes 80 in the 320 px picture.
    const QPoint grab(rect.width() > 0 ? offset.x() * 320 / rect.width() : 0, offset.y());
    m_delegate->setDraggedLead(m_dragId);
    viewport()->update();
    emit dragStarted(m_dragId, cardPicture(m_pressed), grab, m_lastGlobal);
}

void LeadListView::mouseMoveEvent(QMouseEvent* event) {
    m_lastGlobal = event->globalPosition().toPoint();
    if (isDragging()) {
        emit dragMoved(m_lastGlobal);
        event->accept();
        return;
    }
    // Moving away before the long press ends is a scroll or a slip, not a drag.
    if (m_pressTimer->isActive() && (event->position().toPoint() - m_pressPos).manhattanLength() > 12)
        m_pressTimer->stop();
    QListView::mouseMoveEvent(event);
}

void LeadListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    m_pressTimer->stop();
    const QPoint pos = event->position().toPoint();
    if (isDragging()) {
        // The id is copied and the drag state cleared before dragEnded goes out, so a slot that
        // asks isDragging() or changes the model finds the drag over.
        const QString id = m_dragId;
        m_dragId.clear();
        m_delegate->setDraggedLead({});
        viewport()->update();
        emit dragEnded(id, event->globalPosition().toPoint());
        m_pressed = QPersistentModelIndex();
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(pos);
    // A release on another card or on empty space is no tap.
    if (index.isValid() && index == m_pressed) {
        const Lead* lead = LeadCardDelegate::leadOf(index);
        if (lead) {
            // The delegate computes the button's place from the same row rectangle and layout
            // direction, so the hit test mirrors with the layout.
            if (m_delegate->deployRect(visualRect(index), *lead, layoutDirection()).contains(pos)) {
                emit deployRequested(lead->id);
            } else {
                emit leadTapped(lead->id);
            }
        }
    }
    m_pressed = QPersistentModelIndex();
    event->accept();
}
