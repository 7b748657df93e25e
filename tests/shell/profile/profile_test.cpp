// Profile editing: the role's sections, the multipart PATCH and its failures, and the page around them.
#include "core/platform/file_open_dialog.h"
#include "shell/profile/profile_controller.h"
#include "shell/profile/profile_form.h"
#include "shell/profile/profile_screen.h"
#include "shell/ui/snack_bar.h"
#include "tests/shell/home/shell_fixture.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/ui/screenshot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Part = MultipartPart;

// The content type goes along with the body because a multipart body can only be split with the
// boundary named in that header.
std::vector<Part> partsOf(const RecordedRequest& request) {
    return multipartParts(request.header("content-type"), request.body);
}

// Keeps the order of the parts and any repeats, so comparing the result with a list checks at once
// that nothing is missing, extra or moved.
QStringList namesOf(const std::vector<Part>& parts) {
    QStringList names;
    for (const auto& p : parts) names << p.name;
    return names;
}

// Returns the first part of that name. The marker for a missing part keeps "not sent" apart from
// "sent empty", which an empty result would blur.
QByteArray valueOf(const std::vector<Part>& parts, const QString& name) {
    for (const auto& p : parts)
        if (p.name == name) return p.value;
    return "<absent>";
}

// The rows mix upper and lower case on purpose, since a role must give the same sections in
// either. In all eight, clinic() is true exactly where facility is true and partner is false:
// PHARMACY has the facility section yet no clinic, while DOCTOR has both.
TEST(ProfileSections, RoleGroupsCompareTheUpperCasedRole) {
    struct Case {
        const char* role;
        bool doctor, partner, facility, clinic;
    };
    const std::vector<Case> cases = {
        {"HOSPITAL_ADMIN", false, false, true, true}, {"hospital_admin", false, false, true, true},
        {"DOCTOR", true, false, true, true},          {"surgeon", true, false, true, true},
        {"PHARMACY", false, true, true, false},       {"Supplier", false, true, true, false},
        {"MED_REP", false, false, false, false},      {"PATIENT", false, false, false, false},
    };
    for (const auto& c : cases) {
        const ProfileSections s = profileSectionsForRole(c.role);
        EXPECT_EQ(s.doctor, c.doctor) << c.role;
        EXPECT_EQ(s.partner, c.partner) << c.role;
        EXPECT_EQ(s.facility, c.facility) << c.role;
        EXPECT_EQ(s.clinic(), c.clinic) << c.role;
    }
}

