/*
 * Assembles the caption strip, the brand panel and a scroll area into nested layouts and hands
 * back pointers to the parts that the page goes on to fill. The page's widget tree owns
 * everything; the returned struct owns nothing.
 */
#include "shell/auth/ui/auth_page_layout.h"

#include "core/theme/app_theme.h"
#include "shell/ui/caption_strip.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

AuthPageLayout buildAuthPageLayout(QWidget* page, QWidget* brand, int brandStretch, int scrollStretch,
                                   const QString& scrollName, bool verticalContent) {
    AuthPageLayout out;
    auto* root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    out.caption = new CaptionStrip(page);
    out.caption->setDark(appTheme().brightness == Brightness::dark);
    out.caption->setTransparent(true);
    root->addWidget(out.caption);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(brand, brandStretch);

    out.scroll = new QScrollArea(page);
    out.scroll->setObjectName(scrollName);
    out.scroll->setWidgetResizable(true);
    out.scroll->setFrameShape(QFrame::NoFrame);
    const QString contentName = scrollName + QStringLiteral("Content");
    // The rule names the content widget by its id, so the transparency doesn't spread to the
    // fields and buttons inside it.
    out.scroll->setStyleSheet(QStringLiteral("QScrollArea, #%1 { background: transparent; }").arg(contentName));
    auto* content = new QWidget;
    content->setObjectName(contentName);
    if (verticalContent) {
        out.content = new QVBoxLayout(content);
    } else {
        out.content = new QHBoxLayout(content);
    }
    // The content gets its layout before this call because QScrollArea requires that order; the
    // scroll area then owns the widget.
    out.scroll->setWidget(content);
    body->addWidget(out.scroll, scrollStretch);
    root->addLayout(body, 1);
    return out;
}
