// The roads on which one operation's messages meet another screen's: each through the real screens over the
// workspace, asserting what the user reads, in which order, in green or red.

#include "features/marketing/ui/campaign_builder_screen.h"
#include "features/marketing/ui/campaign_create_screen.h"
#include "features/marketing/ui/inventory_cards.h"
#include "features/marketing/ui/inventory_screen.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "features/supervision/ui/dispatch_directive_sheet.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <functional>

namespace {

using Kind = SnackBar::Kind;

// Runs a table of roads, each in English and Arabic, and compares every bar the user would see
// with an expected list. The fixture answers the server's routes with canned replies and puts the
// real screens on one shared workspace behind a router. A walk prepares its screen, calls watch()
// to drop earlier bars and start recording, then performs the operation under test. The test body
// waits for reloads to end, dismisses the bars so that waiting ones appear, and checks number,
// order, kind and text. Walks that expect a failed reload first store its wording in the fixture's
// failure field.
class MessageRoadsTest;

// What a bar must say: the whole text, or (contains) a part of it; "{failure}" stands for the text of the
// failure the road's reloads meet.
struct Expected {
    Kind kind;
    // Left empty without contains, the text is not compared at all; the bar must still not be
    // blank.
    QString english;
    QString arabic;
    bool contains = false;
    // The reason the text must end with (direction marks aside), after the kind's own words.
    QString reason;
};

struct Road {
    const char* name;
    // Decides whether the fixture's offline queue is open; it has to be known before the base
    // set-up runs.
    bool queueOpen;
    std::function<void(MessageRoadsTest&)> walk;
    // In the order of appearance. The count must match too, so a missing bar and an extra one both
    // fail.
    std::vector<Expected> expected;
};

struct RoadCase {
    Road road;
    const char* language;
};

Json stockEnvelope(Json lines) { return {{"status", "success"}, {"data", lines}}; }

class MessageRoadsTest : public FieldOpsTest, public ::testing::WithParamInterface<RoadCase> {
  protected:
    // Set in the constructor because googletest runs it before SetUp, so the flag stands when the
    // base fixture sets itself up.
    MessageRoadsTest() { openQueue = GetParam().road.queueOpen; }

