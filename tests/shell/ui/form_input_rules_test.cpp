// Rules every form follows through the kit: a wheel turn over a choice in a scrolling form scrolls the form and
// leaves the choice, focused or not; a page larger than the window scrolls inside it instead of growing the
// window; a field held low never cuts its text; and a turn handed on from a choice counts once towards a pull.
#include "core/theme/field_fit.h"
#include "shell/ui/page_viewport.h"
#include "shell/ui/refresh_action.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

void turnWheelOver(QWidget* target) {
    const QPoint local = target->rect().center();
    QWheelEvent down(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &down);
}

TEST(FormInputRules, AWheelOverAChoiceInAScrollingFormScrollsTheFormFocusedOrNot) {
    useAppLookForTests();
    const struct {
        const char* kind;
        std::function<QWidget*()> make;
        std::function<int(QWidget*)> value;
    } choices[] = {
        {"drop-down",
         [] {
             auto* box = new QComboBox;
             box->addItems({"All campaigns", "Doctor Loyalty Program", "Product Launch"});
             return box;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
        {"spin box",
         [] {
             auto* box = new QSpinBox;
             box->setRange(0, 100);
             box->setValue(50);
             return box;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
        {"date",
         [] { return new QDateEdit(QDate(2024, 5, 1)); },
         [](QWidget* w) { return static_cast<int>(static_cast<QDateEdit*>(w)->date().toJulianDay()); }},
        {"slider",
         [] {
             auto* slider = new QSlider(Qt::Horizontal);
             slider->setRange(0, 100);
             slider->setValue(50);
             return slider;
         },
         [](QWidget* w) { return static_cast<QSlider*>(w)->value(); }},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.kind);
        QScrollArea area;
        auto* form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        layout->addSpacing(400);
        QWidget* choice = c.make();
        layout->addWidget(choice);
        layout->addSpacing(800);
        auto* other = new QSpinBox;
        layout->addWidget(other);
        area.setWidget(form);
        area.setWidgetResizable(true);
        area.resize(400, 300);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.verticalScrollBar()->setValue(300);
        EXPECT_NE(choice->focusPolicy(), Qt::WheelFocus) << "a wheel turn would give it the focus first";

        other->setFocus();
        const int before = c.value(choice);
        turnWheelOver(choice);
        EXPECT_EQ(c.value(choice), before) << "changed without the focus";
        EXPECT_GT(area.verticalScrollBar()->value(), 300) << "the form did not scroll on";

        // A choice just made keeps the focus: the next turn still scrolls the form and keeps the choice.
        choice->setFocus();
        const int scrolled = area.verticalScrollBar()->value();
        turnWheelOver(choice);
        EXPECT_EQ(c.value(choice), before) << "the focused control took the wheel in a scrolling form";
        EXPECT_GT(area.verticalScrollBar()->value(), scrolled) << "the form did not scroll on over the focused control";
        // The keyboard still changes it.
        QTest::keyClick(choice, Qt::Key_Up);
        QTest::keyClick(choice, Qt::Key_Down);
        QTest::keyClick(choice, Qt::Key_Down);
        EXPECT_NE(c.value(choice), before) << "the keys no longer change the focused control";

        // Where nothing scrolls around it, the focused control keeps the wheel.
        QWidget lone;
        auto* loneLayout = new QVBoxLayout(&lone);
        QWidget* alone = c.make();
        loneLayout->addWidget(alone);
        lone.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lone));
        alone->setFocus();
        const int loneBefore = c.value(alone);
        turnWheelOver(alone);
        EXPECT_NE(c.value(alone), loneBefore) << "the focused control outside a scrolling form ignores the wheel";
    }
}

// The guard hands a turn over a choice on to the area around it; a page's pull counts that turn once, so one
// notch up over a drop-down at the top of a page is no refresh, and a second notch is.
TEST(FormInputRules, AWheelTurnOverAChoiceAtTheTopOfAPageCountsOnceTowardsItsPull) {
    useAppLookForTests();
    QWidget page;
    auto* pageLayout = new QVBoxLayout(&page);
    auto* area = new QScrollArea;
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* choice = new QComboBox;
    choice->addItems({"All roles", "Doctor", "Pharmacist"});
    layout->addWidget(choice);
    layout->addSpacing(1200);
    area->setWidget(form);
    area->setWidgetResizable(true);
    pageLayout->addWidget(area);
    int pulls = 0;
    refreshOnWheelPull(&page, [&pulls] { ++pulls; });
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_EQ(area->verticalScrollBar()->value(), 0);

    const auto notchUp = [choice] {
        const QPoint local = choice->rect().center();
        QWheelEvent up(local, choice->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(choice, &up);
        QApplication::processEvents();
    };
    notchUp();
    EXPECT_EQ(pulls, 0) << "one notch was counted twice";
    EXPECT_EQ(choice->currentIndex(), 0);
    notchUp();
    EXPECT_EQ(pulls, 1);
}

TEST(FormInputRules, APageTallerThanTheWindowScrollsAndLeavesTheWindowItsSize) {
    useAppLookForTests();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    page->setMinimumSize(300, 995);
    auto* viewport = new PageViewport(page);
    layout->addWidget(viewport);
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);

    EXPECT_EQ(window.size(), QSize(1280, 720));
    EXPECT_LE(window.minimumSizeHint().height(), 720);
    EXPECT_EQ(page->height(), 995) << "the page keeps the room it needs";
    EXPECT_EQ(page->width(), viewport->viewport()->width()) << "and fills the width it has";
    EXPECT_GT(viewport->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(PageViewport::unwrap(viewport), page);
}

}  // namespace

namespace {

// The height of the box a field draws its text in.
int textBoxHeight(QWidget* field) {
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).height();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).height() - margins.top() -
               margins.bottom();
    }
    // A date field draws its text in its own line edit.
    return field->findChild<QLineEdit*>()->height();
}

// In Arabic, a field held low (a fixed height, a minimum height in a form squeezed by a short window) still gives
// its text the font's whole height, so the dots and tails below the line of "جميع الحملات" show; at its own
// height nothing changes.
TEST(FormInputRules, AFieldHeldLowStillHasRoomForTheWholeHeightOfItsText) {
    switchLanguageForTests(QStringLiteral("ar"));
    const QString text = QStringLiteral("جميع الحملات");
    const std::function<QWidget*()> kinds[] = {
        [&] {
            auto* box = new QComboBox;
            box->addItem(text);
            return box;
        },
        [&] { return new QLineEdit(text); },
        [] { return new QDateEdit(QDate(2026, 3, 1)); },
    };
    for (const auto& make : kinds) {
        for (const char* hold : {"fixed", "minimum", "natural"}) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            QWidget* field = make();
            column->addWidget(field);
            column->addStretch(1);
            const int natural = field->sizeHint().height();
            if (hold == std::string("fixed")) field->setFixedHeight(40);
            if (hold == std::string("minimum")) {
                // The form gives it no more than its minimum.
                field->setMinimumHeight(40);
                window.setFixedHeight(10);
            }
            window.show();
            QApplication::processEvents();
            const std::string what = std::string(field->metaObject()->className()) + " " + hold;
            EXPECT_GE(textBoxHeight(field), FieldFit::textHeight(field)) << what << " at " << field->height();
            if (hold == std::string("natural")) {
                EXPECT_EQ(field->height(), natural) << what;
            }
        }
    }
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
