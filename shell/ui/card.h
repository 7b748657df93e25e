#pragma once

#include <QColor>
#include <QMargins>
#include <QPainter>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// A plain card: surface fill, corners of 16, a 1 px outline-variant border and a soft shadow. Put content in
// its layout: `auto* card = new Card; card->contentLayout()->addWidget(...)`. Padding defaults to 16.
class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_layout; }
    void setPadding(int padding);
    void setFill(QColor fill);
    void setRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Room kept around the body for its shadow (and a hover lift).
    static constexpr QMargins kShadowRoom{4, 6, 4, 8};
    QRectF bodyRect() const;

    QVBoxLayout* m_layout;
    QColor m_fill;
    double m_radius = 16;
    int m_padding = 16;
};

// Draws a card body with a soft drop shadow approximated by stacked translucent outlines.
struct CardLook {
    QColor fill;
    QColor border;
    double borderWidth = 1.0;
    QColor shadow;
    double shadowOffsetY = 2.0;
    double shadowBlur = 6.0;
    double shadowSpread = 0.0;
    double radius = 16.0;
    // Where the shadow may reach (the painted widget's own rect): a shadow larger than the room left around the
    // body is drawn smaller, in the same shape, instead of being cut off at the widget's edge in a hard band.
    // None: the shadow is drawn in full.
    std::optional<QRectF> shadowBounds;
};
void paintCardBody(QPainter& painter, const QRectF& body, const CardLook& look);
