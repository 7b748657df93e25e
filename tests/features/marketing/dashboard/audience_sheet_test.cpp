// The audience drilldown sheet against the real workspace controller and the fake REST service.
#include "core/platform/url_launcher.h"
#include "features/marketing/ui/audience_drilldown_sheet.h"
#include "features/marketing/ui/audience_list.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/elided_label.h"
#include "tests/features/marketing/dashboard/dashboard_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QLineEdit>
#include <QToolButton>
#include <QScrollBar>

namespace {

// One row carries the figures of all sectors, so the same helper serves any sheet. The name
// doubles as the id, so rows with different names are also different records.
Json facility(const std::string& name, const std::string& phone = "+967771000001") {
    return {{"id", name},
            {"name", name},
            {"contact_person", "Dr. Salma Yahya"},
            {"phone", phone},
            {"governorate", "Sanaa"},
            {"region", "Old City"},
            {"specialty", "cardiology"},
            {"patients_count", 120},
            {"doctors_count", 4},
            {"staff_count", 9},
            {"prescriptions_count", 300},
            {"catalog_count", 80},
            {"live_stock_qty", 1500},
            {"total_sales_yer", 1234567.0},
            {"sku_count", 200},
            {"b2b_sales_yer", 2100000.0},
            {"mfg_purchases_yer", 1800000.0}};
}

Json results(const std::vector<std::string>& names) {
    Json rows = Json::array();
    for (const auto& n : names) rows.push_back(facility(n));
    return {{"status", "success"}, {"results", rows}};
}

// Stands in for the system's launcher: it keeps the addresses in order and reports success, so
// nothing opens outside the test.
class RecordingLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        urls.push_back(url);
        co_return true;
    }
    std::vector<QUrl> urls;
};

class AudienceSheetTest : public DashboardTest {
  protected:
    // The sheet has no parent, so the caller owns it and decides when it closes. It is sized and
    // shown here because the tests click on it, grab it and read its layout.
    std::unique_ptr<AudienceDrilldownSheet> openSheet(const QString& sector, const QString& title = "Clinics") {
        auto sheet = std::make_unique<AudienceDrilldownSheet>(sector, title, controller);
        sheet->resize(600, 800);
        sheet->show();
        return sheet;
    }
    // Lists the drilldown queries in the order they were sent, decoded so that they compare as
    // plain text.
    QStringList queries() {
        QStringList list;
        for (const auto& r : service->requestsTo("GET", "marketing/audience/drilldown/"))
            list << r.query.toString(QUrl::FullyDecoded);
        return list;
    }
    QStringList shownNames(const AudienceDrilldownSheet& sheet) {
        QStringList names;
        for (const auto& row : sheet.listModel()->rows()) names << row.name;
        return names;
    }
};

TEST_F(AudienceSheetTest, OpeningSendsTheTypeAloneAndEveryKeystrokeSearchesAtOnce) {
    service->route("GET", "marketing/audience/drilldown/", [](const RecordedRequest& r) {
        // The reply names the term it answers, so the rows on screen show which search they came
        // from.
        const QString q = r.query.queryItemValue("q");
        if (q.isEmpty()) return FakeResponse::json(200, results({"Al-Noor Clinic", "Clinic of Hope"}));
        return FakeResponse::json(200, results({"Match for " + q.toStdString()}));
    });
    auto sheet = openSheet("clinics");
    // The event loop hasn't run since the sheet was shown, so no reply can have been handled yet
    // and the skeleton is what a user sees first.
    EXPECT_EQ(sheet->content(), AudienceDrilldownSheet::Content::skeleton);
    ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::list; }));
    EXPECT_EQ(queries(), QStringList({"type=clinics"}));
    EXPECT_EQ(shownNames(*sheet), QStringList({"Al-Noor Clinic", "Clinic of Hope"}));

    // Two keys make two requests, "n" and then "no", with no delay that would merge them. With the
    // opening request that makes three.
    QTest::keyClicks(sheet->searchField(), "no");
    ASSERT_TRUE(waitFor([&] { return queries().size() == 3; }));
    EXPECT_EQ(queries(), QStringList({"type=clinics", "type=clinics&q=n", "type=clinics&q=no"}));
    ASSERT_TRUE(waitFor([&] { return shownNames(*sheet) == QStringList({"Match for no"}); }));

    service->clearRequests();
    // Both calls change the text, so both send a request, although the term is blank each time
    // once the spaces are trimmed.
    sheet->searchField()->setText("  ");
    sheet->searchField()->clear();
    ASSERT_TRUE(waitFor([&] { return queries().size() == 2; }));
    EXPECT_EQ(queries(), QStringList({"type=clinics", "type=clinics"})) << "blank sends no q";
    // Spaces around a term are cut before it is sent: "  hope " goes out as q=hope.
    sheet->searchField()->setText("  hope ");
    ASSERT_TRUE(waitFor([&] { return queries().size() == 3; }));
    EXPECT_EQ(queries().last(), "type=clinics&q=hope");

    // A sheet of another sector opens on the skeleton, not on the rows this one left in the workspace.
    ASSERT_TRUE(waitFor([&] { return !controller->state().audienceFacilities.isEmpty(); }));
    // The wait above made sure that the workspace still holds rows when this sheet goes. Only then
    // does the skeleton of the next sheet prove that rows of another sector are ignored.
    sheet.reset();
    auto other = openSheet("pharmacies");
    EXPECT_EQ(other->content(), AudienceDrilldownSheet::Content::skeleton);
}

