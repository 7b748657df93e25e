/*
 * Takes the two ways to add a lead, the full form and the Quick Add sheet, from typed input to the
 * request that is sent or queued. A fake position source is installed before a form opens, because
 * the form asks for a position at once; the campaigns come through the shared controller. A test
 * waits until both are in, fills the fields, compares the payload and submits against a service
 * set beforehand to accept, refuse or hold the reply, or with the connection off. The result is
 * then read from the snack bars, the kept input, the recorded requests and the offline queue.
 */
#include "features/marketing/ui/lead_form_screen.h"

#include "core/platform/geolocation.h"
#include "features/marketing/ui/field_position.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/marketing/ui/quick_add_lead_sheet.h"
#include "shell/home/home_shell.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/leads/leads_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <stdexcept>

namespace {

// Answers for the device's position service out of plain fields, which a test may change between
// two forms. Nothing in its coroutines waits, so each answer is ready as soon as it is asked for,
// and the two counters show which steps a form really took.
class FixedGeolocation : public Geolocation {
  public:
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return enabled; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return permission; }
    // Returns a separate answer and leaves the checked permission as it was, so a test can have
    // the check say no and the request say yes.
    QCoro::Task<LocationPermission> requestPermission() override {
        ++requests;
        co_return requested;
    }
    QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds>) override {
        // Counted before the throw, so a read that fails is still counted as a read.
        ++asked;
        if (fixFails) throw std::runtime_error("no position");
        co_return fix;
    }
    GeoPosition fix{.latitude = 15.3694, .longitude = 44.191};
    bool enabled = true;
    // What the check finds at first; the next field is what the user answers when asked.
    LocationPermission permission = LocationPermission::whileInUse;
    LocationPermission requested = LocationPermission::whileInUse;
    bool fixFails = false;
    // Counts position reads, while the next field counts permission requests.
    int asked = 0;
    int requests = 0;
};

// Acts as a user's choice in the box. Setting the index from code does not make Qt emit activated,
// so a form listening for that signal would miss the choice; it is emitted by hand. An empty value
// picks the entry that stands for no choice. A value that is not in the list is recorded as a
// failure and leaves the box alone, but the calling test goes on.
void choose(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class LeadFormTest : public LeadsTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already use the service it provides.
        LeadsTest::SetUp();
        Geolocation::install(location);
        servePage({richLead("1", "new")});
        service->route("POST", "marketing/leads/", FakeResponse::json(201, richLead("900", "new")));
    }
    void TearDown() override {
        // The installed source serves the whole process, so it is taken out before the fixture
        // goes, and later tests do not get this position.
        Geolocation::install(nullptr);
        LeadsTest::TearDown();
    }

    std::unique_ptr<LeadFormScreen> openForm() {
        auto form = std::make_unique<LeadFormScreen>(controller);
        form->resize(1280, 1400);
        form->show();
        // A form is ready when the box holds two entries, the one for no choice and one campaign,
        // and neither a load nor the position read is still running. It is an EXPECT because an
        // ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(waitFor([&] {
            return form->campaignBox()->count() == 2 && !state().isLoading && !form->isGpsBusy();
        }));
        settle();
        return form;
    }

    // The Quick Add sheet over host, once its campaigns are in.
    void openQuickAdd(QWidget& host, BottomSheet*& sheet, QuickAddLeadSheet*& quick) {
        host.resize(900, 800);
        host.show();
        sheet = QuickAddLeadSheet::open(&host, controller);
        quick = qobject_cast<QuickAddLeadSheet*>(sheet->content());
        // An ASSERT leaves only this function. That is why it returns nothing and hands the
        // widgets out by reference, and why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
        // well.
        ASSERT_NE(quick, nullptr);
        ASSERT_TRUE(waitFor([&] { return !state().isLoading && quick->campaignBox()->count() == 2; }));
    }

    // Shared with the installed source, so changes made through this pointer are what the next
    // form sees.
    std::shared_ptr<FixedGeolocation> location = std::make_shared<FixedGeolocation>();
};

}  // namespace

