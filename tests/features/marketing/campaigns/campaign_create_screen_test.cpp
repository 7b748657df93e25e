/*
 * Checks the form that creates a campaign: its defaults, the link between its two dates, the
 * calendar, the payload and what happens after a launch. The fixture answers the supplier and
 * campaign lists and opens the form above the campaign list, where a successful launch returns to.
 * Input flows from the fields through payload() into the POST made by submit(), which first checks
 * the name and then, for a B2B campaign, the supplier. A refusal at any of these points must leave
 * the form open with its input intact.
 */
#include "shell/ui/date_picker.h"
#include "shell/ui/form_field.h"
#include "shell/ui/segmented_switch.h"
#include "tests/features/marketing/campaigns/campaigns_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Two suppliers in a fixed order: 501 at index 0 and 502 at index 1. openForm() waits for exactly
// two entries, so a change here has to be matched there.
FakeResponse suppliersReply() {
    return FakeResponse::json(200, {{"status", "success"},
                                    {"data", {{{"id", 501}, {"name", "Yemen Pharma Supply"}},
                                              {{"id", 502}, {"name", "شركة عدن الطبية"}}}}});
}

// Emits activated by hand because setCurrentIndex() does not, and a user's choice would. An
// unknown id fails here and returns to the test with the box unchanged.
void chooseSupplier(QComboBox* box, qint64 id) {
    const int index = box->findData(QVariant::fromValue<qint64>(id));
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

class CampaignCreateTest : public CampaignScreensTest {
  protected:
    void SetUp() override {
        CampaignScreensTest::SetUp();
        service->route("GET", "marketing/campaigns/available_suppliers/", suppliersReply());
        // The list is empty because these tests need the page to exist below the form, not its
        // contents. A POST to the same path is routed separately by the tests that launch.
        service->route("GET", "marketing/campaigns/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));
    }

    CampaignCreateScreen* openForm() {
        router->push(QStringLiteral("/marketing/campaigns"));
        settle();
        auto* screen = open<CampaignCreateScreen>(QStringLiteral("/marketing/campaigns/create"));
        // Waits for the suppliers and for the shared state to be idle, since a load still running
        // could be mistaken for a launch. EXPECT is used because the function returns a value.
        EXPECT_TRUE(waitFor([&] { return screen->supplierBox()->count() == 2 && !state().isLoading; }));
        return screen;
    }
};

TEST_F(CampaignCreateTest, OpensWithDefaultsAndTheSuppliersOfTheServer) {
    auto* screen = openForm();
    EXPECT_EQ(screen->ownership(), CampaignOwnership::internal);
    EXPECT_FALSE(screen->supplierPanel()->isVisible());
    EXPECT_EQ(screen->startDate(), QDate::currentDate());
    // The default span is 90 days, unlike the 30 days used when a later start pushes the end.
    EXPECT_EQ(screen->endDate(), QDate::currentDate().addDays(90));
    EXPECT_EQ(screen->budgetEdit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(screen->revenueEdit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(screen->typeBox()->currentData().toString(), QStringLiteral("field_push"));
    EXPECT_EQ(screen->typeBox()->count(), 4);
    // The suppliers have arrived but none is chosen for the user, which is what lets the B2B check
    // catch a forgotten choice.
    EXPECT_EQ(screen->supplierBox()->currentIndex(), -1);
    EXPECT_EQ(screen->supplierBox()->itemText(1), QStringLiteral("شركة عدن الطبية"));
    EXPECT_EQ(service->requestsTo("GET", "marketing/campaigns/available_suppliers/").size(), 1u);
    saveScreenshot(window.get(), "create_en_1280");
}

// The two dates are not treated alike: a start picked after the end moves the end along, while an
// end picked before the start is kept as it is.
TEST_F(CampaignCreateTest, DatesAStartAfterTheEndMovesTheEndAnEndBeforeTheStartStays) {
    auto* screen = openForm();
    // The start and end give the state before the pick, pickStart says which date the picker is
    // opened for, and the last two are the dates expected afterwards.
    struct Case {
        const char* what;
        QDate start, end;
        bool pickStart;
        QDate picked;
        QDate wantStart, wantEnd;
    };
    // In the first case the start of 10 May lies after the end of 1 May, so the end becomes 10 May
    // + 30 days = 9 June. An equal start is not after the end, so the second case leaves the end
    // at 1 May.
    const Case cases[] = {
        {"start after end", {2026, 4, 1}, {2026, 5, 1}, true, {2026, 5, 10}, {2026, 5, 10}, {2026, 6, 9}},
        {"start equal to end", {2026, 4, 1}, {2026, 5, 1}, true, {2026, 5, 1}, {2026, 5, 1}, {2026, 5, 1}},
        {"start before end", {2026, 4, 1}, {2026, 5, 1}, true, {2026, 4, 20}, {2026, 4, 20}, {2026, 5, 1}},
        {"end before start", {2026, 5, 10}, {2026, 6, 1}, false, {2026, 4, 1}, {2026, 5, 10}, {2026, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start is set first because setting it can move the end. In the fourth round, the
        // start of 10 May is after the 1 May left by the third, so the end jumps to 9 June;
        // setting the end next puts it at the wanted 1 June.
        screen->setStartOrEnd(true, c.start);
        screen->setStartOrEnd(false, c.end);
        DatePicker* picker = screen->pickDate(c.pickStart);
        picker->pick(c.picked);
        EXPECT_EQ(screen->startDate(), c.wantStart);
        EXPECT_EQ(screen->endDate(), c.wantEnd);
        EXPECT_EQ(screen->endButton()->text(), c.wantEnd.toString(Qt::ISODate));
    }
}

TEST_F(CampaignCreateTest, TheCalendarIsBoundedOpensOnTheNearestBoundAndCancelChangesNothing) {
    auto* screen = openForm();
    screen->setStartOrEnd(true, QDate(2029, 12, 20));  // moves the end past 2030-01-01
    // 20 December 2029 + 30 days = 19 January 2030. The rule that moves the end is not held to the
    // calendar's upper bound, which gives this test an end outside it.
    ASSERT_EQ(screen->endDate(), QDate(2030, 1, 19));
    saveScreenshot(window.get(), "create_calendar_en_1280");
    QTest::mouseClick(screen->endButton(), Qt::LeftButton);
    auto* picker = window->findChild<DatePicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2030, 1, 1));
    // The end of 19 January lies past the maximum, so the calendar opens on the maximum itself.
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2030, 1, 1));
    saveScreenshot(window.get(), "create_calendar_open_en_1280");
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    // The date stays outside the calendar's range: opening the picker must not pull the stored end
    // back to 1 January, and neither must cancelling.
    EXPECT_EQ(screen->endDate(), QDate(2030, 1, 19));
}

TEST_F(CampaignCreateTest, PayloadKeysInOrderUntrimmedWithNullSupplierUnlessB2B) {
    auto* screen = openForm();
    // A supplier is chosen under B2B before switching back, so the null expected below comes from
    // the ownership and not from an empty box.
    screen->setOwnership(CampaignOwnership::b2bSupplier);
    chooseSupplier(screen->supplierBox(), 502);
    screen->setOwnership(CampaignOwnership::internal);  // the choice stays, but is not sent
    // Two blanks are entered on purpose: they have to reach the payload untrimmed and still count
    // as a name.
    QTest::keyClicks(screen->nameEdit(), QStringLiteral("  "));
    screen->typeBox()->setCurrentIndex(2);
    screen->notesEdit()->setPlainText(QStringLiteral(" door to door "));
    screen->setStartOrEnd(true, QDate(2026, 3, 7));
    screen->setStartOrEnd(false, QDate(2026, 4, 9));
    // The amounts are sent as the text of their fields, "0.00", and not as numbers. The dates are
    // written as year, month and day with leading zeros. The supplier key stays present with null
    // for an internal campaign.
    const Json expected = {{"name", "  "},
                           {"campaign_type", "b2b_expo"},
                           {"status", "active"},
                           {"description", " door to door "},
                           {"budget_allocated", "0.00"},
                           {"expected_revenue", "0.00"},
                           {"start_date", "2026-03-07"},
                           {"end_date", "2026-04-09"},
                           {"tenant_supplier", nullptr}};
    // Comparing the dumps checks the serialized form. The same text is checked again on the
    // request below, so submit() must send what payload() returns.
    EXPECT_EQ(screen->payload().dump(), expected.dump());

    service->route("POST", "marketing/campaigns/", FakeResponse::json(201, {{"id", 77}}));
    ASSERT_TRUE(run(screen->submit())) << "blanks pass the name check";
    EXPECT_EQ(service->requestsTo("POST", "marketing/campaigns/").front().json().dump(), expected.dump());
}

TEST_F(CampaignCreateTest, B2BSendsTheSupplierAndLaunchesWithAGreenSnackAndCloses) {
    auto* screen = openForm();
    // The second segment is the B2B one; choosing it reveals the supplier panel.
    QTest::mouseClick(screen->ownershipSwitch()->segment(1), Qt::LeftButton);
    EXPECT_TRUE(screen->supplierPanel()->isVisible());
    chooseSupplier(screen->supplierBox(), 501);
    // QTest::keyClicks() turns characters into Latin-1 keys, so an Arabic name has to be inserted
    // directly.
    screen->nameEdit()->insert(QStringLiteral("حملة الشركاء"));
    saveScreenshot(window.get(), "create_b2b_en_1280");
    // The delay of 150 ms keeps the first launch open while the second press arrives.
    service->route("POST", "marketing/campaigns/", FakeResponse::json(201, {{"id", 77}}).after(150));
    QTest::mouseClick(screen->launchButton(), Qt::LeftButton);
    QTest::mouseClick(screen->launchButton(), Qt::LeftButton);  // a second press while the first runs
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/marketing/campaigns"); }));
    const auto posts = service->requestsTo("POST", "marketing/campaigns/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.front().json()["tenant_supplier"], 501);
    ASSERT_TRUE(snack());
    EXPECT_EQ(snack()->first, QStringLiteral("✅ Campaign Launched Successfully!"));
    EXPECT_EQ(snackColor(), QColor(0x4C, 0xAF, 0x50));
}

// Starts with both the name and the supplier missing. The first submit must report the name alone,
// and the supplier message appears once the name is filled in.
TEST_F(CampaignCreateTest, TheNameIsCheckedBeforeTheSupplier) {
    auto* screen = openForm();
    screen->setOwnership(CampaignOwnership::b2bSupplier);
    EXPECT_FALSE(run(screen->submit()));
    EXPECT_EQ(screen->nameField()->error(), QStringLiteral("Required"));
    EXPECT_FALSE(snack()) << "no supplier message while the name fails";
    saveScreenshot(window.get(), "create_required_en_1280");

    QTest::keyClicks(screen->nameEdit(), QStringLiteral("Expo"));
    EXPECT_FALSE(run(screen->submit()));
    // The second submit has to clear the earlier field error, even though it is refused for
    // another reason.
    EXPECT_TRUE(screen->nameField()->error().isEmpty());
    ASSERT_TRUE(snack());
    EXPECT_EQ(snack()->first, QStringLiteral("❌ Please select a Supplier for this B2B Campaign."));
    EXPECT_EQ(snack()->second, SnackBar::Kind::error);
    EXPECT_EQ(snackColor(), QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(service->requestsTo("POST", "marketing/campaigns/").empty());

    // The name is emptied again so that the same check fails once more, this time with its Arabic
    // text.
    switchLanguageForTests(QStringLiteral("ar"));
    screen->nameEdit()->clear();
    EXPECT_FALSE(run(screen->submit()));
    EXPECT_EQ(screen->nameField()->error(), QStringLiteral("هذا الحقل مطلوب"));
}

TEST_F(CampaignCreateTest, ARefusedLaunchKeepsEveryInputThroughTheSpinnerAndSaysWhy) {
    auto* screen = openForm();
    QTest::keyClicks(screen->nameEdit(), QStringLiteral("Winter Push"));
    screen->budgetEdit()->setText(QStringLiteral("1500"));
    screen->notesEdit()->setPlainText(QStringLiteral("Visit every clinic"));
    service->route("POST", "marketing/campaigns/",
                   FakeResponse::json(400, {{"message", "Budget too large."}}).after(200));
    // The submit is held instead of run, so the spinner and the language switch can happen while
    // the reply is still 200 ms away.
    auto submitted = screen->submit();
    ASSERT_TRUE(waitFor([&] { return screen->isShowingSpinner(); }));
    saveScreenshot(window.get(), "create_spinner_en_1280");
    switchLanguageForTests(QStringLiteral("ar"));  // a language switch mid-request keeps the form too
    EXPECT_FALSE(run(std::move(submitted)));
    EXPECT_FALSE(screen->isShowingSpinner());
    EXPECT_EQ(screen->nameEdit()->text(), QStringLiteral("Winter Push"));
    EXPECT_EQ(screen->budgetEdit()->text(), QStringLiteral("1500"));
    EXPECT_EQ(screen->notesEdit()->toPlainText(), QStringLiteral("Visit every clinic"));
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/campaigns/create"));
    ASSERT_TRUE(snack());
    // The prefix is Arabic although the launch began in English, so the text is chosen when the
    // reply is handled. The server's own message follows it untranslated.
    EXPECT_TRUE(snack()->first.startsWith(QStringLiteral("❌ خطأ: "))) << snack()->first.toStdString();
    EXPECT_TRUE(snack()->first.contains(QStringLiteral("Budget too large.")));
    EXPECT_EQ(snack()->second, SnackBar::Kind::error);
    EXPECT_EQ(snackColor(), QColor(0xF4, 0x43, 0x36));
    for (int width : {1280, 600}) {
        window->resize(width, 900);
        settle();
        saveScreenshot(window.get(), QStringLiteral("create_ar_%1").arg(width));
    }
}

// The reply has HTTP status 200 but says "error" in its body, which must not count as a list of
// suppliers.
TEST_F(CampaignCreateTest, ASupplierReplyThatIsNoSuccessLeavesTheDropDownEmptyAndB2BBlocked) {
    service->route("GET", "marketing/campaigns/available_suppliers/",
                   FakeResponse::json(200, {{"status", "error"}, {"message", "No partners"}}));
    // Opened directly and not through openForm(), which waits for two suppliers and would fail
    // here.
    auto* screen = open<CampaignCreateScreen>(QStringLiteral("/marketing/campaigns/create"));
    ASSERT_TRUE(waitFor([&] { return !service->requestsTo("GET", "marketing/campaigns/available_suppliers/").empty(); }));
    // The wait above ends when the request has been seen; this gives its reply time to be handled
    // before the box is checked.
    settle(20);
    EXPECT_EQ(screen->supplierBox()->count(), 0);
    screen->setOwnership(CampaignOwnership::b2bSupplier);
    QTest::keyClicks(screen->nameEdit(), QStringLiteral("Expo"));
    // With no supplier to choose, a B2B launch is refused before anything is sent.
    EXPECT_FALSE(run(screen->submit()));
    EXPECT_TRUE(service->requestsTo("POST", "marketing/campaigns/").empty());
}
