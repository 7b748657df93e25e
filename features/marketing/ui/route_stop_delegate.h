#pragma once

#include "shell/ui/kept_pixmap.h"

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

struct Lead;

// One timeline row of the smart route: the numbered marker with the lines that join it to its neighbours, and
// the stop's card with its navigation button.
class RouteStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 116;
    // Narrower lists scroll sideways.
    static constexpr int kMinimumWidth = 280;
    static constexpr int kMarkerColumn = 40;
    static constexpr int kMarkerDiameter = 32;
    static constexpr int kGap = 16;
    static constexpr int kNavigationSize = 40;
    // Stops from this position on (from 0) lie beyond what one maps link carries.
    static constexpr int kFirstExcessStop = 10;

    explicit RouteStopDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The marker's colour for the stop at `row` of `count`: green first, red last, brand blue between.
    static QColor markerColor(int row, int count);
    static bool isExcessStop(int row) { return row >= kFirstExcessStop; }
    // Where the navigation button sits in a row's rectangle.
    static QRect navigationRect(const QRect& row, Qt::LayoutDirection direction);

signals:
    void navigateRequested(int row);

private:
    const QPixmap& cardBackdrop(const QRect& row, Qt::LayoutDirection direction, bool positioned,
                                qreal pixelRatio) const;

    // The card with its navigation disc, with and without a position: the same on every row, so drawn once for
    // the row's size, direction and pixel ratio and then copied.
    mutable KeptPixmap m_backdrops[2];
    // The marker's disc in its white ring, one for each of its colours (first, last, between).
    const QPixmap& markerDisc(int row, int count, Qt::LayoutDirection direction, qreal pixelRatio) const;
    mutable KeptPixmap m_discs[3];
    static constexpr int kRing = 2;
    static constexpr int kLineWidth = 2;
};
