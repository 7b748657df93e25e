#pragma once

class PrimaryAppBar;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The frame of a page pushed over another: an edge-to-edge column with the back bar on top, whose arrow
// returns to the page beneath. The page adds its body under the bar.
struct BackBarColumn {
    QVBoxLayout* outer = nullptr;
    PrimaryAppBar* bar = nullptr;
};
BackBarColumn backBarColumn(QWidget* page);

// A frameless scroll area that fits its content to the width and never scrolls sideways.
QScrollArea* verticalScrollArea(QWidget* parent);
