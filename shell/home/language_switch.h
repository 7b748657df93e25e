#pragma once

#include <QFrame>

class QPushButton;

// The two language chips "EN" and "عربي"; the chip of the language in force is selected. A tap sets its
// language (the controller ignores the language already in force).
class LanguageSwitch : public QFrame {
    Q_OBJECT
public:
    explicit LanguageSwitch(QWidget* parent = nullptr);

    QPushButton* englishChip() const { return m_english; }
    QPushButton* arabicChip() const { return m_arabic; }

private:
    void refresh();

    QPushButton* m_english = nullptr;
    QPushButton* m_arabic = nullptr;
};
