#pragma once

#include <QWidget>

class QLabel;

// A form field: its label above the editor (12 px, weight 600; primary while the editor has focus) and an
// error line under it in the error colour. setError({}) clears it. Works with any editor (QLineEdit, QComboBox,
// QPlainTextEdit, a GeographySelector box).
//   auto* name = new QLineEdit; auto* field = new FormField(name);
//   field->setLabel(tr2("Facility name", "اسم المنشأة")); field->setError(tr2("Required", "مطلوب"));
class FormField : public QWidget {
    Q_OBJECT
public:
    explicit FormField(QWidget* editor, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setError(const QString& error);
    QString error() const;
    QWidget* editor() const { return m_editor; }
    QLabel* labelWidget() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyleLabel(bool focused);
    // The label and the error line sit at the start edge of the layout whatever the language of their text.
    void alignTexts();

    QWidget* m_editor;
    QLabel* m_label;
    QLabel* m_error;
};
