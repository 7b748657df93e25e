/*
 * Places child tiles by hand in equal columns, with no QLayout. A change of tiles, columns,
 * aspect, width or reading direction leads back to placeTiles or updateGeometry, so the parent
 * layout asks for the height again. heightForWidth does the sizing for the parent, and placeTiles
 * turns the same column arithmetic into tile rectangles.
 */
#include "features/marketing/ui/tile_grid.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

TileGrid::TileGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::addTile(QWidget* tile) {
    // setParent hides a widget, so show has to follow it.
    tile->setParent(this);
    tile->show();
    m_tiles << tile;
    placeTiles();
    updateGeometry();
}

void TileGrid::clearTiles() {
    for (QWidget* tile : m_tiles) tile->deleteLater();
    m_tiles.clear();
    updateGeometry();
}

void TileGrid::setColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == m_columns) return;
    m_columns = columns;
    placeTiles();
    updateGeometry();
}

void TileGrid::setAspect(double aspect) {
    if (aspect <= 0 || aspect == m_aspect) return;
    m_aspect = aspect;
    placeTiles();
    updateGeometry();
}

// Rounds the row count up: 4 tiles in 3 columns give (4 + 2) / 3 = 2 rows. At width 640 and aspect
// 1.0 a tile is (640 - 24) / 3 = 205.33 wide, so the height is 411 + 12 = 423.
int TileGrid::heightForWidth(int width) const {
    if (m_tiles.isEmpty()) return 0;
    const int rows = static_cast<int>((m_tiles.size() + m_columns - 1) / m_columns);
    const double tileWidth = std::max(0.0, (width - kSpacing * (m_columns - 1)) / static_cast<double>(m_columns));
    return static_cast<int>(std::ceil(rows * tileWidth / m_aspect)) + kSpacing * (rows - 1);
}

QSize TileGrid::sizeHint() const { return {640, heightForWidth(640)}; }

QSize TileGrid::minimumSizeHint() const { return {m_columns * 40, heightForWidth(std::max(width(), m_columns * 40))}; }

void TileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTiles();
}

void TileGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) placeTiles();
    QWidget::changeEvent(event);
}

void TileGrid::placeTiles() {
    const int w = width();
    const double tileWidth = std::max(0.0, (w - kSpacing * (m_columns - 1)) / static_cast<double>(m_columns));
    const int tileHeight = static_cast<int>(std::ceil(tileWidth / m_aspect));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int column = i % m_columns;
        const int row = i / m_columns;
        // Both edges are rounded from the exact position, so errors do not add up: at width 640
        // the three columns are 205, 206 and 205 wide and the last ends at 640.
        const int left = static_cast<int>(std::lround(column * (tileWidth + kSpacing)));
        const int right = static_cast<int>(std::lround(column * (tileWidth + kSpacing) + tileWidth));
        const int x = rtl ? w - right : left;
        m_tiles[i]->setGeometry(x, row * (tileHeight + kSpacing), right - left, tileHeight);
    }
    // The layout above reads the height through heightForWidth; a minimum keeps it from squeezing the rows.
    const int wanted = heightForWidth(w);
    if (minimumHeight() != wanted) setMinimumHeight(wanted);
}
