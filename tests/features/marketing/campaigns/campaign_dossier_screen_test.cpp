/*
 * Checks the page that shows one campaign's analytics and lets the user retry, delete it or open
 * its pipeline. The route's id decides which campaign is loaded; replies pass through a controller
 * shared by the pages, so a page must accept its own campaign's data and ignore the rest. The page
 * is at any time in one of the states spinner, analytics or failure, and the tests wait on that
 * state before reading widgets by object name. Gates and delayed replies fix the order of
 * overlapping loads. Deleting runs from the dialog through the request to closing the page or
 * staying on it.
 */
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "features/marketing/ui/delete_campaign_dialog.h"
#include "shell/home/primary_app_bar.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/value_ring.h"
#include "tests/features/marketing/campaigns/campaigns_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// A full reply whose figures are picked to be checked by hand. With 12 leads in total, the stage
// of 6 fills half its bar. The three agents cover a normal entry, one with an empty first name and
// no leads, and one with no fields at all.
Json analytics(qint64 id) {
    return {{"id", id},
            {"name", "Spring Cardiology Push"},
            {"status", "active"},
            {"campaign_type", "field_push"},
            {"total_leads", 12},
            {"conversion_rate", 25.5},
            {"actual_spent", "1200.50"},
            {"actual_prescriptions", 40},
            {"stage_distribution", {{{"pipeline_stage", "new"}, {"count", 6}}, {{"pipeline_stage", "won"}, {"count", 3}}}},
            {"rep_leaderboard",
             {{{"assigned_rep__first_name", "Huda"}, {"assigned_rep__username", "huda"}, {"total", 4}, {"converted", 1}},
              {{"assigned_rep__first_name", ""}, {"assigned_rep__username", "omar7"}, {"total", 0}, {"converted", 0}},
              Json::object()}},
            {"audience_breakdown", {{{"lead_type", "clinic"}, {"count", 7}}}},
            {"geo_coverage", {{{"governorate__name_ar", "عدن"}, {"count", 5}}}}};
}

FakeResponse analyticsReply(const Json& data) { return FakeResponse::json(200, {{"status", "success"}, {"data", data}}); }

// Collects the texts of the labels with this object name, in the order findChildren() meets them.
// The tests compare whole lists, so they depend on the order in which the page adds its labels.
QStringList textsOf(QWidget* root, const QString& name) {
    QStringList texts;
    for (auto* label : root->findChildren<QLabel*>(name)) texts << label->text();
    return texts;
}

}  // namespace

class CampaignDossierTest : public CampaignScreensTest {
  protected:
    // Suits replies that succeed. A page that ends in the failure state makes the wait run out,
    // which is why the tests of failures open the page themselves.
    CampaignDossierScreen* openLoaded(qint64 id) {
        auto* screen = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/") + QString::number(id));
        EXPECT_TRUE(waitFor([&] { return screen->content() == CampaignDossierScreen::Content::analytics; }));
        return screen;
    }
};

TEST_F(CampaignDossierTest, ShowsItsOwnAnalyticsNeverThoseOfAnotherCampaign) {
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(analytics(7)));
    service->route("GET", "marketing/campaigns/8/analytics/", analyticsReply(analytics(8)).after(300));
    // Puts the analytics of campaign 7 into the shared state before page 8 opens. Page 8 has to
    // show its spinner until its own reply, 300 ms later, and not the data already there.
    run(controller->loadCampaignAnalytics(7));
    auto* screen = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/8"));
    EXPECT_EQ(screen->content(), CampaignDossierScreen::Content::spinner);
    EXPECT_EQ(screen->title(), QStringLiteral("Loading..."));
    saveScreenshot(window.get(), "dossier_loading_en_1280");
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignDossierScreen::Content::analytics; }));
    EXPECT_EQ(screen->title(), QStringLiteral("Spring Cardiology Push"));
    EXPECT_EQ(service->requestsTo("GET", "marketing/campaigns/8/analytics/").size(), 1u);
}

