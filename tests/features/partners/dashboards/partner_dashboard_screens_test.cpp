/*
 * Opens the partner dashboard screens in a router and reads what they show, looking widgets up by
 * object name. A reply set on the fake service passes through the shared controller into the
 * screen, whose body is a skeleton, an empty text or a page with header, figures, chips and rows.
 * The tests cover those three bodies, the links from rows to other pages, the wording in both
 * languages, and the way figures are formatted. A language switch rebuilds the page content, so
 * widgets inside it have to be looked up again afterwards.
 */
#include "tests/features/partners/dashboards/partner_dashboard_fixture.h"

#include "features/partners/ui/aggregator_dashboard_screen.h"
#include "features/partners/ui/doctor_dashboard_screen.h"
#include "features/partners/ui/hospital_dashboard_screen.h"
#include "features/partners/ui/laboratory_dashboard_screen.h"
#include "features/partners/ui/partner_chip_section.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/pharmacy_dashboard_screen.h"
#include "features/partners/ui/radiology_dashboard_screen.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/emoji_glyphs.h"
#include "tests/support/ui/screenshot.h"

#include <QPushButton>
#include <QToolButton>

namespace {

using Body = PartnerDashboardFrame::Body;

// Reads the figures as shown text, in the order in which the labels were added, so a test can
// address a tile by its position.
QStringList kpiValues(const QWidget* page) {
    QStringList values;
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("PartnerKpiValue"))) values << label->text();
    return values;
}

// Expects a title label inside each row of that name; the lookup result is used without a check.
QStringList rowTitles(const QWidget* page, const char* rowName) {
    QStringList titles;
    for (const QWidget* row : page->findChildren<QWidget*>(QLatin1String(rowName))) {
        titles << row->findChild<ElidedLabel*>(QStringLiteral("PartnerRowTitle"))->text();
    }
    return titles;
}

QStringList sectionEmptyTexts(const QWidget* page) {
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("PartnerSectionEmpty")))
        texts << label->text();
    return texts;
}

// The screen returned by open() belongs to the router, so it is gone after router.reset() or
// another call to open().
class PartnerScreensTest : public PartnerDashboardTest {
  protected:
    // Opens the screen through a router (so its links push) once the given reply has come.
    template <class Screen>
    Screen* open(const char* type, Json reply, QSize size = {1280, 900}) {
        // The reply has to be in place before the screen is made, since making the screen takes
        // the dashboard entry and so starts the load.
        service->route("GET", dashboardPath(type), FakeResponse::json(200, reply));
        Screen* screen = nullptr;
        openRouter([&screen] { return screen = new Screen; }, size);
        // Leaving the skeleton covers both outcomes, a page or the empty text; callers that need
        // figures check for the page themselves.
        EXPECT_TRUE(waitUntil([&] { return screen->body() != Body::skeleton; }));
        settle(20);
        return screen;
    }
};