TEST_F(AudienceSheetTest, TheReplyOfASearchTypedOverSinceNeverShows) {
    auto sheet = openSheet("pharmacies");
    service->route("GET", "marketing/audience/drilldown/", [](const RecordedRequest& r) {
        const QString q = r.query.queryItemValue("q");
        // The reply to "a" is held back while the one to "ab" comes at once, so the two arrive in
        // reverse order.
        if (q == "a") return FakeResponse::json(200, results({"Old A"})).after(300);
        return FakeResponse::json(200, results({"Newest " + q.toStdString()}));
    });
    settle();
    // The event loop doesn't run between the two changes, so "ab" is asked for while "a" is still
    // unanswered.
    sheet->searchField()->setText("a");
    sheet->searchField()->setText("ab");
    ASSERT_TRUE(waitFor([&] { return shownNames(*sheet) == QStringList({"Newest ab"}); }));
    // Waits beyond the 300 of the delayed reply. Checked any earlier, the list would be right
    // simply because the old reply hadn't come.
    QTest::qWait(450);
    EXPECT_EQ(shownNames(*sheet), QStringList({"Newest ab"}));
}

TEST_F(AudienceSheetTest, RefusedOrMisplacedRowsShowTheEmptyText) {
    struct Case {
        const char* what;
        FakeResponse reply;
    } cases[] = {
        {"rows under data", FakeResponse::json(200, {{"status", "success"}, {"data", {{"results", {facility("X")}}}}})},
        {"not a success", FakeResponse::json(200, {{"status", "error"}, {"results", {facility("X")}}})},
        {"a server failure", FakeResponse::json(500, {{"message", "down"}})},
        {"results not a list", FakeResponse::json(200, {{"status", "success"}, {"results", {{"name", "X"}}}})},
    };
    for (const Case& c : cases) {
        // Set before the sheet is created, so the opening request already gets this case's reply.
        service->route("GET", "marketing/audience/drilldown/", c.reply);
        auto sheet = openSheet("clinics");
        // A new sheet begins with the skeleton, so reaching the empty state shows that the reply
        // was handled and its rows refused.
        ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::empty; })) << c.what;
        EXPECT_EQ(sheet->emptyLabel()->text(), "No facilities found.") << c.what;
    }
    // While another operation loads and there are no rows, the skeleton shows.
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json::array()).after(200));
    // The drilldown route still gives the last reply of the table, whose results are no list, so
    // this sheet settles on the empty text before the other load begins.
    auto sheet = openSheet("clinics");
    ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::empty; }));
    // The task runs up to its first wait as soon as it is called, so the loading flag is already
    // up on the next line. It is kept in a variable and finished at the end, so the load doesn't
    // outlive the test.
    auto campaigns = controller->loadCampaigns();
    EXPECT_EQ(sheet->content(), AudienceDrilldownSheet::Content::skeleton);
    run(std::move(campaigns));
}