    // The base set-up comes first, since the fake service and the workspace used below come from
    // it. The language is switched before any page is built, so the pages start out in it.
    void SetUp() override {
        FieldOpsTest::SetUp();
        switchLanguageForTests(QString::fromLatin1(GetParam().language));
        signInAs(QStringLiteral("MED_REP"));
        service->route("GET", "marketing/directives/dispatch/",
                       FakeResponse::json(200, {{"status", "success"}, {"directives", Json::array()}}));
        service->route("POST", "marketing/directives/dispatch/", FakeResponse::json(200, {{"status", "success"}}));
        // The one campaign has id 7, which the builder road picks and whose import address it then
        // has refused.
        service->route("GET", "marketing/campaigns/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", {{{"id", 7}, {"name", "Spring"}}}}}));
        service->route("GET", "marketing/campaigns/available_suppliers/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));
        // The builder road waits for this 12 as its match count, so the two numbers must change
        // together.
        service->route("GET", "marketing/leads/count-preview/", FakeResponse::json(200, {{"count", 12}, {"hot_leads_count", 3}}));
        // One stock line with 4 on hand: the sample road waits for exactly one row and asks for 3,
        // which stays within the stock.
        service->route("GET", "marketing/inventory/",
                       FakeResponse::json(200, stockEnvelope(Json::array({{{"id", 1},
                                                                           {"collateral", 11},
                                                                           {"quantity_on_hand", 4},
                                                                           {"collateral_details",
                                                                            {{"id", 11}, {"name", "Panadol"}}}}}))));
        service->route("GET", "marketing/sample-requests/", FakeResponse::json(200, stockEnvelope(Json::array())));

        RouteTable table;
        // A lambda cannot capture a member by name, so a local copy is captured. All the screens
        // get this same workspace, which is how one screen's operation can show its message on
        // another.
        const auto workspace = controller;
        table.add(QStringLiteral("/start"), RouteFrame::window,
                  [workspace](const RouteArgs&) { return new MarketingDashboardScreen(workspace); });
        table.add(QStringLiteral("/visit"), RouteFrame::window, [workspace](const RouteArgs&) {
            return new VisitReportScreen(QStringLiteral("42"), QStringLiteral("Al-Noor Clinic"), workspace);
        });
        table.add(QStringLiteral("/builder"), RouteFrame::window,
                  [workspace](const RouteArgs&) { return new CampaignBuilderScreen(workspace); });
        table.add(QStringLiteral("/create"), RouteFrame::window,
                  [workspace](const RouteArgs&) { return new CampaignCreateScreen(workspace); });
        table.add(QStringLiteral("/inventory"), RouteFrame::window,
                  [workspace](const RouteArgs&) { return new InventoryScreen(workspace); });
        // Gives the directive road a page that does not listen to the workspace, so the bar there
        // cannot come from the page.
        table.add(QStringLiteral("/plain"), RouteFrame::window,
                  [](const RouteArgs&) { return new QLabel(QStringLiteral("A page that shows no workspace texts")); });
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(1100, 860);
        router->view()->show();
        // The start page loads as it opens; waiting for that and clearing its bars keeps them out
        // of the road's own set-up.
        EXPECT_TRUE(waitFor([&] { return !state().isLoading; }));
        clearBars();
    }

    // The recorder goes before the router whose view it watches, and the router with its pages
    // goes before the base fixture. The language returns to English so that later tests do not
    // inherit it.
    void TearDown() override {
        clearBars();
        shown.reset();
        router.reset();
        settle();
        switchLanguageForTests(QStringLiteral("en"));
        FieldOpsTest::TearDown();
    }

    // Dismissing a bar lets the next waiting one come up, so the loop runs until none is current.
    // Without a router there is no view to ask.
    void clearBars() {
        if (!router) return;
        while (SnackBar* bar = SnackBar::current(router->view())) bar->dismiss();
    }

    // Gives null when the location opened a page of another type; the walks assert on that before
    // using the page.
    template <class Screen>
    Screen* push(const char* location) {
        router->push(QString::fromLatin1(location));
        settle();
        return qobject_cast<Screen*>(router->currentPage());
    }

    // The reloads meet a server that cannot answer; the text they fail with, as the workspace words it.
    void failReloads(const char* path) {
        // Answers reads of this path with 503 from now on. A walk that needs the page's data must
        // let it load before calling this.
        service->route("GET", QString::fromLatin1(path), FakeResponse::json(503, {{"message", "Service unavailable"}}));
    }
    // Runs the reload once just to learn its wording in the current language, so the table need
    // not repeat it. The bars this trial raises are cleared, and walks call it before watch().
    QString reloadFailure(QCoro::Task<Outcome> probe) {
        const Outcome outcome = run(std::move(probe));
        EXPECT_FALSE(outcome.ok);
        clearBars();
        return outcome.message;
    }

    // An ASSERT in here leaves only this helper; the test body checks for fatal failures once the
    // walk has returned.
    void broadcastFrom(QWidget* anchor, const char* title) {
        BottomSheet* frame = showDispatchDirectiveSheet(anchor, controller);
        ASSERT_NE(frame, nullptr);
        auto* sheet = qobject_cast<DispatchDirectiveSheet*>(frame->content());
        ASSERT_NE(sheet, nullptr);
        sheet->titleField()->setText(QString::fromLatin1(title));
        sheet->instructionsField()->setPlainText(QStringLiteral("Every Class A clinic by Thursday."));
        // A page that reloads as it comes back holds the shared busy flag, which keeps the sheet from sending.
        settle();
        ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
        // Counted relative to what was sent before, because one road broadcasts twice: the total
        // goes from 0 to 1, then from 1 to 2.
        const size_t sent = service->requestsTo("POST", "marketing/directives/dispatch/").size();
        run(sheet->submit());
        ASSERT_EQ(service->requestsTo("POST", "marketing/directives/dispatch/").size(), sent + 1);
        settle();
    }

  public:
    // From here on the road counts: what was shown while it was set up is gone.
    void watch() {
        // Cleared before the recorder is attached, so it starts with nothing on screen.
        clearBars();
        shown = std::make_unique<SnackBarRecorder>(router->view());
    }

    std::unique_ptr<AppRouter> router;
    std::unique_ptr<SnackBarRecorder> shown;
    // Replaces "{failure}" in the expected texts; it stays empty on roads that expect no failed
    // reload.
    QString failure;

    // Lets the static walks reach the protected helpers and the members inherited from the base
    // fixture.
    friend struct Walks;
};

