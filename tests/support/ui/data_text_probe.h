#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A value a test feeds where a reply's text goes: a tag that would paint red and bold, and a picture that would
// be fetched, if a label read it as html.
inline const QString kMarkupValue = QStringLiteral("<b style='color:red'>X</b><img src='https://evil.example/t.png'>");

// The labels under root (root included) whose text holds the value, and those of them that would draw it as
// markup instead of its characters: rich text, or Qt's automatic format where Qt::mightBeRichText says yes.
struct MarkupProbe {
    int holding = 0;
    QStringList asMarkup;
};
MarkupProbe probeMarkup(QWidget* root, const QString& value = kMarkupValue);

class QLabel;
// The characters a label puts on screen, as its own text engine holds them: html read (tags gone, entities and
// blanks folded as html folds them), plain text as it is.
QString shownLabelText(const QLabel* label);