TEST_F(LeadFormTest, ThePayloadIsTrimmedKeepsTheSpecialtyAndCarriesOnlyChosenIds) {
    auto form = openForm();
    EXPECT_EQ(form->coordinates(), QStringLiteral("15.3694,44.191")) << "the fix taken at opening, shortest form";
    EXPECT_EQ(form->gpsText()->text(), QStringLiteral("GPS: 15.3694,44.191"));
    saveScreenshot(form.get(), QStringLiteral("lead_form_1280_en"));
    form->resize(600, 1500);
    switchLanguageForTests(QStringLiteral("ar"));
    saveScreenshot(form.get(), QStringLiteral("lead_form_600_ar"));
    switchLanguageForTests(QStringLiteral("en"));
    // The fields get blanks on both sides, and the address a line break too; none of them may
    // reach the payload.
    form->contactField()->setText(QStringLiteral("  Dr. Amal  "));
    form->facilityField()->setText(QStringLiteral(" Al-Noor "));
    form->phoneField()->setText(QStringLiteral(" +967 777 "));
    form->addressField()->setPlainText(QStringLiteral(" Zubairi St. \n"));
    // Choosing another type hides the specialty without clearing it, so the payload below still
    // carries "general_surgery".
    choose(form->typeBox(), QStringLiteral("PHARMACY"));
    EXPECT_FALSE(form->specialtyField()->isVisibleTo(form.get())) << "the specialty is for clinics only";
    // A campaign is chosen and then taken back. The payload must then have no campaign key at all,
    // not an empty one.
    choose(form->campaignBox(), QVariant::fromValue<qint64>(7));
    choose(form->campaignBox(), QVariant());
    // Governorate 3 is the only place chosen, so its id is the only one of the geography that may
    // appear.
    run(form->geography()->onGovernorateChosen(3));

    EXPECT_EQ(form->payload(), (Json{{"lead_type", "PHARMACY"},
                                     {"facility_name", "Al-Noor"},
                                     {"phy_name", "Dr. Amal"},
                                     {"phone_number", "+967 777"},
                                     {"email", ""},
                                     {"classification", "B"},
                                     {"specialty_category", "general_surgery"},
                                     {"address", "Zubairi St."},
                                     {"google_maps_url", ""},
                                     {"gps_coordinates", "15.3694,44.191"},
                                     {"governorate", 3}}));

    // Without a fix the key is still there, empty.
    location->enabled = false;
    // This form is built with the location service off and never shown, so the payload does not
    // depend on the form being visible.
    LeadFormScreen second(controller);
    settle();
    EXPECT_EQ(second.payload()["gps_coordinates"], "");
    EXPECT_EQ(second.gpsText()->text(), QStringLiteral("Acquire GPS Coordinates"));
}

// The form and the visit check-in write one position in one notation: whole degrees keep their ".0" and a tiny
// offset stays plain, where a "g" form would write "44" and "5e-05".
TEST_F(LeadFormTest, ThePositionIsWrittenAsTheCheckInWritesIt) {
    // Each number tests one trap of the notation: 44 has no decimals and must become "44.0", and
    // 0.00005 is small enough for a short format to switch to an exponent.
    location->fix = GeoPosition{.latitude = 44, .longitude = 0.00005};
    auto form = openForm();
    // The written-out text fixes the notation, and the comparison after it ties the form to the
    // function shared with the check-in. A change to that function would still fail on the first.
    EXPECT_EQ(form->coordinates(), QStringLiteral("44.0,0.00005"));
    EXPECT_EQ(form->coordinates(), positionText(location->fix));
}