TEST(ProfileForm, FeeAndColourRules) {
    // Blanks around the number are dropped before it is read. Text that is no number, the empty
    // one included, gives nullopt rather than 0, so a fee nobody typed is not mistaken for a free
    // visit.
    EXPECT_EQ(parseFee(" 300 "), 300.0);
    EXPECT_EQ(parseFee("7.5"), 7.5);
    // A comma is refused wherever it stands, because it could be a decimal mark or a group mark:
    // 7,5 read as 75, or 1,500 read as 1.5, would silently change the fee.
    EXPECT_EQ(parseFee("7,5"), std::nullopt);
    EXPECT_EQ(parseFee("12,5"), std::nullopt);
    EXPECT_EQ(parseFee("1,500"), std::nullopt);
    EXPECT_EQ(parseFee("1,500.50"), std::nullopt);
    EXPECT_EQ(parseFee("abc"), std::nullopt);
    EXPECT_EQ(parseFee(""), std::nullopt);
    // A whole fee keeps one decimal, so 75 becomes 75.0, while 0.1 comes out without the tail of
    // digits its binary form would have at full precision.
    EXPECT_EQ(feeText(75), QStringLiteral("75.0"));
    EXPECT_EQ(feeText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(feeText(0.1), QStringLiteral("0.1"));
    // rgba() packs the value as alpha, red, green, blue. Six digits, with or without the hash, get
    // the full alpha FF; eight digits carry their own alpha in front, so #800A5C8E stays half
    // transparent at 0x80.
    EXPECT_EQ(colorFromHex("#0A5C8E").rgba(), 0xFF0A5C8Eu);
    EXPECT_EQ(colorFromHex("0A5C8E").rgba(), 0xFF0A5C8Eu);
    EXPECT_EQ(colorFromHex("#800A5C8E").rgba(), 0x800A5C8Eu);
    // A colour name falls back to the fixed default although QColor itself knows "teal": only hex
    // digits are read.
    EXPECT_EQ(colorFromHex("teal").rgba(), 0xFF0088FEu);
}

class ProfileSaveTest : public ShellFixture {
protected:
    // Runs one whole save and returns what went over the wire. The route has to be in place before
    // the request is made, and the wait makes sure the request is recorded before it is read back.
    // Callers can still look at service.lastRequest() afterwards for the method or a single value.
    std::vector<Part> save(const ProfileFormValues& values, const QString& role) {
        service.route("PATCH", "profile/",
                      FakeResponse::json(200, {{"status", "success"}, {"data", {{"id", 7}, {"role", role.toStdString()},
                                                                                {"full_name", "Saved Name"}}}}));
        auto controller = makeProfileController();
        // The sections come from the role argument, not from the signed-in user, which lets one
        // test sign in once and then save as several roles. The check is a non-fatal one because a
        // fatal gtest assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(QCoro::waitFor(controller->saveProfile(gatherProfileUpdate(values, profileSectionsForRole(role)))));
        return partsOf(service.lastRequest());
    }
    // Googletest builds a new fixture for each test, so each gets its own directory, removed
    // together with its files when the fixture goes.
    QTemporaryDir dir;
};

// A save whose reply lands after a sign-out, or after another account signed in, leaves the state as the sign-out
// or the new sign-in made it: no old user and no old role come back.
TEST_F(ProfileSaveTest, ASaveEndingInAnotherSessionChangesNoUser) {
    for (const bool otherSignsIn : {false, true}) {
        SCOPED_TRACE(otherSignsIn ? "another account signed in" : "signed out");
        signIn("MED_REP");
        // The gate is shared between the held reply and the test, so the test decides when the
        // answer to the PATCH may land.
        auto gate = std::make_shared<ReplyGate>();
        service.route("PATCH", "profile/",
                      FakeResponse::json(200, {{"status", "success"},
                                               {"data", {{"id", 7}, {"role", "pharmacy"}, {"full_name", "Old"}}}})
                          .heldBy(gate));
        auto controller = makeProfileController();
        auto saving = controller->saveProfile({});
        // The sign-out must come after the server has the request; signing out earlier would test
        // a save that was never on its way.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !service.requestsTo("PATCH", "profile/").empty(); }, 5000));
        QCoro::waitFor(authEntry()->logout());
        if (otherSignsIn) signIn("SALES_REP", {{"id", 9}, {"role", "SALES_REP"}, {"full_name", "Next One"}});
        // The spy starts after the sign-out and the second sign-in, whose own state changes would
        // otherwise be counted; what remains is only what the late reply causes.
        QSignalSpy changes(authEntry().get(), &AuthController::stateChanged);
        gate->open();
        // The save reports failure even though the reply is a 200 with status success, because the
        // session it belonged to is over. The task is moved since a QCoro task cannot be copied.
        EXPECT_FALSE(QCoro::waitFor(std::move(saving)));
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(authEntry()->state().role, otherSignsIn ? QStringLiteral("SALES_REP") : QStringLiteral("Unknown"));
        // There is no user after a sign-out, so the name is read only when one is present and the
        // empty string stands for none.
        EXPECT_EQ(authEntry()->state().user ? authEntry()->state().user->fullName : QString(),
                  otherSignsIn ? QStringLiteral("Next One") : QString());
        // Without this, the second round's wait for a PATCH would be satisfied at once by the
        // request left over from the first.
        service.clearRequests();
    }
}

// Saves as four roles in turn and compares the full list of part names each time, so a field that
// slips in from another role's section fails as clearly as one that is lost.
TEST_F(ProfileSaveTest, TheFormCarriesOnlyFilledTextsAndTheRolesSections) {
    signIn("HOSPITAL_ADMIN");
    const QString logo = dir.filePath("logo.png");
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    // Closing flushes the bytes to disk; the save opens the file by its path and would otherwise
    // risk reading it empty.
    file.close();

    ProfileFormValues v;
    // Texts are trimmed before they are judged: this one goes out as "Amal", and the blanks-only
    // last name below becomes empty and drops out.
    v.firstName = "  Amal ";
    v.lastName = "   ";  // emptied: not sent
    v.city = "Sana'a";
    // A new password without the current one is sent alone, with no empty old_password beside it,
    // and its inner space is kept.
    v.newPassword = "n3w pass";
    v.fee = "300";  // not a doctor: not gathered
    v.organisationName = " Al-Thawra Hospital ";
    v.address = "Hadda St.";
    v.brandColor = "#123456";  // not in the palette: sent as it is
    v.facilityLogo = logo;
    const auto parts = save(v, "HOSPITAL_ADMIN");
    // The single picked logo goes out twice, as clinic_logo and as partner_logo. They are the last
    // two of eight parts, hence the indexes 6 and 7 below: one checks the file name, the other the
    // bytes.
    EXPECT_EQ(namesOf(parts), QStringList({"first_name", "city", "new_password", "clinic_name", "clinic_address",
                                           "primary_color", "clinic_logo", "partner_logo"}));
    EXPECT_EQ(valueOf(parts, "first_name"), "Amal");
    EXPECT_EQ(valueOf(parts, "new_password"), "n3w pass");
    EXPECT_EQ(valueOf(parts, "clinic_name"), "Al-Thawra Hospital");
    EXPECT_EQ(parts[6].fileName, QStringLiteral("logo.png"));
    EXPECT_EQ(parts[7].value, QByteArray("PNGDATA"));
    EXPECT_EQ(service.lastRequest().method, QByteArray("PATCH"));
    // The saved user replaces the signed-in one.
    EXPECT_EQ(authEntry()->state().user->fullName, QStringLiteral("Saved Name"));

    // For a doctor the fee is gathered too. It is parsed and written again rather than passed
    // through, so " 300 " arrives as 300.0. The role is given in lower case here and in upper case
    // in the next save, with the same sections.
    ProfileFormValues doctor;
    doctor.fee = " 300 ";
    doctor.bio = " Cardiologist ";
    doctor.currentPassword = "old";
    doctor.organisationName = "Clinic";
    doctor.brandColor = "#0A5C8E";
    EXPECT_EQ(namesOf(save(doctor, "doctor")),
              QStringList({"old_password", "bio", "consultation_fee", "clinic_name", "primary_color"}));
    EXPECT_EQ(valueOf(partsOf(service.lastRequest()), "consultation_fee"), "300.0");
    // A grouped fee is unreadable: the rest of the doctor's form goes without it.
    doctor.fee = "1,500";
    EXPECT_EQ(namesOf(save(doctor, "DOCTOR")), QStringList({"old_password", "bio", "clinic_name", "primary_color"}));

    // In the partner section the organisation's name travels as partner_name instead of
    // clinic_name, and neither the address nor the fee is gathered, whatever they hold.
    ProfileFormValues pharmacy;
    pharmacy.organisationName = "Saba Pharmacy";
    pharmacy.address = "ignored";
    pharmacy.fee = "7,5";
    EXPECT_EQ(namesOf(save(pharmacy, "PHARMACY")), QStringList({"partner_name"}));

    // A role without any section sends only the personal fields, so the organisation's name and
    // the colour are left behind.
    ProfileFormValues rep;
    rep.organisationName = "ignored";
    rep.brandColor = "#0A5C8E";
    rep.email = "rep@example.test";
    EXPECT_EQ(namesOf(save(rep, "MED_REP")), QStringList({"email"}));
}

// A message from the server wins when there is one. Without it the text depends on the failure: a
// 502 with a plain body gives the server error text and hides the body, while a 200 whose status
// is "error" gives the update text. The HTTP code alone therefore does not make a save successful.
TEST_F(ProfileSaveTest, FailuresGiveTheServersMessageOrAFixedText) {
    signIn("MED_REP");
    struct Case {
        FakeResponse reply;
        const char* expected;
    };
    std::vector<Case> cases;
    cases.push_back({FakeResponse::json(400, {{"message", "Old password is wrong."}}), "Old password is wrong."});
    cases.push_back({FakeResponse::text(502, "Bad gateway"), "A server error occurred. Please try again."});
    cases.push_back({FakeResponse::json(200, {{"status", "error"}, {"message", "Email taken."}}), "Email taken."});
    cases.push_back({FakeResponse::json(200, {{"status", "error"}}), "Failed to update settings."});
    for (auto& c : cases) {
        service.route("PATCH", "profile/", c.reply);
        // A new controller for each reply keeps the error of the previous round from passing for
        // this one's.
        auto controller = makeProfileController();
        // An empty update is enough, as only the handling of the reply matters here.
        EXPECT_FALSE(QCoro::waitFor(controller->saveProfile({})));
        EXPECT_EQ(controller->state().error, QString::fromUtf8(c.expected));
        // Loading has to end on a failure as well, or the state would look as if the save were
        // still running.
        EXPECT_FALSE(controller->state().isLoading);
    }
    // A picked file that cannot be read fails before anything is sent.
    service.clearRequests();
    // Built by hand instead of gathered from form values, with a path inside the test's directory
    // at which no file was created.
    ProfileUpdate missing;
    missing.profilePicture = dir.filePath("gone.png");
    auto controller = makeProfileController();
    EXPECT_FALSE(QCoro::waitFor(controller->saveProfile(missing)));
    EXPECT_TRUE(service.requests().empty());
    // The error is checked for presence first, since reading through an empty one is not allowed.
    // The prefix check keeps raw exception text out of what the user sees.
    EXPECT_TRUE(controller->state().error && !controller->state().error->startsWith("Exception"));
}

// A file dialog that hands out a chosen path, or nothing.
class FakeFileDialog : public FileOpenDialog {
public:
    // Read afresh at each call and kept until changed, so a test sets it before the click; an
    // empty value plays a cancelled dialog.
    std::optional<QString> next;
    QCoro::Task<std::optional<QString>> openFile(FileOpenRequest) override { co_return next; }
};

class ProfileScreenTest : public ShellFixture {};

// Follows one screen through prefill, a refused save, picking a stamp and a successful save. The
// steps build on each other: the password typed for the refusal and the stamp picked afterwards
// are both still in the form when the real save starts.
TEST_F(ProfileScreenTest, PrefillsOnceAndSavesThroughThePage) {
    signIn("SURGEON", {{"id", 9}, {"role", "SURGEON"}, {"first_name", "Salem"}, {"last_name", "Nasser"},
                       {"full_name", "Dr. Salem Nasser"}, {"doctor_fee", 75}, {"clinic_name", "Salem Clinic"},
                       {"clinic_primary_color", "#10B981"}, {"phone_number", "777123456"}});
    // The test keeps its own pointer to the dialog so that it can change the answer between
    // clicks.
    auto dialog = std::make_shared<FakeFileDialog>();
    FileOpenDialog::install(dialog);
    router->go("/marketing/dashboard");
    router->push("/profile/edit");
    auto* screen = new ProfileScreen;
    screen->resize(900, 1400);
    screen->show();
    settle();
    EXPECT_EQ(screen->field("FirstName")->text(), QStringLiteral("Salem"));
    EXPECT_EQ(screen->field("Fee")->text(), QStringLiteral("75.0"));
    EXPECT_EQ(screen->field("OrganisationName")->text(), QStringLiteral("Salem Clinic"));
    EXPECT_EQ(screen->brandColor(), QStringLiteral("#10B981"));
    EXPECT_EQ(screen->displayName(), QStringLiteral("Dr. Salem Nasser"));
    // SURGEON counts as a doctor, which is why the fee field above and the stamp button exist.
    ASSERT_NE(screen->stampButton(), nullptr);
    ASSERT_EQ(screen->swatches().size(), 8u);
    // The user's colour #10B981 is the second swatch, so the one at index 1 must be checked.
    EXPECT_TRUE(screen->swatches()[1]->isChecked());

    // Mismatched passwords: a red message and nothing sent.
    screen->field("NewPassword")->setText("abc12345");
    screen->field("ConfirmPassword")->setText("abc1234");
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(SnackBar::current(screen), nullptr);
    EXPECT_EQ(SnackBar::current(screen)->text(), QStringLiteral("Error: Passwords do not match"));
    EXPECT_TRUE(service.requestsTo("PATCH", "profile/").empty());
    // Its time is up before the save below, whose bar would otherwise wait behind it.
    SnackBar::current(screen)->dismiss();

    // A picked stamp changes its button; cancelling keeps the choice.
    QTemporaryDir dir;
    // A real image file, because the save further down has to read it to send the signature_stamp
    // part.
    const QString stamp = dir.filePath("stamp.png");
    QImage(8, 8, QImage::Format_ARGB32).save(stamp);
    dialog->next = stamp;
    QTest::mouseClick(screen->stampButton(), Qt::LeftButton);
    // The choice arrives through a coroutine after the click, so the text is waited for rather
    // than read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stampButton()->text() == "Stamp Selected"; }, 2000));
    dialog->next.reset();
    QTest::mouseClick(screen->stampButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->stampButton()->text(), QStringLiteral("Stamp Selected"));

    // Only the confirmation needs correcting: the refused save left the new password in its field.
    screen->field("ConfirmPassword")->setText("abc12345");
    service.route("PATCH", "profile/",
                  FakeResponse::json(200, {{"status", "success"},
                                           {"data", {{"id", 9}, {"role", "SURGEON"}, {"full_name", "Dr. Salem N."}}}})
                      .after(150));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    settle();
    // While the save runs the button cannot start another.
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    // A disabled button ignores the click, and the count of exactly one PATCH below proves that no
    // second save was queued.
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->saveButton()->isEnabled(); }, 3000));
    settle();
    EXPECT_EQ(service.requestsTo("PATCH", "profile/").size(), 1u);
    EXPECT_EQ(SnackBar::current(screen)->text(), QStringLiteral("✅ Profile and settings saved successfully!"));
    // The password is emptied so that a later save does not send it again. The first name stays
    // although the reply carries none: the fields are filled once, while the shown name follows
    // the saved user.
    EXPECT_TRUE(screen->field("NewPassword")->text().isEmpty());
    EXPECT_EQ(screen->field("FirstName")->text(), QStringLiteral("Salem"));
    EXPECT_EQ(screen->displayName(), QStringLiteral("Dr. Salem N."));
    const auto parts = partsOf(service.lastRequest());
    // The stamp that survived the cancelled dialog is the one that is sent.
    EXPECT_TRUE(namesOf(parts).contains("signature_stamp"));
    // An untouched fee makes the full round: 75 from the user, shown as 75.0, parsed and sent as
    // 75.0.
    EXPECT_EQ(valueOf(parts, "consultation_fee"), "75.0");

    saveScreenshot(screen, "profile_en");
    switchLanguageForTests("ar");
    settle();
    saveScreenshot(screen, "profile_ar");
    delete screen;
    // Takes the fake out again so that it does not answer file dialogs in later tests.
    FileOpenDialog::install(nullptr);
}

TEST_F(ProfileScreenTest, AWindowShorterThanTheFormScrollsWithoutSqueezingTheFields) {
    signIn("SURGEON", {{"id", 9}, {"role", "SURGEON"}, {"email", "salem@example.org"}});
    auto* screen = new ProfileScreen;
    // Much lower than the 1400 of the test above, so the form does not fit and the layout has to
    // choose between scrolling and shrinking.
    screen->resize(900, 600);
    screen->show();
    settle();
    for (const char* name : {"FirstName", "Email", "Fee", "CurrentPassword"}) {
        QLineEdit* edit = screen->field(name);
        ASSERT_NE(edit, nullptr) << name;
        // The size hint is the height a line edit needs for its font and frame; anything lower
        // clips the text.
        EXPECT_GE(edit->height(), edit->sizeHint().height()) << name << ": the text would be cut";
    }
    delete screen;
}

}  // namespace
