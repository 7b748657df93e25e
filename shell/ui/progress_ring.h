#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The spinning progress circle (indeterminate), in the primary colour unless told otherwise.
//   auto* spinner = new ProgressRing(24, this);
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(int diameter = 36, QWidget* parent = nullptr);

    void setColor(QColor color);
    void setStrokeWidth(double width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    double m_stroke;
    QColor m_color;
    QVariantAnimation* m_spin;
};

// A page that shows only a 40 px ring, centred both ways: the first page of a body that waits for its first load.
// The ring carries the given object name.
QWidget* progressRingPage(const QString& ringName);
