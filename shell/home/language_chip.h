#pragma once

#include <QPushButton>

class SoftShadow;
class QVariantAnimation;

// One chip of the language switch. Selected, it is filled with #0088FE under a soft blue glow and shows its
// text in white at weight 900; unselected, it has no fill and shows its text in the on-surface-variant colour
// at weight 700. A change between the two looks runs for 250 ms, easing out.
class LanguageChip : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 250;

    LanguageChip(const QString& text, bool spacedLetters, QWidget* parent = nullptr);

    void setSelectedLook(bool selected);
    bool isSelectedLook() const { return m_selected; }
    // How far the look has gone towards the selected one, 0 to 1.
    double selectedness() const { return m_amount; }
    QVariantAnimation* change() const { return m_change; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(double amount);

    bool m_spaced;
    bool m_selected = false;
    double m_amount = 0.0;
    QVariantAnimation* m_change;
    SoftShadow* m_glow;
};