TEST_F(AudienceSheetTest, CardsCarryLongAndArabicNamesAndTheChatButtonOpensWhatsApp) {
    auto launcher = std::make_shared<RecordingLauncher>();
    // The installed launcher is shared by the whole process, so the current one is kept and put
    // back after the click.
    auto previous = UrlLauncher::installed();
    UrlLauncher::install(launcher);
    // The first card is the hard one: a 30000-letter name, and a phone number written with a space
    // and dashes.
    Json rows = Json::array({facility(std::string(30000, 'W'), "+967 771-000-777"), facility("صيدلية الشفاء"),
                             facility("Clinic C")});
    service->route("GET", "marketing/audience/drilldown/",
                   FakeResponse::json(200, {{"status", "success"}, {"results", rows}}));
    auto sheet = openSheet("pharmacies", "Partner Pharmacies");
    ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::list; }));
    settle();
    EXPECT_EQ(sheet->listModel()->rowCount(), 3);
    EXPECT_EQ(sheet->titleLabel()->text(), "Partner Pharmacies");
    // Grabbing paints the sheet at once, which makes the delegate lay out the long and the Arabic
    // name.
    const QImage picture = sheet->grab().toImage();
    EXPECT_FALSE(picture.isNull());

    const QModelIndex first = sheet->listModel()->index(0, 0);
    // The chat button is painted by the delegate and is no widget of its own, so its place has to
    // be computed. The delegate needs the card's rectangle and the layout direction, and both must
    // match what the view uses or the click would miss.
    QStyleOptionViewItem option;
    option.rect = sheet->listView()->visualRect(first);
    option.direction = sheet->listView()->layoutDirection();
    const QPoint chat = sheet->delegate()->chatButtonRect(option).center();
    QTest::mouseClick(sheet->listView()->viewport(), Qt::LeftButton, {}, chat);
    ASSERT_TRUE(waitFor([&] { return !launcher->urls.empty(); }));
    // The space and the dashes are dropped and the plus stays: "+967 771-000-777" becomes
    // +967771000777.
    EXPECT_EQ(launcher->urls.front().toString(), "https://wa.me/+967771000777");
    UrlLauncher::install(previous);

    saveScreenshot(sheet.get(), QStringLiteral("audience_pharmacies_en"));
    // The sheet stays open during the switch, so its texts have to change in place; the
    // placeholder of the search field shows that they did.
    switchLanguageForTests(QStringLiteral("ar"));
    settle();
    EXPECT_EQ(sheet->searchField()->placeholderText(), QString::fromUtf8("ابحث في هذه الفئة..."));
    saveScreenshot(sheet.get(), QStringLiteral("audience_pharmacies_ar"));
}

TEST_F(AudienceSheetTest, TheDashboardsTilesOpenTheSheetOfTheirSector) {
    // All sectors get the same two rows, since what differs per tile is read from the sheet
    // itself: its sector and its title.
    service->route("GET", "marketing/audience/drilldown/", FakeResponse::json(200, results({"Row 1", "Row 2"})));
    openRouter([this] { return new MarketingDashboardScreen(controller); });
    auto* screen = qobject_cast<MarketingDashboardScreen*>(router->currentPage());
    ASSERT_NE(screen, nullptr);
    const struct {
        int tile;
        const char* sector;
        const char* title;
    } tiles[] = {{0, "clinics", "Clinics & Solo Practices"},    {1, "hospitals", "Hospitals & Medical Centers"},
                 {2, "doctors", "Physicians & Consultants"},    {3, "pharmacies", "Partner Pharmacies"},
                 {4, "wholesalers", "Wholesalers & Suppliers"}};
    for (const auto& t : tiles) {
        screen->openSector(t.tile);
        settle();
        // The sheet is found through the window's object tree, which holds it only while it is
        // open.
        auto* sheet = screen->window()->findChild<AudienceDrilldownSheet*>();
        ASSERT_NE(sheet, nullptr) << t.sector;
        EXPECT_EQ(sheet->sector(), t.sector);
        EXPECT_EQ(sheet->titleLabel()->text(), t.title);
        // The product is cut to whole pixels: a window 805 high gives 708.4, so the sheet is 708
        // high.
        EXPECT_EQ(sheet->height(), static_cast<int>(screen->window()->height() * AudienceDrilldownSheet::kHeightShare))
            << "88 % of the window";
        ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::list; })) << t.sector;
        saveScreenshot(screen->window(), QStringLiteral("audience_sheet_%1_en").arg(t.sector));
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        // Waits until the sheet is destroyed, not just hidden. findChild also returns hidden
        // children, so the next pass could otherwise pick up this sheet and read the wrong sector.
        ASSERT_TRUE(waitFor([&] { return !screen->window()->findChild<AudienceDrilldownSheet*>(); })) << t.sector;
    }
}

}  // namespace
