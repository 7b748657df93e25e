#pragma once

#include <QScrollArea>

// Holds one page so that the page never sets the window's size: the page fills the viewport, and where it needs
// more room than the window has (its minimum size), it scrolls instead of forcing the window to grow past the
// screen. The router puts every page it shows in one; the home shell puts its page in one below its bars.
class PageViewport : public QScrollArea {
    Q_OBJECT
public:
    explicit PageViewport(QWidget* page, QWidget* parent = nullptr);

    QWidget* page() const { return widget(); }
    // The page held by the viewport that holds widget directly; widget itself otherwise.
    static QWidget* unwrap(QWidget* widget);

    // Holds page (in place of the one held): the viewport's scrolling follows the page's size from then on, also
    // when the page grows or shrinks after it was laid out (polished, filled, a line shown).
    void hold(QWidget* page);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