// Permission is asked once when not yet granted; every refusal, a service turned off and a failed read are
// silent, and leave the box's prompt and no coordinates.
TEST_F(LeadFormTest, EveryPermissionPathIsSilentAndOnlyAFixGivesCoordinates) {
    using P = LocationPermission;
    // The last three columns are the expected permission requests, position reads and coordinates.
    // A denied permission is asked for once and read only if then granted. One denied for good is
    // not asked for, yet the read is tried and throws. With the service off neither step happens.
    const struct {
        const char* name;
        bool enabled;
        P checked;
        P requested;
        bool fixFails;
        int requests;
        int reads;
        const char* coordinates;
    } cases[] = {
        {"granted at the one request", true, P::denied, P::whileInUse, false, 1, 1, "15.3694,44.191"},
        {"refused at the request too", true, P::denied, P::denied, false, 1, 0, ""},
        {"refused for good: the read goes on and fails", true, P::deniedForever, P::denied, true, 0, 1, ""},
        {"location service off", false, P::whileInUse, P::whileInUse, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        location->enabled = c.enabled;
        location->permission = c.checked;
        location->requested = c.requested;
        location->fixFails = c.fixFails;
        // The source is shared by all rows, so its counters start from zero for each new form.
        location->asked = 0;
        location->requests = 0;
        auto form = openForm();
        // The counts are final here, since openForm returns only after the position read has
        // ended.
        EXPECT_EQ(location->requests, c.requests);
        EXPECT_EQ(location->asked, c.reads);
        EXPECT_EQ(form->coordinates(), QString::fromLatin1(c.coordinates));
        if (!*c.coordinates) {
            EXPECT_EQ(form->gpsText()->text(), QStringLiteral("Acquire GPS Coordinates"));
        }
        EXPECT_EQ(SnackBar::current(form.get()), nullptr) << "no message on any path";
    }
}

TEST_F(LeadFormTest, TheBarOpensTheAppsDrawer) {
    auto form = openForm();
    // The button is found by its object name and the drawer through the window, because the drawer
    // opens over the whole window.
    auto* button = form->findChild<QToolButton*>(QStringLiteral("DrawerButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    auto* drawer = form->window()->findChild<ShellDrawer*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isVisible());
}

TEST_F(LeadFormTest, BlankRequiredFieldsSendNothingAndASaveClosesWithTheGreenText) {
    auto form = openForm();
    // A contact of blanks only counts as empty once trimmed, and the phone is never touched, so
    // both fields must report the error.
    form->contactField()->setText(QStringLiteral("   "));
    run(form->submit());
    EXPECT_EQ(form->contactFormField()->error(), QStringLiteral("Required"));
    EXPECT_EQ(form->phoneFormField()->error(), QStringLiteral("Required"));
    EXPECT_TRUE(service->requestsTo("POST", "marketing/leads/").empty());

    form->contactField()->setText(QStringLiteral("Dr. Amal"));
    form->phoneField()->setText(QStringLiteral("777"));
    // Two presses while the first save runs send one lead.
    auto first = form->submit();
    // A task runs from the moment it is called, so the first save is already under way here, and
    // the second call must see that and send nothing.
    auto second = form->submit();
    EXPECT_TRUE(form->saveButton()->isBusy());
    EXPECT_EQ(form->saveButton()->text(), QString()) << "only the ring shows";
    EXPECT_EQ(form->saveButton()->accessibleName(), QStringLiteral("SAVE TARGET LEAD")) << "the name stays";
    // Both tasks are run to their end before the requests are counted, so a second lead sent late
    // would be found.
    run(std::move(first));
    run(std::move(second));
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/").size(), 1u);
    ASSERT_NE(SnackBar::current(form.get()), nullptr);
    EXPECT_EQ(SnackBar::current(form.get())->text(), QStringLiteral("Target Lead Created Successfully!"));
}

TEST_F(LeadFormTest, OfflineTheLeadIsQueuedOnceWithTheSamePayloadAndNothingReloads) {
    auto form = openForm();
    // The connection goes only after the form is ready, as its campaigns have to be loaded first.
    connectivity->setOnline(false);
    form->contactField()->setText(QStringLiteral("Dr. Offline"));
    form->phoneField()->setText(QStringLiteral("777"));
    const Json payload = form->payload();
    // Opening the form has made requests of its own. They are dropped here, so the empty GET list
    // below speaks only about the time after the submit.
    service->clearRequests();
    run(form->submit());
    const auto actions = queued();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].endpoint, QStringLiteral("leads/"));
    EXPECT_EQ(actions[0].method, QStringLiteral("POST"));
    // The queue stores its payload as JSON text, with the request's body under "data".
    EXPECT_EQ(Json::parse(actions[0].payload.toStdString())["data"], payload);
    // The shared state says that the lead was saved locally, while the form's own bar shows the
    // same success text as online.
    EXPECT_EQ(state().successMessage, QStringLiteral("Offline Mode: Lead saved locally."));
    EXPECT_TRUE(service->requestsTo("GET", "marketing/leads/").empty());
    ASSERT_NE(SnackBar::current(form.get()), nullptr);
    EXPECT_EQ(SnackBar::current(form.get())->text(), QStringLiteral("Target Lead Created Successfully!"));
}

TEST_F(LeadFormTest, ARefusalKeepsTheInputAndShowsTheMessageEvenWhenAListenerClearedIt) {
    service->route("POST", "marketing/leads/", FakeResponse::json(400, {{"message", "Phone already registered."}}));
    auto form = openForm();
    form->contactField()->setText(QStringLiteral("Dr. Amal"));
    form->phoneField()->setText(QStringLiteral("777"));
    run(form->submit());
    EXPECT_EQ(form->contactField()->text(), QStringLiteral("Dr. Amal"));
    ASSERT_NE(SnackBar::current(form.get()), nullptr);
    EXPECT_TRUE(SnackBar::current(form.get())->text().contains(QStringLiteral("Phone already registered.")));
    EXPECT_EQ(SnackBar::current(form.get())->kind(), SnackBar::Kind::error);
    // The button has to be free again, or the user could not correct the input and save once more.
    EXPECT_FALSE(form->saveButton()->isBusy());

    // A listener that clears the shared texts while the form waits takes nothing from the form: it shows its own
    // refusal, once.
    SnackBar::current(form.get())->dismiss();
    settle();
    // Serves as the connection's context: the connection ends with this object, before the
    // controller can outlive the test's lambda.
    QObject listener;
    QObject::connect(controller.get(), &MarketingWorkspaceController::stateChanged, &listener,
                     [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& now) {
                         // Clears the message while the state change is still being announced. The
                         // change that follows carries no error, so this does not go on endlessly.
                         if (now.errorMessage) controller->clearMessages();
                     });
    run(form->submit());
    settle();
    // The shared text is gone, so the refusal in the bar must come from what the form's own save
    // returned.
    EXPECT_FALSE(state().errorMessage.has_value());
    ASSERT_NE(SnackBar::current(form.get()), nullptr);
    EXPECT_TRUE(SnackBar::current(form.get())->text().contains(QStringLiteral("Phone already registered.")));
    EXPECT_EQ(SnackBar::current(form.get())->kind(), SnackBar::Kind::error);
    // No second bar may be waiting behind the first, which would tell the user the same refusal
    // twice.
    EXPECT_TRUE(SnackBar::waiting(form.get()).isEmpty());
    EXPECT_EQ(form->contactField()->text(), QStringLiteral("Dr. Amal"));
}

class LeadFormWithoutQueue : public LeadFormTest {
  protected:
    void SetUp() override {
        // Set before the base set-up runs, so the fixture comes up without its offline queue.
        openQueue = false;
        LeadFormTest::SetUp();
    }
};

TEST_F(LeadFormWithoutQueue, AnUnwritableQueueOfflineKeepsTheFormWithTheMessage) {
    auto form = openForm();
    // With no connection and no queue the lead can be neither sent nor stored, so this must end as
    // an error, not as the offline success.
    connectivity->setOnline(false);
    form->contactField()->setText(QStringLiteral("Dr. Offline"));
    form->phoneField()->setText(QStringLiteral("777"));
    run(form->submit());
    EXPECT_TRUE(state().errorMessage.has_value());
    ASSERT_NE(SnackBar::current(form.get()), nullptr);
    EXPECT_EQ(SnackBar::current(form.get())->kind(), SnackBar::Kind::error);
    EXPECT_EQ(form->contactField()->text(), QStringLiteral("Dr. Offline"));
}

TEST_F(LeadFormTest, QuickAddSendsItsTrimmedPayloadAndClosesOnlyWhenSaved) {
    QWidget host;
    BottomSheet* sheet = nullptr;
    QuickAddLeadSheet* quick = nullptr;
    ASSERT_NO_FATAL_FAILURE(openQuickAdd(host, sheet, quick));
    saveScreenshot(&host, QStringLiteral("quick_add_lead_en"));

    // Submitted with an empty name first. That only one request is counted at the end shows that
    // this attempt sent nothing.
    run(quick->submit());
    EXPECT_EQ(quick->nameFormField()->error(), QStringLiteral("Required"));
    quick->nameField()->setText(QStringLiteral("  Dr. Salem "));
    quick->phoneField()->setText(QStringLiteral(" 777 "));
    // Quick Add has defaults of its own: class "C" where the full form has "B", and a stage of
    // "new". Without a chosen campaign the key is left out.
    EXPECT_EQ(quick->payload(), (Json{{"lead_type", "CLINIC"},
                                      {"phy_name", "Dr. Salem"},
                                      {"facility_name", ""},
                                      {"phone_number", "777"},
                                      {"classification", "C"},
                                      {"pipeline_stage", "new"}}));
    choose(quick->campaignBox(), QVariant::fromValue<qint64>(7));
    choose(quick->typeBox(), QStringLiteral("PHARMACY"));
    EXPECT_EQ(quick->payload()["campaign"], 7);

    // The guarded pointer turns null when the sheet is deleted, so closed means either gone or
    // finished, whichever has happened by the check.
    QPointer<BottomSheet> open(sheet);
    run(quick->submit());
    settle();
    ASSERT_EQ(service->requestsTo("POST", "marketing/leads/").size(), 1u);
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/")[0].json()["lead_type"], "PHARMACY");
    EXPECT_TRUE(!open || open->isFinished());

    // The drawer's opener is this sheet.
    EXPECT_TRUE(openQuickAddLeadSheet(&host));
}

// A refused save keeps the sheet open with its input and says why; an empty name says "Required" in both languages.
TEST_F(LeadFormTest, ARefusedQuickAddKeepsTheSheetAndItsInputAndSaysWhy) {
    service->route("POST", "marketing/leads/", FakeResponse::json(400, {{"message", "Phone already registered."}}));
    QWidget host;
    BottomSheet* sheet = nullptr;
    QuickAddLeadSheet* quick = nullptr;
    ASSERT_NO_FATAL_FAILURE(openQuickAdd(host, sheet, quick));
    // The loop ends on English, which also leaves the application in the language other tests
    // expect.
    for (const char* language : {"ar", "en"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        run(quick->submit());
        EXPECT_EQ(quick->nameFormField()->error(), QStringLiteral("Required")) << language;
    }
    quick->nameField()->setText(QStringLiteral("Dr. Salem"));
    quick->phoneField()->setText(QStringLiteral("777"));
    QPointer<BottomSheet> open(sheet);
    run(quick->submit());
    settle();
    // Three submits were made, but the two with an empty name must not have reached the service.
    ASSERT_EQ(service->requestsTo("POST", "marketing/leads/").size(), 1u);
    // The sheet must still exist before it can be asked whether it has finished.
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->isFinished());
    EXPECT_EQ(quick->nameField()->text(), QStringLiteral("Dr. Salem"));
    EXPECT_EQ(quick->phoneField()->text(), QStringLiteral("777"));
    SnackBar* bar = latestSnackBar(&host);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
    EXPECT_TRUE(bar->text().contains(QStringLiteral("Phone already registered."))) << bar->text().toStdString();
}

TEST_F(LeadFormTest, QuickAddFitsItsFormKeepsSaveInViewAndClosesByItsButton) {
    QWidget host;
    // Lower than the form needs, so the sheet has to scroll or shrink. That is why openQuickAdd,
    // with its 800 px, is not used.
    host.resize(900, 480);
    host.show();
    BottomSheet* sheet = QuickAddLeadSheet::open(&host, controller);
    auto* quick = qobject_cast<QuickAddLeadSheet*>(sheet->content());
    ASSERT_NE(quick, nullptr);
    settle();
    const QRect shown = quick->rect();
    // On a window shorter than the form, Save and the close control stay inside the sheet's visible part.
    for (QWidget* control : {static_cast<QWidget*>(quick->saveButton()), static_cast<QWidget*>(quick->closeButton())}) {
        // Brought into the sheet's own coordinates, so that being inside its rectangle means being
        // inside the part that shows.
        const QRect at(control->mapTo(quick, QPoint(0, 0)), control->size());
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(shown.contains(at)) << control->objectName().toStdString();
    }
    EXPECT_EQ(quick->closeButton()->accessibleName(), QStringLiteral("Close"));
    // On a tall window the sheet is as high as its form, with no blank space under Save.
    host.resize(900, 1000);
    settle();
    // Staying below 900 in a window of 1000 shows that the sheet follows its form and does not
    // fill the window.
    EXPECT_LT(sheet->content()->height(), 900);
    // The lower edge of Save may be at most 40 px above the sheet's lower edge.
    EXPECT_GE(quick->saveButton()->mapTo(quick, QPoint(0, 0)).y() + quick->saveButton()->height(),
              quick->height() - 40);
    QPointer<BottomSheet> open(sheet);
    QTest::mouseClick(quick->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(!open || open->isFinished());
}

TEST_F(LeadFormTest, ACampaignThatAReloadDropsIsNeitherShownNorSent) {
    // Lets both screens run through one body: the first function opens the screen and returns its
    // campaign box, the second reads the payload it would send.
    struct Case {
        const char* name;
        const char* noChoice;
        std::function<QComboBox*()> open;
        std::function<Json()> body;
    };
    // Declared outside the loop because the functions in the table refer to these variables and
    // fill them when called.
    std::unique_ptr<LeadFormScreen> form;
    QWidget host;
    host.resize(900, 800);
    host.show();
    QuickAddLeadSheet* quick = nullptr;
    const Case cases[] = {
        {"lead form", "Default Auto Campaign",
         [&] {
             form = openForm();
             return form->campaignBox();
         },
         [&] { return form->payload(); }},
        {"quick add", "Default Campaign",
         [&] {
             quick = qobject_cast<QuickAddLeadSheet*>(QuickAddLeadSheet::open(&host, controller)->content());
             EXPECT_TRUE(waitFor([&] { return !state().isLoading && quick->campaignBox()->count() == 2; }));
             return quick->campaignBox();
         },
         [&] { return quick->payload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
        run(controller->loadCampaigns());
        QComboBox* box = c.open();
        ASSERT_NE(box, nullptr);
        choose(box, QVariant::fromValue<qint64>(7));
        ASSERT_EQ(c.body()["campaign"], 7);

        // A reload that still holds the campaign keeps it; one without it leaves no choice behind.
        service->route("GET", "marketing/campaigns/",
                       FakeResponse::json(200, Json{{{"id", 8}, {"name", "Autumn"}}, {{"id", 7}, {"name", "Spring"}}}));
        // The new list puts campaign 8 before 7, so Spring moves down one place. The choice
        // survives only if it is kept by id and not by position.
        run(controller->loadCampaigns());
        EXPECT_EQ(box->currentText(), QStringLiteral("Spring"));
        EXPECT_EQ(c.body()["campaign"], 7);
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 8}, {"name", "Autumn"}}}));
        // Now 7 is gone, and the box must fall back to its entry for no choice instead of to
        // whatever stands in the old place.
        run(controller->loadCampaigns());
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.noChoice));
        EXPECT_FALSE(c.body().contains("campaign")) << c.body().dump();
        // Nor does the old campaign come back with a later list that holds it again.
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
        // Campaign 7 is offered again but must not be chosen again: the user would send a campaign
        // that the box had already let go.
        run(controller->loadCampaigns());
        EXPECT_FALSE(c.body().contains("campaign"));
        // Closes the form so that it does not answer the reloads of the next round; in the Quick
        // Add round there is nothing to close.
        form.reset();
    }
}

