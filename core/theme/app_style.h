#pragma once

#include "core/theme/color_scheme.h"

#include <QProxyStyle>

// The Fusion style with the app's indicators (check boxes, radio buttons), scroll bar metrics, tooltip timing and
// the type scale's line heights; the application style sheet styles the rest on top of it. Polishing a widget applies
// the plain-text rule (core/theme/plain_text_rule.h).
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
    // A text of more than one line (wrapped, or with line breaks) is laid out at its type style's line height
    // (lineHeightFor): a style sheet's line-height never reaches a plain label, and the font's own line spacing
    // is far looser than the type scale.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

private:
    ColorScheme m_colors;
};
