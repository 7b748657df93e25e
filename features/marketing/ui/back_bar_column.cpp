/*
 * Builds the frame of a pushed page, a column without margins that starts with the back bar, and a
 * scroll area that moves only vertically. The widgets belong to the page or parent passed in.
 */
#include "features/marketing/ui/back_bar_column.h"

#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"

#include <QScrollArea>
#include <QVBoxLayout>

BackBarColumn backBarColumn(QWidget* page) {
    BackBarColumn frame;
    frame.outer = new QVBoxLayout(page);
    frame.outer->setContentsMargins(0, 0, 0, 0);
    frame.outer->setSpacing(0);
    frame.bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, page);
    // The router is looked up on the click, so the page may be built before it is hosted.
    QObject::connect(frame.bar, &PrimaryAppBar::leadingClicked, page, [page] {
        if (AppRouter* router = AppRouter::of(page)) router->closePage(page);
    });
    frame.outer->addWidget(frame.bar);
    return frame;
}

QScrollArea* verticalScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}
