// What the user sees of a page in a short window: floating controls stand at the foot of the visible part at every
// height and scroll position, a refused form shows its first refused field, painted card buttons are named
// objects that can be pressed, and a menu opens inside the window.
#include "shell/ui/card_buttons.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/form_field.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/message_clearance.h"
#include "shell/ui/page_viewport.h"
#include "shell/ui/popup_inside_window.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/visible_area.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The rectangle of w in the coordinates of `in`.
QRect rectIn(const QWidget* w, const QWidget* in) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); }

TEST(VisibleWindow, FloatingControlsStandAtTheFootOfTheVisiblePartAtEveryHeightAndScroll) {
    useAppLookForTests();
    const struct {
        int height;
        double scrolled;  // of the scrolling range
        Qt::LayoutDirection direction;
    } cases[] = {
        {720, 0.0, Qt::LeftToRight}, {720, 0.5, Qt::LeftToRight},  {720, 1.0, Qt::RightToLeft},
        {400, 0.3, Qt::RightToLeft}, {1600, 0.0, Qt::LeftToRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px, scrolled " << c.scrolled);
        QWidget window;
        window.setLayoutDirection(c.direction);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        page->setMinimumHeight(1200);
        auto* viewport = new PageViewport(page);
        layout->addWidget(viewport);
        auto* fab = new FloatingActionButton(page, Qt::blue);
        fab->setLabel(QStringLiteral("Hire"));
        auto* bar = new QWidget(page);
        bar->setMinimumSize(200, 56);
        keepInVisibleCorner(bar, 24, [] { return 80; });
        window.resize(900, c.height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QScrollBar* scroll = viewport->verticalScrollBar();
        scroll->setValue(static_cast<int>(scroll->maximum() * c.scrolled));
        settle();

        const QWidget* seen = viewport->viewport();
        const QRect button = rectIn(fab, seen);
        EXPECT_EQ(seen->height() - 1 - button.bottom(), FloatingActionButton::kMargin) << "not at the visible foot";
        if (c.direction == Qt::LeftToRight)
            EXPECT_EQ(seen->width() - 1 - button.right(), FloatingActionButton::kMargin);
        else
            EXPECT_EQ(button.left(), FloatingActionButton::kMargin);
        EXPECT_EQ(seen->height() - 1 - rectIn(bar, seen).bottom(), 24 + 80) << "the lift is not kept free";
        EXPECT_TRUE(seen->rect().contains(rectIn(bar, seen)));
    }
}

TEST(VisibleWindow, ARefusedFormShowsAndFocusesItsFirstRefusedField) {
    useAppLookForTests();
    QScrollArea area;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    std::vector<FormField*> fields;
    for (int i = 0; i < 4; ++i) {
        fields.push_back(new FormField(new QLineEdit));
        column->addWidget(fields.back());
        column->addSpacing(500);
    }
    area.setWidget(form);
    area.setWidgetResizable(true);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.activateWindow();

    EXPECT_EQ(revealFirstRefused(form), nullptr) << "nothing refused, nothing to show";
    // Refused: the second and the last; the view is at the end, the second far above it.
    fields[1]->setError(QStringLiteral("Required field"));
    fields[3]->setError(QStringLiteral("Required field"));
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    settle();
    ASSERT_FALSE(area.viewport()->rect().intersects(rectIn(fields[1], area.viewport())));

    EXPECT_EQ(revealFirstRefused(form), fields[1]);
    settle();
    EXPECT_TRUE(area.viewport()->rect().contains(rectIn(fields[1], area.viewport())))
        << "the first refused field is still out of view";
    EXPECT_TRUE(fields[1]->editor()->hasFocus());
}

TEST(VisibleWindow, PaintedCardButtonsAreNamedObjectsThatPressAsAClickDoes) {
    useAppLookForTests();
    QStringListModel model({QStringLiteral("Amal"), QStringLiteral("Saeed")});
    QListView view;
    view.setModel(&model);
    view.resize(400, 300);
    const auto buttonsOf = [](int row, const QRect& item) {
        return std::vector<CardButtons::Button>{
            {QRect(item.left() + 4, item.top(), 20, item.height()), QStringLiteral("Log %1").arg(row), true},
            {QRect(item.left() + 30, item.top(), 20, item.height()), QStringLiteral("WhatsApp %1").arg(row), row == 0}};
    };
    auto* buttons = new CardButtons(&view, buttonsOf);
    QSignalSpy pressed(buttons, &CardButtons::pressed);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 4) << "two buttons on each of two cards";
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        ASSERT_NE(child, nullptr);
        names << child->text(QAccessible::Name);
        ASSERT_NE(child->actionInterface(), nullptr);
        EXPECT_TRUE(child->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_EQ(names, QStringList({"Log 0", "WhatsApp 0", "Log 1", "WhatsApp 1"}));
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0), QVariantList({1, 0}));
    EXPECT_TRUE(list->child(3)->state().disabled);
    list->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed.count(), 1) << "a disabled button pressed";
}

