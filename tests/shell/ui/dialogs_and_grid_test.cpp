#include "shell/ui/one_time_dialog.h"
#include "shell/ui/responsive_grid.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class DialogsAndGrid : public ::testing::Test {
protected:
    void SetUp() override {
        useAppLookForTests();
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

TEST_F(DialogsAndGrid, GridGoesWideOnlyAboveItsBreakpointAndKeepsTheCellRatio) {
    QWidget host;
    auto* grid = new ResponsiveGrid(&host, {.breakpoint = 800, .wideColumns = 4, .wideRatio = 1.5,
                                            .narrowColumns = 2, .narrowRatio = 1.1, .spacing = 12});
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(new QWidget(&host));
        grid->addWidget(cells.back());
    }
    EXPECT_EQ(grid->columnsFor(800), 2);
    EXPECT_EQ(grid->columnsFor(801), 4);

    grid->setGeometry(QRect(0, 0, 800, grid->heightForWidth(800)));
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(cells[2]->geometry().top(), cells[0]->geometry().bottom() + 1 + 12);
    EXPECT_NEAR(cells[0]->width() / double(cells[0]->height()), 1.1, 0.02);

    const int wideHeight = grid->heightForWidth(1200);
    grid->setGeometry(QRect(0, 0, 1200, wideHeight));
    EXPECT_EQ(grid->columns(), 4);
    EXPECT_EQ(cells[3]->geometry().top(), 0);
    EXPECT_EQ(cells[3]->geometry().right(), 1199);
    EXPECT_EQ(wideHeight, cells[0]->height());
}

TEST_F(DialogsAndGrid, OneTimeDialogIgnoresClicksOutsideAndEscRunsItsCloseOnce) {
    int closes = 0;
    auto* dialog = new OneTimeDialog(&window, [&] { ++closes; });
    auto* field = new QLineEdit;
    dialog->body()->addWidget(field);
    QPushButton* close = dialog->addButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &OneTimeDialog::runClose);
    dialog->open();
    QPointer<OneTimeDialog> guard(dialog);

    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(closes, 0);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isClosed());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(DialogsAndGrid, PlainDialogClosesOnAClickOutside) {
    auto* dialog = new ModalDialog(&window);
    dialog->setTitle(QStringLiteral("Title"));
    dialog->open();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog->isClosed());
}

}  // namespace
