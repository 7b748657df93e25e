/*
 * Builds the layout the form sheets have in common, with the title and submit button outside the
 * scroll area. The constructor leaves the field column empty; addLine and addChoice fill it later,
 * each wrapping its editor in a labelled FormField. The submit button is not connected here, so
 * the sheet's user has to do that.
 */
#include "features/partners/ui/tenant_sheet_frame.h"

#include "core/theme/text_styles.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/ui/form_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TenantSheetFrame::TenantSheetFrame(const QColor& accent, const QString& icon, int buttonHeight, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 8, 24, 24);
    layout->setSpacing(16);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("SheetTitle"));
    m_title->setFont(appFont(20, 800));
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    layout->addWidget(m_title);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    m_fields = new QVBoxLayout(inner);
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(12);
    scroll->setWidget(inner);
    // Stretch 1 gives the scroll area the spare height, so a long form scrolls between the title
    // and the button.
    layout->addWidget(scroll, 1);

    m_submit = turnkey_look::filledButton(QStringLiteral("SheetSubmit"), icon, accent, buttonHeight);
    layout->addWidget(m_submit);
}

FormField* TenantSheetFrame::wrap(QWidget* editor, const QString& label) {
    auto* field = new FormField(editor);
    field->setLabel(label);
    return field;
}

// Returns the bare editor, not the FormField around it, for the caller to read and connect. A null
// into means the main column.
QLineEdit* TenantSheetFrame::addLine(const QString& objectName, const QString& label, QVBoxLayout* into) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumHeight(44);
    (into ? into : m_fields)->addWidget(wrap(edit, label));
    return edit;
}

QComboBox* TenantSheetFrame::addChoice(const QString& objectName, const QString& label, QVBoxLayout* into) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setMinimumHeight(44);
    (into ? into : m_fields)->addWidget(wrap(box, label));
    return box;
}
