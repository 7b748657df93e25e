#pragma once

#include <QWidget>

#include <array>
#include <vector>

class QLabel;

// The twelve monthly targets as tiles in calendar order, 1.2 times as wide as high, 8 px apart; a target above
// 0 is highlighted. Six columns or four, as the screen sets.
class MonthGoalsGrid : public QWidget {
    Q_OBJECT
  public:
    explicit MonthGoalsGrid(QWidget* parent = nullptr);

    void setTargets(const std::array<qint64, 12>& targets);
    void setColumns(int columns);
    int columns() const { return m_columns; }
    QWidget* tile(int month) const { return m_tiles[static_cast<size_t>(month)]; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void placeTiles();

    int m_columns = 6;
    std::vector<QWidget*> m_tiles;
    std::vector<QLabel*> m_values;
};
