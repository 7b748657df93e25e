#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// An on/off switch (checkable): primary track with a white thumb when on, grey track with an outline thumb when
// off. Use toggled(bool) as with a check box.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QVariantAnimation* m_slide;
    double m_position = 0.0;
};
