/*
 * Checks the shell's reusable widgets inside a shown window: messages, switches, sheets, drawers,
 * pickers, staggered lists, form fields and their accessible names. Input goes in as simulated
 * keys, clicks and accessibility actions, and results are read from signals, focus, geometry,
 * paint counts and grabbed pixels. Timing is mostly steered by the test itself, which shortens a
 * timer or pauses an animation and sets its time by hand. Where it must wait, it runs the event
 * loop until a condition holds, so a slow machine delays a test without changing its outcome.
 */
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/country_picker_list.h"
#include "shell/ui/form_field.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/pressable_access.h"
#include "shell/ui/segmented_switch.h"
#include "shell/ui/icons.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/clinical_field_picker_sheet.h"
#include "shell/ui/staggered_list.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Each test gets a fresh window, already shown, since focus, painting and overlay geometry depend
// on a visible one. Widgets parented to it are deleted with it.
class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        useAppLookForTests();
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

TEST_F(Kit, SnackBarColoursAndFourSecondLife) {
    EXPECT_EQ(SnackBar::colorOf(SnackBar::Kind::error), QColor(0xD6, 0x3B, 0x3B));
    EXPECT_EQ(SnackBar::colorOf(SnackBar::Kind::success), QColor(0x16, 0xC6, 0x0C));
    EXPECT_EQ(SnackBar::colorOf(SnackBar::Kind::info), QColor(0x00, 0x2B, 0x6B));
    EXPECT_EQ(SnackBar::colorOf(SnackBar::Kind::primary), QColor(0x00, 0x88, 0xFE));

    SnackBar* error = SnackBar::showError(&window, QStringLiteral("Failed to create lead target."));
    EXPECT_EQ(SnackBar::current(&window), error);
    EXPECT_EQ(error->background(), QColor(0xD6, 0x3B, 0x3B));
    EXPECT_TRUE(error->isVisible());
    EXPECT_LE(error->geometry().bottom(), window.height());

    // The timer is found by its object name, so renaming it in the widget breaks this lookup.
    auto* timer = error->findChild<QTimer*>(QStringLiteral("snackBarTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 4000);
    // Run the clock out without waiting four seconds.
    timer->start(1);
    // current() turning null is the sign that the expired bar has given up its place, with no
    // other bar waiting to take it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(&window) == nullptr; }, 5000));
}

TEST_F(Kit, SegmentedSwitchSelectsOneAndKeepsItThroughRelabelling) {
    SegmentedSwitch view({QStringLiteral("All"), QStringLiteral("Kanban")}, &window);
    view.show();
    QSignalSpy changed(&view, &SegmentedSwitch::currentChanged);
    EXPECT_EQ(view.currentIndex(), 0);
    EXPECT_TRUE(view.segment(0)->isChecked());

    QTest::mouseClick(view.segment(1), Qt::LeftButton);
    QTest::mouseClick(view.segment(1), Qt::LeftButton);
    EXPECT_EQ(view.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1) << "a click on the selected segment changes nothing";
    EXPECT_FALSE(view.segment(0)->isChecked());

    // New labels must neither move the selection nor emit: the count of 2 checked after the next
    // change leaves no room for an extra signal here.
    view.setLabels({QStringLiteral("الكل"), QStringLiteral("كانبان")});
    EXPECT_EQ(view.currentIndex(), 1);
    EXPECT_TRUE(view.segment(1)->isChecked());
    EXPECT_EQ(view.segment(1)->text(), QStringLiteral("كانبان"));

    // A change made from code is reported just like a click, taking the count from 1 to 2.
    view.setCurrentIndex(0);
    EXPECT_EQ(changed.count(), 2);
    // With two segments the valid indexes are 0 and 1, so 5 is ignored and the selection stays at
    // 0.
    view.setCurrentIndex(5);
    EXPECT_EQ(view.currentIndex(), 0);
}

TEST_F(Kit, SheetClosesOnEscapeWithoutResultAndWithTheRowPicked) {
    auto* field = new QLineEdit;
    auto* sheet = BottomSheet::open(&window, field);
    QPointer<BottomSheet> guard(sheet);
    // Starts as a valid value on purpose. If finished were never emitted, it would stay valid and
    // the check below would fail; an invalid value proves that the signal came and carried no
    // result.
    QVariant result = QStringLiteral("untouched");
    QObject::connect(sheet, &BottomSheet::finished, [&](const QVariant& r) { result = r; });
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isFinished());
    EXPECT_FALSE(result.isValid());

    auto* countries = new CountryPickerList;
    auto* picker = BottomSheet::open(&window, countries);
    auto rows = countries->findChildren<CountryPickerRow*>();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.front()->country().code, QStringLiteral("+967"));
    // The result is asked for before the click, so the task is already there when the pick ends
    // the sheet.
    auto task = picker->result();
    QTest::mouseClick(rows[3], Qt::LeftButton);
    // Turns the sheet's generic QVariant back into a country, and is empty if the sheet closed
    // without a pick.
    const auto picked = countryFromVariant(QCoro::waitFor(task));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, QStringLiteral("Egypt (مصر)"));
    EXPECT_EQ(picked->code, QStringLiteral("+20"));
}