// The red bar of a refusal never covers the button it speaks of; elsewhere it keeps its place at the foot.
TEST(VisibleWindow, AMessageBarStandsAboveTheButtonItSpeaksOf) {
    useAppLookForTests();
    QWidget window;
    window.resize(800, 600);
    auto* column = new QVBoxLayout(&window);
    column->addStretch(1);
    auto* submit = new QPushButton(QStringLiteral("SUBMIT"));
    submit->setFixedHeight(56);
    column->addWidget(submit);
    keepMessagesClearOf(submit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto barCovers = [&] {
        SnackBar* bar = SnackBar::current(&window);
        return bar && bar->geometry().intersects(QRect(submit->mapTo(&window, QPoint(0, 0)), submit->size()));
    };
    SnackBar::showError(&window, QStringLiteral("Failed to submit the visit report."));
    settle();
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_FALSE(barCovers()) << "the bar covers Submit";
    window.resize(900, 500);
    settle();
    EXPECT_FALSE(barCovers()) << "the bar covers Submit after a resize";
    SnackBar::dismissAll();
    settle();

    // Submit high up: the bar stays at the foot of the window.
    column->setDirection(QBoxLayout::BottomToTop);
    settle();
    SnackBar* low = SnackBar::showError(&window, QStringLiteral("Network error"));
    settle();
    EXPECT_GT(low->geometry().top(), window.height() / 2);
    SnackBar::dismissAll();
}

// As the host program shows the app and the router makes a page: the content is a native child window of the
// window, the page is made apart (its Submit watched before the button has a parent, inside a scrolled column) and
// pushed into the content's page stack once made, and a second bar waits its turn in the window's queue.
TEST(VisibleWindow, AMessageBarStandsAboveTheButtonOfAPagePushedIntoEmbeddedContent) {
    useAppLookForTests();
    QWidget window;
    window.resize(800, 600);
    auto* windowColumn = new QVBoxLayout(&window);
    windowColumn->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_NativeWindow);
    windowColumn->addWidget(content);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QStackedWidget;
    contentColumn->addWidget(stack);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* page = new QWidget;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    (new QVBoxLayout(page))->addWidget(scroll);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->addStretch(1);
    auto* submit = new QPushButton(QStringLiteral("SUBMIT VISIT REPORT"));
    submit->setFixedHeight(56);
    keepMessagesClearOf(submit);
    column->addWidget(submit);
    scroll->setWidget(form);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    settle();
    ASSERT_EQ(WindowOverlay::hostOf(submit), content);
    const auto covers = [&](const SnackBar* bar) { return bar->geometry().intersects(rectIn(submit, content)); };

    SnackBar* first = SnackBar::showError(page, QStringLiteral("Location services are disabled. Please enable GPS."));
    SnackBar* second = SnackBar::showError(page, QStringLiteral("Failed to submit the visit report."));
    settle();
    ASSERT_EQ(first->parentWidget(), content);
    ASSERT_TRUE(first->isVisible());
    EXPECT_FALSE(covers(first)) << "the bar covers Submit";
    first->dismiss();
    settle();
    ASSERT_TRUE(second->isVisible());
    EXPECT_FALSE(covers(second)) << "the bar that waited its turn covers Submit";
    SnackBar::dismissAll();
    settle();
}

