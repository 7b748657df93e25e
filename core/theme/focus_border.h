#pragma once

#include "core/theme/color_scheme.h"

#include <QObject>

class QWidget;

// Draws the focused text field's border 1.5 px wide: style sheets only take whole pixels, so the sheet draws
// 1 px and this filter strokes the rest on top, in the primary colour, or the error colour for a field marked
// error. A field whose own style sheet sets its border is left as it is.
class FocusBorder : public QObject {
    Q_OBJECT
public:
    static constexpr double kWidth = 1.5;
    static constexpr double kRadius = 12.0;

    explicit FocusBorder(ColorScheme colors, QObject* parent = nullptr);

    // Whether widget gets the focused border now.
    static bool applies(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorScheme m_colors;
    const QObject* m_painting = nullptr;
};
