/*
 * Opens the real user and visit dossier screens over a scripted service and checks what they show,
 * send and keep. A test scripts its replies first, because showing a screen starts its load, then
 * drives the widgets and waits with settle for the request count and the controller's flags to
 * agree. Screens open at the same time share one controller with one user dossier slot, and
 * several tests turn on who owns that slot. Notes travel from the sheet through the screen's draft
 * to the post, and replies held by a gate let a test act while a post is still running.
 */
#include "features/supervision/ui/user_outreach_dossier_screen.h"
#include "features/supervision/ui/visit_dossier_screen.h"

#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/supervision/state/dossier_entry.h"
#include "features/supervision/ui/log_outreach_note_sheet.h"
#include "shell/router/app_routes.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/network_image.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/ui_test_env.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A null lead leaves lead_id out of the body, while an empty string sends it empty. The screen has
// to treat both as "no lead", so the helper keeps them apart.
Json dossierUser(const char* lead) {
    Json data = {{"id", 12}, {"full_name", "Huda Saleh"}, {"phone", "+967771112223"}, {"threads", Json::array()}};
    if (lead) data["lead_id"] = lead;
    return {{"status", "success"}, {"data", data}};
}

// Collects label texts at any depth, hidden labels included, but no button or field texts. A null
// root gives an empty list, so a page that was not built fails the contains check instead of
// crashing.
QStringList dossierLabelTexts(QWidget* root) {
    QStringList texts;
    if (!root) return texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) texts.push_back(label->text());
    return texts;
}

}  // namespace

class DossierScreensTest : public OutreachTest {
  protected:
    void SetUp() override {
        OutreachTest::SetUp();
        useAppLookForTests();
    }

    // The request count is read after show, and the wait asks for a newer request as well as an
    // idle controller. Waiting on isLoading alone could pass before the load had begun. A timeout
    // is reported with EXPECT because the helper has to return the screen.
    template <class Screen>
    std::unique_ptr<Screen> open(std::optional<int> id) {
        auto screen = std::make_unique<Screen>(id);
        screen->resize(900, 900);
        screen->show();
        const size_t before = service->requests().size();
        EXPECT_TRUE(settle([&] { return service->requests().size() > before && !screen->controller()->state().isLoading; }));
        return screen;
    }

    // Asks the screen for a new sheet on each call, so a test that reopens must use the returned
    // pointer and drop the one it had. The result is null if the content is of another type.
    LogOutreachNoteSheet* noteSheet(UserOutreachDossierScreen& screen) {
        BottomSheet* sheet = screen.openNoteSheet();
        return qobject_cast<LogOutreachNoteSheet*>(sheet->content());
    }

    const QString userPath = QStringLiteral("marketing/outreach/12/detail-api/");
};

TEST_F(DossierScreensTest, ARouteIdThatIsNoNumberLoadsNothing) {
    const RouteTable table = appRouteTable();
    // The encoded slash keeps 12%2Fx inside one path segment, so the route still matches and
    // builds its page. The argument is no whole number, though, and the screen must not fall back
    // to loading user 12.
    const auto match = table.match(QStringLiteral("/marketing/outreach/12%2Fx"));
    ASSERT_TRUE(match);
    std::unique_ptr<QWidget> page(match->row->build(match->args));
    auto* screen = qobject_cast<UserOutreachDossierScreen*>(page.get());
    ASSERT_TRUE(screen);
    screen->show();
    // Gives a wrongly started load the time to reach the service before the request list is
    // checked for being empty.
    spin();
    EXPECT_TRUE(service->requests().empty());
    EXPECT_EQ(screen->shownBody(), "unavailable");
    EXPECT_TRUE(dossierLabelTexts(screen).contains("User data unavailable."));
}

