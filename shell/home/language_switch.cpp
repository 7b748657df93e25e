#include "shell/home/language_switch.h"

#include "core/l10n/locale_controller.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/style_color.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton* makeChip(const QString& text, const QString& objectName, QWidget* parent) {
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(objectName);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFlat(true);
    chip->setFocusPolicy(Qt::TabFocus);
    return chip;
}

void styleChip(QPushButton* chip, bool selected, bool spaced) {
    const auto& colors = appTheme().colors;
    QFont font = appFont(12, selected ? 900 : 700);
    if (spaced) font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    chip->setFont(font);
    chip->setProperty("selected", selected);
    chip->setStyleSheet(
        selected ? QStringLiteral("QPushButton { background: #0088FE; color: white; border: none; border-radius: 8px;"
                                  " padding: 5px 14px; }")
                 : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 8px;"
                                  " padding: 5px 14px; }")
                       .arg(colors.onSurfaceVariant.name()));
    if (selected) {
        auto* glow = new QGraphicsDropShadowEffect(chip);
        glow->setColor(QColor(0x00, 0x88, 0xFE, 102));
        glow->setBlurRadius(10);
        glow->setOffset(0, 2);
        chip->setGraphicsEffect(glow);
    } else {
        chip->setGraphicsEffect(nullptr);
    }
}

}  // namespace

LanguageSwitch::LanguageSwitch(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("LanguageSwitch"));
    const auto& colors = appTheme().colors;
    setStyleSheet(QStringLiteral("#LanguageSwitch { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(styleSheetRgba(withOpacity(colors.surfaceContainerHighest, 0.8)), colors.outlineVariant.name()));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 25));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_english = makeChip(QStringLiteral("EN"), QStringLiteral("LanguageChipEn"), this);
    m_arabic = makeChip(QStringLiteral("عربي"), QStringLiteral("LanguageChipAr"), this);
    layout->addWidget(m_english);
    layout->addWidget(m_arabic);

    auto& locale = LocaleController::instance();
    connect(m_english, &QPushButton::clicked, this, [] { LocaleController::instance().setLanguage(QStringLiteral("en")); });
    connect(m_arabic, &QPushButton::clicked, this, [] { LocaleController::instance().setLanguage(QStringLiteral("ar")); });
    connect(&locale, &LocaleController::languageChanged, this, [this] { refresh(); });
    refresh();
}

void LanguageSwitch::refresh() {
    const bool arabic = LocaleController::instance().isArabic();
    styleChip(m_english, !arabic, true);
    styleChip(m_arabic, arabic, false);
}
