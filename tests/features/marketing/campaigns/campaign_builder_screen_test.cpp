/*
 * Exercises the screen that picks leads by filters, previews how many match and imports them into
 * a campaign, all against a fake service. The fixture sets the replies, opens the screen above the
 * campaign list and forgets the opening traffic, so that a test counts the requests it caused
 * itself. Filters travel from the boxes into targetingFilters(), and from there into the query of
 * the delayed preview and the body of the import. The fake count depends on the number of filters,
 * which ties a shown figure to the request behind it. Timing matters throughout: several tests
 * wait longer than the preview pause to prove that nothing was sent.
 */
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/lottie_view.h"
#include "tests/features/marketing/campaigns/campaigns_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

namespace {

// Picks an entry by its data, as a user would. QComboBox emits activated for user input but not
// for setCurrentIndex(), so the signal is emitted by hand; without it, a slot connected to
// activated would not run.
void choose(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    // A fatal assertion leaves this helper, not the calling test. A missing value is therefore
    // reported here and the test carries on with the box unchanged.
    ASSERT_GE(index, 0) << value.toString().toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

class CampaignBuilderTest : public CampaignScreensTest {
  protected:
    void SetUp() override {
        CampaignScreensTest::SetUp();
        // Ids 7 and 8 are the ones the tests choose and the ones in the import paths. The opening
        // test also expects exactly these two entries.
        service->route("GET", "marketing/campaigns/",
                       FakeResponse::json(200, {{"status", "success"},
                                                {"data", {campaignJson(7, "Spring"), campaignJson(8, "حملة عدن")}}}));
        // The count answers how many filters it was given, so each reply tells which request it belongs to.
        service->route("GET", "marketing/leads/count-preview/", [](const RecordedRequest& request) {
            // No filter gives 40, one gives 30 and three give 10. A test can thus tell from the
            // shown count how many filters the request carried. The hot count stays 3 whatever the
            // query.
            const int filters = static_cast<int>(request.query.queryItems().size());
            return FakeResponse::json(200, {{"count", 40 - filters * 10}, {"hot_leads_count", 3}});
        });
        service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({})));
    }

    // Returns the screen at rest, with the campaign list beneath it in the router. The page below
    // matters because the import test expects to land on it once the screen closes.
    CampaignBuilderScreen* openBuilder() {
        router->push(QStringLiteral("/marketing/campaigns"));
        settle();
        auto* screen = open<CampaignBuilderScreen>(QStringLiteral("/marketing/import-wizard"));
        // Both conditions are needed: the count comes from the preview, while isLoading belongs to
        // the shared workspace state. EXPECT is used because gtest's ASSERT macros need a function
        // that returns void.
        EXPECT_TRUE(waitFor([&] { return screen->matchCount() == 40 && !state().isLoading; }));
        // Drops the requests made while opening. The tests that expect zero or one preview would
        // otherwise count the opening one too.
        service->clearRequests();
        return screen;
    }

    std::vector<RecordedRequest> previews() const {
        return service->requestsTo("GET", "marketing/leads/count-preview/");
    }
};

TEST_F(CampaignBuilderTest, OpensWithTheCampaignsAndOnePreviewOfNoFilter) {
    router->push(QStringLiteral("/marketing/campaigns"));
    settle();
    // Cleared before the screen opens rather than after, since the opening preview is what this
    // test counts.
    service->clearRequests();
    auto* screen = open<CampaignBuilderScreen>(QStringLiteral("/marketing/import-wizard"));
    // The count and the campaign list come from separate replies, so the wait covers both before
    // anything is checked.
    ASSERT_TRUE(waitFor([&] { return screen->matchCount() == 40 && screen->campaignBox()->count() == 2; }));
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_TRUE(previews().front().query.isEmpty());
    EXPECT_EQ(screen->hotCount(), 3);
    EXPECT_EQ(screen->matchLabel()->text(), QStringLiteral("40 Targets Matched"));
    // The campaigns are loaded but none is preselected; the user has to choose one before an
    // import.
    EXPECT_EQ(screen->campaignBox()->currentIndex(), -1);
    EXPECT_EQ(screen->specialtyBox()->count(), 14);
    saveScreenshot(window.get(), "builder_en_1280");
}