struct Walks {
    // The visit is kept in the queue, which gives the green bar; the dashboard reload that follows
    // fails and gives the red one. The success must come first.
    static void visitOffline(MessageRoadsTest& t) {
        t.connectivity->setOnline(false);
        t.failReloads("marketing/dashboard/");
        t.failure = t.reloadFailure(t.controller->loadDashboard());
        auto* visit = t.push<VisitReportScreen>("/visit");
        ASSERT_NE(visit, nullptr);
        visit->notesEdit()->setPlainText(QStringLiteral("Met the head of the clinic."));
        t.watch();
        t.run(visit->submit());
    }
    static void sampleOffline(MessageRoadsTest& t) {
        t.connectivity->setOnline(false);
        auto* inventory = t.push<InventoryScreen>("/inventory");
        ASSERT_NE(inventory, nullptr);
        // The stock has to arrive before the reload is made to fail, or there would be no line to
        // request a sample from.
        ASSERT_TRUE(t.waitFor([&] { return inventory->stockModel()->rowCount() == 1 && !t.state().isLoading; }));
        t.failReloads("marketing/inventory/");
        t.failure = t.reloadFailure(t.controller->loadInventory());
        SampleRequestDialog* dialog = inventory->openRequestDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->quantityEdit()->setText(QStringLiteral("3"));
        t.watch();
        t.run(dialog->submit());
    }
    // The same submit as in the offline visit, but the table runs this road with the queue closed,
    // so the report cannot be kept.
    static void queueRefused(MessageRoadsTest& t) {
        auto* visit = t.push<VisitReportScreen>("/visit");
        ASSERT_NE(visit, nullptr);
        visit->notesEdit()->setPlainText(QStringLiteral("Nowhere to keep this."));
        t.watch();
        t.run(visit->submit());
    }
    static void builderRefused(MessageRoadsTest& t) {
        auto* builder = t.push<CampaignBuilderScreen>("/builder");
        ASSERT_NE(builder, nullptr);
        ASSERT_TRUE(t.waitFor([&] { return builder->matchCount() == 12 && builder->campaignBox()->count() > 0; }));
        // Found by id and not by position, so the entry's place in the box does not matter.
        const int spring = builder->campaignBox()->findData(QVariant::fromValue<qint64>(7));
        builder->campaignBox()->setCurrentIndex(spring);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand for the screen to take the choice.
        emit builder->campaignBox()->activated(spring);
        t.service->route("POST", "marketing/campaigns/7/intelligent_import/",
                         FakeResponse::json(400, {{"message", "Campaign 7 is closed."}}));
        t.watch();
        t.run(builder->submit());
    }
    static void createRefused(MessageRoadsTest& t) {
        auto* form = t.push<CampaignCreateScreen>("/create");
        ASSERT_NE(form, nullptr);
        form->nameEdit()->setText(QStringLiteral("Winter Push"));
        // Only the POST is refused; the list of campaigns on the same path still answers.
        t.service->route("POST", "marketing/campaigns/", FakeResponse::json(400, {{"message", "Budget too large."}}));
        t.watch();
        t.run(form->submit());
    }
    static void twoDirectives(MessageRoadsTest& t) {
        // First where no page shows the workspace's texts, then from the Command Center.
        t.watch();
        t.router->push(QStringLiteral("/plain"));
        t.settle();
        t.broadcastFrom(t.router->currentPage(), "North sweep");
        t.router->pop();
        // The page below may reload when it comes back into view; the second broadcast waits until
        // that has ended.
        ASSERT_TRUE(t.waitFor([&] { return !t.state().isLoading; }));
        t.broadcastFrom(t.router->currentPage(), "South sweep");
    }
};

// Adds nothing but the suite name under which the cases are listed.
class Roads : public MessageRoadsTest {};