// Sign Out while a save is held, on the form or on a page pushed above it: the login page replaces every page,
// the lead reaches the server once, and its outcome shows to no one.
TEST_F(LeadFormTest, SignOutDuringAHeldSaveLandsOnLoginAndTheOutcomeShowsNowhere) {
    RouteTable table;
    for (const char* path : {"/login", "/marketing/leads", "/profile/edit"})
        table.add(QString::fromLatin1(path), RouteFrame::window,
                  [](const RouteArgs& args) { return new QLabel(args.location); });
    table.add(QStringLiteral("/marketing/leads/create"), RouteFrame::window,
              [this](const RouteArgs&) { return new LeadFormScreen(controller); });
    // Each round signs in again, since the round before ended signed out, and gets a router of its
    // own.
    for (const bool above : {false, true}) {
        SCOPED_TRACE(above ? "on a page pushed above the form" : "on the form");
        signInAs(QStringLiteral("MED_REP"));
        service->clearRequests();
        auto gate = std::make_shared<ReplyGate>();
        service->route("POST", "marketing/leads/", FakeResponse::json(201, richLead("900", "new")).heldBy(gate));
        AppRouter router(table, QStringLiteral("/marketing/leads"));
        router.view()->resize(1280, 900);
        router.view()->show();
        router.push(QStringLiteral("/marketing/leads/create"));
        auto* form = qobject_cast<LeadFormScreen*>(router.currentPage());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(waitFor([&] { return form->campaignBox()->count() == 2 && !form->isGpsBusy(); }));
        form->contactField()->setText(QStringLiteral("Dr. Amal"));
        form->phoneField()->setText(QStringLiteral("777"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Sign-out must come after the lead has gone out and before its reply, so the test waits
        // for the request while the gate holds the answer.
        ASSERT_TRUE(waitFor([&] { return !service->requestsTo("POST", "marketing/leads/").empty(); }));
        if (above) {
            router.push(QStringLiteral("/profile/edit"));
            // Going to the list would remove the saving form from the stack. The router holds that
            // back while the save runs, so all three pages remain.
            router.go(QStringLiteral("/marketing/leads"));
            settle();
            EXPECT_EQ(router.locations(),
                      QStringList({"/marketing/leads", "/marketing/leads/create", "/profile/edit"}))
                << "a go from above the saving form is held";
        }

        auto* drawer = ShellDrawer::open(router.currentPage());
        ASSERT_NE(drawer, nullptr);
        // Unlike the go above, a sign-out is not held back by the running save and clears the
        // whole stack.
        QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(router.locations(), QStringList({"/login"}));
        EXPECT_FALSE(authEntry()->state().isAuthenticated);

        // From here on the reply comes to a signed-out window: nothing of it may show or move the user.
        SnackBarRecorder shown(router.view());
        gate->open();
        // The end of loading tells that the controller has dealt with the reply; checked earlier,
        // the silence would prove nothing.
        ASSERT_TRUE(waitFor([&] { return !controller->state().isLoading; }));
        settle();
        EXPECT_EQ(service->requestsTo("POST", "marketing/leads/").size(), 1u);
        EXPECT_TRUE(shown.shown().empty()) << "shown after the sign-out: " << shown.texts().join(" | ").toStdString();
        EXPECT_EQ(router.locations(), QStringList({"/login"})) << "the late reply took the user off the login page";
    }
}
