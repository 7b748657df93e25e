/*
 * Drives the campaign list screen inside the fixture's window, with clicks, keys and resizes,
 * against replies set on the fake service. A reply travels through the controller into the
 * workspace state, from which the screen chooses between placeholders, empty state and grid. Tests
 * that depend on a particular reply register it before opening the screen, because opening it
 * starts the load. Two tests skip that path for their main checks and call the static functions
 * that choose the content and build a card's texts.
 */
#include "features/marketing/ui/campaign_card_delegate.h"
#include "features/marketing/ui/campaign_list_model.h"
#include "tests/features/marketing/campaigns/campaigns_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QListView>
#include <QPushButton>
#include <QToolButton>

class CampaignsScreenTest : public CampaignScreensTest {};

TEST_F(CampaignsScreenTest, ContentFollowsLoadingAndTheHeldCampaigns) {
    MarketingWorkspaceState state;
    Campaign one;
    one.id = 1;
    struct Case {
        bool loading;
        bool withCampaigns;
        CampaignsScreen::Content content;
    };
    // Held campaigns decide first and give the grid whether or not a load runs. The loading flag
    // matters only for an empty list, where it separates placeholders from the empty state.
    const Case cases[] = {{true, false, CampaignsScreen::Content::placeholders},
                          {false, false, CampaignsScreen::Content::empty},
                          {true, true, CampaignsScreen::Content::grid},  // a reload keeps its cards
                          {false, true, CampaignsScreen::Content::grid}};
    for (const Case& c : cases) {
        state.isLoading = c.loading;
        state.campaigns = c.withCampaigns ? QList<Campaign>{one} : QList<Campaign>{};
        EXPECT_EQ(CampaignsScreen::contentFor(state), c.content) << c.loading << c.withCampaigns;
    }
}

TEST_F(CampaignsScreenTest, LoadsAfterTheFirstFrameShowsPlaceholdersThenTheGridAndKeepsItThroughAReload) {
    // The delayed reply keeps the load pending long enough for the placeholders, and later the
    // grid during a reload, to be observed.
    service->route("GET", "marketing/campaigns/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"data", {campaignJson(1, "Spring", 3, 1), campaignJson(2, "حملة عدن")}}})
                       .after(150));
    auto* screen = open<CampaignsScreen>(QStringLiteral("/marketing/campaigns"));
    ASSERT_NE(screen, nullptr);
    // The load starts only after the first frame, so the flag is waited for instead of being
    // expected as soon as the page is open.
    ASSERT_TRUE(waitFor([&] { return state().isLoading; }));
    EXPECT_EQ(screen->content(), CampaignsScreen::Content::placeholders);
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignsScreen::Content::grid; }));
    EXPECT_EQ(screen->model()->rowCount(), 2);
    EXPECT_EQ(service->requestsTo("GET", "marketing/campaigns/").size(), 1u);
    saveScreenshot(window.get(), "campaigns_grid_en_1280");

    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    // Checked without running the event loop in between: the click itself must start the load, and
    // the delayed reply can't have arrived yet.
    ASSERT_TRUE(state().isLoading);
    EXPECT_EQ(screen->content(), CampaignsScreen::Content::grid);
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
    // A widget gets the keyboard focus only in an active window, so the activation is waited for
    // before the grid is focused and F5 is sent.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    screen->grid()->setFocus();
    QTest::keyClick(screen->grid(), Qt::Key_F5);
    // Three requests in total: the first load, the refresh button and F5.
    ASSERT_TRUE(waitFor([&] { return service->requestsTo("GET", "marketing/campaigns/").size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
}

TEST_F(CampaignsScreenTest, AFailedFirstLoadShowsTheEmptyStateWhoseButtonLaunches) {
    service->route("GET", "marketing/campaigns/", FakeResponse::json(500, {{"detail", "down"}}));
    auto* screen = open<CampaignsScreen>(QStringLiteral("/marketing/campaigns"));
    // A failed load ends without campaigns and with the loading flag down, which is the same state
    // as an empty list.
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignsScreen::Content::empty && !state().isLoading; }));
    EXPECT_FALSE(snack()) << "the list shows no message of its own";
    saveScreenshot(window.get(), "campaigns_empty_en_1280");
    QTest::mouseClick(screen->emptyLaunchButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/campaigns/create"));
}

