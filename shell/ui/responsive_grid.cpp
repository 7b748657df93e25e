/*
 * Places its visible items row by row in equal cells. A single pass, arrange(), serves both uses:
 * heightForWidth() runs it only to learn the height, setGeometry() runs it with apply set to move
 * the items, so for one width both agree. The layout owns its items until takeAt() hands one out,
 * and each change calls invalidate() so that a new pass follows.
 */
#include "shell/ui/responsive_grid.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

ResponsiveGrid::ResponsiveGrid(QWidget* parent, Options options) : QLayout(parent), m_options(options) {
    setContentsMargins(0, 0, 0, 0);
}

ResponsiveGrid::ResponsiveGrid(QWidget* parent) : ResponsiveGrid(parent, Options{}) {}

ResponsiveGrid::~ResponsiveGrid() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ResponsiveGrid::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

// An index out of range gives null, which ends the destructor's loop. The caller owns the item it
// gets.
QLayoutItem* ResponsiveGrid::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

void ResponsiveGrid::setOptions(Options options) {
    m_options = options;
    invalidate();
}

int ResponsiveGrid::columnsFor(int width) const {
    return std::max(1, width > m_options.breakpoint ? m_options.wideColumns : m_options.narrowColumns);
}

int ResponsiveGrid::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ResponsiveGrid::minimumSize() const {
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right() + 120, m.top() + m.bottom());
}

QSize ResponsiveGrid::sizeHint() const {
    const int width = 4 * 180;
    return QSize(width, heightForWidth(width));
}

void ResponsiveGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ResponsiveGrid::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnsFor(area.width());
    const double ratio = area.width() > m_options.breakpoint ? m_options.wideRatio : m_options.narrowRatio;
    const int gap = m_options.spacing;
    // The gaps come off first: 837 px with 4 columns and a gap of 12 gives (837 - 36) / 4 =
    // 200.25, and a ratio of 1.5 makes the cells 134 high.
    const double cellWidth = std::max(0.0, (area.width() - gap * (columns - 1)) / double(columns));
    const int cellHeight = static_cast<int>(std::lround(cellWidth / ratio));
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    if (apply) m_columns = columns;

    int shown = 0;
    for (QLayoutItem* item : m_items) {
        // Hidden tiles leave no hole; one whose page is merely hidden still counts.
        if (item->widget() && item->widget()->isHidden()) continue;
        const int row = shown / columns;
        const int column = shown % columns;
        if (apply) {
            const int left = static_cast<int>(std::lround(column * (cellWidth + gap)));
            // Both edges are rounded rather than the width, so fractions do not add up: in that
            // example the second cell runs from 212 to 413 and the last ends on 837.
            const int right = static_cast<int>(std::lround(column * (cellWidth + gap) + cellWidth));
            const int x = rtl ? area.right() + 1 - right : area.x() + left;
            item->setGeometry(QRect(x, area.y() + row * (cellHeight + gap), right - left, cellHeight));
        }
        ++shown;
    }
    const int rows = (shown + columns - 1) / columns;
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + (rows == 0 ? 0 : rows * cellHeight + (rows - 1) * gap);
}
