#pragma once

#include "shell/ui/card.h"

#include <functional>
#include <optional>

class QTimer;

class QVariantAnimation;

// A card that lifts on hover (6 px up, primary border and glow, 250 ms ease-out). With onTap, a click anywhere
// on it runs the action and the pointer is a hand; without, it only lifts.
//   auto* card = new HoverCard(content, [this] { openDossier(); });
class HoverCard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QMargins margin;                    // space around the card
        std::optional<QColor> color;        // fill; the surface colour when unset
        std::optional<double> borderRadius; // corners; 16 when unset
    };

    HoverCard(QWidget* child, std::function<void()> onTap = {}, Options options = {}, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully lifted; follows the hover over 250 ms.
    double lift() const { return m_lift; }
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovered(bool hovered);
    bool pointerOnBody() const;
    void applyLift();
    QRectF bodyRect() const;
    QRectF hoverArea() const;

    QWidget* m_child;
    std::function<void()> m_onTap;
    Options m_options;
    bool m_hovered = false;
    bool m_pressed = false;
    double m_lift = 0.0;
    QVariantAnimation* m_animation;
    // While lifted, looks where the pointer is: a leave the window system never reports (the pointer gone to
    // another window, the page scrolled under a still pointer) does not keep the card lifted.
    QTimer* m_pointerCheck;
};