TEST_F(DossierScreensTest, UserDossierShowsGradeAndAddNoteOnlyForALead) {
    // The opening load gets the body without lead_id and the refresh gets the one with an empty
    // lead_id, so one screen passes through both cases.
    service->routeSequence("GET", userPath,
                           {FakeResponse::json(200, dossierUser(nullptr)), FakeResponse::json(200, dossierUser(""))});
    auto screen = open<UserOutreachDossierScreen>(12);
    ASSERT_EQ(screen->shownBody(), "dossier");
    // The body holds no adoption figures at all, so the chip falls back to the lowest grade at
    // zero percent, in red.
    EXPECT_EQ(screen->gradeChip()->text(), "INACTIVE (0%)");
    EXPECT_TRUE(screen->gradeChip()->styleSheet().contains("#ff5252"));
    EXPECT_FALSE(screen->addNoteButton());
    EXPECT_TRUE(screen->noteTexts().contains("No outreach notes logged yet."));
    EXPECT_TRUE(screen->whatsAppButton()->isEnabled());
    // The fixture's launcher records the address instead of starting a call, and the phone number
    // goes into it with its plus sign.
    screen->callButton()->click();
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened.front().toString(), "tel:+967771112223");
    screen->refreshButton()->click();
    // The opening made the first request, so a count of 2 means the refresh has been sent, and the
    // idle flag that its reply has been taken in.
    ASSERT_TRUE(settle([&] { return count("GET", userPath) == 2 && !screen->controller()->state().isLoading; }));
    EXPECT_FALSE(screen->addNoteButton());  // an empty lead id has no thread to write to
}

// The role chip is the server's role_display as sent, in both languages.
TEST_F(DossierScreensTest, TheRoleChipShowsTheServersRoleDisplayInBothLanguages) {
    // The raw role code differs from the display text, so a chip built from the code, or
    // translated from it, would fail in at least one language. The loop ends on English, the
    // language that the other tests' texts are written in.
    Json user = dossierUser("L-9");
    user["data"]["role"] = "SURGEON";
    user["data"]["role_display"] = "Surgeon / Clinic Owner";
    service->route("GET", userPath, FakeResponse::json(200, user));
    for (const char* language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        auto screen = open<UserOutreachDossierScreen>(12);
        ASSERT_EQ(screen->shownBody(), "dossier");
        EXPECT_TRUE(dossierLabelTexts(screen.get()).contains(QStringLiteral("Surgeon / Clinic Owner")));
    }
}

TEST_F(DossierScreensTest, NoteTextsGoOnlyOnceTheNoteIsIn) {
    const QString notePath = QStringLiteral("marketing/leads/L-9/threads/add/");
    service->route("GET", userPath, FakeResponse::json(200, dossierUser("L-9")));
    // The first post is refused and the second accepted, so the same draft goes through a failure
    // and then a success.
    service->routeSequence("POST", notePath,
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "Lead locked"}}),
                            FakeResponse::json(200, {{"status", "success"},
                                                     {"thread", {{"id", 5}, {"content", "Demo booked"}}}})});
    auto screen = open<UserOutreachDossierScreen>(12);
    ASSERT_TRUE(screen->addNoteButton());
    LogOutreachNoteSheet* sheet = noteSheet(*screen);
    sheet->discussionField()->setPlainText("   ");
    sheet->saveButton()->click();
    EXPECT_FALSE(BottomSheet::of(sheet)->isFinished());  // only blanks: nothing happens
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it by hand to stand for a real pick. Index 2 is the field_meet channel.
    sheet->channelMenu()->setCurrentIndex(2);
    emit sheet->channelMenu()->activated(2);
    // The blanks around the text are there to be trimmed on sending: " Demo booked " goes out as
    // "Demo booked", and a next action of three blanks goes out as an empty string. The draft
    // keeps the text as typed, blanks included.
    sheet->discussionField()->setPlainText(" Demo booked ");
    sheet->nextActionField()->setText("   ");
    sheet->saveButton()->click();
    ASSERT_TRUE(settle([&] { return count("POST", notePath) == 1 && !screen->controller()->state().isSubmitting; }));
    EXPECT_EQ(service->lastRequest().json(), (Json{{"content", "Demo booked"},
                                                   {"interaction_type", "field_meet"},
                                                   {"next_action_plan", ""},
                                                   {"next_follow_up_date", nullptr}}));
    ASSERT_TRUE(SnackBar::current(screen.get()));
    EXPECT_EQ(SnackBar::current(screen.get())->text(), "Unexpected Runtime Error: Exception: Lead locked");
    EXPECT_EQ(screen->draft().discussion, " Demo booked ");  // kept after the failure

    // The reopened sheet is filled from the draft, so the rep can press Save again without typing.
    // The channel comes back with the text.
    sheet = noteSheet(*screen);
    EXPECT_EQ(sheet->discussionField()->toPlainText(), " Demo booked ");
    EXPECT_EQ(sheet->channelMenu()->currentData().toString(), "field_meet");
    sheet->saveButton()->click();
    ASSERT_TRUE(settle([&] { return count("POST", notePath) == 2 && !screen->controller()->state().isSubmitting; }));
    // Success empties the discussion but leaves the channel, so the next note starts on the one
    // used last.
    EXPECT_EQ(screen->draft().discussion, "");
    EXPECT_EQ(screen->draft().channel, "field_meet");
    EXPECT_EQ(latestSnackBar(screen.get())->text(), "Outreach strategy note logged successfully!");
    // The whole list is compared, so this also proves that the "No outreach notes logged yet."
    // text has gone.
    EXPECT_EQ(screen->noteTexts(), QStringList{"Demo booked"});
}

