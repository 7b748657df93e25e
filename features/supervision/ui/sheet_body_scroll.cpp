/*
 * Wraps body in a scroll area, which takes ownership of it, and installs the sheet's layout, so
 * the sheet must not have one yet.
 */
#include "features/supervision/ui/sheet_body_scroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

void fillSheetWithScrolledBody(QWidget* sheet, QWidget* body) {
    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}
