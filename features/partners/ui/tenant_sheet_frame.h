#pragma once

#include <QWidget>

class FormField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The frame the proxy's form sheets share: a coloured title, the fields in a scrolling column, and a
// full-width button with an icon at the bottom. Subclasses add their fields to fields().
class TenantSheetFrame : public QWidget {
    Q_OBJECT
public:
    TenantSheetFrame(const QColor& accent, const QString& icon, int buttonHeight, QWidget* parent = nullptr);

    QPushButton* submitButton() const { return m_submit; }
    QLabel* titleLabel() const { return m_title; }

protected:
    QVBoxLayout* fields() const { return m_fields; }
    // A labelled line edit (English label only) added to the fields.
    QLineEdit* addLine(const QString& objectName, const QString& label, QVBoxLayout* into = nullptr);
    QComboBox* addChoice(const QString& objectName, const QString& label, QVBoxLayout* into = nullptr);
    FormField* wrap(QWidget* editor, const QString& label);

private:
    QLabel* m_title;
    QVBoxLayout* m_fields;
    QPushButton* m_submit;
};