// Follows one screen through three loads: refused, then filled, then failed. The first and third
// replies are delayed, so that the skeleton and the pull spinner can be seen before the answer
// arrives.
TEST_F(PartnerScreensTest, TheBodyGoesFromSkeletonToEmptyTextOrPageAndKeepsFiguresThroughFailures) {
    service->routeSequence(
        "GET", dashboardPath("hospital"),
        {FakeResponse::json(200, Json{{"status", "error"}}).after(150),
         FakeResponse::json(200, partnerSuccess({{"hospital_name", "Al-Thawra"}, {"total_admissions_count", 1250}})),
         FakeResponse::json(200, partnerSuccess({{"department_volumes", "Surgery"}})).after(150)});
    HospitalDashboardScreen* screen = nullptr;
    openRouter([&screen] { return screen = new HospitalDashboardScreen; });
    // The first frame is the skeleton; the refused load leaves the empty text, with nothing said of the failure.
    EXPECT_EQ(screen->body(), Body::skeleton);
    EXPECT_EQ(screen->titleShown(), "Hospital Bed & Surgery Marketing Hub");
    saveScreenshot(router->view(), "hospital_skeleton_en_1280");
    // The load is still under way, so the switch must rebuild the texts without leaving the
    // skeleton.
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(screen->body(), Body::skeleton);
    saveScreenshot(router->view(), "hospital_skeleton_ar_1280");
    switchLanguageForTests(QStringLiteral("en"));
    ASSERT_TRUE(waitUntil([&] { return screen->body() == Body::empty; }));
    EXPECT_EQ(screen->emptyTextShown(), "No Hospital Data Found.");
    // The failure is known to the controller, yet the screen shows just its empty text and no
    // snack bar.
    EXPECT_TRUE(screen->controller()->state().error.has_value());
    EXPECT_EQ(router->view()->findChild<SnackBar*>(), nullptr);
    saveScreenshot(router->view(), "hospital_empty_en_1280");
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(screen->emptyTextShown(), "لا توجد بيانات متاحة.");
    EXPECT_EQ(screen->titleShown(), "لوحة تسويق وإشغال المستشفى");
    router->view()->resize(600, 900);
    saveScreenshot(router->view(), "hospital_empty_ar_600");
    switchLanguageForTests(QStringLiteral("en"));

    // Without figures there is nothing to pull; the title bar's button reloads.
    run(screen->pullToRefresh());
    // Still one request: with no page to pull, pullToRefresh() came back without loading.
    EXPECT_EQ(service->requestsTo("GET", dashboardPath("hospital")).size(), 1u);
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->body() == Body::page; }));
    // The reply named only the admissions, so the other three tiles fall back to 0.
    EXPECT_EQ(kpiValues(screen->pageContent()), (QStringList{"1250", "0", "0", "0"}));

    // A pulled reload spins until it ends; its failure keeps the figures and tells nothing.
    screen->pullToRefresh();
    // The task was started without being waited for, so this reads the screen while the third
    // reply is still on its way.
    EXPECT_TRUE(screen->isPullSpinnerShown());
    ASSERT_TRUE(waitUntil([&] { return !screen->controller()->state().isLoading; }));
    // The spinner is taken away after the state has changed, so the event loop gets a moment
    // before the check.
    settle(20);
    EXPECT_FALSE(screen->isPullSpinnerShown());
    EXPECT_EQ(screen->body(), Body::page);
    // The failed reply had no usable figures; the name is that of the second reply.
    EXPECT_EQ(screen->findChild<PartnerHeaderCard*>()->nameText(), "Al-Thawra");
    EXPECT_EQ(router->view()->findChild<SnackBar*>(), nullptr);
}

TEST_F(PartnerScreensTest, TheKpiGridHasFourColumnsOnlyAbove800Pixels) {
    // The grid is built without a parent, so the test owns it and deletes it at the end together
    // with its labels.
    QWidget* grid = buildPartnerKpiGrid({new QLabel("a"), new QLabel("b"), new QLabel("c"), new QLabel("d")});
    auto* layout = static_cast<ResponsiveGrid*>(grid->layout());
    // 800 itself still gives two columns and 801 gives four. Going back to 500 shows that the same
    // grid also shrinks again.
    for (const auto& [width, columns] : std::vector<std::pair<int, int>>{{800, 2}, {801, 4}, {500, 2}}) {
        grid->resize(width, 600);
        grid->show();
        // Forces the layout to be worked out now, so that columns and tile sizes belong to the new
        // width.
        layout->activate();
        QCoreApplication::processEvents();
        EXPECT_EQ(layout->columns(), columns) << width;
        // Tiles keep their ratio: 1.2 in two columns, 1.5 in four.
        const QWidget* tile = layout->itemAt(0)->widget();
        // Width and height are whole pixels, so the ratio is met only approximately.
        EXPECT_NEAR(double(tile->width()) / tile->height(), columns == 4 ? 1.5 : 1.2, 0.05) << width;
    }
    delete grid;
}