TEST_F(Kit, OneEscapeClosesTheSheetAfterItsFocusFellToThePage) {
    auto* pageButton = new QPushButton(QStringLiteral("page"), &window);
    pageButton->show();
    window.activateWindow();
    // Qt reports a focus widget just for the active window, so without activation focusWidget()
    // could be null below.
    QApplication::setActiveWindow(&window);
    auto* content = new QWidget;
    auto* save = new QPushButton(QStringLiteral("Save"), content);
    BottomSheet* sheet = BottomSheet::open(&window, content);
    QPointer<BottomSheet> guard(sheet);
    save->setFocus();
    // Confirms the starting point: unless the focus is inside the sheet now, disabling the button
    // would test nothing.
    ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    // A save in flight disables the focused button; Qt hands the focus to the next widget, the page's.
    save->setEnabled(false);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(sheet->isAncestorOf(focused)) << "the focus went to " << focused->objectName().toStdString();
    // The key goes to whichever widget holds the focus, as a real key press would, and not
    // straight to the sheet.
    QTest::keyClick(focused, Qt::Key_Escape);
    // A sheet that has closed may already be deleted, so a null guard counts as closed; the guard
    // also keeps the check from reading a dead pointer.
    EXPECT_TRUE(!guard || guard->isFinished());
}

TEST_F(Kit, AfterTheDrawerIsClosedWithEscapeTheNextClickReachesThePage) {
    auto* pageButton = new QPushButton(QStringLiteral("Pipeline"), &window);
    pageButton->setGeometry(600, 300, 120, 40);
    pageButton->show();
    QSignalSpy clicked(pageButton, &QPushButton::clicked);
    auto* drawer = new QPushButton(QStringLiteral("menu"));
    DrawerHost* host = DrawerHost::open(&window, drawer);
    drawer->setFocus();
    QTest::keyClick(drawer, Qt::Key_Escape);
    // Straight after the key, while the drawer still slides out.
    ASSERT_TRUE(host->isVisible());
    const QPoint at = pageButton->mapTo(&window, pageButton->rect().center());
    // A simulated click goes to the widget it is given, whatever covers it. Looking up the widget
    // at that point first makes the click land where a real one would, on the host if it still
    // took the mouse.
    QWidget* under = window.childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, at));
    EXPECT_EQ(clicked.count(), 1);
}

