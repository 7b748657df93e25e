/*
 * Checks the stock and sample request screens from the parsing of a typed quantity up to the
 * queued request and the messages shown for it. Plain tests cover the helpers for quantity, colour
 * and date; the fixture cases route fake answers, open a real screen on the shared controller and
 * wait for its load to end. A case must route its stock before it opens the screen, because the
 * load takes the answer routed at that time. The connection is set offline, so a submitted request
 * is looked for in the queue, while the fake service still answers the list reads. The
 * controller's messages pass through its state to snack bars, and several cases check both ends of
 * that path.
 */
#include "features/marketing/ui/inventory_cards.h"
#include "features/marketing/ui/inventory_screen.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

// Builds one stock line as the service sends it. Null details leave the key out altogether instead
// of sending a null; any other value goes in unchecked, which lets a case send a string where an
// object belongs.
Json stockLineJson(int id, int collateral, Json details, int quantity) {
    Json line = {{"id", id}, {"collateral", collateral}, {"quantity_on_hand", quantity},
                 {"last_restocked", "2026-03-04T09:30:00Z"}};
    if (!details.is_null()) line["collateral_details"] = details;
    return line;
}

// Wraps a list in the success envelope; the stock and the sample requests share this shape.
Json stockEnvelope(Json lines) { return {{"status", "success"}, {"data", lines}}; }

// Surrounding spaces and a plus sign are accepted. "1e3" is refused although it equals 1000, so
// the text must be written in plain digits.
TEST(SampleQuantity, OnlyWholeNumbersAboveZero) {
    struct Case {
        const char* text;
        std::optional<qint64> quantity;
    };
    const Case cases[] = {{" 7 ", 7}, {"+3", 3}, {"12", 12}, {"0", std::nullopt}, {"-2", std::nullopt},
                          {"2.5", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SampleRequestDialog::parseQuantity(QString::fromUtf8(c.text)), c.quantity);
    }
}

TEST(InventoryCards, ColoursAndDates) {
    // What a user tells apart: an empty shelf is red, a stocked one green; an approved request green, a refused
    // one red, any other status (letter case included) the orange of waiting.
    const auto looks = [](const QColor& colour) {
        // Sorts a colour into a coarse name, so a change of shade does not break the test. Qt
        // gives a hue of -1 for a colour without one, and pale colours below saturation 100 count
        // as grey too.
        const int hue = colour.hslHue();
        if (colour.hslSaturation() < 100 || hue < 0) return "grey";
        // Red lies on both sides of the point where the hue circle wraps: 350 and 10 are both red,
        // while 20 is already orange.
        if (hue < 15 || hue >= 340) return "red";
        if (hue < 50) return "orange";
        if (hue >= 80 && hue < 160) return "green";
        return "other";
    };
    InventoryItem empty;
    empty.quantityOnHand = 0;
    InventoryItem one;
    one.quantityOnHand = 1;
    EXPECT_STREQ(looks(stockCard(empty).accent), "red");
    EXPECT_STREQ(looks(stockCard(one).accent), "green");
    EXPECT_STREQ(looks(requestStatusColor(QStringLiteral("approved"))), "green");
    EXPECT_STREQ(looks(requestStatusColor(QStringLiteral("rejected"))), "red");
    EXPECT_STREQ(looks(requestStatusColor(QStringLiteral("pending"))), "orange");
    // The match is exact: "APPROVED" is not "approved" and falls to the waiting colour.
    EXPECT_STREQ(looks(requestStatusColor(QStringLiteral("APPROVED"))), "orange");

    // Both times lie close to midnight, where a conversion to local time could move the day: 00:10
    // UTC on Dec 1 is still Nov 30 anywhere west of UTC.
    EXPECT_EQ(inventoryDateText(QStringLiteral("2026-03-04T23:30:00+03:00")), QStringLiteral("Mar 04, 2026"));
    EXPECT_EQ(inventoryDateText(QStringLiteral("2026-12-01T00:10:00Z")), QStringLiteral("Dec 01, 2026"));
    // An unreadable date shows nothing, never today.
    EXPECT_EQ(inventoryDateText(QString()), QString());
    EXPECT_EQ(inventoryDateText(QStringLiteral("soon")), QString());
    SampleRequest undated;
    // The label stays when the request has no date; only the part after it is blank.
    EXPECT_EQ(requestCard(undated).secondLine, QStringLiteral("Date: "));
    // The status is the stored one in upper case, in both languages.
    SampleRequest pending;
    pending.status = QStringLiteral("pending");
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        EXPECT_EQ(requestCard(pending).trailing, QStringLiteral("PENDING")) << language;
    }
    // Later cases compare English texts, so the language is put back.
    switchLanguageForTests(QStringLiteral("en"));
}

