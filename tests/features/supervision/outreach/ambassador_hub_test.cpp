/*
 * Tests the ambassador screen from its two sides: the figures it loads on opening and the
 * application form on its second tab. Each test sets the metrics reply, opens a shown hub that has
 * finished loading, and then reads its widgets or submits the form. Submissions are judged by the
 * JSON sent, by the tab and fields afterwards, and by the snack bars recorded in order.
 */
#include "features/supervision/ui/ambassador_hub_screen.h"

#include "features/supervision/ui/ambassador_stat_tile.h"
#include "shell/ui/form_field.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

class AmbassadorHubTest : public OutreachTest {
  protected:
    void SetUp() override {
        OutreachTest::SetUp();
        useAppLookForTests();
        // Empty lists are enough for these lookups; with no place to choose, the application
        // carries null for both its ids.
        for (const char* path : {"marketing/geography/", "marketing/regions/", "marketing/sub-regions/"})
            service->route("GET", QString::fromLatin1(path), FakeResponse::json(200, Json::array()));
    }

    void metrics(Json data) {
        service->route("GET", "marketing/ambassador/metrics/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", std::move(data)}}));
    }

    // Returns once the metrics request has been made and loading has ended. The count must be
    // exactly one, so a test that opens several hubs has to clear the recorded requests in
    // between.
    std::unique_ptr<AmbassadorHubScreen> openHub() {
        auto hub = std::make_unique<AmbassadorHubScreen>();
        hub->resize(1000, 900);
        hub->show();
        EXPECT_TRUE(settle([&] {
            return count("GET", QStringLiteral("marketing/ambassador/metrics/")) == 1 && !hub->workspace()->state().isLoading;
        }));
        return hub;
    }

    // Name and phone are padded on purpose, to show trimming in the request and untouched text
    // after a refusal. The faculty is left to the caller, so that one test can leave it blank.
    void fill(AmbassadorHubScreen& hub, const char* faculty) {
        hub.fullNameField()->setText(" Maha Ali ");
        hub.phoneField()->setText(" 771234567 ");
        hub.universityField()->setText("Sana'a University");
        hub.facultyField()->setText(QString::fromUtf8(faculty));
    }

    const QString applyPath = QStringLiteral("marketing/ambassador/apply/");
};

// Each case opens a new hub on its own metrics. The first has no data, the second has proper
// values, and the third has the wrong types: the text "true" does not certify and "lots" counts as
// 0, so it looks just like the first.
TEST_F(AmbassadorHubTest, FiguresShowTheirDefaultsAndTheirFormats) {
    const struct {
        Json data;
        const char* badge;
        bool mark;
        const char* balance;
        const char* clinics;
    } cases[] = {
        {Json::object(), "Certified Campus Ambassador", false, "0 YER", "0"},
        {{{"badge_title", "Gold"}, {"is_certified", true}, {"balance_available_yer", 1250000}, {"clinics", 12}},
         "Gold", true, "1,250,000 YER", "12"},
        {{{"is_certified", "true"}, {"balance_available_yer", "lots"}}, "Certified Campus Ambassador", false, "0 YER", "0"},
    };
    for (const auto& c : cases) {
        metrics(c.data);
        // Forgets the previous case's metrics request; otherwise the count would reach two and
        // openHub would wait in vain for one.
        service->clearRequests();
        auto hub = openHub();
        EXPECT_EQ(hub->badgeChip()->text(), QString::fromUtf8(c.badge)) << c.data.dump();
        // Asks whether the mark itself was hidden, which does not depend on its parents being on
        // screen.
        EXPECT_EQ(!hub->verifiedMark()->isHidden(), c.mark) << c.data.dump();
        EXPECT_EQ(hub->balanceText()->text(), QString::fromUtf8(c.balance));
        EXPECT_EQ(hub->tiles().front()->value(), QString::fromUtf8(c.clinics));
        // None of the cases supplies a value for the last tile, so it stays at its default.
        EXPECT_EQ(hub->tiles().back()->value(), "0");
    }
}

