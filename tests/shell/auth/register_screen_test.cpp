// The registration form: what it sends for each role, its checks, and where it lands.
#include "auth_test_support.h"

#include "shell/ui/bottom_sheet.h"
#include "shell/ui/country_picker_list.h"
#include "shell/ui/form_field.h"
#include "shell/ui/snack_bar.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the form through its widgets as a user would: openRegister first, since the router makes
// the screen, then fill, pickRole and submit. The results are read from the requests the fake
// service recorded, from the router's location and from the session.
class RegisterScreenTest : public AuthTest {
protected:
    RegisterScreen* openRegister() {
        restoredController();
        startRouter(QStringLiteral("/register"));
        return current<RegisterScreen>();
    }

    // The spaces around the first name and phone are deliberate: the expected bodies hold "Nabil"
    // and "711222333", so trimming is tested too. Both password fields get the same value, so a
    // mismatch has to be set after this call. Role, organization and country are left as they are.
    void fill(RegisterScreen* screen, const QString& password = QStringLiteral("secret1")) {
        screen->firstNameField()->setText(QStringLiteral(" Nabil "));
        screen->lastNameField()->setText(QStringLiteral("Farhan"));
        screen->phoneField()->setText(QStringLiteral(" 711222333 "));
        screen->passwordField()->setText(password);
        screen->confirmField()->setText(password);
    }

    // Also serves forms that the checks refuse, so submitFinished has to come without a request as
    // well. The ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks.
    void submit(RegisterScreen* screen) {
        QSignalSpy finished(screen, &RegisterScreen::submitFinished);
        QTest::mouseClick(screen->registerButton(), Qt::LeftButton);
        // The signal may already have come during the click. wait() looks for a new emission, so
        // calling it then would run into the five second limit and fail.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(5000));
        }
        settle();
    }

    void pickRole(RegisterScreen* screen, const char* role) {
        QTest::mouseClick(screen->roleChip(QString::fromLatin1(role)), Qt::LeftButton);
    }
};

