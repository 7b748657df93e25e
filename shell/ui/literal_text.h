#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QGroupBox;
class QTabBar;
class QTabWidget;
class QWidget;

// Buttons, menu entries, tab titles and group box titles read a single "&" as the mark of a shortcut letter:
// "AUTHORIZE & RECRUIT" would show "AUTHORIZE  RECRUIT" and answer to Alt+Space. This app gives no text a
// shortcut letter, so every text that reaches one of these widgets, fixed or from a reply, goes through here
// and shows its "&" as it is.
//   setLiteralText(m_submit, tr2("Copy & WhatsApp", "نسخ وإرسال بالواتساب"));

// The text with each "&" doubled, as those widgets want a literal "&".
QString literalMnemonic(const QString& text);
// The text those widgets show for a text they were given: "&&" reads "&", a single "&" marks the next letter and
// is not shown.
QString shownMnemonicText(const QString& text);

// A value from a reply or the user inside html a label composes, every character shown as it is: markup escaped,
// and runs of blanks, tabs and line breaks kept, which html would fold into one blank ("ab  cd" would show as
// "ab cd", a wrong one-time password).
//   label->setText("Password: <b>" + verbatimHtml(password) + "</b>");
QString verbatimHtml(const QString& value);

void setLiteralText(QAbstractButton* button, const QString& text);
void setLiteralText(QAction* action, const QString& text);
void setLiteralTitle(QGroupBox* box, const QString& title);
void setLiteralTabText(QTabBar* tabs, int index, const QString& text);
void setLiteralTabText(QTabWidget* tabs, int index, const QString& text);
int addLiteralTab(QTabWidget* tabs, QWidget* page, const QString& text);