TEST_F(CampaignBuilderTest, TargetingFiltersLeaveOutEmptiesAndANewGovernorateDropsTheLevelsBelow) {
    auto* screen = openBuilder();
    // Boxes left untouched add no key at all, rather than a key with an empty or null value.
    EXPECT_EQ(screen->targetingFilters(), Json::object());
    choose(screen->audienceBox(), QStringLiteral("PHARMACY"));
    choose(screen->classBox(), QStringLiteral("A"));
    choose(screen->specialtyBox(), QStringLiteral("neurology"));
    // The selector's handlers are called directly and run to their end, so that choosing the
    // region starts from a finished change of governorate.
    run(screen->geography()->onGovernorateChosen(3));
    run(screen->geography()->onRegionChosen(31));
    // The dumps are compared, so the serialized text has to match.
    EXPECT_EQ(screen->targetingFilters().dump(), Json({{"lead_type", "PHARMACY"},
                                                       {"classification", "A"},
                                                       {"specialty_category", "neurology"},
                                                       {"governorate", 3},
                                                       {"region", 31}})
                                                     .dump());
    // Region 31 was chosen under governorate 3. Moving to governorate 5 must remove it, or the
    // filter would pair a region with the wrong governorate.
    run(screen->geography()->onGovernorateChosen(5));
    // The class box has an entry whose data is an empty string. Choosing it removes the
    // classification key instead of sending it empty.
    choose(screen->classBox(), QString());
    EXPECT_EQ(screen->targetingFilters().dump(),
              Json({{"lead_type", "PHARMACY"}, {"specialty_category", "neurology"}, {"governorate", 5}}).dump());
}

// Shows that each change restarts the pause. The changes fall at about 0, 200 and 400 ms, and the
// check for silence comes about 850 ms after the first but 450 ms after the last. The pause must
// therefore be longer than 450 ms, and the waits of 700 ms elsewhere count on it being shorter
// than that.
TEST_F(CampaignBuilderTest, ThreeQuickChangesMakeOnePreviewAPauseAfterTheLast) {
    auto* screen = openBuilder();
    QElapsedTimer clock;
    clock.start();
    choose(screen->audienceBox(), QStringLiteral("CLINIC"));
    QTest::qWait(200);
    choose(screen->classBox(), QStringLiteral("B"));
    QTest::qWait(200);
    choose(screen->specialtyBox(), QStringLiteral("cardiology"));
    // Read after the last choice, so the time measured below begins when the final pause has
    // already started.
    const qint64 lastChange = clock.elapsed();
    QTest::qWait(450);
    EXPECT_TRUE(previews().empty()) << "no preview before the pause has passed";
    ASSERT_TRUE(waitFor([&] { return previews().size() == 1; }, 2000));
    // The 20 ms are slack for a timer that fires slightly early, and for the clock being read just
    // after the pause began.
    EXPECT_GE(clock.elapsed() - lastChange, CampaignBuilderScreen::kPreviewDelayMs - 20);
    ASSERT_TRUE(waitFor([&] { return !screen->isCounting(); }));
    // 40 - 3 * 10 = 10, so the single request carried all three filters and not just the last one.
    EXPECT_EQ(screen->matchCount(), 10);
    // Waits out another full pause, so that a second preview left over from an earlier change
    // would show up in the count.
    QTest::qWait(700);
    EXPECT_EQ(previews().size(), 1u);
    EXPECT_EQ(previews().front().query.queryItemValue("specialty_category"), QStringLiteral("cardiology"));
}

// The campaign is the target of the import and not a filter, so choosing it must neither start the
// pause nor change the count.
TEST_F(CampaignBuilderTest, ChoosingOnlyACampaignStartsNoPreview) {
    auto* screen = openBuilder();
    choose(screen->campaignBox(), QVariant::fromValue<qint64>(8));
    EXPECT_EQ(screen->campaignId(), 8);
    EXPECT_FALSE(screen->isPreviewPending());
    QTest::qWait(700);
    EXPECT_TRUE(previews().empty());
    EXPECT_EQ(screen->matchCount(), 40);
}