// A dossier whose load another dossier's load replaced is not a failure: it keeps its spinner beneath, and once
// shown again it loads its own campaign. Shown again while its own load runs, it waits for that load.
TEST_F(CampaignDossierTest, AReplacedLoadWaitsAndLoadsAgainOnceShownAndARunningOneIsAskedOnce) {
    Json seven = analytics(7);
    seven["name"] = "Campaign Seven";
    // The gate holds the reply for campaign 7 until the test opens it, so the overlap does not
    // depend on timing.
    auto sevenGate = std::make_shared<ReplyGate>();
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(seven).heldBy(sevenGate));
    service->route("GET", "marketing/campaigns/8/analytics/", analyticsReply(analytics(8)));
    auto* first = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/7"));
    ASSERT_TRUE(waitFor([&] { return service->requestsTo("GET", "marketing/campaigns/7/analytics/").size() == 1; }));
    // Hiding and showing stands for leaving and returning during a load. The return must wait for
    // the running request and not send a second one.
    first->hide();
    first->show();
    settle();
    EXPECT_EQ(service->requestsTo("GET", "marketing/campaigns/7/analytics/").size(), 1u) << "asked twice while loading";

    auto* second = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/8"));
    ASSERT_TRUE(waitFor([&] { return second->content() == CampaignDossierScreen::Content::analytics; }));
    // Releases the reply for campaign 7 after campaign 8 has loaded, so it arrives late and
    // belongs to a load that has been replaced.
    sevenGate->open();
    settle(20);
    EXPECT_EQ(first->content(), CampaignDossierScreen::Content::spinner) << "a replaced load is no failure";

    // Routed again without the gate, so the next load of campaign 7 can be answered at once.
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(seven));
    // Closing the upper page shows the first one again, and being shown is what makes it load; no
    // button is pressed.
    router->pop();
    ASSERT_TRUE(waitFor([&] { return first->content() == CampaignDossierScreen::Content::analytics; }));
    EXPECT_EQ(first->title(), QStringLiteral("Campaign Seven"));
    // Two requests in all: the replaced one and the one made on returning.
    EXPECT_EQ(service->requestsTo("GET", "marketing/campaigns/7/analytics/").size(), 2u);
}

TEST_F(CampaignDossierTest, FiguresFunnelAgentsAudienceAndGeography) {
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(analytics(7)));
    auto* screen = openLoaded(7);
    QWidget* view = screen->analyticsView();
    // The amount spent arrives as text and keeps its two decimals, and the rate of 25.5 gets a
    // percent sign.
    EXPECT_EQ(textsOf(view, "KpiValue"), QStringList({"12", "25.5%", "$1200.50", "40"}));
    EXPECT_EQ(textsOf(view, "KpiLabel"),
              QStringList({"Total Leads", "Conversion Rate", "Budget Spent", "Rx Output (ROI)"}));

    const auto bars = view->findChildren<QWidget*>(QStringLiteral("FunnelBar"));
    ASSERT_EQ(bars.size(), 2);
    // 6 leads of 12 give a share of 0.5.
    EXPECT_DOUBLE_EQ(bars[0]->property("share").toDouble(), 0.5);
    EXPECT_EQ(bars[0]->property("barColor").value<QColor>(), appTheme().colors.primary);
    EXPECT_EQ(bars[1]->property("barColor").value<QColor>(), AppColors::successGreen) << "won is green";
    // The name falls back step by step: first name, then username when the first name is empty,
    // then "Unknown" when neither is there.
    EXPECT_EQ(textsOf(view, "AgentName"), QStringList({"Huda", "omar7", "Unknown"}));
    const auto rings = view->findChildren<ValueRing*>();
    ASSERT_EQ(rings.size(), 3);
    // One converted of 4 gives 0.25. The second agent has a total of 0, and the ring must read 0
    // instead of dividing by it.
    EXPECT_DOUBLE_EQ(rings[0]->value(), 0.25);
    EXPECT_DOUBLE_EQ(rings[1]->value(), 0);
    EXPECT_EQ(textsOf(view, "GovernorateName"), QStringList({"عدن"}));
    EXPECT_TRUE(textsOf(view, "CountChip").contains("5 Leads"));

    switchLanguageForTests(QStringLiteral("ar"));
    // The title is the campaign's own name, so the switch to Arabic must leave it alone.
    EXPECT_EQ(screen->title(), QStringLiteral("Spring Cardiology Push"));
    EXPECT_EQ(textsOf(screen->analyticsView(), "KpiLabel").front(), QStringLiteral("Total Leads")) << "English only";
}

