/*
 * Checks how labels treat text that looks like html, using the same test in both functions: rich
 * text counts as markup, and automatic format does when Qt::mightBeRichText accepts the text.
 */
#include "tests/support/ui/data_text_probe.h"

#include <QLabel>
#include <QTextDocument>

MarkupProbe probeMarkup(QWidget* root, const QString& value) {
    MarkupProbe probe;
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    // findChildren() leaves out the widget it is called on, so a root that is itself a label is
    // added by hand.
    if (auto* self = qobject_cast<QLabel*>(root)) labels.prepend(self);
    for (QLabel* label : labels) {
        if (!label->text().contains(value)) continue;
        ++probe.holding;
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        // A label without an object name is listed by its text, so a failure can still point to
        // it.
        if (rich) probe.asMarkup << (label->objectName().isEmpty() ? label->text() : label->objectName());
    }
    return probe;
}

QString shownLabelText(const QLabel* label) {
    const bool html = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!html) return label->text();
    // The document a label lays its html out in.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}