TEST_F(CampaignBuilderTest, ClosingCancelsAPendingPreview) {
    auto* screen = openBuilder();
    choose(screen->audienceBox(), QStringLiteral("HOSPITAL"));
    // Makes sure that a preview was really waiting; otherwise the silence after closing would
    // prove nothing.
    ASSERT_TRUE(screen->isPreviewPending());
    router->pop();
    // Longer than the pause, so a timer that outlived the page would have sent its request by now.
    // The screen pointer is not used after the pop, as the page may be gone.
    QTest::qWait(800);
    EXPECT_TRUE(previews().empty());
}

TEST_F(CampaignBuilderTest, OnlyTheLatestPreviewSetsTheCountsAndEndsCounting) {
    auto* screen = openBuilder();
    // The first request gets the slow reply of 5 and the second an immediate 9, so the replies
    // arrive in the opposite order to the requests.
    service->routeSequence("GET", "marketing/leads/count-preview/",
                           {FakeResponse::json(200, {{"count", 5}, {"hot_leads_count", 1}}).after(400),
                            FakeResponse::json(200, {{"count", 9}})});
    auto older = screen->refreshMatchCount();
    // Lets the first request go out before the second starts. The replies are handed out in
    // sequence, so swapped requests would swap the replies as well.
    QTest::qWait(30);
    run(screen->refreshMatchCount());
    EXPECT_EQ(screen->matchCount(), 9);
    EXPECT_EQ(screen->hotCount(), 0) << "a reply without hot_leads_count reads 0";
    EXPECT_FALSE(screen->isCounting());
    // Runs the older call to its end, so that its reply of 5 has arrived before the count is
    // checked again.
    run(std::move(older));
    EXPECT_EQ(screen->matchCount(), 9) << "the slow older reply is dropped";
    EXPECT_FALSE(screen->isCounting());
}

TEST_F(CampaignBuilderTest, CountingShowsTheSatelliteAndAnEmptyBodyReadsZero) {
    auto* screen = openBuilder();
    service->route("GET", "marketing/leads/count-preview/", FakeResponse::empty(200).after(200));
    // The call is kept instead of run at once, so the state during the request can be inspected.
    // The flag is already set when refreshMatchCount() returns.
    auto counting = screen->refreshMatchCount();
    EXPECT_TRUE(screen->isCounting());
    EXPECT_TRUE(screen->searchingAnimation()->isVisible());
    saveScreenshot(window.get(), "builder_counting_en_1280");
    run(std::move(counting));
    EXPECT_FALSE(screen->searchingAnimation()->isVisible());
    EXPECT_EQ(screen->matchCount(), 0);
    // With a campaign chosen, the count is the remaining reason for the button to be off.
    choose(screen->campaignBox(), QVariant::fromValue<qint64>(7));
    EXPECT_FALSE(screen->executeButton()->isEnabled()) << "a count of 0 keeps the button off, campaign or not";
}

TEST_F(CampaignBuilderTest, TheButtonNeedsACountAndNoRunningOperation) {
    auto* screen = openBuilder();
    // No campaign is chosen yet and the button is on. A missing campaign is reported when the
    // button is pressed, not by disabling it.
    EXPECT_TRUE(screen->executeButton()->isEnabled());
    // The 200 ms delay keeps the reload running long enough to look at the button in between.
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}).after(200));
    auto load = controller->loadCampaigns();
    EXPECT_FALSE(screen->executeButton()->isEnabled()) << "any workspace operation disables it";
    EXPECT_TRUE(screen->executeButton()->text().isEmpty()) << "the spinner stands in for the label";
    run(std::move(load));
    EXPECT_TRUE(screen->executeButton()->isEnabled());
    EXPECT_EQ(screen->campaignBox()->count(), 0) << "the reload's empty list";
}

TEST_F(CampaignBuilderTest, ExecuteWithoutACampaignWarnsAndSendsNothing) {
    auto* screen = openBuilder();
    QTest::mouseClick(screen->executeButton(), Qt::LeftButton);
    ASSERT_TRUE(snack());
    EXPECT_EQ(snack()->first, QStringLiteral("Please select a Target Campaign."));
    EXPECT_EQ(snack()->second, SnackBar::Kind::error);
    switchLanguageForTests(QStringLiteral("ar"));
    QTest::mouseClick(screen->executeButton(), Qt::LeftButton);
    ASSERT_TRUE(latestSnack());
    EXPECT_EQ(latestSnack()->first, QStringLiteral("يرجى اختيار الحملة المستهدفة أولاً."));
    EXPECT_EQ(latestSnack()->second, SnackBar::Kind::error);
    EXPECT_TRUE(service->requestsTo("POST", "marketing/campaigns/7/intelligent_import/").empty());
}