// A note typed in the sheet reopened while the last one posts is a newer note: the post's success leaves it.
TEST_F(DossierScreensTest, ANoteTypedWhileTheLastOnePostsStaysOnceThatOneIsIn) {
    const QString notePath = QStringLiteral("marketing/leads/L-9/threads/add/");
    service->route("GET", userPath, FakeResponse::json(200, dossierUser("L-9")));
    // The gate holds the reply until it is opened, which keeps the post running for as long as the
    // test needs to type a second note.
    auto gate = std::make_shared<ReplyGate>();
    service->route("POST", notePath,
                   FakeResponse::json(200, {{"status", "success"}, {"thread", {{"id", 5}, {"content", "Demo booked"}}}})
                       .heldBy(gate));
    auto screen = open<UserOutreachDossierScreen>(12);
    ASSERT_TRUE(screen->addNoteButton());
    LogOutreachNoteSheet* sheet = noteSheet(*screen);
    sheet->discussionField()->setPlainText("Demo booked");
    sheet->saveButton()->click();
    ASSERT_TRUE(settle([&] { return count("POST", notePath) == 1; }));
    // Opened while the post is in flight. From here the draft belongs to the new text, and a
    // success handler that cleared it blindly would wipe words that were not sent yet.
    sheet = noteSheet(*screen);
    sheet->discussionField()->setPlainText("Asked for samples");
    sheet->nextActionField()->setText("Call on Sunday");
    // Closing without saving must leave both fields in the draft, and it happens before the reply
    // is let through so that the reply finds the newer text there.
    BottomSheet::of(sheet)->close();
    gate->open();
    // Waits for the note to appear as well as for the post to end, so the draft is read after the
    // success has been handled.
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isSubmitting && screen->noteTexts().contains("Demo booked"); }));
    EXPECT_EQ(screen->draft().discussion, "Asked for samples");
    EXPECT_EQ(screen->draft().nextAction, "Call on Sunday");
}

TEST_F(DossierScreensTest, AScreenShowsOnlyItsOwnUsersDossier) {
    service->route("GET", userPath, FakeResponse::json(200, dossierUser("L-1")));
    service->route("GET", "marketing/outreach/13/detail-api/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"id", 13}, {"full_name", "Omar"}}}}));
    // Both screens stay alive together. The second load overwrites the one user slot, and the
    // first screen must notice that the slot's id is no longer its own.
    auto first = open<UserOutreachDossierScreen>(12);
    auto second = open<UserOutreachDossierScreen>(13);
    ASSERT_TRUE(settle([&] { return second->shownBody() == "dossier"; }));
    EXPECT_EQ(first->controller(), second->controller());  // one shared holder
    EXPECT_NE(first->shownBody(), "dossier");  // the slot holds 13's dossier now
    second->hide();
    // The first screen was still visible, so it is hidden before it is shown again: the show is
    // what makes it load, and showing a visible widget changes nothing.
    first->hide();
    first->show();  // back on top: it loads its own again
    ASSERT_TRUE(settle([&] { return first->shownBody() == "dossier"; }));
    EXPECT_TRUE(dossierLabelTexts(first->page()).contains("Huda Saleh"));
}

// Names, notes and the rep's words come from other users: both dossiers show them as their characters.
TEST_F(DossierScreensTest, DossiersShowOtherUsersTextAsText) {
    const std::string markup = kMarkupValue.toStdString();
    // The markup goes into fields of both dossiers, among them the name, the note author, the note
    // body, the next action and the collateral name, since these may be drawn by different labels.
    Json user = dossierUser("L-9");
    user["data"]["full_name"] = markup;
    user["data"]["threads"] = Json::array({{{"author", markup}, {"content", markup}, {"next_action", markup}}});
    service->route("GET", userPath, FakeResponse::json(200, user));
    service->route("GET", "marketing/visits/7/dossier-api/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"data",
                                             {{"id", 7},
                                              {"lead_name", markup},
                                              {"lead_facility", markup},
                                              {"rep_name", markup},
                                              {"notes", markup},
                                              {"doctor_signature_url", ""},
                                              {"collaterals_given", Json::array({{{"name", markup}}})},
                                              {"rx_telemetry", {{"has_doctor_node", false}, {"total_prescriptions", 0}}}}}}));
    auto dossier = open<UserOutreachDossierScreen>(12);
    auto visit = open<VisitDossierScreen>(7);
    for (QWidget* screen : std::initializer_list<QWidget*>{dossier.get(), visit.get()}) {
        const MarkupProbe probe = probeMarkup(screen);
        // The lower bound guards the check after it: a screen that showed the value nowhere would
        // also have nothing drawn as markup, and would pass for the wrong reason.
        EXPECT_GE(probe.holding, 3) << screen->metaObject()->className();
        EXPECT_EQ(probe.asMarkup, QStringList{}) << screen->metaObject()->className();
    }
}

