/*
 * Wraps an editor between a label and an error line and keeps their look in step with its state.
 * The text of the error line is itself the error state: error() returns it and restyleLabel reads
 * it to pick the label colour. Focus changes arrive through an event filter on the editor, and
 * direction changes through changeEvent.
 */
#include "shell/ui/form_field.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

FormField::FormField(QWidget* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_label(new QLabel(this)), m_error(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // A Maximum vertical policy stops a tall form from stretching the field beyond its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_label->setFont(appFont(12, 600));
    m_label->setContentsMargins(4, 0, 4, 0);
    m_error->setFont(textStyleFont(TextStyle::labelSmall));
    m_error->setContentsMargins(4, 0, 4, 0);
    m_error->setWordWrap(true);
    QPalette pal = m_error->palette();
    pal.setColor(QPalette::WindowText, appTheme().colors.error);
    m_error->setPalette(pal);
    m_error->hide();
    m_label->hide();
    layout->addWidget(m_label);
    layout->addWidget(m_editor);
    layout->addWidget(m_error);
    // The filter goes on the editor itself, so the editor needs no subclass to report its focus.
    m_editor->installEventFilter(this);
    restyleLabel(false);
    alignTexts();
}

void FormField::alignTexts() {
    // A plain-text label aligns by its own text's direction: "Email" would sit at the left of an Arabic form.
    const Qt::Alignment start =
        Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    m_label->setAlignment(start);
    m_error->setAlignment(start);
}

void FormField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignTexts();
    QWidget::changeEvent(event);
}

void FormField::setLabel(const QString& label) {
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
    // Screen readers announce the field by its label; an editor wrapped with buttons of its own (a password
    // with its eye) carries the name on the text box itself.
    QWidget* named = m_editor;
    if (!qobject_cast<QLineEdit*>(m_editor) && !qobject_cast<QPlainTextEdit*>(m_editor) &&
        !qobject_cast<QComboBox*>(m_editor)) {
        if (auto* inner = m_editor->findChild<QLineEdit*>()) named = inner;
    }
    // A required mark is not read aloud: "Name *" is announced as "Name".
    named->setAccessibleName(QString(label).remove(QLatin1Char('*')).trimmed());
}

void FormField::setError(const QString& error) {
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_editor->setProperty("error", !error.isEmpty());
    // Qt does not re-evaluate style sheet rules that depend on a dynamic property when it changes,
    // so the editor is unpolished and polished again to pick up "error".
    m_editor->style()->unpolish(m_editor);
    m_editor->style()->polish(m_editor);
    // Must follow the new error text, which restyleLabel reads.
    restyleLabel(m_editor->hasFocus());
}

QString FormField::error() const { return m_error->text(); }

void FormField::restyleLabel(bool focused) {
    const ColorScheme& c = appTheme().colors;
    QPalette pal = m_label->palette();
    const bool failed = !m_error->text().isEmpty();
    // An error outranks focus: a focused field with an error keeps the error colour on its label.
    pal.setColor(QPalette::WindowText, failed ? c.error : (focused ? c.primary : c.onSurfaceVariant));
    m_label->setPalette(pal);
}

bool FormField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn) restyleLabel(true);
        if (event->type() == QEvent::FocusOut) restyleLabel(false);
    }
    // The base filter lets the event through, so the editor still handles its own focus changes.
    return QWidget::eventFilter(watched, event);
}
