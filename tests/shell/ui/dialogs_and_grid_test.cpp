/*
 * These tests drive a responsive grid and the overlays (dialog, one-time dialog, bottom sheet,
 * drawer) as live widgets, through geometry, mouse, wheel and key events, and check what is on
 * screen afterwards. The fixture shows one window that the overlays open over, and the event queue
 * is run by hand wherever a layout, an animation or an ending needs it. An ended overlay is first
 * hidden and only later destroyed, so the tests hold it in a QPointer and flush deferred deletes
 * themselves before they expect it gone.
 */
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/one_time_dialog.h"
#include "shell/ui/responsive_grid.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class DialogsAndGrid : public ::testing::Test {
protected:
    void SetUp() override {
        useAppLookForTests();
        window.resize(900, 700);
        // The window must be visible before an overlay opens on it: children of a hidden window
        // are never visible, so isVisible() and visibleRegion() would fail whatever the overlay
        // did.
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

// Works without showing anything: the test plays the parent layout, asks for the height at a width
// and hands back exactly that rectangle.
TEST_F(DialogsAndGrid, GridGoesWideOnlyAboveItsBreakpointAndKeepsTheCellRatio) {
    QWidget host;
    auto* grid = new ResponsiveGrid(&host, {.breakpoint = 800, .wideColumns = 4, .wideRatio = 1.5,
                                            .narrowColumns = 2, .narrowRatio = 1.1, .spacing = 12});
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(new QWidget(&host));
        grid->addWidget(cells.back());
    }
    // The breakpoint itself still counts as narrow: 800 gives 2 columns, 801 gives 4.
    EXPECT_EQ(grid->columnsFor(800), 2);
    EXPECT_EQ(grid->columnsFor(801), 4);

    // columnsFor() answers for a width passed in, while columns() is read after setGeometry() and
    // tells what that call laid out.
    grid->setGeometry(QRect(0, 0, 800, grid->heightForWidth(800)));
    EXPECT_EQ(grid->columns(), 2);
    // QRect::bottom() is the last row of pixels inside the cell, hence the + 1 before the 12 of
    // spacing. With two columns, cell 2 is the first of the second row.
    EXPECT_EQ(cells[2]->geometry().top(), cells[0]->geometry().bottom() + 1 + 12);
    // Two columns in 800 leave (800 - 12) / 2 = 394 for a cell, and 394 / 1.1 is about 358.2.
    // Heights are whole pixels, so the ratio is only near 1.1 and needs the tolerance.
    EXPECT_NEAR(cells[0]->width() / double(cells[0]->height()), 1.1, 0.02);

    // Four columns in 1200 lose three gaps: (1200 - 36) / 4 = 291 wide and 291 / 1.5 = 194 high.
    // All four cells share one row, so the grid's height is that of a single cell, and the last
    // cell ends at pixel 1199, the right edge of a width of 1200.
    const int wideHeight = grid->heightForWidth(1200);
    grid->setGeometry(QRect(0, 0, 1200, wideHeight));
    EXPECT_EQ(grid->columns(), 4);
    EXPECT_EQ(cells[3]->geometry().top(), 0);
    EXPECT_EQ(cells[3]->geometry().right(), 1199);
    EXPECT_EQ(wideHeight, cells[0]->height());
}

// The callback given to the constructor stands for work that must happen exactly once, so the test
// counts its runs instead of only looking at whether the dialog is gone.
TEST_F(DialogsAndGrid, OneTimeDialogIgnoresClicksOutsideAndEscRunsItsCloseOnce) {
    int closes = 0;
    auto* dialog = new OneTimeDialog(&window, [&] { ++closes; });
    auto* field = new QLineEdit;
    dialog->body()->addWidget(field);
    QPushButton* close = dialog->addButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &OneTimeDialog::runClose);
    dialog->open();
    // Taken while the dialog is alive; it turns null on destruction, which a plain pointer could
    // not tell.
    QPointer<OneTimeDialog> guard(dialog);

    // The point (5, 5) lies in the corner of the overlay, away from its panel, so it counts as a
    // click outside. PlainDialogClosesOnAClickOutside makes the same click and expects the
    // opposite.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(closes, 0);

    field->setFocus();
    // The key goes to the field and not to the dialog, as it would for a user who is typing, so
    // Esc has to work from inside the body.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isClosed());
    // Deferred deletes wait for control to return to an event loop, which does not happen inside a
    // test body, so they are sent explicitly.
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

// Whether the whole of widget shows inside window, nothing of it covered by the edge of what holds it.
bool showsWhole(QWidget* widget, QWidget* window) {
    // Two checks are needed: the rectangle test catches a widget placed beyond the window, and the
    // visible region catches one that lies inside the window but is clipped by a scroll area
    // around it.
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->rect().contains(inWindow) && widget->visibleRegion().boundingRect() == widget->rect();
}

// A form taller than the window, its primary button at the end.
QWidget* tallForm(QPushButton** primary) {
    // The form starts without a parent; the caller must pass it on to an overlay. The button
    // handed out through primary belongs to the form and lives only as long as it does.
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    for (int i = 0; i < 14; ++i) column->addWidget(new QLineEdit(QStringLiteral("Field %1").arg(i)));
    *primary = new QPushButton(QStringLiteral("Save"));
    column->addWidget(*primary);
    return form;
}