// Feeds replies with missing, mistyped or zero fields. Each must still end in the analytics state,
// with a note in place of every list that cannot be shown.
TEST_F(CampaignDossierTest, OddAnalyticsShowFallbacksNotFaults) {
    struct Case {
        const char* what;
        Json data;
        QString title;
        QString total;
        QStringList notes;
        // A negative value means that no stages are sent, so no bar is looked for.
        double firstShare;
    };
    // The total as the text "12" still counts: 3 / 12 = 0.25. A total of 12.5 is displayed as it
    // is but gives a share of 0, and so does a total of 0, where a division would fail. A text, a
    // number or an object in place of a list is treated like an empty list.
    const Case cases[] = {
        {"no name, no lists", {{"id", 7}}, "Campaign Dossier", "0",
         {"No leads in pipeline yet.", "No agents assigned.", "No data.", "No geography mapped."}, -1},
        {"total as text", {{"id", 7}, {"name", "T"}, {"total_leads", "12"}, {"stage_distribution", {{{"count", 3}}}}},
         "T", "12", {"No agents assigned.", "No data.", "No geography mapped."}, 0.25},
        {"total 12.5 and lists of another form",
         {{"id", 7}, {"name", "R"}, {"total_leads", 12.5}, {"stage_distribution", {{{"count", 3}}}},
          {"rep_leaderboard", "none"}, {"audience_breakdown", 4}, {"geo_coverage", Json::object()}},
         "R", "12.5", {"No agents assigned.", "No data.", "No geography mapped."}, 0},
        {"total 0, stages with counts", {{"id", 7}, {"name", "Z"}, {"total_leads", 0},
                                         {"stage_distribution", {{{"pipeline_stage", "won"}, {"count", 4}}}}},
         "Z", "0", {"No agents assigned.", "No data.", "No geography mapped."}, 0},
    };
    auto* screen = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/7"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(c.data));
        // The cases share one page, so each reload also has to replace the title, notes and bars
        // of the case before.
        run(screen->reload());
        ASSERT_EQ(screen->content(), CampaignDossierScreen::Content::analytics);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(textsOf(screen->analyticsView(), "KpiValue").front(), c.total);
        EXPECT_EQ(textsOf(screen->analyticsView(), "EmptyNote"), c.notes);
        const auto bars = screen->analyticsView()->findChildren<QWidget*>(QStringLiteral("FunnelBar"));
        if (c.firstShare >= 0) {
            ASSERT_EQ(bars.size(), 1);
            EXPECT_DOUBLE_EQ(bars[0]->property("share").toDouble(), c.firstShare);
            EXPECT_EQ(textsOf(screen->analyticsView(), "FunnelCount").front().toInt(), jsonio::integer(c.data["stage_distribution"][0], "count"));
        }
    }
}

// The first reply has HTTP status 200 but reports an error in its body, which counts as a failed
// load. The retry then takes the second reply of the sequence.
TEST_F(CampaignDossierTest, AFailedLoadEndsTheSpinnerAndRetryLoadsAgain) {
    service->routeSequence("GET", "marketing/campaigns/9/analytics/",
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "Campaign is archived."}}),
                            analyticsReply(analytics(9))});
    auto* screen = open<CampaignDossierScreen>(QStringLiteral("/marketing/campaigns/9"));
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignDossierScreen::Content::failure; }));
    // With no analytics there is no name to show, so the title falls back to the general one and
    // no longer says "Loading...".
    EXPECT_EQ(screen->title(), QStringLiteral("Campaign Dossier"));
    EXPECT_TRUE(screen->failureText().contains(QStringLiteral("Campaign is archived."))) << screen->failureText().toStdString();
    EXPECT_TRUE(screen->retryButton()->isVisible());
    saveScreenshot(window.get(), "dossier_failure_en_1280");
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->content() == CampaignDossierScreen::Content::analytics; }));
}