TEST_P(Roads, EachOutcomeShowsOnceInItsOrderAndKind) {
    const Road& road = GetParam().road;
    const bool arabic = QLatin1String(GetParam().language) == QLatin1String("ar");
    road.walk(*this);
    // Catches an ASSERT that ended the walk or one of its helpers early, before its half-finished
    // bars are compared.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown) << "the road never began";
    // A reload the road started answers over the wire, in its own time: its bar counts once it has ended.
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
    settle();
    // Taken before the bars are dismissed, so the picture still shows the one on screen.
    saveScreenshot(router->view(), QStringLiteral("road_%1_%2").arg(QLatin1String(road.name), QLatin1String(GetParam().language)));

    // Bars still waiting come on screen in their turn.
    clearBars();
    // Read only after clearing, because a bar still waiting its turn would otherwise be missing
    // from the record.
    const auto& seen = shown->shown();
    ASSERT_EQ(seen.size(), road.expected.size()) << shown->texts().join(QStringLiteral(" | ")).toStdString();
    for (size_t i = 0; i < seen.size(); ++i) {
        const Expected& want = road.expected[i];
        QString text = arabic ? want.arabic : want.english;
        text.replace(QStringLiteral("{failure}"), failure);
        SCOPED_TRACE(seen[i].text.toStdString());
        EXPECT_EQ(seen[i].kind, want.kind) << "bar " << i;
        EXPECT_FALSE(seen[i].text.trimmed().isEmpty()) << "bar " << i;
        if (want.contains) {
            EXPECT_TRUE(seen[i].text.contains(text)) << "bar " << i << " wants " << text.toStdString();
        } else if (!text.isEmpty()) {
            EXPECT_EQ(seen[i].text, text) << "bar " << i;
        }
        if (!want.reason.isEmpty()) {
            QString plain = seen[i].text;
            // Strips the invisible direction isolates and marks. In an Arabic bar the English
            // reason may be wrapped in them, and a closing mark after "Budget too large." would
            // make endsWith fail.
            plain.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}\\x{200E}\\x{200F}]")));
            EXPECT_TRUE(plain.endsWith(want.reason)) << "bar " << i << " wants the reason " << want.reason.toStdString();
        }
    }
}

// Where both columns hold the same text, the bar is expected to read the same in either language.
// A refusal is matched in part, so the screen may add words around the server's message;
// create_refused fixes both its opening words and its ending.
const Road kRoads[] = {
    {"visit_offline", true, Walks::visitOffline,
     {{Kind::success, "Visit Logged & GPS Snapped!", "تم تسجيل الزيارة والتقاط الموقع بنجاح!"},
      {Kind::error, "{failure}", "{failure}"}}},
    {"sample_offline", true, Walks::sampleOffline,
     {{Kind::success, "Sample request queued!", "Sample request queued!"}, {Kind::error, "{failure}", "{failure}"}}},
    // The queue refuses the write: one red bar that says why (any text, never an empty one).
    {"queue_refused", false, Walks::queueRefused, {{Kind::error, "", ""}}},
    {"builder_refused", true, Walks::builderRefused,
     {{Kind::error, "Campaign 7 is closed.", "Campaign 7 is closed.", true}}},
    {"create_refused", true, Walks::createRefused,
     {{Kind::error, "❌ Error: ", "❌ خطأ: ", true, "Budget too large."}}},
    {"two_directives", true, Walks::twoDirectives,
     {{Kind::success, "Mission directive broadcasted!", "Mission directive broadcasted!"},
      {Kind::success, "Mission directive broadcasted!", "Mission directive broadcasted!"}}},
};

// Six roads in two languages make twelve cases. Each case holds its own copy of the road, and the
// language points to a literal that lives as long as the program.
std::vector<RoadCase> allCases() {
    std::vector<RoadCase> cases;
    for (const Road& road : kRoads) {
        cases.push_back({road, "en"});
        cases.push_back({road, "ar"});
    }
    return cases;
}

// Names a case after its road and language, such as visit_offline_ar. googletest accepts only
// letters, digits and underscores and needs each name to be unique, so road names must keep to
// that.
INSTANTIATE_TEST_SUITE_P(MessageRoads, Roads, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.road.name) + "_" + info.param.language;
});

}  // namespace
