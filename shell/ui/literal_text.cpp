/*
 * Turns plain text into the forms that Qt's mnemonic-reading widgets and html labels show
 * unchanged. The setters below all escape through literalMnemonic, so they take raw text: a text
 * already escaped would show its "&" twice.
 */
#include "shell/ui/literal_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

QString verbatimHtml(const QString& value) {
    return QStringLiteral("<span style='white-space:pre-wrap'>") + value.toHtmlEscaped() + QStringLiteral("</span>");
}

QString literalMnemonic(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString shownMnemonicText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the next character unseen, so "A && B" gives "A & B" and
        // "&Open" gives "Open". An "&" at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown.append(text[i]);
    }
    return shown;
}

void setLiteralText(QAbstractButton* button, const QString& text) { button->setText(literalMnemonic(text)); }
void setLiteralText(QAction* action, const QString& text) { action->setText(literalMnemonic(text)); }
void setLiteralTitle(QGroupBox* box, const QString& title) { box->setTitle(literalMnemonic(title)); }
void setLiteralTabText(QTabBar* tabs, int index, const QString& text) {
    tabs->setTabText(index, literalMnemonic(text));
}
void setLiteralTabText(QTabWidget* tabs, int index, const QString& text) {
    tabs->setTabText(index, literalMnemonic(text));
}
int addLiteralTab(QTabWidget* tabs, QWidget* page, const QString& text) {
    return tabs->addTab(page, literalMnemonic(text));
}
