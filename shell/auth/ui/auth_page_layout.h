#pragma once

#include <QString>

class CaptionStrip;
class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QWidget;

// The frame that the sign-in and registration pages share: the transparent caption strip on top, then a row of
// the brand panel (wide layout only) and a transparent scroll area holding the page's own content.
struct AuthPageLayout {
    CaptionStrip* caption = nullptr;
    QScrollArea* scroll = nullptr;
    // The layout inside the scroll area's content widget, given margins by the page.
    QBoxLayout* content = nullptr;
};

// Builds the frame into the page. The content layout runs vertically or horizontally as asked; the brand panel
// and the scroll area share the row by their stretch factors.
AuthPageLayout buildAuthPageLayout(QWidget* page, QWidget* brand, int brandStretch, int scrollStretch,
                                   const QString& scrollName, bool verticalContent);
