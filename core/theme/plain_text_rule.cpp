/*
 * Turns labels with automatic format into plain text, leaving explicitly chosen formats alone.
 */
#include "core/theme/plain_text_rule.h"

#include <QLabel>

void applyPlainTextRule(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
}
