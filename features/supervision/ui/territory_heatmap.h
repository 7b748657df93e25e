#pragma once

#include "features/marketing/data/territory_intelligence.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

// The conversion heatmap: one card per region, all painted by this one widget. It is as tall as its rows and
// paints only those inside the exposed rectangle, so a territory of thousands of regions scrolls as cheaply as a
// short one. A card takes the ring from the mouse, or is reached with Tab and the arrows and ringed with Enter or
// Space. A card opens nothing: no pointing hand, and screen readers see one named list item per card without a
// press action.
class TerritoryHeatmap : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCardHeight = 112;
    static constexpr int kCardGap = 16;
    static constexpr int kRowStride = kCardHeight + kCardGap;

    explicit TerritoryHeatmap(QWidget* parent = nullptr);

    void setTerritories(std::shared_ptr<const std::vector<TerritoryMetrics>> territories);
    int rowCount() const { return m_territories ? static_cast<int>(m_territories->size()) : 0; }
    // Rows painted by the latest paint event; tests and the benchmark read it.
    int paintedRows() const { return m_paintedRows; }
    const TerritoryMetrics* rowAt(int index) const;

    // The ringed card; -1 before any card was pressed or reached.
    int currentRow() const { return m_current; }
    // Makes a card the current one, brings it into sight and tells rowPressed.
    void pressRow(int index);
    QRect cardRect(int index) const;
    // What a screen reader says of a card: name, counts, win rate and hot leads, in the language in force.
    static QString rowSummary(const TerritoryMetrics& row, bool arabic);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Red above 0.6, orange above 0.3, else blue.
    static QColor heatColor(double heat);
    // "33.3%" followed by " " and the win-rate label of the language in force.
    static QString winRateText(double winRate);
    // Paints one region's card into card (the 16 px gap below it is not part of it).
    static void paintRow(QPainter& painter, const QRect& card, const TerritoryMetrics& row, bool arabic,
                         Qt::LayoutDirection direction);

  signals:
    void rowPressed(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void setCurrent(int index);
    void bringIntoSight(int index);

    std::shared_ptr<const std::vector<TerritoryMetrics>> m_territories;
    int m_paintedRows = 0;
    int m_current = -1;
};
