#pragma once

#include <QLayout>
#include <QList>

// A grid of equal cells whose column count follows the width it is given: above the breakpoint it uses the
// wide columns and aspect ratio, at or below it the narrow ones. The cells keep their width to height ratio, so
// the grid is as tall as its rows (it does not scroll; put it in the page's scroll area).
//   auto* grid = new ResponsiveGrid(host, {.breakpoint = 800, .wideColumns = 4, .wideRatio = 1.5,
//                                          .narrowColumns = 2, .narrowRatio = 1.1, .spacing = 12});
class ResponsiveGrid : public QLayout {
public:
    struct Options {
        int breakpoint = 800;
        int wideColumns = 4;
        double wideRatio = 1.5;
        int narrowColumns = 2;
        double narrowRatio = 1.1;
        int spacing = 12;
    };

    ResponsiveGrid(QWidget* parent, Options options);
    explicit ResponsiveGrid(QWidget* parent = nullptr);
    ~ResponsiveGrid() override;

    // A page whose tiers follow something else than the grid's own width sets them again as that changes.
    void setOptions(Options options);
    const Options& options() const { return m_options; }

    // The columns for a width of the grid's area (without margins).
    int columnsFor(int width) const;
    // The columns of the last layout pass.
    int columns() const { return m_columns; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return m_items.size(); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    Options m_options;
    mutable int m_columns = 0;
};
