#pragma once

#include <QColor>
#include <QWidget>

// A ring filled clockwise to a share of 0 to 1 (a leaderboard's conversion, a target met): the track in the
// colour at 15 %, the filled arc in the colour. Shares outside 0..1 show empty or full.
//   auto* ring = new ValueRing(0.4, successGreen, 36);
class ValueRing : public QWidget {
    Q_OBJECT
public:
    explicit ValueRing(double value = 0, QColor color = QColor(0x16, 0xC6, 0x0C), int diameter = 36,
                       QWidget* parent = nullptr);

    void setValue(double value);
    // The share as given.
    double value() const { return m_value; }
    // The share the ring shows, within 0..1.
    double shownValue() const;
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    QColor m_color;
    int m_diameter;
};
