#pragma once

// Picking a screen's text by the language in force. Every screen holds both forms of its texts side by side and
// chooses one where it sets its texts (its retranslate()):
//
//   m_title->setText(tr2("Campaigns", "الحملات"));
//   if (isArabic()) ...                              // alignment or layout that differs by language
//   m_total->setText(tr2("Total: ", "الإجمالي: ") + ltr(amountText + " YER"));
//
// ltr() keeps a left-to-right value (an amount, a phone number, an id, a link) in its own direction inside Arabic
// text by wrapping it in Unicode isolates; in English it returns the value as it is. isolate() does the same for
// a text whose direction is not known, a message from a reply or an exception put after a fixed prefix:
//
//   tr2("Error: ", "خطأ: ") + isolate(failure.message())

#include <QString>

// Whether the language in force is Arabic.
bool isArabic();

// The English or the Arabic form, by the language in force.
QString tr2(const QString& english, const QString& arabic);
// For literals: only the chosen form is converted (texts are UTF-8).
QString tr2(const char* english, const char* arabic);

// The value between LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE when Arabic is in force.
QString ltr(const QString& value);
// The text between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE when Arabic is in force, so that it keeps
// its own reading order (an English server message stays left to right, an Arabic one right to left) inside
// the text around it. Empty text and text already isolated come back as they are.
QString isolate(const QString& text);
