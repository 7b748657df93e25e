#pragma once

#include "core/theme/color_scheme.h"

#include <QProxyStyle>

// The Fusion style with the app's indicators (check boxes, radio buttons), scroll bar metrics and tooltip
// timing; the application style sheet styles the rest on top of it. Polishing a widget applies the plain-text
// rule (core/theme/plain_text_rule.h).
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit AppStyle(ColorScheme colors);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    ColorScheme m_colors;
};