// In a short window a sheet or a dialog is no taller than the window. A sheet's content scrolls under the wheel
// until its last button shows and takes a click; a dialog keeps its buttons in view and scrolls its body.
TEST_F(DialogsAndGrid, OverlaysFitAShortWindowAndKeepTheirPrimaryButtonWithinReach) {
    window.resize(1280, 500);
    QApplication::processEvents();

    QPushButton* save = nullptr;
    auto* sheet = BottomSheet::open(&window, tallForm(&save));
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    // The content sits in the viewport of a scroll area, so its parent is what clips it and what
    // receives the wheel, and the parent of that is the area itself.
    QWidget* viewport = sheet->content()->parentWidget();
    auto* rise = sheet->findChild<QVariantAnimation*>();
    ASSERT_NE(rise, nullptr);
    // While the sheet is still rising its position changes with each frame, so the geometry below
    // means something only once the animation has stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rise->state() == QAbstractAnimation::Stopped; }));
    // Risen, the sheet ends at the window's bottom edge.
    EXPECT_LE(viewport->mapTo(&window, QPoint(0, viewport->height())).y(), window.height());
    EXPECT_GE(viewport->mapTo(&window, QPoint(0, 0)).y(), 0);
    // The button has to start out of view, or the wheel loop would end at once and prove nothing
    // about scrolling.
    EXPECT_FALSE(showsWhole(save, &window));
    // A delta of -120 is one notch downwards. The limit of 40 turns makes a sheet that does not
    // scroll fail at the assertion below instead of looping forever.
    for (int turn = 0; turn < 40 && !showsWhole(save, &window); ++turn) {
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
    }
    const auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    ASSERT_TRUE(showsWhole(save, &window))
        << "button at " << save->mapTo(&window, QPoint(0, 0)).y() << "+" << save->height() << ", shown "
        << save->visibleRegion().boundingRect().height() << ", viewport " << viewport->height() << ", scrolled "
        << (area ? area->verticalScrollBar()->value() : -1) << " of " << (area ? area->verticalScrollBar()->maximum() : -1);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    sheet->close();

    auto* dialog = new ModalDialog(&window);
    dialog->setTitle(QStringLiteral("Adjust"));
    QPushButton* inner = nullptr;
    dialog->body()->addWidget(tallForm(&inner));
    QPushButton* confirm = dialog->addButton(QStringLiteral("Confirm"), QColor(0x00, 0x88, 0xFE));
    dialog->open();
    QApplication::processEvents();
    // The dialog holds the same tall form, but here the panel is bounded and only its body
    // scrolls: title and Confirm show whole while the form's own last button stays hidden.
    EXPECT_LE(dialog->panel()->geometry().bottom(), window.height());
    EXPECT_TRUE(showsWhole(confirm, &window));
    EXPECT_TRUE(showsWhole(dialog->titleLabel(), &window));
    EXPECT_FALSE(showsWhole(inner, &window));
    int confirms = 0;
    QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirms; });
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(confirms, 1);
}

}  // namespace

// A dialog, a sheet or a drawer opened for a page ends when the page goes: at once, off, with no result, and
// nothing in it can be pressed for the page that has gone.
TEST_F(DialogsAndGrid, EveryOverlayEndsWithThePageItWasOpenedFor) {
    enum class Kind { dialog, oneTime, sheet, drawer };
    // The trace prints the kind as its position in the enum, so a failure under 2 is the sheet.
    for (Kind kind : {Kind::dialog, Kind::oneTime, Kind::sheet, Kind::drawer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        page->show();
        auto* button = new QPushButton(QStringLiteral("Act"));
        int ends = 0;
        int presses = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
        // Held as the common base, so that one set of checks after the switch serves all four
        // kinds.
        QPointer<WindowOverlay> overlay;
        switch (kind) {
            case Kind::dialog:
                overlay = ModalDialog::open(page, button);
                QObject::connect(static_cast<ModalDialog*>(overlay.data()), &ModalDialog::closed, [&] { ++ends; });
                break;
            case Kind::oneTime: {
                // This kind reports its end through the constructor's callback; the other three
                // are counted through a signal.
                auto* dialog = new OneTimeDialog(page, [&] { ++ends; });
                dialog->body()->addWidget(button);
                dialog->open();
                overlay = dialog;
                break;
            }
            case Kind::sheet: {
                auto* sheet = BottomSheet::open(page, button);
                QObject::connect(sheet, &BottomSheet::finished, [&](const QVariant& result) {
                    // An invalid QVariant is how a sheet says it ended without a result.
                    EXPECT_FALSE(result.isValid());
                    ++ends;
                });
                overlay = sheet;
                break;
            }
            case Kind::drawer: {
                auto* host = DrawerHost::open(page, button);
                QObject::connect(host, &DrawerHost::closed, [&] { ++ends; });
                overlay = host;
                break;
            }
        }
        QApplication::processEvents();
        ASSERT_TRUE(overlay && overlay->isVisible());
        ASSERT_TRUE(WindowOverlay::openOverlays().contains(overlay.data()));

        // Deleting the page must not destroy the overlay within the same call. The overlay stays
        // as an object but is hidden, disabled and off the open list before any event runs.
        delete page;
        ASSERT_FALSE(overlay.isNull()) << "deleted later, as a dismissal does";
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_FALSE(overlay->isEnabled());
        EXPECT_FALSE(WindowOverlay::openOverlays().contains(overlay.data()));
        // The button still exists inside the disabled overlay, and click() on a disabled button
        // emits nothing.
        button->click();
        EXPECT_EQ(presses, 0);
        // Its end runs once the page has fully gone, so that what the end publishes reaches no half-destroyed page.
        QApplication::processEvents();
        EXPECT_EQ(ends, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(overlay.isNull());
        // Counted again after destruction, since the destructor must not report a second end.
        EXPECT_EQ(ends, 1);
    }
}