TEST_F(CampaignsScreenTest, HeaderButtonsAndACardTapPushTheirRoutes) {
    service->route("GET", "marketing/campaigns/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {campaignJson(42, "Spring")}}}));
    auto* screen = open<CampaignsScreen>(QStringLiteral("/marketing/campaigns"));
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignsScreen::Content::grid; }));
    QTest::mouseClick(screen->importButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/import-wizard"));
    // The buttons belong to the list page, so the pushed page is popped before the next button is
    // pressed.
    router->pop();
    settle();
    QTest::mouseClick(screen->launchButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/campaigns/create"));
    router->pop();
    settle();
    // The item view takes mouse input on its viewport, and visualRect answers in viewport
    // coordinates, so the centre of this rectangle hits the first card.
    const QRect card = screen->grid()->visualRect(screen->model()->index(0, 0));
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, card.center());
    // The whole stack is compared: the two popped pages are gone, and the card's id 42 has become
    // the last part of the route.
    EXPECT_EQ(router->locations(), QStringList({"/start", "/marketing/campaigns", "/marketing/campaigns/42"}));
}

TEST_F(CampaignsScreenTest, ColumnsFollowTheWindowWidth) {
    auto* screen = open<CampaignsScreen>(QStringLiteral("/marketing/campaigns"));
    for (auto [width, columns] : {std::pair{600, 1}, {601, 2}, {950, 2}, {951, 3}}) {
        // The fixture's layout has no margins, so the router's view gets the window's full width.
        // The new width reaches the screen through events, hence the settle before the columns are
        // read.
        window->resize(width, 800);
        settle();
        EXPECT_EQ(screen->columns(), columns) << width;
    }
}

TEST_F(CampaignsScreenTest, CardTextsFigureLabelsAndLanguage) {
    Campaign campaign;
    campaign.id = 3;
    // An extremely long name must not upset the building of the card.
    campaign.name = QString(30000, QLatin1Char('N'));
    campaign.status = QStringLiteral("paused");
    campaign.totalLeads = 3;
    campaign.convertedLeads = 1;
    campaign.startDate = QStringLiteral("2026-03-01");
    CampaignCard card = CampaignCardDelegate::buildCampaignCard(campaign);
    EXPECT_EQ(card.status, QStringLiteral("PAUSED"));
    EXPECT_FALSE(card.active);
    EXPECT_EQ(card.description, QStringLiteral("No strategy description configured."));
    EXPECT_EQ(card.totalLabel, QStringLiteral("Total Campaign Leads"));
    EXPECT_EQ(card.convertedLabel, QStringLiteral("Onboarded Nodes"));
    EXPECT_EQ(card.roiText, QStringLiteral("33% Expected ROI"));
    EXPECT_DOUBLE_EQ(card.barShare, 1.0 / 3);
    EXPECT_EQ(card.startText, QStringLiteral("Starts: 2026-03-01"));

    // 5 converted of 3 leads is a share of about 1.67, which the bar holds at 1.
    campaign.convertedLeads = 5;
    EXPECT_DOUBLE_EQ(CampaignCardDelegate::buildCampaignCard(campaign).barShare, 1.0) << "over 1 draws full";

    switchLanguageForTests(QStringLiteral("ar"));
    // A card carries finished texts, so it has to be built again after the language changes.
    card = CampaignCardDelegate::buildCampaignCard(campaign);
    EXPECT_EQ(card.totalLabel, QStringLiteral("إجمالي عملاء الحملة"));
    EXPECT_TRUE(card.roiText.endsWith(QStringLiteral("العائد المتوقع")));
    EXPECT_EQ(card.description, QStringLiteral("No strategy description configured.")) << "English only";
    EXPECT_EQ(card.status, QStringLiteral("PAUSED")) << "the status in upper case in both languages";
}

TEST_F(CampaignsScreenTest, PicturesInBothLanguagesWideAndNarrow) {
    // The rows cover different drawing cases: 5 of 12 converted, an Arabic name with another
    // status, a 30000-letter name without leads, and 9 converted of 4, which fills the bar.
    Json list = Json::array();
    list.push_back(campaignJson(1, "Spring Cardiology Push", 12, 5));
    list.push_back(campaignJson(2, "حملة اللقاحات في عدن", 3, 1, "completed"));
    list.push_back(campaignJson(3, std::string(30000, 'W'), 0, 0));
    list.push_back(campaignJson(4, "Pharmacy Shelf Expansion", 4, 9));
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, {{"status", "success"}, {"data", list}}));
    auto* screen = open<CampaignsScreen>(QStringLiteral("/marketing/campaigns"));
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignsScreen::Content::grid; }));
    // The cards animate when they first appear. The wait outlasts that animation so that no
    // picture catches a card halfway.
    QTest::qWait(CampaignCardDelegate::kEntranceMs + 400);
    EXPECT_FALSE(screen->delegate()->isEntering());
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        // 1280 gives three columns and 600 is the widest window with one. The same screen is kept
        // for all four pictures, so it also has to follow the language and the size while open.
        for (int width : {1280, 600}) {
            window->resize(width, 800);
            settle();
            saveScreenshot(window.get(), QStringLiteral("campaigns_%1_%2").arg(language).arg(width));
        }
    }
}
