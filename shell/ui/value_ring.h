#pragma once

#include <QColor>
#include <QWidget>

// A determinate progress ring: a faint full track and an arc from twelve o'clock, clockwise, filled to a value
// between 0 and 1 (values outside are clamped). Whatever sits in its layout is drawn in its centre.
//   auto* ring = new ValueRing(200, 16); ring->setValue(0.62); ring->setColor(appTheme().colors.primary);
class ValueRing : public QWidget {
    Q_OBJECT
public:
    explicit ValueRing(int diameter = 120, double strokeWidth = 10, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    void setColor(QColor color);
    QColor color() const { return m_color; }
    // The colour of the unfilled track; a faint form of the arc's colour unless set.
    void setTrackColor(QColor color);
    double strokeWidth() const { return m_stroke; }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_diameter;
    double m_stroke;
    double m_value = 0.0;
    QColor m_color;
    QColor m_track;
};