class InventoryTest : public FieldOpsTest {
  protected:
    // The base set-up comes first because it prepares the service this one adds a route to. The
    // requests list is empty by default; each case chooses only its stock.
    void SetUp() override {
        FieldOpsTest::SetUp();
        connectivity->setOnline(false);
        service->route("GET", "marketing/sample-requests/", FakeResponse::json(200, stockEnvelope(Json::array())));
    }
    void serveStock(Json lines) {
        service->route("GET", "marketing/inventory/", FakeResponse::json(200, stockEnvelope(std::move(lines))));
    }
    // The caller owns the screen. As a local of the case it is destroyed before the fixture's
    // TearDown, while the controller it uses still exists.
    std::unique_ptr<InventoryScreen> openScreen() {
        auto screen = std::make_unique<InventoryScreen>(controller);
        screen->resize(700, 800);
        screen->show();
        return screen;
    }
};

// The second line has no details, so its entry must carry the `collateral` value 22 and not the
// line's own id 2. The case then follows that choice into the queued request.
TEST_F(InventoryTest, ItemsWithoutDetailsAreRequestedByTheirOwnId) {
    serveStock(Json::array({stockLineJson(1, 11, {{"id", 11}, {"name", "Panadol"}, {"item_type", "sample"}}, 4),
                            stockLineJson(2, 22, nullptr, 0)}));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return !screen->showsSpinner() && screen->stockModel()->rowCount() == 2; }));
    SampleRequestDialog* dialog = screen->openRequestDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->itemBox()->itemText(0), QStringLiteral("Panadol (SAMPLE)"));
    EXPECT_EQ(dialog->itemBox()->itemData(0).toLongLong(), 11);
    EXPECT_EQ(dialog->itemBox()->itemData(1).toLongLong(), 22);

    dialog->itemBox()->setCurrentIndex(1);
    dialog->quantityEdit()->setText(QStringLiteral("2.5"));
    // "2.5" is refused before anything is stored: the dialog stays open and the queue stays empty.
    run(dialog->submit());
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(queued().empty());

    // The dialog may be deleted once it closes. The guarded pointer then turns null, so the wait
    // below tests it before asking isClosed().
    QPointer<SampleRequestDialog> held(dialog);
    dialog->quantityEdit()->setText(QStringLiteral(" 7 "));
    // A double press sends one request.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // The button goes off within the click itself, before the event loop turns, which leaves the
    // second click nothing to press.
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !held || held->isClosed(); }));
    const auto actions = queued();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].endpoint, QStringLiteral("marketing/sample-requests/"));
    // Comparing the whole text also proves that no further field travels with the request.
    EXPECT_EQ(Json::parse(actions[0].payload.toStdString())["data"].dump(), R"({"collateral":22,"requested_qty":7})");
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(screen.get());
        return bar && bar->text() == QStringLiteral("Sample request queued!");
    }));
    // The message is taken out of the state once shown, so it cannot be shown again.
    EXPECT_FALSE(controller->state().successMessage.has_value());
}

TEST_F(InventoryTest, EmptyStockOpensNoDialogAndSaysWhy) {
    serveStock(Json::array());
    auto screen = openScreen();
    // The load must have ended: pressed earlier, the screen would answer that the stock is still
    // loading instead of that it is empty.
    ASSERT_TRUE(waitFor([&] {
        return !service->requestsTo("GET", "marketing/sample-requests/").empty() && !controller->state().isLoading;
    }));
    EXPECT_EQ(screen->openRequestDialog(), nullptr);
    EXPECT_EQ(SnackBar::current(screen.get())->text(), QStringLiteral("No catalog items available to request."));
    EXPECT_EQ(screen->stockEmpty()->text(), QStringLiteral("No inventory items found."));
}