TEST_F(AmbassadorHubTest, AnEmptyRequiredFieldSendsNothing) {
    metrics(Json::object());
    auto hub = openHub();
    hub->tabs()->setCurrentIndex(1);
    // Two spaces in the faculty field: filled to the eye of the widget, empty once trimmed.
    fill(*hub, "  ");
    hub->submitButton()->click();
    // Gives a wrongly started request time to reach the service before the count is taken.
    spin();
    EXPECT_EQ(count("POST", applyPath), 0u);
    // The faculty is the last required field and the full name the first, so the error must sit on
    // the blank one only.
    EXPECT_EQ(hub->requiredFields().back()->error(), "Required");
    EXPECT_EQ(hub->requiredFields().front()->error(), "");
}

// A refusal keeps the form; each acceptance resets it and is confirmed, the second one too.
TEST_F(AmbassadorHubTest, ARefusalKeepsTheFormAndEveryAcceptanceResetsItAndIsConfirmed) {
    metrics(Json::object());
    // The first POST gets the refusal and the second the success. The test sends a third, which
    // relies on the last reply being repeated.
    service->routeSequence("POST", applyPath,
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "Digits only"}}),
                            FakeResponse::json(200, {{"status", "success"}})});
    auto hub = openHub();
    SnackBarRecorder shown(hub.get());
    hub->tabs()->setCurrentIndex(1);
    fill(*hub, "Medicine");
    hub->submitButton()->click();
    EXPECT_FALSE(hub->submitButton()->isEnabled());  // its own submission runs
    // Waits for the button as well as the request, because the request is recorded before its
    // reply has been handled.
    ASSERT_TRUE(settle([&] { return count("POST", applyPath) == 1 && hub->submitButton()->isEnabled(); }));
    // Fields nobody touched are sent too: empty texts for email and pitch, and the preset choices
    // for discipline and year.
    EXPECT_EQ(service->lastRequest().json(), (Json{{"full_name", "Maha Ali"},
                                                   {"phone_number", "771234567"},
                                                   {"email", ""},
                                                   {"university_name", "Sana'a University"},
                                                   {"faculty_college", "Medicine"},
                                                   {"discipline", "MEDICINE"},
                                                   {"academic_year", "INTERNSHIP"},
                                                   {"strategy_pitch", ""},
                                                   {"governorate_id", nullptr},
                                                   {"region_id", nullptr}}));
    using Shown = SnackBarRecorder::Shown;
    const Shown refused{SnackBar::Kind::error, "Unexpected Runtime Error: Exception: Digits only"};
    EXPECT_EQ(shown.shown(), std::vector<Shown>({refused}));
    EXPECT_EQ(hub->tabs()->currentIndex(), 1);
    EXPECT_EQ(hub->fullNameField()->text(), " Maha Ali ");

    const Shown submitted{SnackBar::Kind::success, "Application submitted! Regional manager will review soon."};
    // Sent again without filling anything in, so it depends on the refusal having kept the form.
    hub->submitButton()->click();
    // Returning to the first tab is the sign of acceptance; the refusal above left the second tab
    // open.
    ASSERT_TRUE(settle([&] { return hub->tabs()->currentIndex() == 0; }));
    EXPECT_EQ(hub->fullNameField()->text(), "");
    // The confirmation waits for the refusal's bar, then shows.
    if (SnackBar* bar = SnackBar::current(hub.get())) bar->dismiss();
    EXPECT_EQ(shown.shown(), std::vector<Shown>({refused, submitted}));

    hub->tabs()->setCurrentIndex(1);
    // The acceptance emptied the form, so it has to be filled again before the third submission.
    fill(*hub, "Pharmacy");
    hub->submitButton()->click();
    // The test moved to the second tab itself, so being back on the first shows that this
    // acceptance was handled too.
    ASSERT_TRUE(settle([&] { return count("POST", applyPath) == 3 && hub->tabs()->currentIndex() == 0; }));
    if (SnackBar* bar = SnackBar::current(hub.get())) bar->dismiss();
    EXPECT_EQ(shown.shown(), std::vector<Shown>({refused, submitted, submitted})) << "the second one is confirmed too";
}