TEST(VisibleWindow, APopUpOpensInsideTheWindow) {
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QRect inside(origin, window.size());
    const QSize menu(220, 180);
    const struct {
        const char* where;
        QPoint at;  // in the window
        Qt::LayoutDirection direction;
        QPoint expected;  // the pop-up's top left in the window
    } cases[] = {
        {"middle", {300, 200}, Qt::LeftToRight, {300, 200}},
        {"right edge", {760, 200}, Qt::LeftToRight, {580, 200}},
        {"bottom right", {790, 590}, Qt::LeftToRight, {580, 420}},
        {"left edge, Arabic", {40, 100}, Qt::RightToLeft, {0, 100}},
        {"middle, Arabic", {400, 100}, Qt::RightToLeft, {180, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect placed = insideWindow(&window, origin + c.at, menu, c.direction);
        EXPECT_TRUE(inside.contains(placed));
        EXPECT_EQ(placed.topLeft() - origin, c.expected);
        EXPECT_EQ(placed.size(), menu);
    }
}

}  // namespace

namespace {

// A floating button's foot room goes to the content that scrolls: the innermost scrolling area of the host gets
// it below its content once, however often it is asked; a host with none takes it in its own layout.
TEST(VisibleWindow, TheScrollingContentLeavesRoomAtItsFootForAFloatingButton) {
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* outer = new QScrollArea;
    auto* outerBody = new QWidget;
    auto* outerColumn = new QVBoxLayout(outerBody);
    auto* inner = new QScrollArea;
    auto* innerBody = new QWidget;
    auto* innerColumn = new QVBoxLayout(innerBody);
    innerColumn->setContentsMargins(0, 0, 0, 10);
    innerColumn->addWidget(new QPushButton(QStringLiteral("Last chip")));
    inner->setWidget(innerBody);
    outerColumn->addWidget(inner);
    outer->setWidget(outerBody);
    column->addWidget(outer);
    auto* sideways = new QScrollArea;  // scrolls only sideways: no room for it
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setWidget(new QWidget);
    sideways->widget()->setLayout(new QVBoxLayout);
    column->addWidget(sideways);
    const int outerFoot = outerColumn->contentsMargins().bottom();
    const int sidewaysFoot = sideways->widget()->layout()->contentsMargins().bottom();

    leaveFootRoom(&host, 88);
    leaveFootRoom(&host, 88);
    EXPECT_EQ(innerColumn->contentsMargins().bottom(), 98);
    EXPECT_EQ(outerColumn->contentsMargins().bottom(), outerFoot) << "room given twice, to the outer area as well";
    EXPECT_EQ(sideways->widget()->layout()->contentsMargins().bottom(), sidewaysFoot);
    leaveFootRoom(&host, 100);
    EXPECT_EQ(innerColumn->contentsMargins().bottom(), 110);

    QWidget plain;
    auto* plainColumn = new QVBoxLayout(&plain);
    plainColumn->setContentsMargins(0, 0, 0, 0);
    leaveFootRoom(&plain, 88);
    EXPECT_EQ(plainColumn->contentsMargins().bottom(), 88);
}

// A press on a card's button in a list that scrolls by pixels leaves the list where it is, even on a row cut by
// the view's foot; the keyboard still brings the current row into view.
TEST(VisibleWindow, APressOnARowCutByTheViewsFootDoesNotScrollTheList) {
    QStringListModel model;
    QStringList rows;
    for (int i = 0; i < 30; ++i) rows << QStringLiteral("Row %1").arg(i);
    model.setStringList(rows);
    QListView view;
    view.setModel(&model);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setStyleSheet(QStringLiteral("QListView::item { height: 60px; }"));
    view.resize(300, 200);
    // Each row one painted button, as card lists have: the press moves the ring to the pressed row.
    CardButtons buttons(&view, [](int, const QRect& item) {
        return std::vector<CardButtons::Button>{{item.adjusted(4, 4, -4, -4), QStringLiteral("Open"), true}};
    });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QModelIndex cut;
    for (int r = 0; r < 30 && !cut.isValid(); ++r) {
        const QModelIndex index = model.index(r, 0);
        if (view.visualRect(index).bottom() > view.viewport()->height()) cut = index;
    }
    ASSERT_TRUE(cut.isValid());
    const QPoint inView(20, (view.visualRect(cut).top() + view.viewport()->height()) / 2);
    ASSERT_EQ(view.indexAt(inView), cut);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, inView);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.indexAt(inView), cut) << "the row moved from under the pointer";
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, inView);
    EXPECT_EQ(view.currentIndex(), cut);
    settle();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_GT(view.verticalScrollBar()->value(), 0) << "the keyboard's current row stays out of view";
}

