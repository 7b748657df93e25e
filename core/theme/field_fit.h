#pragma once

#include <QObject>

class QWidget;

// A text field, drop-down or date field is never shorter than its text: Cairo's Arabic letters reach far below
// the baseline, and a field held lower than the theme's 14 px padding allows (a minimum or fixed height a screen
// sets, a short window squeezing a form) would cut their dots and tails off.
//  - A minimum height below what the text needs with the full padding is raised to it: the form scrolls instead.
//  - A field whose maximum (fixed) height leaves no room for the full padding gets less padding above and below
//    its text, down to none (the style sheet's [fitPadding] rules).
// A field whose own style sheet sets its padding is left as it is. Installed on the application with the theme.
class FieldFit : public QObject {
    Q_OBJECT
public:
    static constexpr int kPadding = 13;  // above and below the text, inside the 1 px border
    static constexpr int kBorder = 1;

    explicit FieldFit(QObject* parent = nullptr);

    // Whether widget is a field this rule looks after.
    static bool applies(const QWidget* widget);
    // Applies the rule to widget now.
    static void fit(QWidget* widget);
    // The height a field's text takes: the font's ascent and descent.
    static int textHeight(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
