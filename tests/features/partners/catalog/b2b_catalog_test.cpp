/*
 * Checks the supplier's B2B catalog from its parts up to the whole screen. The first two tests use
 * the cart and the product parser alone; the others open the screen in a window against a fake
 * service, step quantities, send the order and read the snack bar. Quantities go from the cards
 * into the cart, and the cart supplies both the button's count and the body of the POST. The route
 * for the catalog has to be set before open(), because the screen asks for it as soon as it is
 * shown.
 */
#include "features/distribution/state/supplier_entries.h"
#include "features/partners/ui/b2b_catalog_screen.h"
#include "shell/home/primary_app_bar.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Reaching 0 removes a product, so its place is lost. Here 1 and 2 enter in that order, 1 drops
// out and comes back behind 2, while the second step on 2 leaves it where it was: the result is 2
// with quantity 2, then 1 with quantity 1.
TEST(B2bCatalogCart, KeepsFirstEntryOrderAndReentryGoesLast) {
    B2bCatalogCart cart;
    const qint64 a = 1, b = 2;
    cart.increment(a);
    cart.increment(b);
    cart.decrement(a);
    cart.decrement(a);  // at 0: nothing
    cart.increment(a);
    cart.increment(b);
    EXPECT_EQ(cart.items(), Json::parse(R"([{"medication_id": 2, "quantity": 2}, {"medication_id": 1, "quantity": 1}])"));
    EXPECT_EQ(cart.size(), 2);
    // Stepping down an id that was not in the cart must not create an entry for it.
    cart.decrement(3);
    EXPECT_EQ(cart.size(), 2);
}

// An entry is shown only if its id is a JSON integer: "1" as text and 1.5 are both refused. The
// price is written as it came, so the text "12.50" keeps its last zero while the number 12.5 gives
// "$12.5"; absent and null both give "$0.00". Only the boolean true promotes, not "true" or 1.
TEST(B2bCatalogProduct, ShownFieldsAndEntriesThatCannotBeShown) {
    struct Case {
        const char* json;
        bool shown;
        QString price;
        bool promoted;
    };
    const std::vector<Case> cases = {
        {R"({"id": 1})", true, "$0.00", false},
        {R"({"id": 1, "price": null})", true, "$0.00", false},
        {R"({"id": 1, "price": "12.50", "is_promoted": true})", true, "$12.50", true},
        {R"({"id": 1, "price": 12.5, "is_promoted": "true"})", true, "$12.5", false},
        {R"({"id": 1, "price": 12, "is_promoted": 1})", true, "$12", false},
        {R"({"id": "1"})", false, "", false},
        {R"({"id": 1.5})", false, "", false},
        {R"({"name": "no id"})", false, "", false},
    };
    for (const Case& c : cases) {
        const auto product = B2bCatalogProduct::fromJson(Json::parse(c.json));
        // A mismatch ends the test here, so the line below skips just those entries that were
        // expected to be refused and the later reads have a product to look at.
        ASSERT_EQ(product.has_value(), c.shown) << c.json;
        if (!product) continue;
        EXPECT_EQ(product->price, c.price) << c.json;
        EXPECT_EQ(product->isPromoted, c.promoted) << c.json;
    }
    const auto named = B2bCatalogProduct::fromJson(Json::parse(
        R"({"id": 3, "name": "Amoxicillin", "strength": "500mg", "supplier_name": "Yemen Pharma", "form": "Capsule"})"));
    EXPECT_EQ(named->title, "Amoxicillin 500mg");
    EXPECT_EQ(named->details, "Yemen Pharma | Capsule");
}

// The window is the parent of the screen, so deleting the window also deletes the screen; the
// screen pointer is not to be used after that.
class B2bCatalogScreenTest : public DistributionTest {
protected:
    // The workspace entry is reset here and again in TearDown, so that no supplier state passes
    // from one test to the next. The third catalog entry has a text id and is there to be left out
    // of the shown products.
    void SetUp() override {
        DistributionTest::SetUp();
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        resetSupplierWorkspaceEntryForTesting();
        const Json catalog = Json::array({{{"id", 11}, {"name", "Amoxicillin"}, {"strength", "500mg"}, {"price", "4.25"},
                                           {"is_promoted", true}},
                                          {{"id", 12}, {"name", "Paracetamol"}, {"price", 3.5}},
                                          {{"id", "x"}, {"name", "Hidden"}}});
        service->route("GET", "marketing/supplier/b2b-catalog/", FakeResponse::json(200, {{"data", catalog}}));
    }
    // The order matters: the window goes first, then the deletions that were put off with
    // deleteLater are carried out, and only then is the fixture below taken down. Otherwise
    // widgets could outlive the service they talk to.
    void TearDown() override {
        delete window;
        window = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        switchLanguageForTests(QStringLiteral("en"));
        resetSupplierWorkspaceEntryForTesting();
        DistributionTest::TearDown();
    }
    // Waits for two things together. No spinner alone could also be true before the load has
    // begun, and a recorded request alone says nothing about its reply having been handled.
    B2bCatalogScreen* open() {
        window = new QWidget;
        window->resize(1280, 800);
        screen = new B2bCatalogScreen(window);
        screen->setGeometry(window->rect());
        window->show();
        QApplication::processEvents();
        waitUntil([this] { return !service->requests().empty() && !screen->showsSpinner(); });
        return screen;
    }
    // An empty string means that no snack bar is up, which lets the tests wait for the text to
    // become non-empty.
    QString snackText() {
        SnackBar* bar = SnackBar::current(window);
        return bar ? bar->text() : QString();
    }
    QWidget* window = nullptr;
    B2bCatalogScreen* screen = nullptr;
};

