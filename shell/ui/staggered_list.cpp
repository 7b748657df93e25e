/*
 * Lays rows out in a column, each inside a slot widget that holds its place in the layout while
 * the row slides and fades within it. Rows added before the first show start transparent and
 * pushed down. That show starts one clock and one timer, and each tick works out every unfinished
 * row's offset and opacity from the elapsed time, so a late tick skips ahead instead of slowing
 * the entrance. Once no row is left to move the timer stops for good, as later rows are added
 * already in place.
 */
#include "shell/ui/staggered_list.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds one row and moves it down inside its own rect while it enters.
class RowSlot : public QWidget {
public:
    RowSlot(QWidget* row, QWidget* parent) : QWidget(parent), m_row(row) {
        m_row->setParent(this);
        setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    }
    void setOffset(int offset) {
        m_offset = offset;
        placeRow();
    }
    // A row's own minimum (a row that keeps its buttons' height) holds as it would in a layout of its own.
    QSize sizeHint() const override { return m_row->sizeHint().expandedTo(m_row->minimumSize()); }
    QSize minimumSizeHint() const override { return m_row->minimumSizeHint().expandedTo(m_row->minimumSize()); }
    bool hasHeightForWidth() const override { return m_row->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return std::max(m_row->heightForWidth(w), m_row->minimumHeight()); }

protected:
    void resizeEvent(QResizeEvent*) override { placeRow(); }
    bool event(QEvent* e) override {
        // The slot has no layout of its own, so a change in the row's size hint must be passed up
        // by hand for the list to make room.
        if (e->type() == QEvent::LayoutRequest) updateGeometry();
        return QWidget::event(e);
    }

private:
    // The row keeps its full height when offset, so its lower end is clipped by the slot and the
    // neighbouring rows never move.
    void placeRow() { m_row->setGeometry(0, m_offset, width(), height()); }
    QWidget* m_row;
    int m_offset = 0;
};

}  // namespace

StaggeredList::StaggeredList(int itemCount, ItemBuilder itemBuilder, QWidget* parent)
    : StaggeredList(itemCount, std::move(itemBuilder), Entrance{}, parent) {}

StaggeredList::StaggeredList(int itemCount, ItemBuilder itemBuilder, Entrance entrance, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_tick(new QTimer(this)), m_entrance(entrance) {
    setObjectName(QStringLiteral("StaggeredList"));
    const int pad = m_entrance.padding;
    m_layout->setContentsMargins(pad, pad, pad, pad);
    m_layout->setSpacing(m_entrance.spacing);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_tick->setInterval(16);
    connect(m_tick, &QTimer::timeout, this, &StaggeredList::tick);
    for (int i = 0; i < itemCount; ++i) {
        // A null from the builder is skipped, and the rows after it move up one index.
        if (QWidget* row = itemBuilder(i)) addRow(row, true);
    }
}

void StaggeredList::appendItem(QWidget* row) { addRow(row, !m_shown); }

QWidget* StaggeredList::item(int index) const {
    return index >= 0 && index < itemCount() ? m_rows[static_cast<size_t>(index)].row : nullptr;
}

void StaggeredList::setItemVisible(int index, bool visible) {
    if (index < 0 || index >= itemCount()) return;
    // Hiding the slot frees the space; hiding just the row would leave the slot's height behind.
    m_rows[static_cast<size_t>(index)].slot->setVisible(visible);
}

void StaggeredList::addRow(QWidget* row, bool animates) {
    auto* slot = new RowSlot(row, this);
    Row entry{slot, row};
    entry.animates = animates;
    if (animates) {
        entry.fade = new QGraphicsOpacityEffect(row);
        entry.fade->setOpacity(0.0);
        row->setGraphicsEffect(entry.fade);
        slot->setOffset(m_entrance.slidePx);
    }
    m_layout->addWidget(slot);
    m_rows.push_back(entry);
}

bool StaggeredList::isAnimating() const { return m_tick->isActive(); }

void StaggeredList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    m_clock.start();
    m_tick->start();
    tick();
}

void StaggeredList::tick() {
    // The standard "ease" curve, cubic (0.25, 0.1, 0.25, 1).
    static const QEasingCurve ease = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    const qint64 now = m_clock.elapsed();
    bool running = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& r = m_rows[i];
        if (!r.animates) continue;
        const double delay = static_cast<double>(i) * m_entrance.stepMs;
        // With the defaults row 2 has a delay of 124 ms: at 100 ms the negative result is clamped
        // to 0, and from 499 ms on it is 1.
        const double t = std::clamp((static_cast<double>(now) - delay) / m_entrance.durationMs, 0.0, 1.0);
        const double eased = ease.valueForProgress(t);
        // Adding 0.5 rounds to the nearest pixel: 50 px at eased 0.25 gives 37.5, placed at 38.
        static_cast<RowSlot*>(r.slot)->setOffset(static_cast<int>(m_entrance.slidePx * (1.0 - eased) + 0.5));
        if (t >= 1.0) {
            // A finished row drops its effect: effects cost a repaint per frame and soften text.
            r.row->setGraphicsEffect(nullptr);
            // The row owned the effect and deleted it in the call above, so the pointer is dropped
            // with it.
            r.fade = nullptr;
            r.animates = false;
        } else {
            r.fade->setOpacity(eased);
            running = true;
        }
    }
    if (!running) m_tick->stop();
}