// A main thread held up just after the slide began (a page built at that moment, on a busy machine): the drawer
// does not stand where its first frame put it, it comes fully in on the next frame, its slide's time run out.
TEST_F(Kit, ADrawerWhoseSlideWasHeldUpComesFullyInOnTheNextFrame) {
    auto* drawer = new QWidget;
    DrawerHost* host = DrawerHost::open(&window, drawer);
    // The slide starts with the panel just outside the left edge, at x = -width, so a larger x
    // means that it has begun to move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer->x() > -host->panelRect().width(); }, 5000)) << "no slide";
    const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    // Spins without running the event loop. A qWait here would let the animation tick and the
    // hold-up would not happen.
    while (std::chrono::steady_clock::now() < heldUntil) {
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawer->geometry() == host->panelRect(); }, 5000))
        << "the drawer stands at " << drawer->x();
}

// Counts the paint events a widget gets.
class PaintTally : public QObject {
public:
    explicit PaintTally(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on, so the widget still paints and behaves as it would
    // without the tally.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// While a drawer or a sheet slides, the page beneath is not painted on each frame (it shows from one picture); at
// rest the live page is back, with what changed on it meanwhile. A resize mid-slide paints it live.
TEST_F(Kit, ThePageBeneathASlidingDrawerOrSheetIsNotPaintedOnEachFrame) {
    struct Case {
        const char* name;
        bool sheet;
        bool resize;
    };
    // The resized drawer is the counter-case: there the page must be painted during the slide,
    // which also shows that the tally would notice such paints.
    for (const Case& c : {Case{"drawer", false, false}, Case{"sheet", true, false}, Case{"resized drawer", false, true}}) {
        SCOPED_TRACE(c.name);
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        page->show();
        PaintTally pagePaints(page);
        auto* panel = new QWidget;
        panel->setMinimumSize(200, 200);
        PaintTally panelPaints(panel);
        QPointer<WindowOverlay> overlay;
        if (c.sheet) overlay = BottomSheet::open(&window, panel);
        else overlay = DrawerHost::open(&window, panel);
        // The slide held mid-way and moved by hand: its frames come when the test says.
        auto* slide = overlay->findChild<QVariantAnimation*>();
        ASSERT_NE(slide, nullptr);
        // Once paused, the slide no longer moves by the clock; just the setCurrentTime calls below
        // move it.
        slide->pause();
        slide->setCurrentTime(60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panelPaints.count > 0; }, 5000)) << "no first frame";
        // Taken after the panel's first frame, so the paints that came with opening do not count
        // against the slide.
        const int before = pagePaints.count;
        // Leaves the page with a pending change. It must not be painted during the slide, yet must
        // appear once the panel rests.
        page->update();
        if (c.resize) window.resize(860, 680);
        for (int time : {120, 160, 200}) {
            const int frames = panelPaints.count;
            // Waiting for a panel frame at each step proves that the window really was painted at
            // that time, so an unchanged page count means something.
            slide->setCurrentTime(time);
            ASSERT_TRUE(QTest::qWaitFor([&] { return panelPaints.count > frames; }, 5000)) << "no frame at " << time;
        }
        if (c.resize) EXPECT_GT(pagePaints.count, before) << "a resized page shows live";
        else EXPECT_EQ(pagePaints.count, before) << "the page was painted again while the panel slid";
        slide->resume();
        EXPECT_TRUE(QTest::qWaitFor([&] { return slide->state() == QAbstractAnimation::Stopped; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pagePaints.count > before; }, 5000)) << "the page is not live at rest";
        overlay->end();
        delete page;
        window.resize(900, 700);
        // Sends the pending deferred deletes now, so that widgets of this case are not still
        // around when the next one opens its overlay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A page beneath the drawer that goes while the drawer slides out is gone from the screen at once, not kept in the
// drawer's picture of what lay beneath.
TEST_F(Kit, APageThatGoesWhileTheDrawerSlidesOutLeavesNoPictureBehind) {
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    // A plain QWidget does not paint its palette's window colour unless this is on, and the red is
    // what the pixel checks look for.
    page->setAutoFillBackground(true);
    QPalette red = page->palette();
    red.setColor(QPalette::Window, Qt::red);
    page->setPalette(red);
    page->show();
    DrawerHost* host = DrawerHost::open(&window, new QWidget);
    auto* slide = host->findChild<QVariantAnimation*>();
    ASSERT_NE(slide, nullptr);
    // The drawer must be fully open first, so that the slide paused below is the one going out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slide->state() == QAbstractAnimation::Stopped; }, 5000));
    host->close();
    // Holds the drawer in its slide out, so the page can be deleted while the picture of it is in
    // use.
    slide->pause();
    // The picture is taken once the close is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->testAttribute(Qt::WA_OpaquePaintEvent); }, 5000));
    const QPoint beside(700, 350);
    ASSERT_GT(QColor(window.grab().toImage().pixel(beside)).red(), 150) << "the page shows beneath the dim";
    delete page;
    const QColor after = window.grab().toImage().pixel(beside);
    // Compares red with green because the dim darkens both. A grey background has them about
    // equal, giving a difference near 0, while a leftover red page keeps a large one.
    EXPECT_LT(after.red() - after.green(), 40) << "the page that went still shows: " << after.name().toStdString();
}

TEST_F(Kit, SpecialtySearchMatchesLabelsIgnoringCaseButNotKeys) {
    const SpecialtyMap all = {{"cardiology", "Cardiology / أمراض القلب"},
                              {"family_medicine", "Family Medicine / طب الأسرة"},
                              {"pediatrics", "Pediatrics / طب الأطفال"}};
    // The key family_medicine finds nothing because its label spells the words with a space. The
    // Arabic word is found in two of the three labels, and an empty search shows every entry in
    // the map's order.
    struct Case {
        const char* search;
        std::vector<QString> keys;
    } cases[] = {
        {"CARDIO", {"cardiology"}},
        {"family_medicine", {}},
        {"طب", {"family_medicine", "pediatrics"}},
        {"", {"cardiology", "family_medicine", "pediatrics"}},
    };
    SpecialtyPickerSheet sheet(all, false, QStringLiteral("Search specialties..."));
    EXPECT_EQ(sheet.searchField()->placeholderText(), QStringLiteral("Search specialties..."));
    for (const Case& c : cases) {
        sheet.searchField()->setText(QString::fromUtf8(c.search));
        std::vector<QString> keys;
        for (const auto& e : sheet.model()->shown()) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.search;
    }
    // With the second argument true the Arabic placeholder appears and the text passed in is not
    // used.
    EXPECT_EQ(SpecialtyPickerSheet(all, true, QStringLiteral("x")).searchField()->placeholderText(),
              QStringLiteral("البحث في التخصصات..."));
    // Every icon in the search field, the search glass and the clear button, has a name for screen readers.
    const auto icons = sheet.searchField()->findChildren<QToolButton*>();
    EXPECT_GE(icons.size(), 2);
    for (QToolButton* icon : icons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(icon);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << icon->metaObject()->className();
    }
}

// A button that shows its name only in labels on its face or in its tooltip, and a card that answers a tap, are read
// by what they show and pressed as a click presses them; a button showing nothing stays without a name.
TEST_F(Kit, ControlsWithoutANameOfTheirOwnAreReadByWhatTheyShow) {
    // Comes before the first accessible interface is asked for, because Qt keeps the interface it
    // has made for a widget and hands out the same one again.
    nameButtonsByWhatTheyShow();
    auto* faced = new QPushButton(&window);
    auto* face = new QHBoxLayout(faced);
    auto* label = new QLabel(QStringLiteral("SUBMIT VISIT REPORT"), faced);
    face->addWidget(label);
    int submitted = 0;
    QObject::connect(faced, &QPushButton::clicked, [&] { ++submitted; });
    auto* icon = new QToolButton(&window);
    icon->setToolTip(QStringLiteral("Delete Lead"));
    // Has neither text nor tooltip, so there is nothing to read and the name must stay empty.
    auto* bare = new QToolButton(&window);
    int tapped = 0;
    auto* card = new HoverCard(new QLabel(QStringLiteral("Al-Noor Family Clinic")), [&] { ++tapped; }, {}, &window);
    window.show();
    QApplication::processEvents();

    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(faced), QStringLiteral("SUBMIT VISIT REPORT"));
    EXPECT_EQ(name(icon), QStringLiteral("Delete Lead"));
    EXPECT_EQ(name(card), QStringLiteral("Al-Noor Family Clinic"));
    EXPECT_TRUE(name(bare).isEmpty());
    // The name follows the face's text.
    label->setText(QStringLiteral("Acquiring Satellites..."));
    EXPECT_EQ(name(faced), QStringLiteral("Acquiring Satellites..."));

    // Pressing through the accessibility interface must have the effect of one click on each,
    // which the two counters check.
    for (QWidget* pressable : {static_cast<QWidget*>(faced), static_cast<QWidget*>(card)}) {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(pressable)->actionInterface();
        ASSERT_NE(actions, nullptr) << pressable->metaObject()->className();
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(tapped, 1);
    // A disabled button is not pressed.
    faced->setEnabled(false);
    QAccessible::queryAccessibleInterface(faced)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(submitted, 1);
}

TEST_F(Kit, StaggeredRowsEnterOneAfterAnother) {
    StaggeredList list(10, [](int i) { return new QLabel(QString::number(i)); });
    EXPECT_EQ(StaggeredList::entranceDelayMs(9), 558);
    list.show();
    EXPECT_TRUE(list.isAnimating());
    // Row 9 is the last of the ten and starts last, so its delay plus one entrance covers the
    // whole run; the 100 ms are slack.
    QTest::qWait(StaggeredList::entranceDelayMs(9) + StaggeredList::kEntranceMs + 100);
    EXPECT_FALSE(list.isAnimating());
    list.appendItem(new QLabel(QStringLiteral("late")));
    // No graphics effect on the row means that no entrance was set up for it. The first ten rows
    // have indexes 0 to 9, so the late one is 10.
    EXPECT_EQ(list.item(10)->graphicsEffect(), nullptr) << "a row added after the first frame shows at once";
}

TEST_F(Kit, FieldIconsSitOnTheTextLineAndLabelsAtTheStartEdge) {
    auto* edit = new QLineEdit;
    edit->addAction(kitIcon(KitIcon::search, Qt::black, 20), QLineEdit::LeadingPosition);
    edit->setFixedHeight(52);
    auto* field = new FormField(edit, &window);
    field->setLabel(QStringLiteral("Current Password"));
    field->setGeometry(0, 0, 400, 100);
    field->show();
    QApplication::processEvents();
    // QLineEdit shows an added action as a tool button child, which is how the icon's real
    // position can be read.
    const auto icons = edit->findChildren<QToolButton*>();
    ASSERT_EQ(icons.size(), 1);
    // One pixel of tolerance allows for rounding when the heights of the icon and the field differ
    // in parity.
    EXPECT_NEAR(icons[0]->geometry().center().y(), edit->rect().center().y(), 1) << "the icon is not on the text line";

    // An English label in an Arabic form sits at the right, like the Arabic ones.
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        field->setLayoutDirection(direction);
        // Masks out the vertical and absolute flags, leaving just the side to compare.
        const Qt::Alignment side = field->labelWidget()->alignment() & (Qt::AlignLeft | Qt::AlignRight);
        EXPECT_EQ(side, direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        // Without this flag Qt mirrors left and right in a right-to-left layout, and a label set
        // to the right would be drawn at the left.
        EXPECT_TRUE(field->labelWidget()->alignment() & Qt::AlignAbsolute);
    }
}

}  // namespace
