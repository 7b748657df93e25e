#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// The part of a widget the user sees: its own rectangle cut by the viewport of every scrolling area around it.
// A page taller than the window scrolls in its viewport; a control meant to float at the foot of the window
// (Quick Actions, a selection bar, a floating action button) stands at the foot of this part, not of the page.
//
//   new VisibleArea(host, [this] { placeBulkBar(); }, m_bulkBar);
//   const QRect seen = VisibleArea::of(host);
class VisibleArea : public QObject {
    Q_OBJECT
  public:
    // Calls changed whenever what the user sees of host moves or changes its size: host resized or shown, a
    // scrolling area around it scrolled or resized. Lives as long as owner (host when none).
    VisibleArea(QWidget* host, std::function<void()> changed, QObject* owner = nullptr);

    // What the user sees of host, in host's coordinates; host's whole rectangle while it is hidden.
    static QRect of(const QWidget* host);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchScrollingAreas();

    QPointer<QWidget> m_host;
    std::function<void()> m_changed;
    QList<QPointer<QAbstractScrollArea>> m_areas;
};

// Keeps floating in the bottom corner at the end edge of what the user sees of its parent, margin in from both
// edges (the start edge in Arabic), raised above the content, at every height and scroll position. lift returns
// any more room to keep free below it (none when unset).
void keepInVisibleCorner(QWidget* floating, int margin, std::function<int()> lift = {});
// Gives the content that scrolls in host room at its foot, so that scrolled to its end nothing stays under a
// control floating there: every scrolling area of host that scrolls vertically and holds no such area itself
// gets `room` more at the bottom of its content; where host has none, host's own layout gets it, unless host
// holds a list (an item view leaves its own room under its rows). Once per area,
// whatever the number of calls (a later call with more room adds the difference).
void leaveFootRoom(QWidget* host, int room, const QWidget* floating = nullptr);
// For a list that scrolls its rows itself (called from its updateGeometries, after the base class's): its rows
// scroll on past their end by `room`, so that the last one comes up clear of a control floating at the foot,
// while the list still reaches down to the foot (a margin under its viewport would leave an empty band there).
void leaveRoomUnderRows(QAbstractScrollArea* list, int contentHeight, int room);
// Places floating now as keepInVisibleCorner does (for a caller whose own layout moved it).
void placeInVisibleCorner(QWidget* floating, int margin, int lift = 0);
