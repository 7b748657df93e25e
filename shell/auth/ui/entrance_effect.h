#pragma once

#include <QGraphicsEffect>

class QWidget;

// Draws a widget faded and shifted down while it enters, without touching the layout: at progress 0 it is
// transparent and 25 px below its place, at 1 it is where the layout put it.
class EntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit EntranceEffect(double offset, QObject* parent = nullptr);

    void setProgress(double progress);
    double progress() const { return m_progress; }

    // Lets the widgets enter one after another, each over durationMs, the next delayMs after the one before;
    // every effect removes itself once its widget has entered.
    static void stagger(const QList<QWidget*>& widgets, int durationMs, int delayMs, double offset = 25);

protected:
    void draw(QPainter* painter) override;
    QRectF boundingRectFor(const QRectF& sourceRect) const override;

private:
    double m_offset;
    double m_progress = 0.0;
};
