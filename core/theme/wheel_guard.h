#pragma once

#include <QObject>

class QWidget;

// A turn of the mouse wheel never changes a choice by itself: inside a scrolling area, drop-downs, spin boxes
// (dates included) and sliders never take the wheel, focused or not; it goes to the area (a form scrolls on under
// the pointer). The keyboard and an open list still change them. Where nothing scrolls around them, they take the
// wheel only while they have the keyboard focus; and the wheel no longer gives them the focus.
// Installed on the application with the theme, so every form follows it.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QObject* parent = nullptr);

    // The drop-down, spin box or slider that widget is or belongs to (a spin box's line edit); null otherwise.
    static QWidget* choiceControl(QWidget* widget);
    // The wheel event a guard hands on to the area around a control is the same turn as the one it was made
    // from: this answers that one for it, and the event itself for any other.
    static const QEvent* turnOf(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