TEST_F(PartnerScreensTest, ReferralRowsOpenTheDoctorsLeadOrThePipeline) {
    // The first doctor has a lead id with a space and a slash, which must be percent-encoded: "L
    // 7/x" becomes "L%207%2Fx". A bare slash would split the id into two path segments and miss
    // the ":id" route. The second doctor has no lead id and leads to the pipeline.
    auto* screen = open<LaboratoryDashboardScreen>(
        "laboratory", partnerSuccess({{"top_referring_doctors",
                                       Json::array({{{"doctor_name", "Dr. Lead"}, {"crm_lead_id", "L 7/x"}},
                                                    {{"doctor_name", "Dr. Target"}, {"is_crm_target", true}}})}}));
    ASSERT_EQ(screen->body(), Body::page);
    struct Case {
        int row;
        const char* location;
    };
    // Row -1 stands for the pipeline button, which goes to the same place as the second doctor.
    for (const Case& c :
         std::vector<Case>{{0, "/marketing/lead/L%207%2Fx"}, {1, "/marketing/pipeline"}, {-1, "/marketing/pipeline"}}) {
        QWidget* target =
            c.row < 0 ? screen->pageContent()->findChild<QPushButton*>(QStringLiteral("ViewPipelineButton"))
                      : screen->pageContent()->findChildren<QWidget*>(QStringLiteral("ReferralDoctorRow"))[c.row];
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(waitUntil([&] { return router->location() == QLatin1String(c.location); })) << c.location;
        // Going back puts the dashboard on top again, so that the next click starts from it.
        router->pop();
        QCoreApplication::processEvents();
    }
    // The screen kept its figures under the pushed pages, and asked for them once.
    EXPECT_EQ(service->requestsTo("GET", dashboardPath("laboratory")).size(), 1u);
}

// The hospital's referral title starts with a man and a staff of medicine in emoji form: both are pictures of the
// colour emoji font, the staff not a black sign from a text font beside a coloured man.
TEST_F(PartnerScreensTest, TheReferralTitlesEmojiComeFromOneFont) {
    if (!hasColourEmojiFont()) GTEST_SKIP() << "no colour emoji font on this machine";
    auto* screen = open<HospitalDashboardScreen>("hospital", partnerSuccess(Json::object()));
    ASSERT_EQ(screen->body(), Body::page);
    // Four UTF-16 units: two for the man, one for the staff and one for the variation selector
    // that asks for the emoji form. The selector has no picture of its own, which is why two inked
    // glyphs are expected below.
    const QString emoji = QStringLiteral("\U0001F468\u2695\uFE0F");
    const QLabel* title = nullptr;
    for (const QLabel* label : screen->pageContent()->findChildren<QLabel*>(QStringLiteral("PartnerSectionTitle")))
        if (label->text().startsWith(emoji)) title = label;
    // Without this check a changed title would leave the pointer null and crash the next line
    // instead of failing the test.
    ASSERT_NE(title, nullptr);
    const StartGlyphs glyphs = startGlyphs(title->text(), emoji.size(), title->font());
    EXPECT_EQ(glyphs.inked, 2);
    EXPECT_EQ(glyphs.families.size(), 1) << glyphs.families.join(QStringLiteral(", ")).toStdString();
}

// Department names and the other chip labels come from the reply and show as their characters.
TEST_F(PartnerScreensTest, ChipLabelsFromTheReplyShowAsText) {
    // The department name carries markup characters, which a label left to guess its format could
    // take for rich text.
    const std::string markup = kMarkupValue.toStdString();
    auto* screen = open<HospitalDashboardScreen>(
        "hospital", partnerSuccess({{"department_volumes", Json::array({{{"department", markup}, {"patient_count", 4}}})}}));
    ASSERT_EQ(screen->body(), Body::page);
    const MarkupProbe probe = probeMarkup(screen);
    // Makes sure that the probe found a label with the value; otherwise an empty list of wrong
    // labels would prove nothing.
    EXPECT_GE(probe.holding, 1);
    EXPECT_EQ(probe.asMarkup, QStringList{});
}