TEST_F(RegisterScreenTest, SendsTheFieldsOfTheRole) {
    struct Case {
        const char* name;
        // Runs after fill, so it can add to or override the common values.
        std::function<void(RegisterScreen*)> arrange;
        // Compared as a whole with the sent body, so a surplus key fails a case just as a missing
        // one does.
        Json expected;
    };
    const std::vector<Case> cases = {
        {"default medical rep", [](RegisterScreen*) {},
         {{"first_name", "Nabil"}, {"last_name", "Farhan"}, {"phone_code", "+967"}, {"phone", "711222333"},
          {"password", "secret1"}, {"role", "MED_REP"}, {"email", ""}}},
        {"surgeon without touching the specialty",
         [this](RegisterScreen* s) {
             pickRole(s, "SURGEON");
             s->organizationField()->setText(QStringLiteral(" Sharaf Clinic "));
         },
         {{"first_name", "Nabil"}, {"last_name", "Farhan"}, {"phone_code", "+967"}, {"phone", "711222333"},
          {"password", "secret1"}, {"role", "SURGEON"}, {"organization_name", "Sharaf Clinic"},
          {"specialization", "general_surgery"}, {"email", ""}}},
        {"pharmacy switched to sales rep",
         [this](RegisterScreen* s) {
             // The organization typed for the pharmacy must not leak into the sales rep's request:
             // the expected body has no organization_name.
             pickRole(s, "PHARMACY");
             s->organizationField()->setText(QStringLiteral("Al-Shifa"));
             pickRole(s, "SALES_REP");
         },
         {{"first_name", "Nabil"}, {"last_name", "Farhan"}, {"phone_code", "+967"}, {"phone", "711222333"},
          {"password", "secret1"}, {"role", "SALES_REP"}, {"email", ""}}},
        {"another country and specialty",
         [this](RegisterScreen* s) {
             pickRole(s, "SURGEON");
             s->organizationField()->setText(QStringLiteral("Eye Clinic"));
             s->specialtyBox()->setCurrentIndex(s->specialtyBox()->findData(QStringLiteral("ophthalmology")));
             // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
             // user, so the test emits it by hand.
             emit s->specialtyBox()->activated(s->specialtyBox()->currentIndex());
             s->setCountry({QStringLiteral("Egypt (مصر)"), QStringLiteral("+20"), QStringLiteral("🇪🇬")});
         },
         {{"first_name", "Nabil"}, {"last_name", "Farhan"}, {"phone_code", "+20"}, {"phone", "711222333"},
          {"password", "secret1"}, {"role", "SURGEON"}, {"organization_name", "Eye Clinic"},
          {"specialization", "ophthalmology"}, {"email", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh set-up, because the check below expects exactly one
        // registration request and not a running total.
        SetUp();
        service.route("POST", "auth/register/", FakeResponse::json(201, envelope({{"access", "A"}})));
        RegisterScreen* screen = openRegister();
        fill(screen);
        c.arrange(screen);
        submit(screen);
        const auto sent = service.requestsTo("POST", "auth/register/");
        // Stops the test here if nothing was sent, as the next line reads the first element.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].json(), c.expected) << sent[0].json().dump();
        TearDown();
    }
}

TEST_F(RegisterScreenTest, ChecksStopTheRequest) {
    RegisterScreen* screen = openRegister();
    // What the button shows: a lone "&" would be taken as a shortcut mark and vanish.
    QString shown = screen->registerButton()->text();
    // Doubled marks are parked as \x01 while single ones are removed, then put back as one "&".
    // "REGISTER && GET STARTED" comes out as "REGISTER & GET STARTED"; with a single "&" in the
    // source text the sign would be lost and the comparison would fail.
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    EXPECT_EQ(shown, QStringLiteral("REGISTER & GET STARTED"));
    pickRole(screen, "PHARMACY");
    EXPECT_FALSE(screen->workspaceSection()->isHidden());
    submit(screen);
    EXPECT_EQ(screen->formField(screen->organizationField())->error(), QStringLiteral("Required"));
    EXPECT_EQ(screen->formField(screen->firstNameField())->error(), QStringLiteral("Required"));
    EXPECT_EQ(screen->formField(screen->phoneField())->error(), QStringLiteral("Required"));

    // Five characters, one below the minimum. Both password fields match, so the length alone is
    // at fault.
    fill(screen, QStringLiteral("12345"));
    screen->organizationField()->setText(QStringLiteral("Al-Shifa"));
    submit(screen);
    EXPECT_EQ(screen->formField(screen->passwordField())->error(), QStringLiteral("Too short (min 6)"));

    // Six characters just meet the minimum, so the length error from the previous attempt has to
    // clear and the mismatch is what stops the form.
    fill(screen, QStringLiteral("123456"));
    screen->confirmField()->setText(QStringLiteral("123457"));
    submit(screen);
    EXPECT_EQ(screen->formField(screen->passwordField())->error(), QString());
    EXPECT_EQ(SnackBar::current(router->view())->text(), QStringLiteral("Passwords do not match"));
    // Covers the three refused attempts above, and requests to any path, not just the registration
    // one.
    EXPECT_TRUE(service.requests().empty());

    switchLanguageForTests(QStringLiteral("ar"));
    screen->confirmField()->clear();
    screen->firstNameField()->clear();
    submit(screen);
    EXPECT_EQ(screen->formField(screen->firstNameField())->error(), QStringLiteral("هذا الحقل مطلوب"));
    // The language outlives this screen, so it is set back for later tests. The check before it is
    // an EXPECT, so this line is reached even when that check fails.
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(RegisterScreenTest, LandsOnTheHomeOfTheSessionRole) {
    // The server gives another role than the one picked: the session's role decides the home.
    service.route("POST", "auth/register/",
                  FakeResponse::json(201, envelope({{"access", "A"}, {"refresh", "R"}, {"role", "laboratory"}})));
    RegisterScreen* screen = openRegister();
    pickRole(screen, "PHARMACY");
    fill(screen);
    screen->organizationField()->setText(QStringLiteral("Al-Shifa"));
    submit(screen);
    // The reply says "laboratory" in lower case, while the session holds the role in upper case.
    EXPECT_EQ(authEntry()->state().role, QStringLiteral("LABORATORY"));
    EXPECT_EQ(router->location(), QStringLiteral("/partner/laboratory"));
    EXPECT_EQ(stored("refresh_token"), QStringLiteral("R"));
}

TEST_F(RegisterScreenTest, AFailureIsShownAndTheFormStaysFilled) {
    service.route("POST", "auth/register/", FakeResponse::json(400, {{"message", "Phone already registered."}}));
    RegisterScreen* screen = openRegister();
    fill(screen);
    submit(screen);
    EXPECT_EQ(router->location(), QStringLiteral("/register"));
    EXPECT_EQ(SnackBar::current(router->view())->text(), QStringLiteral("[HTTP 400] Phone already registered."));
    // The spaces are still there: trimming applies to what is sent, not to the text in the field.
    EXPECT_EQ(screen->firstNameField()->text(), QStringLiteral(" Nabil "));
    // The button has to be usable again after the failure, or the user could not retry.
    EXPECT_TRUE(screen->registerButton()->isEnabled());
}

TEST_F(RegisterScreenTest, CountrySheetAndBackArrow) {
    RegisterScreen* screen = openRegister();
    EXPECT_EQ(screen->country().code, QStringLiteral("+967"));
    QTest::mouseClick(screen->prefixButton(), Qt::LeftButton);
    settle();
    auto* sheet = router->view()->window()->findChild<BottomSheet*>();
    ASSERT_NE(sheet, nullptr);
    // Closing without a choice keeps the country.
    sheet->close();
    settle();
    EXPECT_EQ(screen->country().code, QStringLiteral("+967"));

    QTest::mouseClick(screen->prefixButton(), Qt::LeftButton);
    settle();
    auto sheets = router->view()->window()->findChildren<BottomSheet*>();
    BottomSheet* open = nullptr;
    // The sheet closed earlier may still be a child of the window, so findChild could return that
    // one. The sheet that has not finished is the one just opened.
    for (BottomSheet* s : sheets)
        if (!s->isFinished()) open = s;
    ASSERT_NE(open, nullptr);
    // Closing with a value stands for picking a row. The expected code is read from the same list
    // entry, so the test does not spell out which country is third.
    open->close(countryPickerCountries()[2].toVariant());
    settle();
    EXPECT_EQ(screen->country().code, countryPickerCountries()[2].code);

    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace

namespace {

// Inherits the helpers alone: the tests of the base fixture are registered under its name and do
// not run again here.
class RegisterAccessibilityTest : public RegisterScreenTest {};

TEST_F(RegisterAccessibilityTest, ARoleChipToggledByAScreenReaderChangesTheRoleAsAClickDoes) {
    RegisterScreen* screen = openRegister();
    ASSERT_NE(screen, nullptr);
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(screen->roleChip(QStringLiteral("SURGEON")));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->actionInterface(), nullptr);
    // Checked first because doAction with a name the chip does not offer would do nothing, and the
    // failure would show up later with a less clear cause.
    ASSERT_TRUE(chip->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // On a standard Qt button this action calls toggle(), which emits toggled() but not clicked(),
    // so a role change tied to clicked() alone would be missed.
    chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_EQ(screen->role(), QStringLiteral("SURGEON"));
    EXPECT_TRUE(screen->roleChip(QStringLiteral("SURGEON"))->isChecked());
    EXPECT_FALSE(screen->roleChip(QStringLiteral("MED_REP"))->isChecked());
    // isVisibleTo asks whether the field would show if the screen did, so the result does not
    // depend on the window being on display.
    EXPECT_TRUE(screen->organizationField()->isVisibleTo(screen)) << "the surgeon's own fields show";

    // Toggling the chosen chip off keeps it chosen, as a click on it does.
    chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_EQ(screen->role(), QStringLiteral("SURGEON"));
    EXPECT_TRUE(screen->roleChip(QStringLiteral("SURGEON"))->isChecked());
    // After the refused toggle, picking another chip must still move the choice and uncheck the
    // surgeon's.
    pickRole(screen, "MED_REP");
    EXPECT_EQ(screen->role(), QStringLiteral("MED_REP"));
    EXPECT_FALSE(screen->roleChip(QStringLiteral("SURGEON"))->isChecked());
}

}  // namespace
