/*
 * Builds two layout pieces for the forms. addOnboardingColumn() puts its scroll area into the
 * given page and returns the inner layout to fill, while onboardingPair() returns a row without a
 * parent that the caller must place.
 */
#include "features/distribution/ui/onboarding_form_layout.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* addOnboardingColumn(QVBoxLayout* page, QScrollArea** area) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("OnboardingScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 24);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("OnboardingColumn"));
    column->setMaximumWidth(860);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The column takes the width up to its maximum and the two stretches share the rest: a holder
    // 1200 px wide less 32 px of margins leaves 154 px on either side.
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    scroll->setWidget(holder);
    page->addWidget(scroll, 1);
    if (area) *area = scroll;
    return layout;
}

QWidget* onboardingPair(QWidget* start, QWidget* end) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Top alignment keeps the two level when one grows taller, for instance by an error line.
    layout->addWidget(start, 1, Qt::AlignTop);
    layout->addWidget(end, 1, Qt::AlignTop);
    return row;
}