// Sends seven leads and expects rows for the first five in reply order. The leads in between are
// altered one by one to cover a missing id, missing names, and known and unknown types, and the
// clicks at the end check which rows lead somewhere.
TEST_F(PartnerScreensTest, PharmacyShowsFiveOfItsLeadsAndOpensOnlyThoseWithAnId) {
    Json leads = Json::array();
    for (int i = 0; i < 7; ++i)
        leads.push_back({{"id", std::to_string(1001 + i)}, {"facility_name", "Facility " + std::to_string(i)}});
    // Replaces the whole lead, so this one has no id. Its facility name is empty, and the row
    // shows the physician's name instead.
    leads[1] = {{"facility_name", ""}, {"phy_name", "Dr. Noor"}};
    // With an id but neither name, the row reads "Unknown".
    leads[2] = {{"id", "1003"}};
    leads[3]["lead_type"] = "PHARMACY";
    leads[3]["pipeline_stage"] = "negotiating";
    leads[3]["pipeline_stage_display"] = "Negotiating";
    // A type and a stage that differ from the ordinary ones, to show that unfamiliar values pass
    // through as they are.
    leads[4]["lead_type"] = "DRONE_HUB";
    leads[4]["pipeline_stage"] = "parked";
    leads[4]["pipeline_stage_display"] = "Parked";
    auto* screen = open<PharmacyDashboardScreen>(
        "pharmacy",
        partnerSuccess({{"dispense_conversion_rate", 80},
                        {"top_referring_doctors", Json::array({{{"doctor_name", "Dr. Phone"}, {"phone", ""}}})},
                        {"recent_target_leads", leads}}),
        {600, 900});
    ASSERT_EQ(screen->body(), Body::page);
    QWidget* page = screen->pageContent();
    EXPECT_EQ(rowTitles(page, "PharmacyLeadRow"),
              (QStringList{"Facility 0", "Dr. Noor", "Unknown", "Facility 3", "Facility 4"}));
    EXPECT_EQ(screen->findChild<PartnerHeaderCard*>()->pillTexts(), (QStringList{"SMART RX NODE", "80.0% Dispensed"}));
    // Doctors and leads were sent, so their sections are filled and just the clinic section has an
    // empty text.
    EXPECT_EQ(sectionEmptyTexts(page), QStringList{"No partner clinic logs."});
    for (const ElidedLabel* label : page->findChildren<ElidedLabel*>(QStringLiteral("PartnerKpiLabel"))) {
        EXPECT_EQ(label->maxLines(), 1);
    }
    saveScreenshot(router->view(), "pharmacy_en_600");

    // A row shows the reply's own "lead_type" and "pipeline_stage_display", whatever the language.
    const auto leadLine = [&](int row) {
        // Looks the row up again on each call through pageContent(), because the language switches
        // below replace the page. The subtitle and the stage pill are joined into one line for
        // comparison.
        const QWidget* lead = screen->pageContent()->findChildren<QWidget*>(QStringLiteral("PharmacyLeadRow"))[row];
        return lead->findChild<ElidedLabel*>(QStringLiteral("PartnerRowSubtitle"))->text() + QStringLiteral(" | ") +
               lead->findChild<QLabel*>(QStringLiteral("PartnerPill"))->text();
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        settle(20);
        // Lead 0 came with no type, class or stage, so this line consists of the defaults.
        EXPECT_EQ(leadLine(0), QString::fromUtf8("CLINIC • Class C | New"));
        EXPECT_EQ(leadLine(3), QString::fromUtf8("PHARMACY • Class C | Negotiating"));
        EXPECT_EQ(leadLine(4), QString::fromUtf8("DRONE_HUB • Class C | Parked"));
    }
    saveScreenshot(router->view(), "pharmacy_ar_600");
    switchLanguageForTests(QStringLiteral("en"));
    settle(20);
    page = screen->pageContent();  // the language switch built the page anew

    // The lead without an id opens nothing; the others open their lead.
    const QList<QWidget*> rows = page->findChildren<QWidget*>(QStringLiteral("PharmacyLeadRow"));
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(20, 20));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // navigation time to show.
    settle(20);
    EXPECT_EQ(router->location(), "/start");
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return router->location() == "/marketing/lead/1001"; }));
    router->pop();
    QCoreApplication::processEvents();

    // Physician rows are no links, but their chat button opens WhatsApp also without a number.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("PharmacyPhysicianRow")), Qt::LeftButton, {},
                      QPoint(20, 20));
    settle(20);
    EXPECT_EQ(router->location(), "/start");
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("PhysicianChatButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !launcher->opened.isEmpty(); }));
    // The phone was sent empty, so only the beginning of the address is fixed.
    EXPECT_TRUE(launcher->opened.front().startsWith("https://wa.me/")) << launcher->opened.front().toStdString();
}