TEST_F(InventoryTest, RequestSamplesAfterAFailedOrRunningLoadSaysSoAtOnce) {
    struct Case {
        const char* name;
        FakeResponse stock;
        bool waitForEnd;
        QString english;
        QString arabic;
    };
    const Case cases[] = {
        {"failed", FakeResponse::json(500, {{"message", "Stock service down"}}), true,
         QStringLiteral("Your stock could not be loaded, so there is nothing to request from yet. Refresh (F5) to try again."),
         QStringLiteral("تعذر تحميل المخزون، لذا لا توجد أصناف لطلبها بعد. حدّث الصفحة (F5) للمحاولة مجدداً.")},
        {"still loading", FakeResponse::never(), false, QStringLiteral("Your stock is still loading. Try again in a moment."),
         QStringLiteral("لا يزال المخزون قيد التحميل. حاول مجدداً بعد لحظات.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->route("GET", "marketing/inventory/", c.stock);
        auto screen = openScreen();
        // Only the sending of the request is awaited here, since the stock answer of the second
        // case never comes.
        ASSERT_TRUE(waitFor([&] { return !service->requestsTo("GET", "marketing/inventory/").empty(); }));
        if (c.waitForEnd) {
            ASSERT_TRUE(waitFor([&] { return !controller->state().isLoading; }));
        }
        // The load's own failure may be on screen; the answer to the press waits its turn behind it, never taking
        // away a message the user has not read.
        for (const auto& [language, text] : {std::pair{"en", c.english}, std::pair{"ar", c.arabic}}) {
            switchLanguageForTests(QString::fromLatin1(language));
            // Null when no bar is up. With one up, the new message has to queue behind it, so
            // latestSnackBar() and current() differ.
            const SnackBar* before = SnackBar::current(screen.get());
            EXPECT_EQ(screen->openRequestDialog(), nullptr);
            ASSERT_NE(latestSnackBar(screen.get()), nullptr);
            EXPECT_EQ(latestSnackBar(screen.get())->text(), text);
            EXPECT_EQ(latestSnackBar(screen.get())->kind(), SnackBar::Kind::error);
            if (before) {
                EXPECT_EQ(SnackBar::current(screen.get()), before) << "the bar on screen stays";
            }
        }
        switchLanguageForTests(QStringLiteral("en"));
        screen.reset();
        // Without this the next case's wait for a stock request would be met by the request of
        // this one.
        service->clearRequests();
    }
}

TEST_F(InventoryTest, DetailsThatAreNoMapFailTheLoadInRed) {
    // The details are a string instead of an object, which must fail the whole load rather than
    // yield a card without a name.
    serveStock(Json::array({stockLineJson(1, 11, "Panadol", 4)}));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(screen.get());
        return bar && bar->kind() == SnackBar::Kind::error;
    }));
    EXPECT_TRUE(screen->stockModel()->cards().isEmpty());
    // The requests are not even asked for: the load stops at the stock it could not read.
    EXPECT_TRUE(service->requestsTo("GET", "marketing/sample-requests/").empty());
    EXPECT_FALSE(controller->state().errorMessage.has_value());
}

TEST_F(InventoryTest, ListenerShowsSuccessThenErrorAndClearsBoth) {
    serveStock(Json::array());
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] {
        return !service->requestsTo("GET", "marketing/sample-requests/").empty() && !controller->state().isLoading;
    }));
    // The request is queued, then the reload fails: the success text stays in the state beside the error.
    service->routeSequence("GET", "marketing/inventory/", {FakeResponse::json(500, {{"message", "Stock service down"}})});
    while (SnackBar* bar = SnackBar::current(screen.get())) bar->dismiss();
    // Attached after the earlier bars are dismissed, so the record holds just what the request
    // below brings up.
    SnackBarRecorder recorder(screen.get());
    run(controller->requestSample(5, 1));
    // The reload runs on after the request is stored; its failure waits behind the confirmation on screen.
    ASSERT_TRUE(waitFor([&] { return !SnackBar::waiting(screen.get()).isEmpty() && !controller->state().isLoading; }));
    ASSERT_NE(SnackBar::current(screen.get()), nullptr);
    EXPECT_EQ(SnackBar::current(screen.get())->text(), QStringLiteral("Sample request queued!"));
    // The error is shown only when the confirmation leaves, so the test dismisses it instead of
    // waiting for it to expire.
    SnackBar::current(screen.get())->dismiss();
    ASSERT_TRUE(waitFor([&] { return recorder.shown().size() >= 2u; }));
    const auto& shown = recorder.shown();
    // The wait accepts two or more, so this is where a repeated message would fail.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (SnackBarRecorder::Shown{SnackBar::Kind::success, QStringLiteral("Sample request queued!")}));
    EXPECT_EQ(shown[1].kind, SnackBar::Kind::error);
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("Stock service down")));
    EXPECT_FALSE(controller->state().successMessage.has_value());
    EXPECT_FALSE(controller->state().errorMessage.has_value());
}

}  // namespace
