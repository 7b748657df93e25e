#pragma once

#include <QString>
#include <QWidget>

class FormField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What kind of text a field takes; it sets the input hints only, never a rule on what may be typed.
enum class OnboardingKeyboard { text, phone, email, number, url };

struct OnboardingFieldOptions {
    int lines = 1;
    // Shown beside the input and never part of the value ("+967 " before a phone, ".trellon.health" after a
    // subdomain).
    QString prefix;
    QString suffix;
    bool required = false;
    OnboardingKeyboard keyboard = OnboardingKeyboard::text;
    bool hidden = false;
};

// One text field of the onboarding and deployment forms: a filled, rounded box under its label, with the error
// line under it. A required field checks itself only when the form asks it to (on submit), never while the
// user types.
class OnboardingField : public QWidget {
    Q_OBJECT
public:
    OnboardingField(OnboardingFieldOptions options, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString text() const;
    void setText(const QString& text);
    // False, with "Required field" under it, when the field is required and its trimmed text is empty.
    bool validate();
    QString error() const;

    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_block; }
    QLabel* prefixLabel() const { return m_prefix; }
    QLabel* suffixLabel() const { return m_suffix; }

private:
    OnboardingFieldOptions m_options;
    FormField* m_field = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_block = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_suffix = nullptr;
};

OnboardingField* buildOnboardingField(QWidget* parent, OnboardingFieldOptions options = {});

// Asks every field; all of them show their error at once. True when none failed.
bool validateOnboardingFields(std::initializer_list<OnboardingField*> fields);