// Sends an empty object as the data of four dashboards. That is a success, so the page appears
// with default names and zeros, not the empty body. Afterwards the language changes on the open
// screen and the section texts are read again.
TEST_F(PartnerScreensTest, EmptyDataShowsTheDefaultsAndEveryEmptySectionInBothLanguages) {
    struct Case {
        // Returns the common base class, so that screens of different types can share one table;
        // each is opened only when its case runs.
        std::function<PartnerDashboardFrame*()> open;
        QString name;
        QStringList emptyTexts;
        QStringList arabicEmptyTexts;
        QStringList pills;
    };
    const std::vector<Case> cases{
        {[this] { return open<HospitalDashboardScreen>("hospital", partnerSuccess(Json::object())); },
         "Hospital Center",
         {"No referral doctors logged."},
         {"No referral doctors logged."},
         {"IPD & OR COMMAND"}},
        {[this] { return open<RadiologyDashboardScreen>("radiology", partnerSuccess(Json::object())); },
         "Radiology Center",
         {"No referral records found."},
         {"No referral records found."},
         {"IMAGING PACS SUITE"}},
        {[this] { return open<DoctorDashboardScreen>("doctor", partnerSuccess(Json::object())); },
         "Doctor Profile",
         {"No rep visits logged recently."},
         {"No rep visits logged recently."},
         {"5.0 ⭐ (0 Reviews)", "0.0% New Patients"}},
        {[this] { return open<PharmacyDashboardScreen>("pharmacy", partnerSuccess(Json::object())); },
         "Pharmacy Node",
         {"No prescription logs recorded.", "No partner clinic logs.", "No target leads configured."},
         {"لا توجد وصفات محالة مسجلة حالياً.", "لا توجد عيادات محالة مسجلة.", "لا توجد أهداف زيارات مسجلة."},
         {"SMART RX NODE", "0.0% Dispensed"}},
    };
    for (const Case& c : cases) {
        PartnerDashboardFrame* screen = c.open();
        ASSERT_EQ(screen->body(), Body::page) << c.name.toStdString();
        EXPECT_EQ(screen->findChild<PartnerHeaderCard*>()->nameText(), c.name);
        // The grids hold four tiles, and with no figures sent each of them has to read "0".
        EXPECT_EQ(kpiValues(screen->pageContent()).count("0"), 4) << c.name.toStdString();
        EXPECT_EQ(sectionEmptyTexts(screen->pageContent()), c.emptyTexts) << c.name.toStdString();
        EXPECT_TRUE(partnerChipLabels(screen->pageContent()).isEmpty()) << c.name.toStdString();
        EXPECT_EQ(screen->findChild<PartnerHeaderCard*>()->pillTexts(), c.pills);
        switchLanguageForTests(QStringLiteral("ar"));
        // Read through pageContent() again after the switch. The pharmacy's texts change to
        // Arabic; those of the other three stay English.
        EXPECT_EQ(sectionEmptyTexts(screen->pageContent()), c.arabicEmptyTexts) << c.name.toStdString();
        // Tags and the doctor's rating read the same in both languages.
        EXPECT_TRUE(screen->findChild<PartnerHeaderCard*>()->pillTexts().at(0).contains(c.pills.at(0)));
        switchLanguageForTests(QStringLiteral("en"));
        // Closes the screen before the next case opens its own, so its dashboard entry is released
        // too.
        router.reset();
    }
}

