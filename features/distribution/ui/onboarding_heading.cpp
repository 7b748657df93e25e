/*
 * Adds a word-wrapped heading to a layout with 8 px of space above it and, if asked, a 1 px line
 * below. The label is returned so that the caller can set its text at any later time.
 */
#include "features/distribution/ui/onboarding_heading.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QLabel* addOnboardingHeading(QVBoxLayout* layout, bool divider) {
    auto* heading = new QLabel;
    heading->setObjectName(QStringLiteral("OnboardingHeading"));
    heading->setFont(appFont(16, 800));
    heading->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(heading);
    if (divider) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(appTheme().colors.outlineVariant.name()));
        layout->addWidget(line);
    }
    return heading;
}