TEST_F(DossierScreensTest, VisitDossierPage) {
    // A signature far wider than its box: it must show whole, never cropped to fill the box.
    QImage wide(600, 60, QImage::Format_RGB32);
    // Plain colour is enough, as the test reads the geometry of the drawn image and not its
    // pixels. The image is encoded in memory, so no file is needed.
    wide.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    service->route("GET", "/media/dossier-wide-signature.png", FakeResponse::raw(200, png, "image/png"));
    // The signature is given as a full address on the fixture's own service, so the image widget
    // fetches it from the route registered above.
    const std::string signatureUrl = service->origin().toStdString() + "/media/dossier-wide-signature.png";
    // The empty strings and the fields left out are the point of this body: the GPS state, the
    // duration, the quantity and the notes must each show their fallback text.
    service->route("GET", "marketing/visits/7/dossier-api/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"data",
                                             {{"id", 7},
                                              {"lead_name", "Dr. Huda"},
                                              {"lead_facility", ""},
                                              {"rep_name", "Ali Saleh"},
                                              {"notes", ""},
                                              {"doctor_signature_url", signatureUrl},
                                              {"collaterals_given", Json::array({{{"name", "Amoxil"}}})},
                                              {"rx_telemetry", {{"has_doctor_node", false}, {"total_prescriptions", 9}}}}}}));
    // The recording opener captures this local by reference, and the opener is a global setting.
    // It is reset after the click so that it does not outlive the variable.
    std::optional<std::tuple<qint64, QString, QString>> opened;
    setActivityDiscussionOpener([&](QWidget*, qint64 id, const QString& title, const QString& rep) {
        opened = std::make_tuple(id, title, rep);
    });
    auto screen = open<VisitDossierScreen>(7);
    ASSERT_EQ(screen->shownBody(), "dossier");
    const QStringList texts = dossierLabelTexts(screen->page());
    for (const char* expected : {"Dr. Huda", "Unverified GPS", "Duration: 0 min", "No field notes logged.",
                                 "Doctor Signature", "Amoxil (Qty: null)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The body reports nine prescriptions but no doctor node, and the node decides: the figure
    // stays hidden despite the number.
    EXPECT_FALSE(texts.contains("Total Rx"));
    EXPECT_FALSE(screen->page()->findChild<QWidget*>("VisitDossierGuidance"));
    EXPECT_FALSE(screen->page()->findChild<QWidget*>("VisitDossierPhoto"));
    auto* signature = screen->page()->findChild<NetworkImage*>("VisitDossierSignatureImage");
    ASSERT_NE(signature, nullptr);
    // The page is built before the image has arrived, so the fetch and decoding get their own,
    // longer wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signature->hasImage(); }, 10000));
    // The image is 10 to 1, so fitting it whole into a box 300 wide and 100 high gives 300 by 30.
    // Filling that box would need 1000 by 100 and cut the sides off. Half a pixel is allowed for
    // rounding.
    const QRectF drawn = signature->imageRect();
    EXPECT_TRUE(QRectF(signature->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
        << "drawn at " << drawn.width() << "x" << drawn.height() << " in " << signature->width() << "x"
        << signature->height();
    EXPECT_NEAR(drawn.width(), signature->width(), 0.5) << "as wide as its box";
    screen->coachingButton()->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, std::make_tuple(qint64(7), QStringLiteral("Dr. Huda"), QStringLiteral("Ali Saleh")));
    setActivityDiscussionOpener({});

    switchLanguageForTests("ar");
    // The GPS text stays in English under Arabic as well, so it is looked up unchanged after the
    // switch.
    EXPECT_TRUE(dossierLabelTexts(screen->page()).contains("Unverified GPS"));
    switchLanguageForTests("en");
}

TEST_F(DossierScreensTest, AFailedVisitLoadWithNothingShownSaysUnavailableQuietly) {
    // The refusal has no message and no earlier dossier to fall back on. The page itself says
    // "unavailable", so no snack bar appears, while the error stays readable in the state.
    service->route("GET", "marketing/visits/8/dossier-api/", FakeResponse::json(200, {{"status", "error"}}));
    auto screen = open<VisitDossierScreen>(8);
    EXPECT_EQ(screen->shownBody(), "unavailable");
    EXPECT_FALSE(SnackBar::current(screen.get()));
    EXPECT_TRUE(screen->controller()->state().errorMessage);
}

// The drawer's "New Users Outreach", the strips' "Outreach" and "Ambassadors" and the "WhatsApp" tile push these
// locations; each builds its screen.
TEST_F(DossierScreensTest, EveryOutreachLocationBuildsItsScreen) {
    const RouteTable table = appRouteTable();
    // Screens are compared by the class name from the meta object, so the table can cover a screen
    // whose header is not included here.
    const struct {
        const char* location;
        const char* screen;
    } cases[] = {{"/marketing/users/follow-up", "UsersOutreachCenterScreen"},
                 {"/marketing/outreach/7001", "UserOutreachDossierScreen"},
                 {"/marketing/visit-dossier/5", "VisitDossierScreen"},
                 {"/marketing/ambassador", "AmbassadorHubScreen"}};
    for (const auto& c : cases) {
        const auto match = table.match(QString::fromLatin1(c.location));
        ASSERT_TRUE(match) << c.location;
        std::unique_ptr<QWidget> page(match->row->build(match->args));
        ASSERT_TRUE(page) << c.location;
        EXPECT_STREQ(page->metaObject()->className(), c.screen);
    }
}

// The dossier closed while its note posts: the next opening gets a new holder that loads afresh, and the note
// sheet of the closed page does nothing once its page has gone.
TEST_F(DossierScreensTest, AReopeningWhileANotePostsStartsAfreshAndTheOldSheetIsGone) {
    const QString notePath = QStringLiteral("marketing/leads/L-9/threads/add/");
    auto gate = std::make_shared<ReplyGate>();
    service->route("GET", userPath, FakeResponse::json(200, dossierUser("L-9")));
    service->route("POST", notePath,
                   FakeResponse::json(200, {{"status", "success"}, {"thread", {{"id", 5}, {"content", "Old"}}}})
                       .heldBy(gate));
    // The button may or may not survive its page, and the test accepts both. QPointer turns null
    // if the button is destroyed, which makes the later click possible to guard.
    QPointer<QPushButton> oldSave;
    {
        auto screen = open<UserOutreachDossierScreen>(12);
        LogOutreachNoteSheet* sheet = noteSheet(*screen);
        sheet->discussionField()->setPlainText("Old");
        sheet->saveButton()->click();
        ASSERT_TRUE(settle([&] { return count("POST", notePath) == 1; }));
        // A second sheet is opened while the post is held, so that at the end of the scope the
        // page goes with a sheet still open as well as a note still running.
        sheet = noteSheet(*screen);
        oldSave = sheet->saveButton();
    }
    // Lets clean-up that waits for the event loop run before the holder is looked up.
    spin(20);
    EXPECT_FALSE(currentDossierController()) << "the running note kept the closed dossier's holder";
    if (oldSave) oldSave->click();
    EXPECT_EQ(count("POST", notePath), 1u) << "the closed page's sheet sent a note";

    // The new page has to be open before the gate is, otherwise the late reply would arrive with
    // no new holder that it could wrongly reach.
    auto screen = open<UserOutreachDossierScreen>(12);
    gate->open();
    // Nothing is meant to change, so there is no condition to wait for. A fixed spin gives the
    // late reply time to do harm if it could.
    spin(100);
    EXPECT_FALSE(screen->noteTexts().contains(QStringLiteral("Old"))) << "the closed page's note joined the new opening";
    EXPECT_FALSE(screen->controller()->state().successMessage);
}
