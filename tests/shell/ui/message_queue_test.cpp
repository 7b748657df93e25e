#include "core/network/api_failure.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QStringList texts(const QList<SnackBar*>& bars) {
    QStringList out;
    for (SnackBar* bar : bars) out << bar->text();
    return out;
}

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override {
        useAppLookForTests();
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

// Bars asked for while one is on screen wait for it, each for its own full time, in the order asked for; raising
// a bar (which reorders the host's children) does not change that order.
TEST_F(MessageQueue, BarsWaitForTheOneOnScreenInTheOrderAskedFor) {
    auto* page = new QWidget(&window);
    SnackBar* first = SnackBar::showSuccess(&window, QStringLiteral("Visit Logged & GPS Snapped!"));
    SnackBar* second = SnackBar::showError(page, QStringLiteral("No internet connection."));
    SnackBar::show(&window, QStringLiteral("third"));
    EXPECT_EQ(SnackBar::current(&window), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(second->isWaiting());
    EXPECT_FALSE(second->findChild<QTimer*>(QStringLiteral("snackBarTimer"))->isActive())
        << "a waiting bar's time has not begun";
    second->raise();
    EXPECT_EQ(texts(SnackBar::waiting(page)), QStringList({"No internet connection.", "third"}));

    // Its time runs out: the next one shows, with its full time.
    auto* timer = first->findChild<QTimer*>(QStringLiteral("snackBarTimer"));
    timer->start(1);
    QTRY_COMPARE_WITH_TIMEOUT(SnackBar::current(&window), second, 5000);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->findChild<QTimer*>(QStringLiteral("snackBarTimer"))->interval(), SnackBar::kLifetimeMs);
    EXPECT_TRUE(second->findChild<QTimer*>(QStringLiteral("snackBarTimer"))->isActive());

    // Dismissing a waiting bar leaves the one on screen alone.
    SnackBar* fourth = SnackBar::show(&window, QStringLiteral("fourth"));
    fourth->dismiss();
    EXPECT_EQ(SnackBar::current(&window), second);
    EXPECT_EQ(texts(SnackBar::waiting(&window)), QStringList({"third"}));

    // replace() takes the place of the bar on screen; the waiting ones keep their turn after it.
    SnackBar* now = SnackBar::replace(&window, QStringLiteral("now"), SnackBar::Kind::error);
    EXPECT_EQ(SnackBar::current(&window), now);
    EXPECT_EQ(texts(SnackBar::waiting(&window)), QStringList({"third"}));
    now->dismiss();
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_EQ(SnackBar::current(&window)->text(), "third");
    SnackBar::current(&window)->dismiss();
    EXPECT_EQ(SnackBar::current(&window), nullptr);
    EXPECT_TRUE(SnackBar::waiting(&window).isEmpty());
}

// A failure made in one language and shown after a switch takes the marks of the language on screen: in Arabic
// the server's words keep their own order inside the bar, in English the bar shows the text as it is. A bar that
// waited for its turn is marked when its turn comes.
TEST_F(MessageQueue, AFailureIsMarkedInTheLanguageItIsShownIn) {
    const QString failure = mapApiFailure(std::runtime_error("Phone taken")).message();
    const auto shown = [](SnackBar* bar) { return bar->findChild<QLabel*>()->text(); };
    SnackBar* first = SnackBar::showSuccess(&window, QStringLiteral("saved"));
    SnackBar* waiting = SnackBar::showError(&window, failure);
    switchLanguageForTests(QStringLiteral("ar"));
    first->dismiss();
    ASSERT_EQ(SnackBar::current(&window), waiting);
    EXPECT_EQ(shown(waiting), "Unexpected Runtime Error: " + QString(QChar(0x2068)) + "Exception: Phone taken" +
                                  QChar(0x2069));
    waiting->dismiss();
    switchLanguageForTests(QStringLiteral("en"));
    SnackBar* english = SnackBar::showError(&window, failure);
    EXPECT_EQ(shown(english), failure);
    english->dismiss();
}

// A host program may embed the content as a native child window: every overlay goes on that child, whatever
// widget it is opened for (the window itself, a page inside the content, a widget beside it).
TEST_F(MessageQueue, EveryOverlayGoesOnTheEmbeddedNativeContent) {
    auto* layout = new QVBoxLayout(&window);
    auto* strip = new QLabel(QStringLiteral("host strip"), &window);
    auto* content = new QWidget(&window);
    content->setAttribute(Qt::WA_NativeWindow);
    layout->addWidget(strip);
    layout->addWidget(content, 1);
    auto* page = new QWidget(content);
    new QVBoxLayout(page);
    page->layout()->addWidget(new QLabel(QStringLiteral("page")));
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(content->testAttribute(Qt::WA_NativeWindow));

    for (QWidget* anchor : {static_cast<QWidget*>(&window), static_cast<QWidget*>(page), static_cast<QWidget*>(strip)}) {
        SCOPED_TRACE(anchor == &window ? "window" : anchor == page ? "page" : "strip");
        EXPECT_EQ(WindowOverlay::hostOf(anchor), content);

        SnackBar* bar = SnackBar::showSuccess(anchor, QStringLiteral("Target Lead Created Successfully!"));
        EXPECT_EQ(bar->parentWidget(), content);
        EXPECT_EQ(SnackBar::current(anchor), bar);
        bar->dismiss();

        BottomSheet* sheet = BottomSheet::open(anchor, new QLabel(QStringLiteral("sheet")));
        EXPECT_EQ(sheet->parentWidget(), content);
        EXPECT_EQ(sheet->geometry(), content->rect());
        sheet->close();

        ModalDialog* dialog = ModalDialog::open(anchor, new QLabel(QStringLiteral("dialog")));
        EXPECT_EQ(dialog->parentWidget(), content);
        dialog->close();

        DrawerHost* drawer = DrawerHost::open(anchor, new QLabel(QStringLiteral("drawer")));
        EXPECT_EQ(drawer->parentWidget(), content);
        drawer->close();
        QApplication::processEvents();
    }
    // Without native content the window holds them, as before.
    QWidget plain;
    auto* inner = new QWidget(&plain);
    EXPECT_EQ(WindowOverlay::hostOf(inner), &plain);
    EXPECT_EQ(WindowOverlay::hostOf(&plain), &plain);
}

}  // namespace