TEST_F(PartnerScreensTest, FiguresAreWrittenAsEachDashboardSays) {
    // The aggregator's conversion and commission, in English and in Arabic (Western digits, grouping commas).
    struct Money {
        Json rate;
        double commission;
        const char* conversionShown;
        const char* commissionShown;
    };
    // The rate may be a number or numeric text, and text that is no number counts as 0. The
    // commission is rounded to whole dollars with halves going up: 0.4 gives $0, 2.5 gives $3 and
    // not $2, and 1234.5 gives $1,235.
    for (const Money& m : std::vector<Money>{{12, 0.4, "12.0%", "$0"},
                                             {"12", 2.5, "12.0%", "$3"},
                                             {"abc", 1234.5, "0.0%", "$1,235"},
                                             {12.5, 1234567.5, "12.5%", "$1,234,568"}}) {
        auto* screen =
            open<AggregatorDashboardScreen>("aggregator", partnerSuccess({{"booking_conversion_rate", m.rate},
                                                                          {"total_commission_earned_usd", m.commission},
                                                                          {"total_bookings_dispatched", 40.0}}));
        // The bookings sent as 40.0 do not appear in these tiles; the first two are expected to
        // read 0.
        EXPECT_EQ(kpiValues(screen->pageContent()), (QStringList{"0", "0", m.conversionShown, m.commissionShown}));
        switchLanguageForTests(QStringLiteral("ar"));
        // Checks that the amount is contained rather than equal, which leaves room for other
        // characters around it in Arabic.
        EXPECT_TRUE(kpiValues(screen->pageContent()).at(3).contains(QLatin1String(m.commissionShown)));
        switchLanguageForTests(QStringLiteral("en"));
        // The four rounds use the same dashboard. Releasing the router lets the next round start a
        // new entry and load its own reply.
        router.reset();
    }

    // The doctor's pills are English in both languages; visits show their status in capitals.
    auto* doctor = open<DoctorDashboardScreen>(
        "doctor", partnerSuccess(
                      {{"average_rating", 4.5},
                       {"total_reviews_count", 12},
                       {"new_patient_acquisition_rate", "33.3"},
                       {"recent_rep_visits",
                        Json::array({{{"visit_type", "Detailing"}, {"date", "2026-12-01"}, {"status", "planned"}}})}}));
    // The rate was sent as the text "33.3" and is shown like a number, with one decimal.
    EXPECT_EQ(doctor->findChild<PartnerHeaderCard*>()->pillTexts(),
              (QStringList{"4.5 ⭐ (12 Reviews)", "33.3% New Patients"}));
    // The visit names no representative, so the row falls back to this general title.
    EXPECT_EQ(rowTitles(doctor->pageContent(), "RepVisitRow"), QStringList{"Representative"});
    EXPECT_EQ(doctor->pageContent()->findChild<QLabel*>(QStringLiteral("RepVisitStatus"))->text(), "PLANNED");
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_TRUE(doctor->findChild<PartnerHeaderCard*>()->pillTexts().at(0).contains("4.5 ⭐ (12 Reviews)"));
    switchLanguageForTests(QStringLiteral("en"));
    router.reset();

    // Radiology: modality chips in the reply's order, "Referring Docs" the doctors listed.
    auto* radiology = open<RadiologyDashboardScreen>(
        "radiology", Json::parse(R"({"status": "success", "data": {"modality_breakdown": {"ct": 12, "mri": "5"},
            "top_referring_doctors": [{}, {}, {}], "crm_leads_count": 40}})"));
    // The labels are the keys in capitals with the count behind them, whether that came as a
    // number or as text.
    EXPECT_EQ(partnerChipLabels(radiology->pageContent()), (QStringList{"CT (12)", "MRI (5)"}));
    // Three empty objects still count as three doctors. The 40 sent as crm_leads_count belongs
    // elsewhere and must not show in this tile.
    EXPECT_EQ(kpiValues(radiology->pageContent()).at(3), "3");
    router.reset();

    // The laboratory's rate and the chips of a kept list, values as they came.
    auto* lab = open<LaboratoryDashboardScreen>(
        "laboratory",
        partnerSuccess({{"completion_rate_percentage", "92"},
                        {"pending_tests_count", "7"},
                        {"top_test_categories", Json::array({{{"category", "CBC"}, {"count", "12"}},
                                                             {{"category", "HbA1c"}, {"count", 3.0}}})}}));
    // Numeric text is accepted for both figures: "7" stays a plain count, while "92" is shown as a
    // percentage with one decimal.
    EXPECT_EQ(kpiValues(lab->pageContent()), (QStringList{"0", "0", "7", "92.0%"}));
    // Chip counts are not reformatted, so the text "12" and the number 3.0 keep the form they had
    // in the reply.
    EXPECT_EQ(partnerChipLabels(lab->pageContent()), (QStringList{"CBC (12)", "HbA1c (3.0)"}));
}

}  // namespace