TEST_F(CampaignDossierTest, ARouteIdThatIsNoIntegerSendsNothing) {
    // The second path begins with a digit: "7x" must be refused as a whole and not read as
    // campaign 7.
    for (const char* location : {"/marketing/campaigns/abc", "/marketing/campaigns/7x"}) {
        auto* screen = open<CampaignDossierScreen>(QString::fromLatin1(location));
        ASSERT_NE(screen, nullptr) << location;
        settle();
        EXPECT_EQ(screen->content(), CampaignDossierScreen::Content::failure);
        // Retrying could not help, as the id would still be wrong, so the button is hidden. The
        // refresh button can still be clicked but must send nothing.
        EXPECT_FALSE(screen->retryButton()->isVisible());
        QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
        // Without a valid id there is nothing to delete, so no dialog is created.
        EXPECT_EQ(screen->askDelete(), nullptr);
        router->pop();
    }
    // Covers requests of every kind, not just those for analytics.
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(CampaignDossierTest, AtExactly800PxTheGridIsNarrow) {
    // The limit belongs to the narrow side: 800 gives 2 columns and 801 gives 4.
    EXPECT_EQ(CampaignDossierScreen::kpiColumns(800), 2);
    EXPECT_EQ(CampaignDossierScreen::kpiColumns(801), 4);
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(analytics(7)));
    auto* screen = openLoaded(7);
    EXPECT_EQ(screen->shownKpiColumns(), 4);
    EXPECT_TRUE(screen->cardsSideBySide());
    saveScreenshot(window.get(), "dossier_en_1280");
    // Resizing an open page must rearrange the cards as well, so the layout cannot be fixed when
    // the page is built.
    window->resize(700, 900);
    settle();
    EXPECT_EQ(screen->shownKpiColumns(), 2);
    EXPECT_FALSE(screen->cardsSideBySide());
    saveScreenshot(window.get(), "dossier_en_700");
    switchLanguageForTests(QStringLiteral("ar"));
    saveScreenshot(window.get(), "dossier_ar_700");
    window->resize(1280, 800);
    settle();
    saveScreenshot(window.get(), "dossier_ar_1280");
}

TEST_F(CampaignDossierTest, QueryPipelinePushesTheBoardForThisCampaign) {
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(analytics(7)));
    auto* screen = openLoaded(7);
    QTest::mouseClick(screen->pipelineButton(), Qt::LeftButton);
    // The campaign travels in the query, which is how the board learns which campaign to show.
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/pipeline?campaign=7"));
}

TEST_F(CampaignDossierTest, DeleteClosesTheDialogFirstClosesThePageOnSuccessAndStaysOnARefusal) {
    service->route("GET", "marketing/campaigns/7/analytics/", analyticsReply(analytics(7)));
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));
    // The first deletion is refused after 100 ms and the second succeeds with an empty 204. The
    // cancelled dialog must not send a request, or it would use up the refusal.
    service->routeSequence("DELETE", "marketing/campaigns/7/",
                           {FakeResponse::json(400, {{"message", "Only empty campaigns can be deleted."}}).after(100),
                            FakeResponse::empty(204)});
    auto* screen = openLoaded(7);

    // Cancel changes nothing.
    DeleteCampaignDialog* dialog = screen->askDelete();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Delete Campaign?"));
    saveScreenshot(window.get(), "dossier_delete_dialog_en_1280");
    // A QPointer becomes null when its object is destroyed. Closing may delete the dialog's host,
    // so the checks accept either a vanished host or a closed one.
    QPointer<ModalDialog> host = ModalDialog::of(dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(!host || host->isClosed());
    EXPECT_TRUE(service->requestsTo("DELETE", "marketing/campaigns/7/").empty());

    // A refusal: the dialog is gone before the request, a second press sends nothing, the page stays and says why.
    dialog = screen->askDelete();
    host = ModalDialog::of(dialog);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // Checked straight after the click, while the refusal is still 100 ms away, so the dialog
    // cannot have waited for the reply.
    EXPECT_TRUE(!host || host->isClosed());
    EXPECT_FALSE(screen->deleteButton()->isEnabled());
    // While a deletion runs, askDelete() returns null, so a second deletion cannot be started by
    // that way either.
    EXPECT_EQ(screen->askDelete(), nullptr);
    // The button comes back on when the request has ended, which makes it the signal that the
    // refusal was handled.
    ASSERT_TRUE(waitFor([&] { return screen->deleteButton()->isEnabled(); }));
    EXPECT_EQ(service->requestsTo("DELETE", "marketing/campaigns/7/").size(), 1u);
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/campaigns/7"));
    ASSERT_TRUE(snack());
    EXPECT_TRUE(snack()->first.contains(QStringLiteral("Only empty campaigns can be deleted."))) << snack()->first.toStdString();
    EXPECT_EQ(snack()->second, SnackBar::Kind::error);

    // Accepted: back to the page below.
    dialog = screen->askDelete();
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // This page was opened without the campaign list beneath it, so closing it leads back to the
    // start page.
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/start"); }));
    EXPECT_EQ(state().successMessage, QStringLiteral("Campaign deleted."));
}
