/*
 * Builds one labelled text input in a rounded box and checks whether it was filled in. The options
 * decide in the constructor between a single-line and a multi-line input, so exactly one of m_line
 * and m_block is set, and later calls choose by testing m_line. Label and error text are handed to
 * the FormField that wraps the box. validateOnboardingFields() runs the same check over a whole
 * set of fields.
 */
#include "features/distribution/ui/onboarding_field.h"

#include "core/theme/app_theme.h"
#include "shell/ui/form_field.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The plain text kind leaves the switch and gets no hints. A new keyboard kind needs its own case
// here, or it ends up the same way.
Qt::InputMethodHints onboardingFieldHints(OnboardingKeyboard keyboard) {
    switch (keyboard) {
        case OnboardingKeyboard::phone: return Qt::ImhDialableCharactersOnly;
        case OnboardingKeyboard::email: return Qt::ImhEmailCharactersOnly;
        case OnboardingKeyboard::number: return Qt::ImhDigitsOnly;
        case OnboardingKeyboard::url: return Qt::ImhUrlCharactersOnly;
        case OnboardingKeyboard::text: break;
    }
    return Qt::ImhNone;
}

// The label is created even for an empty text and then hidden, so the prefix and suffix pointers
// are valid in each field and a hidden one takes no room in the row.
QLabel* onboardingAffix(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("OnboardingAffix"));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, appTheme().colors.onSurfaceVariant);
    label->setPalette(pal);
    label->setVisible(!text.isEmpty());
    return label;
}

// The forms carry this one text in English in both languages.
QString onboardingRequiredText() { return QStringLiteral("Required field"); }

}  // namespace

OnboardingField::OnboardingField(OnboardingFieldOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    const ColorScheme& c = appTheme().colors;
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("OnboardingFieldBox"));
    box->setStyleSheet(QStringLiteral("#OnboardingFieldBox { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                      "#OnboardingFieldBox QLineEdit, #OnboardingFieldBox QPlainTextEdit {"
                                      " background: transparent; border: none; }")
                           .arg(c.surfaceContainerHighest.name(), c.outlineVariant.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(4);
    // Phone numbers and domains read left to right in both languages, so their affixes keep their side.
    m_prefix = onboardingAffix(box, m_options.prefix);
    m_suffix = onboardingAffix(box, m_options.suffix);
    QWidget* input = nullptr;
    if (m_options.lines > 1) {
        m_block = new QPlainTextEdit(box);
        // Tab moves on to the next input instead of typing a tab character into the text.
        m_block->setTabChangesFocus(true);
        m_block->setInputMethodHints(onboardingFieldHints(m_options.keyboard));
        const int lineHeight = QFontMetrics(m_block->font()).lineSpacing();
        // The height is fixed for the wanted number of lines plus 16 px: 3 lines at a spacing of
        // 18 px give 70 px. Longer text scrolls inside the block.
        m_block->setFixedHeight(lineHeight * m_options.lines + 16);
        input = m_block;
    } else {
        m_line = new QLineEdit(box);
        m_line->setInputMethodHints(onboardingFieldHints(m_options.keyboard));
        if (m_options.hidden) m_line->setEchoMode(QLineEdit::Password);
        m_line->setMinimumHeight(40);
        input = m_line;
    }
    // A field without an affix keeps the direction it inherits from the form.
    if (!m_options.prefix.isEmpty() || !m_options.suffix.isEmpty()) box->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(m_prefix);
    row->addWidget(input, 1);
    row->addWidget(m_suffix);
    m_field = new FormField(box, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    // The size hint is the upper limit for the height, so spare room in a form does not stretch
    // the field.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void OnboardingField::setLabel(const QString& label) {
    m_field->setLabel(label);
    QWidget* input = m_line ? static_cast<QWidget*>(m_line) : m_block;
    // The asterisk is dropped for screen readers: "Name *" is announced as "Name".
    input->setAccessibleName(QString(label).remove(QLatin1Char('*')).trimmed());
}

QString OnboardingField::text() const { return m_line ? m_line->text() : m_block->toPlainText(); }

void OnboardingField::setText(const QString& text) {
    if (m_line) m_line->setText(text);
    else m_block->setPlainText(text);
}

bool OnboardingField::validate() {
    // Blanks alone count as empty here, though text() returns them untrimmed. A pass sets an empty
    // error, which replaces a message from an earlier check.
    const bool ok = !m_options.required || !text().trimmed().isEmpty();
    m_field->setError(ok ? QString() : onboardingRequiredText());
    return ok;
}

QString OnboardingField::error() const { return m_field->error(); }

OnboardingField* buildOnboardingField(QWidget* parent, OnboardingFieldOptions options) {
    return new OnboardingField(std::move(options), parent);
}

bool validateOnboardingFields(std::initializer_list<OnboardingField*> fields) {
    bool ok = true;
    // validate() stands before the && so that it runs for each field even after one has failed;
    // the other way round, the fields after the first failure would show no error. An empty list
    // passes.
    for (OnboardingField* field : fields) ok = field->validate() && ok;
    return ok;
}
