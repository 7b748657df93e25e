/*
 * Shows the two language chips and keeps them in step with LocaleController. A click only sets the
 * language there; the chips change their look when languageChanged leads to refresh(), so a change
 * made elsewhere shows here too.
 */
#include "shell/home/language_switch.h"

#include "core/l10n/locale_controller.h"
#include "core/theme/app_theme.h"
#include "shell/ui/soft_shadow.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>

LanguageSwitch::LanguageSwitch(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("LanguageSwitch"));
    const auto& colors = appTheme().colors;
    // The selector uses the object name set above, which keeps the background and border off the
    // chips inside.
    setStyleSheet(QStringLiteral("#LanguageSwitch { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(styleSheetRgba(withOpacity(colors.surfaceContainerHighest, 0.8)), colors.outlineVariant.name()));
    SoftShadow::under(this, {12, 12, {0, 3}, QColor(0, 0, 0, 25)});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_english = new LanguageChip(QStringLiteral("EN"), /*spacedLetters=*/true, this);
    m_english->setObjectName(QStringLiteral("LanguageChipEn"));
    m_arabic = new LanguageChip(QStringLiteral("عربي"), /*spacedLetters=*/false, this);
    m_arabic->setObjectName(QStringLiteral("LanguageChipAr"));
    layout->addWidget(m_english);
    layout->addWidget(m_arabic);

    auto& locale = LocaleController::instance();
    connect(m_english, &QPushButton::clicked, this, [] { LocaleController::instance().setLanguage(QStringLiteral("en")); });
    connect(m_arabic, &QPushButton::clicked, this, [] { LocaleController::instance().setLanguage(QStringLiteral("ar")); });
    connect(&locale, &LocaleController::languageChanged, this, [this] { refresh(); });
    // languageChanged tells of later changes only, so the first look is set here.
    refresh();
}

void LanguageSwitch::refresh() {
    const bool arabic = LocaleController::instance().isArabic();
    // One flag sets both, so exactly one chip is selected; whatever is not Arabic selects EN.
    m_english->setSelectedLook(!arabic);
    m_arabic->setSelectedLook(arabic);
}
