#include "core/l10n/bilingual.h"
#include "shell/ui/chip.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/segmented_switch.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DataText : public ::testing::Test {
  protected:
    void SetUp() override { useAppLookForTests(); }
};

// Every label the app makes, in whatever widget it sits, shows a reply's markup as its characters unless the
// code asked for rich text; a tooltip does too.
TEST_F(DataText, LabelsAndTooltipsShowMarkupAsItsCharacters) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* byText = new QLabel(kMarkupValue);
    auto* setLater = new QLabel;
    column->addWidget(byText);
    column->addWidget(setLater);
    window.resize(400, 300);
    window.show();
    setLater->setText(kMarkupValue);
    auto* addedAfterShow = new QLabel(kMarkupValue, &window);
    addedAfterShow->show();
    // Composed by the code from its own texts: it stays rich.
    auto* composed = new QLabel(&window);
    composed->setTextFormat(Qt::RichText);
    composed->setText(QStringLiteral("<b>Login:</b> ") + kMarkupValue.toHtmlEscaped());
    composed->show();

    EXPECT_EQ(probeMarkup(&window).holding, 3);
    EXPECT_EQ(probeMarkup(&window).asMarkup, QStringList{});
    EXPECT_EQ(composed->textFormat(), Qt::RichText);

    QMessageBox box(QMessageBox::Information, QStringLiteral("Title"), kMarkupValue);
    box.show();
    EXPECT_EQ(probeMarkup(&box).holding, 1);
    EXPECT_EQ(probeMarkup(&box).asMarkup, QStringList{});

    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), kMarkupValue, &window);
    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::ToolTip && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), kMarkupValue);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    QToolTip::hideText();
}

// The width Qt gives a text in a mnemonic-parsing widget is the width of what it shows.
int shownWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// An "&" in a button, a menu entry, a tab or a group title shows as "&" and marks no shortcut letter.
TEST_F(DataText, AnAmpersandShowsAsItselfInEveryMnemonicWidget) {
    const QString text = QStringLiteral("AUTHORIZE & RECRUIT");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton;
    setLiteralText(button, text);
    auto* chip = new Chip(text);
    auto* segments = new SegmentedSwitch({text, QStringLiteral("Other")});
    auto* tabs = new QTabWidget;
    addLiteralTab(tabs, new QWidget, text);
    auto* group = new QGroupBox;
    setLiteralTitle(group, text);
    for (QWidget* w : std::initializer_list<QWidget*>{button, chip, segments, tabs, group}) column->addWidget(w);
    window.show();

    auto* segment = segments->findChildren<QPushButton*>().value(0);
    ASSERT_NE(segment, nullptr);
    const struct {
        const char* name;
        const QWidget* widget;
        QString given;
        QKeySequence shortcut;
    } cases[] = {
        {"button", button, button->text(), button->shortcut()},
        {"chip", chip, chip->text(), chip->shortcut()},
        {"segment", segment, segment->text(), segment->shortcut()},
        {"tab", tabs->tabBar(), tabs->tabText(0), QKeySequence::mnemonic(tabs->tabText(0))},
        {"group", group, group->title(), QKeySequence::mnemonic(group->title())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownMnemonicText(c.given), text) << c.name;
        EXPECT_EQ(shownWidth(c.widget, c.given), c.widget->fontMetrics().size(0, text).width()) << c.name;
        EXPECT_TRUE(c.shortcut.isEmpty()) << c.name;
    }

    ModalDialog dialog(&window);
    QPushButton* share = dialog.addButton(QStringLiteral("Copy & WhatsApp"));
    EXPECT_EQ(shownMnemonicText(share->text()), QStringLiteral("Copy & WhatsApp"));
    EXPECT_TRUE(share->shortcut().isEmpty());

    QMenu menu;
    QAction* entry = menu.addAction(literalMnemonic(QStringLiteral("View Doctors & Leads")));
    EXPECT_EQ(entry->iconText(), QStringLiteral("View Doctors & Leads"));
    EXPECT_EQ(shownMnemonicText(entry->text()), QStringLiteral("View Doctors & Leads"));
}

// An English server message after an Arabic prefix keeps its reading order on screen: in the right-to-left line,
// "[HTTP 401]" still reads from left to right and the prefix stands at the right of the whole message.
TEST_F(DataText, AServerMessageInsideArabicTextKeepsItsOwnOrder) {
    switchLanguageForTests(QStringLiteral("ar"));
    const QString message = QStringLiteral("[HTTP 401] No active account found.");
    const QString prefix = QStringLiteral("خطأ: ");
    const QString shown = prefix + isolate(message);
    QTextLayout layout(shown, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    const int start = static_cast<int>(shown.indexOf(message));
    ASSERT_GE(start, 0);
    // The characters in the order they stand on the line, from the left.
    QList<int> visual;
    for (qreal x = 0; x < line.width(); x += 0.5) {
        const int at = line.xToCursor(x, QTextLine::CursorOnCharacter);
        if (at < shown.size() && (visual.isEmpty() || visual.back() != at)) visual.push_back(at);
    }
    const auto place = [&](qsizetype at) { return visual.indexOf(static_cast<int>(at)); };
    const qsizetype four = start + message.indexOf(QLatin1Char('4'));
    const qsizetype last = start + message.size() - 1;
    ASSERT_GE(place(start), 0);
    EXPECT_LT(place(start), place(start + 1)) << "the bracket stands before HTTP";
    EXPECT_LT(place(start + 1), place(four));
    EXPECT_LT(place(last - 1), place(last)) << "the full stop ends the message";
    EXPECT_GT(place(0), place(last)) << "the prefix reads first, at the right";
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
