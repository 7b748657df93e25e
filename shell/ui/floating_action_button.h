#pragma once

#include <QPushButton>

// An extended floating button (icon and label on a filled pill) that keeps itself in the bottom corner at the
// end edge of what the user sees of its parent, 16 px in, following resizes, scrolling and the layout direction.
//   auto* hire = new FloatingActionButton(this, kBrandBlue);
//   hire->setIcon(...); hire->setLabel(tr2("Hire", "توظيف"));
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;

    FloatingActionButton(QWidget* parent, const QColor& fill);

    // Sets the label and keeps the button in its corner at its new width.
    void setLabel(const QString& text);
    void place();

protected:
    void changeEvent(QEvent* event) override;
};
