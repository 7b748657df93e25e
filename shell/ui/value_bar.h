#pragma once

#include <QColor>
#include <QWidget>

// A determinate progress bar with rounded ends: a faint track filled from the start edge to a value between 0
// and 1 (values outside are clamped).
//   auto* bar = new ValueBar(12); bar->setValue(0.6); bar->setColor(AppColors::successGreen);
class ValueBar : public QWidget {
    Q_OBJECT
public:
    explicit ValueBar(int height = 8, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    void setColor(QColor color);
    void setTrackColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
    QColor m_color;
    QColor m_track;
};
