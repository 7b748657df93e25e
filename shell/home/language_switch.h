#pragma once

#include <QFrame>

#include "shell/home/language_chip.h"

// The two language chips "EN" and "عربي"; the chip of the language in force is selected. A tap sets its
// language (the controller ignores the language already in force).
class LanguageSwitch : public QFrame {
    Q_OBJECT
public:
    explicit LanguageSwitch(QWidget* parent = nullptr);

    LanguageChip* englishChip() const { return m_english; }
    LanguageChip* arabicChip() const { return m_arabic; }

private:
    void refresh();

    LanguageChip* m_english = nullptr;
    LanguageChip* m_arabic = nullptr;
};