TEST_F(B2bCatalogScreenTest, StepsCountProductsAndAFailedOrderKeepsTheCart) {
    open();
    EXPECT_EQ(screen->shownProducts(), (QList<qint64>{11, 12}));
    EXPECT_FALSE(screen->sendButton()->isVisible());
    // Stepping down from 0 leaves the cart empty, and an empty cart hides the send button.
    screen->stepDown(11);
    EXPECT_FALSE(screen->sendButton()->isVisible());
    // Five steps on two products make ten pieces, yet the button says 2, since it counts products
    // and not quantities.
    for (int i = 0; i < 5; ++i) {
        screen->stepUp(11);
        screen->stepUp(12);
    }
    EXPECT_TRUE(screen->sendButton()->isVisible());
    EXPECT_EQ(screen->sendButton()->text(), "Send Order (2)");
    saveScreenshot(window, "b2b_catalog_en_1280");

    // The delayed reply keeps the first order under way while the second click arrives. The single
    // POST counted below shows that the second click sent nothing.
    service->route("POST", "marketing/supplier/b2b-catalog/", FakeResponse::json(500, {{"message", "down"}}).after(60));
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    EXPECT_NE(window->findChild<ModalDialog*>("CatalogProgressDialog"), nullptr);
    waitUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(service->requestsTo("POST", "marketing/supplier/b2b-catalog/").size(), 1u);
    EXPECT_EQ(snackText(), "❌ Failed to submit order.");
    // The cart stays filled after the failure, so the user can send the same order again.
    EXPECT_EQ(screen->cart().size(), 2);
    EXPECT_EQ(service->lastRequest().json(),
              Json::parse(R"({"items": [{"medication_id": 11, "quantity": 5}, {"medication_id": 12, "quantity": 5}]})"));
}

// Two entries with one id are two cards, each with its own figure: a step on either card shows on both, as they
// are one product of the order.
TEST_F(B2bCatalogScreenTest, EntriesThatRepeatAnIdEachShowTheirCount) {
    // This route replaces the one set in SetUp and therefore has to come before open().
    const Json catalog = Json::array({{{"id", 11}, {"name", "Amoxicillin"}}, {{"id", 11}, {"name", "Amoxicillin 2"}}});
    service->route("GET", "marketing/supplier/b2b-catalog/", FakeResponse::json(200, {{"data", catalog}}));
    open();
    const auto cards = screen->findChildren<QWidget*>("CatalogProductCard");
    ASSERT_EQ(cards.size(), 2);
    // One click on each card adds up to 2 under id 11, and both cards have to show the sum, not
    // their own single click.
    QTest::mouseClick(cards[1]->findChild<QToolButton*>("CatalogPlus"), Qt::LeftButton);
    QTest::mouseClick(cards[0]->findChild<QToolButton*>("CatalogPlus"), Qt::LeftButton);
    for (QWidget* card : cards) EXPECT_EQ(card->findChild<QLabel*>("CatalogQuantity")->text(), "2");
    EXPECT_EQ(screen->cart().items(), Json::parse(R"([{"medication_id": 11, "quantity": 2}])"));
}

TEST_F(B2bCatalogScreenTest, ASuccessfulOrderEmptiesTheCartInArabicToo) {
    switchLanguageForTests(QStringLiteral("ar"));
    open();
    screen->stepUp(12);
    EXPECT_EQ(screen->sendButton()->text(), "إرسال الطلب (1)");
    // Just one product of the catalog, id 11, has is_promoted set, so the badge found here is the
    // one on its card.
    EXPECT_NE(screen->findChild<QLabel*>("CatalogPromoted"), nullptr);
    EXPECT_EQ(screen->findChild<QLabel*>("CatalogPromoted")->text(), "⭐ مميز");
    saveScreenshot(window, "b2b_catalog_ar_1280");
    service->route("POST", "marketing/supplier/b2b-catalog/", FakeResponse::json(200, {{"status", "success"}}));
    screen->submitOrder();
    waitUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "✅ تم إرسال طلب الشراء بنجاح!");
    EXPECT_TRUE(screen->cart().isEmpty());
    EXPECT_FALSE(screen->sendButton()->isVisible());
    // Emptying the cart has to reach the cards as well, or they would go on showing the quantities
    // of an order already sent.
    for (auto* quantity : screen->findChildren<QLabel*>("CatalogQuantity")) EXPECT_EQ(quantity->text(), "0");
    // The catalog is not reloaded after an order.
    EXPECT_EQ(service->requestsTo("GET", "marketing/supplier/b2b-catalog/").size(), 1u);
}

}  // namespace
