#pragma once

#include <QList>
#include <QWidget>

// Tiles in a fixed number of equal columns, each tile as high as its width over the aspect ratio. The grid is as
// tall as its rows: put it in the page's scroll area.
//   auto* grid = new TileGrid; grid->setColumns(6); grid->setAspect(1.4); grid->addTile(card);
class TileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;

    explicit TileGrid(QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    void clearTiles();
    const QList<QWidget*>& tiles() const { return m_tiles; }

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // Width over height of every tile.
    void setAspect(double aspect);
    double aspect() const { return m_aspect; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeTiles();

    QList<QWidget*> m_tiles;
    int m_columns = 3;
    double m_aspect = 1.0;
};