// A success counts when the reply holds the JSON value true. A false, an empty body and the text
// "true" are all refused, even though they come with HTTP 200.
TEST_F(CampaignBuilderTest, AnImportWithoutATrueSuccessShowsARedErrorAndStays) {
    auto* screen = openBuilder();
    choose(screen->campaignBox(), QVariant::fromValue<qint64>(7));
    choose(screen->audienceBox(), QStringLiteral("CLINIC"));
    // A refusal with HTTP 200 shows a plain "Error", and the server's "Nothing to map." is not
    // displayed. The HTTP 500 shows its status and detail.
    const std::pair<FakeResponse, QString> cases[] = {
        {FakeResponse::json(200, {{"success", false}, {"message", "Nothing to map."}}), "Error"},
        {FakeResponse::empty(200), "Error"},
        {FakeResponse::json(200, {{"success", "true"}}), "Error"},
        {FakeResponse::json(500, {{"detail", "Server exploded"}}), "[HTTP 500] Server exploded"},  // a failure
    };
    // The rounds share one screen, so the campaign and filter chosen above must survive each
    // refusal for the next round to send the same import.
    for (const auto& [reply, text] : cases) {
        service->route("POST", "marketing/campaigns/7/intelligent_import/", reply);
        EXPECT_FALSE(run(screen->submit()));
        ASSERT_TRUE(latestSnack());
        EXPECT_EQ(latestSnack()->second, SnackBar::Kind::error);
        EXPECT_EQ(latestSnack()->first, text);
        EXPECT_FALSE(state().successMessage) << "no green text anywhere";
        EXPECT_EQ(router->location(), QStringLiteral("/marketing/import-wizard"));
        EXPECT_EQ(screen->campaignId(), 7);
        EXPECT_EQ(screen->targetingFilters(), Json({{"lead_type", "CLINIC"}}));
    }
    // The body holds the filters alone; the campaign is named by the path.
    EXPECT_EQ(service->requestsTo("POST", "marketing/campaigns/7/intelligent_import/").back().json(),
              Json({{"lead_type", "CLINIC"}}));
}

TEST_F(CampaignBuilderTest, AConfirmedImportShowsTheGreenTextAndClosesAfterOneRequest) {
    auto* screen = openBuilder();
    choose(screen->campaignBox(), QVariant::fromValue<qint64>(8));
    // The delay keeps the first import running while the second click arrives, which must not send
    // another.
    service->route("POST", "marketing/campaigns/8/intelligent_import/",
                   FakeResponse::json(200, {{"success", true}}).after(150));
    QTest::mouseClick(screen->executeButton(), Qt::LeftButton);
    QTest::mouseClick(screen->executeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/marketing/campaigns"); }));
    EXPECT_EQ(service->requestsTo("POST", "marketing/campaigns/8/intelligent_import/").size(), 1u);
    // Without filters the body is an empty object, not null and not missing.
    EXPECT_EQ(service->requestsTo("POST", "marketing/campaigns/8/intelligent_import/").front().json(), Json::object());
    ASSERT_TRUE(snack());
    EXPECT_EQ(snack()->first, QStringLiteral("Targets automatically mapped and assigned!"));
    EXPECT_EQ(snackColor(), QColor(0x4C, 0xAF, 0x50));
}

// Takes pictures in both languages at both widths. The final check shows that the chosen campaign
// outlives the language switches and that its name stays as the server sent it.
TEST_F(CampaignBuilderTest, PicturesInBothLanguagesWideAndNarrow) {
    auto* screen = openBuilder();
    choose(screen->campaignBox(), QVariant::fromValue<qint64>(8));
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        for (int width : {1280, 600}) {
            window->resize(width, 900);
            settle();
            saveScreenshot(window.get(), QStringLiteral("builder_%1_%2").arg(language).arg(width));
        }
    }
    EXPECT_EQ(screen->campaignBox()->currentText(), QStringLiteral("حملة عدن"));
}
