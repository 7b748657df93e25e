#pragma once

#include <QWidget>

class QTimer;

// A shimmering placeholder box, full width, of a given height and corner radius: grey with a lighter band that
// sweeps from the start edge to the end edge every 1.5 s. Show it while a first load runs.
class SkeletonBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 1500;

    explicit SkeletonBox(int height, double radius = 12, QWidget* parent = nullptr);

    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_radius;
    QTimer* m_tick;
};

// A column of SkeletonBoxes 85 px high with corners of 12, 12 px apart, 16 px around: the placeholder of a list.
// It asks for the room of one row only and shows the rows that fit, so that a short window keeps its page whole
// (app bar in place) while the first load runs.
//   auto* placeholder = new SkeletonList(6);
class SkeletonList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 85;
    static constexpr int kSpacing = 12;
    static constexpr int kPadding = 16;

    explicit SkeletonList(int rows, QWidget* parent = nullptr);
    int rowCount() const { return m_rows; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_rows;
};