// A card lifted under the pointer comes down once the pointer is elsewhere, though no leave came (the page
// moved under the still pointer, or the pointer went to another window).
// A card at the geometry in a 400 by 300 window on screen, with the pointer come onto it at `at`.
HoverCard* hoveredCard(QWidget& window, const QRect& geometry, const QPoint& at) {
    window.resize(400, 300);
    auto* card = new HoverCard(new QLabel(QStringLiteral("Stock")), [] {}, {}, &window);
    card->setGeometry(geometry);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
    QCursor::setPos(card->mapToGlobal(at));
    const QPointF point(at);
    QEnterEvent enter(point, point, card->mapToGlobal(point));
    QApplication::sendEvent(card, &enter);
    return card;
}

TEST(VisibleWindow, ALiftedCardComesDownOnceThePointerIsElsewhereWithoutALeave) {
    QWidget window;
    HoverCard* card = hoveredCard(window, QRect(20, 20, 200, 100), QPoint(50, 50));
    ASSERT_TRUE(card && card->isHovered());
    // The page moves under the still pointer: no leave comes.
    card->move(20, 180);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isHovered(); }, 2000)) << "the card stays lifted";
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->lift() == 0.0; }, 2000));
}

// A sheet, drawer or page that comes over the card under the still pointer takes the hover from it.
TEST(VisibleWindow, ALiftedCardComesDownOnceSomethingCoversItUnderTheStillPointer) {
    QWidget window;
    HoverCard* card = hoveredCard(window, QRect(20, 20, 200, 100), QPoint(50, 50));
    ASSERT_TRUE(card && card->isHovered());
    auto* cover = new QWidget(&window);
    cover->setGeometry(window.rect());
    cover->setAutoFillBackground(true);
    cover->show();
    cover->raise();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isHovered(); }, 2000)) << "the covered card stays lifted";
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->lift() == 0.0; }, 2000));
}

// The lifted card's shadow (10 down, blur 20) is wider than the room the card leaves around itself: it fades out
// inside the card's own rect, never cut off at its edge in a hard band over the page.
TEST(VisibleWindow, ALiftedCardsShadowFadesOutInsideTheCard) {
    QWidget window;
    window.setAutoFillBackground(true);
    HoverCard* card = hoveredCard(window, QRect(50, 40, 300, 180), QPoint(150, 90));
    ASSERT_TRUE(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->lift() == 1.0; }, 2000));

    const QImage shot = window.grab().toImage();
    const QRect area = card->geometry();
    const QRgb page = shot.pixel(10, 10);
    int cut = 0;
    for (int x = area.left(); x <= area.right(); ++x) cut += shot.pixel(x, area.bottom()) != page;
    for (int y = area.top() + 20; y <= area.bottom(); ++y)
        cut += (shot.pixel(area.left(), y) != page) + (shot.pixel(area.right(), y) != page);
    EXPECT_EQ(cut, 0) << "the shadow reaches the card's edge and is cut off there";
    // And there is a shadow: under the lifted body, in the middle.
    EXPECT_NE(shot.pixel(area.center().x(), area.bottom() - 9), page) << "no shadow under the lifted card";
}

}  // namespace
