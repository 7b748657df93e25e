/*
 * Works out which part of a widget its surrounding viewports leave in view, and keeps floating
 * controls in the corner of that part. VisibleArea reports changes through event filters and
 * scroll bar signals, but carries no rectangle: the callback asks of() again. CornerKeeper joins
 * the two, placing its control anew after each report. The foot room functions are separate and
 * let content scroll clear of such a control.
 */
#include "shell/ui/visible_area.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <vector>

VisibleArea::VisibleArea(QWidget* host, std::function<void()> changed, QObject* owner)
    : QObject(owner ? owner : host), m_host(host), m_changed(std::move(changed)) {
    // The constructor does not call changed, so the owner makes the first placement itself. What
    // changed captures has to live as long as this object.
    host->installEventFilter(this);
    watchScrollingAreas();
}

QRect VisibleArea::of(const QWidget* host) {
    QRect seen = host->rect();
    if (!host->isVisible()) return seen;
    for (const QWidget* w = host->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            const QWidget* viewport = area->viewport();
            // The viewport's origin is mapped into host: a page 800 by 2000 scrolled down by 300
            // in a viewport of 800 by 600 gives (0, 300, 800, 600). Nested areas each cut the
            // result further. An area whose viewport does not hold host cuts nothing.
            if (viewport->isAncestorOf(host)) seen &= QRect(host->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        }
        if (w->isWindow()) break;
    }
    // Scrolled wholly away (cannot happen with a visible host): keep to the host.
    return seen.isEmpty() ? host->rect() : seen;
}

void VisibleArea::watchScrollingAreas() {
    if (!m_host) return;
    // The router puts a page into its viewport after the page was made: the areas are looked up again on show.
    for (QWidget* w = m_host->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        // This runs again on each show or change of parent; the list keeps an area from being
        // connected twice, which would double the calls.
        if (area && !m_areas.contains(area)) {
            m_areas.append(area);
            area->viewport()->installEventFilter(this);
            for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                connect(bar, &QScrollBar::valueChanged, this, [this] { m_changed(); });
                connect(bar, &QScrollBar::rangeChanged, this, [this] { m_changed(); });
            }
        }
        if (w->isWindow()) break;
    }
}

bool VisibleArea::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
            // Only host's own events can bring new areas around it; the same events on a viewport
            // just report the change.
            if (watched == m_host) watchScrollingAreas();
            m_changed();
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::LayoutDirectionChange:
            m_changed();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void placeInVisibleCorner(QWidget* floating, int margin, int lift) {
    QWidget* host = floating->parentWidget();
    if (!host) return;
    const QRect seen = VisibleArea::of(host);
    const QSize size = floating->sizeHint()
                           .expandedTo(floating->minimumSize())
                           .boundedTo(floating->maximumSize())
                           .boundedTo(seen.size());
    const bool rtl = host->layoutDirection() == Qt::RightToLeft;
    // QRect's right() and bottom() lie one pixel inside the edge, hence the + 1. With (0, 300,
    // 800, 600) in view, margin 16, no lift and a control of 120 by 40, this gives x 664 and y
    // 844; right to left, x is 16.
    const int x = rtl ? seen.left() + margin : seen.right() + 1 - margin - size.width();
    const int y = seen.bottom() + 1 - margin - lift - size.height();
    floating->setGeometry(x, y, size.width(), size.height());
    floating->raise();
}

void leaveRoomUnderRows(QAbstractScrollArea* list, int contentHeight, int room) {
    QScrollBar* bar = list->verticalScrollBar();
    // The bar has to count in pixels here: rows of 1000 with room 80 in a viewport of 600 end at
    // 480 instead of 400. A range that already reaches further is kept.
    const int end = std::max(0, contentHeight + room - list->viewport()->height());
    if (end > bar->maximum()) bar->setRange(bar->minimum(), end);
}

namespace {

const char* const kFootRoomProperty = "trellonFootRoom";

// Adds to the bottom margin of widget's layout what room asks beyond what was added before.
void addFootRoom(QWidget* widget, int room) {
    QLayout* layout = widget ? widget->layout() : nullptr;
    if (!layout) return;
    // The total is kept on the widget itself: after 60, a call with 80 adds 20 and a call with 40
    // adds nothing.
    const int given = widget->property(kFootRoomProperty).toInt();
    if (room <= given) return;
    QMargins margins = layout->contentsMargins();
    margins.setBottom(margins.bottom() + room - given);
    layout->setContentsMargins(margins);
    widget->setProperty(kFootRoomProperty, room);
}

bool scrollsVertically(const QScrollArea* area) {
    return area->widget() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

}  // namespace

void leaveFootRoom(QWidget* host, int room, const QWidget* floating) {
    if (!host || room <= 0) return;
    std::vector<QScrollArea*> innermost;
    for (QScrollArea* area : host->findChildren<QScrollArea*>()) {
        // Areas inside the floating control are its own content and need no room under it.
        if (!scrollsVertically(area) || (floating && floating->isAncestorOf(area))) continue;
        bool holdsAnother = false;
        for (const QScrollArea* inner : area->widget()->findChildren<QScrollArea*>())
            holdsAnother = holdsAnother || (scrollsVertically(inner) && inner->isVisibleTo(area));
        // An inner area hidden within this one does not count as held, so this one gets the room
        // as well; the hidden one is still visited by the loop in its own right.
        if (!holdsAnother) innermost.push_back(area);
    }
    // A list scrolls its rows itself and leaves its own room below them (a margin under its viewport).
    if (innermost.empty() && !host->findChild<QAbstractItemView*>()) addFootRoom(host, room);
    for (QScrollArea* area : innermost) addFootRoom(area->widget(), room);
}

namespace {

// Follows the floating control's own changes of size (a new label, a new font) as well as its host's.
class CornerKeeper : public QObject {
  public:
    // The keeper belongs to floating and goes with it, taking its VisibleArea along. The host
    // watched is the parent at this moment, so floating needs its parent before this.
    CornerKeeper(QWidget* floating, int margin, std::function<int()> lift)
        : QObject(floating), m_floating(floating), m_margin(margin), m_lift(std::move(lift)) {
        floating->installEventFilter(this);
        if (QWidget* host = floating->parentWidget()) {
            host->installEventFilter(this);
            new VisibleArea(
                host, [this] { place(); }, this);
        }
        place();
    }

    // The lift is asked for at each placement, so a changed value takes effect at the next one.
    void place() { placeInVisibleCorner(m_floating, m_margin, m_lift ? m_lift() : 0); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A new size hint of floating reaches the host as a LayoutRequest. ChildAdded places again
        // because that also raises floating above the newcomer. Resize and Move of floating are
        // not acted on, since place() causes them itself.
        if ((watched == m_floating && (type == QEvent::FontChange || type == QEvent::LanguageChange ||
                                       type == QEvent::Show || type == QEvent::StyleChange)) ||
            (watched != m_floating && (type == QEvent::LayoutRequest || type == QEvent::ChildAdded))) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* m_floating;
    int m_margin;
    std::function<int()> m_lift;
};

}  // namespace

void keepInVisibleCorner(QWidget* floating, int margin, std::function<int()> lift) {
    new CornerKeeper(floating, margin, std::move(lift));
}
