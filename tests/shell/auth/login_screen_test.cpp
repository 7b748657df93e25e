// The sign-in form against the fake REST service: its checks, the token reply's shapes, refused roles,
// failures, remembered credentials and the biometric road.
#include "auth_test_support.h"

#include "shell/auth/ui/account_recovery_sheet.h"
#include "shell/auth/ui/login_brand_panel.h"
#include "shell/home/home_shell.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/snack_bar.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"

namespace {

// Tests the sign-in page from click to keyring: a test prepares stored entries and fake replies,
// opens the page with openLogin, submits through signIn, then reads the router's location, the
// snack bar, the keyring and the requests the service received. The page loads remembered
// credentials as it opens, so entries and devices must be in place before that. The last tests
// follow a session past the sign-in, to where the server refuses its refresh. RecordingLauncher
// keeps the links it is given and opens none.
class RecordingLauncher : public UrlLauncher {
public:
    std::vector<QUrl> opened;
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url);
        co_return true;
    }
};

class LoginScreenTest : public AuthTest {
protected:
    // Ends the session's restore before the router starts, so the page does not open on a loading
    // session. A hidden biometric button may mean that the stored credentials are still being
    // read, so up to 200 ms go to their signal. It may also have come already, or the device may
    // have no biometrics, so running out of time is no failure.
    LoginScreen* openLogin() {
        restoredController();
        startRouter(QStringLiteral("/login"));
        LoginScreen* screen = current<LoginScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen && screen->biometricButton()->isHidden() && !loaded) {
            QSignalSpy spy(screen, &LoginScreen::savedCredentialsLoaded);
            spy.wait(200);
        }
        return screen;
    }

    // Types the credentials and presses the sign-in button; returns once the attempt has ended.
    void signIn(LoginScreen* screen, const QString& identifier, const QString& password) {
        screen->identifierField()->setText(identifier);
        screen->passwordField()->setText(password);
        // Set up before the click: an attempt that stops at the form's checks can end within the
        // click itself, and a wait begun afterwards would miss its signal.
        QSignalSpy finished(screen, &LoginScreen::submitFinished);
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        if (finished.isEmpty()) {
            // A failed assertion here leaves this helper only; the calling test goes on to its own
            // expectations.
            ASSERT_TRUE(finished.wait(5000));
        }
        settle();
    }

    // Empty when there is no router or no bar, so a test can poll it until a message appears.
    QString snackText() const {
        SnackBar* bar = router ? SnackBar::current(router->view()) : nullptr;
        return bar ? bar->text() : QString();
    }

    // Covers the session's tokens and tenant ids as well as the remembered sign-in, so a failure
    // that leaves behind any one of these keys is noticed.
    bool storedNothing() const {
        for (const char* key : {"access_token", "refresh_token", "user_role", "tenant_org_id", "tenant_clinic_id",
                                "saved_username", "saved_password", "biometric_enabled"})
            if (stored(key)) return false;
        return true;
    }

    bool loaded = false;
};

TEST_F(LoginScreenTest, ChecksRunOnSubmitOnly) {
    LoginScreen* screen = openLogin();
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}})));
    // Setting blank text marks no error yet; the same three spaces are refused once the form is
    // submitted.
    screen->identifierField()->setText(QStringLiteral("   "));
    EXPECT_EQ(screen->identifierFormField()->error(), QString());

    signIn(screen, QStringLiteral("   "), QString());
    EXPECT_EQ(screen->identifierFormField()->error(), QStringLiteral("Identifier is required"));
    EXPECT_EQ(screen->passwordFormField()->error(), QStringLiteral("Password is required"));
    // The route above would have answered, so an empty list shows that the checks stopped the form
    // before it sent anything.
    EXPECT_TRUE(service.requests().empty());

    // A password of one space passes its check and is sent as typed; the identifier is trimmed.
    signIn(screen, QStringLiteral("  amal  "), QStringLiteral(" "));
    ASSERT_EQ(service.requestsTo("POST", "token/").size(), 1u);
    EXPECT_EQ(service.requestsTo("POST", "token/")[0].json(), (Json{{"username", "amal"}, {"password", " "}}));
}

TEST_F(LoginScreenTest, TokenRepliesLandOnTheRoleHome) {
    struct Case {
        const char* name;
        Json data;
        const char* home;
        const char* access;
        const char* refresh;
        // Null here and in clinicId means that the key must be absent from the keyring, not empty.
        const char* orgId;
        const char* clinicId;
    };
    // The rows fix these rules: the role's case does not matter, a missing role goes to
    // /marketing/dashboard, and a reply without a refresh token stores the access token in both
    // places, so {"token": "T"} gives T and T. The number 12 in partner_organization is stored as
    // the text "12", and an empty clinic_id is not stored.
    const Case cases[] = {
        {"pharmacy in lower case", {{"access", "A"}, {"refresh", "R"}, {"user_profile", {{"role", "pharmacy"}}}},
         "/partner/pharmacy", "A", "R", nullptr, nullptr},
        {"no role", {{"access", "A"}, {"refresh", "R"}, {"user_profile", {{"id", 3}}}}, "/marketing/dashboard", "A",
         "R", nullptr, nullptr},
        {"token alone", {{"token", "T"}}, "/marketing/dashboard", "T", "T", nullptr, nullptr},
        {"organisation fallback, empty clinic",
         {{"access", "A"},
          {"user_profile", {{"role", "SUPPLIER"}, {"partner_organization", 12}, {"organization_name", "Basha"},
                            {"clinic_id", ""}}}},
         "/supplier/dashboard", "A", "A", "12", nullptr},
        {"doctor's clinic", {{"access", "A"}, {"user_profile", {{"role", "DOCTOR"}, {"clinic_id", "c-4"}}}},
         "/partner/doctor", "A", "A", nullptr, "c-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; running it again for each row gives every case
        // an empty keyring, no routes and no session. The TearDown at the end of the loop pairs
        // with it.
        SetUp();
        service.route("POST", "token/", FakeResponse::json(200, envelope(c.data)));
        LoginScreen* screen = openLogin();
        // Switched off so that the row leaves only the session's own entries in the keyring.
        screen->rememberMeBox()->setChecked(false);
        signIn(screen, QStringLiteral("amal"), QStringLiteral("pw"));
        EXPECT_EQ(router->location(), QString::fromLatin1(c.home));
        EXPECT_EQ(stored("access_token"), QString::fromLatin1(c.access));
        EXPECT_EQ(stored("refresh_token"), QString::fromLatin1(c.refresh));
        EXPECT_EQ(stored("tenant_org_id"), c.orgId ? std::optional(QString::fromLatin1(c.orgId)) : std::nullopt);
        EXPECT_EQ(stored("tenant_clinic_id"), c.clinicId ? std::optional(QString::fromLatin1(c.clinicId)) : std::nullopt);
        EXPECT_TRUE(authEntry()->state().isAuthenticated);
        TearDown();
    }
}

TEST_F(LoginScreenTest, BadRepliesShowTheFailureStoreNothingAndStayUsable) {
    struct Case {
        const char* name;
        std::optional<FakeResponse> reply;  // none: the server is down
        // Compared as the beginning of the snack bar's text, so the bar may say more after it.
        const char* message;
    };
    // The failures differ but must end alike: still on the login page, nothing stored and the form
    // ready for another try. A 200 reply can fail too: a PATIENT is refused although the reply
    // carries a token, and a reply with no token, with a profile that is not an object or with no
    // JSON gives the general error.
    const Case cases[] = {
        {"wrong password", FakeResponse::json(401, {{"status", "error"}, {"message", "No active account"}}),
         "Error: [HTTP 401] No active account"},
        {"PATIENT refused", FakeResponse::json(200, envelope({{"access", "P"}, {"user_profile", {{"role", "PATIENT"}}}})),
         "Access Restricted: Role (PATIENT) is not authorized."},
        {"no token", FakeResponse::json(200, envelope({{"user_profile", {{"role", "MED_REP"}}}})),
         "Error: Unexpected Runtime Error"},
        {"profile not a map", FakeResponse::json(200, envelope({{"access", "A"}, {"user_profile", "x"}})),
         "Error: Unexpected Runtime Error"},
        {"not JSON", FakeResponse::raw(200, "<html>maintenance</html>", "text/html"), "Error: Unexpected Runtime Error"},
        {"server down", std::nullopt, "Error: Connection Refused: Cannot reach backend server."},
        {"time-out", FakeResponse::never(), "Error: Timeout: The server took too long to respond."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.reply) {
            // A closed local port refuses the connection, which is the failure this row's message
            // names.
            useClient(QStringLiteral("http://127.0.0.1:9"));
        } else {
            // This reply never comes, so the limit is cut from 30 seconds to 300 ms; the attempt
            // then ends well within the 5 seconds that signIn waits.
            if (c.reply->silent) useClient(service.origin(), std::chrono::milliseconds(300));
            service.route("POST", "token/", *c.reply);
        }
        LoginScreen* screen = openLogin();
        signIn(screen, QStringLiteral("amal"), QStringLiteral("pw"));
        EXPECT_EQ(router->location(), QStringLiteral("/login"));
        EXPECT_TRUE(snackText().startsWith(QString::fromLatin1(c.message))) << snackText().toStdString();
        EXPECT_EQ(SnackBar::current(router->view())->kind(), SnackBar::Kind::error);
        // "Remember me" is on by default, so this also shows that neither a refused role's token
        // nor the typed credentials reached the keyring.
        EXPECT_TRUE(storedNothing());
        EXPECT_FALSE(authEntry()->state().isAuthenticated);
        EXPECT_FALSE(screen->isLoading());
        // The button and the loading state must both be back, or the user could not try again
        // without reopening the page.
        EXPECT_TRUE(screen->signInButton()->isEnabled());
        EXPECT_EQ(screen->identifierField()->text(), QStringLiteral("amal"));
        TearDown();
    }
}

TEST_F(LoginScreenTest, RefusalIsInArabicWhenArabicIsInForce) {
    switchLanguageForTests(QStringLiteral("ar"));
    service.route("POST", "token/",
                  FakeResponse::json(200, envelope({{"access", "P"}, {"user_profile", {{"role", "PATIENT"}}}})));
    LoginScreen* screen = openLogin();
    signIn(screen, QStringLiteral("amal"), QStringLiteral("pw"));
    EXPECT_EQ(snackText(), QStringLiteral("عذراً، هذا الحساب غير مصرح له بالدخول إلى منظومة ترلون."));
    // TearDown leaves the language alone, so the test puts English back itself.
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(LoginScreenTest, FieldIconsSitAtTheStartOfTheLanguageWhileTheTextStaysLeftToRight) {
    LoginScreen* screen = openLogin();
    // The x of each icon button of a field, in the field's own coordinates, in the order given by the actions.
    const auto iconsOf = [](QLineEdit* edit) {
        std::vector<int> xs;
        const auto buttons = edit->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Follows the order of the actions and matches each button by its default action, as the
        // order of the child buttons need not be the same.
        for (QAction* action : edit->actions())
            for (QToolButton* button : buttons)
                if (button->defaultAction() == action) xs.push_back(button->geometry().center().x());
        return xs;
    };
    for (const char* language : {"ar", "en"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        settle();
        const bool arabic = QString::fromLatin1(language) == QLatin1String("ar");
        QLineEdit* identifier = screen->identifierField();
        QLineEdit* password = screen->passwordField();
        EXPECT_EQ(identifier->layoutDirection(), Qt::LeftToRight);
        const auto person = iconsOf(identifier);
        const auto lockAndEye = iconsOf(password);
        ASSERT_EQ(person.size(), 1u);
        ASSERT_EQ(lockAndEye.size(), 2u);
        // Comparing the side with the language covers both in one line. In a field 300 wide, an
        // icon centred at x 280 gives 280 > 150, which is true and fits Arabic only; one at x 20
        // gives false and fits English only.
        EXPECT_EQ(person[0] > identifier->width() / 2, arabic) << language;
        EXPECT_EQ(lockAndEye[0] > password->width() / 2, arabic) << language << ": the lock";
        // The eye sits at the end of the field, opposite the lock, so its expectation is the
        // reverse.
        EXPECT_EQ(lockAndEye[1] > password->width() / 2, !arabic) << language << ": the eye";
    }
}

TEST_F(LoginScreenTest, RemembersOnlyAfterAFullSuccess) {
    // A failed sign-in with "Remember me" on remembers nothing.
    service.route("POST", "token/", FakeResponse::json(401, {{"message", "bad"}}));
    LoginScreen* screen = openLogin();
    // The test rests on the box being ticked from the start; otherwise the empty keyring after the
    // failure would prove nothing.
    ASSERT_TRUE(screen->rememberMeBox()->isChecked());
    signIn(screen, QStringLiteral("amal"), QStringLiteral("secret"));
    EXPECT_FALSE(stored("saved_password").has_value());
    EXPECT_FALSE(stored("biometric_enabled").has_value());

    // Takes the place of the 401 for the same path, so the retry on the same page succeeds.
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}})));
    signIn(screen, QStringLiteral(" amal "), QStringLiteral("secret"));
    // The name is remembered trimmed, " amal " as "amal", just as it is sent.
    EXPECT_EQ(stored("saved_username"), QStringLiteral("amal"));
    EXPECT_EQ(stored("saved_password"), QStringLiteral("secret"));
    // A remembered sign-in also turns the biometric flag on, kept as the text "true". No
    // verification device is installed here, so the flag does not depend on having one.
    EXPECT_EQ(stored("biometric_enabled"), QStringLiteral("true"));
}

TEST_F(LoginScreenTest, RememberedPasswordFillsMaskedAndIsNeverRevealed) {
    storage->set(QStringLiteral("saved_username"), QStringLiteral("amal"));
    storage->set(QStringLiteral("saved_password"), QStringLiteral("secret"));
    LoginScreen* screen = openLogin();
    EXPECT_EQ(screen->identifierField()->text(), QStringLiteral("amal"));
    EXPECT_EQ(screen->passwordField()->text(), QStringLiteral("secret"));
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
    // No biometrics on this device: the fields are still filled, the button stays hidden.
    EXPECT_TRUE(screen->biometricButton()->isHidden());

    // Triggering a disabled action does nothing, so the field stays masked for as long as it holds
    // the remembered password.
    EXPECT_FALSE(screen->revealPasswordAction()->isEnabled());
    screen->revealPasswordAction()->trigger();
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);

    // Once the user types a password of their own, the eye works.
    screen->passwordField()->setText(QStringLiteral("typed"));
    EXPECT_TRUE(screen->revealPasswordAction()->isEnabled());
    screen->revealPasswordAction()->trigger();
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Normal);
}

// The keyring answers only after the user has begun to type, in one field or the other: what they typed stays and
// the remembered sign-in is not put over it.
TEST_F(LoginScreenTest, ARememberedSignInThatAnswersAfterTypingLeavesWhatWasTyped) {
    // Each field is tried in turn, because typing into either one must hold back the filling of
    // both.
    for (const bool intoPassword : {false, true}) {
        SCOPED_TRACE(intoPassword ? "password" : "identifier");
        storage->set(QStringLiteral("saved_username"), QStringLiteral("amal"));
        storage->set(QStringLiteral("saved_password"), QStringLiteral("secret"));
        restoredController();
        // Reads hang only after the restore has ended, or the session would stay loading. What is
        // held back is then the reading that the login page starts as it opens.
        storage->setHangReads(true);
        startRouter(QStringLiteral("/login"));
        LoginScreen* screen = current<LoginScreen>();
        ASSERT_NE(screen, nullptr);
        QSignalSpy loaded(screen, &LoginScreen::savedCredentialsLoaded);
        // The user's side of the race: these keys arrive while the reads are still held.
        QLineEdit* typedInto = intoPassword ? screen->passwordField() : screen->identifierField();
        QTest::keyClicks(typedInto, QStringLiteral("med_rep"));
        storage->setHangReads(false);
        storage->releaseHung();
        // The signal comes even when nothing is filled in, so it marks the end of the late answer.
        // It may already fire inside releaseHung, hence the look at the spy before waiting.
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(2000));
        EXPECT_EQ(typedInto->text(), QStringLiteral("med_rep"));
        QLineEdit* other = intoPassword ? screen->identifierField() : screen->passwordField();
        // A remembered password next to someone else's typed name, or the reverse, would make a
        // mixed pair, so the untouched field must stay empty.
        EXPECT_TRUE(other->text().isEmpty()) << other->text().toStdString();
        // The page goes before the next round starts a new router. SetUp is not repeated here, so
        // the next round writes the same entries again.
        router.reset();
        settle();
    }
}

// Signing in with the box off deletes the saved name and password but leaves the flag, so the next
// visit offers a biometric button with nothing remembered behind it.
TEST_F(LoginScreenTest, WithoutRememberMeForgetsCredentialsButKeepsTheBiometricFlag) {
    storage->set(QStringLiteral("saved_username"), QStringLiteral("amal"));
    storage->set(QStringLiteral("saved_password"), QStringLiteral("secret"));
    storage->set(QStringLiteral("biometric_enabled"), QStringLiteral("true"));
    auto verification = std::make_shared<FakeVerification>();
    // Installed before the page opens, so that the device counts as having biometrics on this
    // visit and the next.
    LocalUserVerification::install(verification);
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}})));
    LoginScreen* screen = openLogin();
    screen->rememberMeBox()->setChecked(false);
    signIn(screen, QStringLiteral("amal"), QStringLiteral("secret"));
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/dashboard"));
    EXPECT_FALSE(stored("saved_username").has_value());
    EXPECT_FALSE(stored("saved_password").has_value());
    EXPECT_EQ(stored("biometric_enabled"), QStringLiteral("true"));

    // Next visit: the biometric button shows over empty fields, and a biometric sign-in stops at the checks.
    QCoro::waitFor(authEntry()->logout());
    router->go(QStringLiteral("/login"));
    settle();
    screen = current<LoginScreen>();
    QSignalSpy loadedSpy(screen, &LoginScreen::savedCredentialsLoaded);
    // The button appears once the stored flag has been read; while it is hidden, the load may
    // still be running.
    if (screen->biometricButton()->isHidden()) loadedSpy.wait(1000);
    EXPECT_FALSE(screen->biometricButton()->isHidden());
    EXPECT_TRUE(screen->identifierField()->text().isEmpty());
    // The prompt passes, but the fields it submits are empty. The attempt therefore ends at the
    // checks, and still sends submitFinished.
    QSignalSpy finished(screen, &LoginScreen::submitFinished);
    QTest::mouseClick(screen->biometricButton(), Qt::LeftButton);
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(2000));
    }
    EXPECT_EQ(screen->identifierFormField()->error(), QStringLiteral("Identifier is required"));
    // The one request is that of the first sign-in; the biometric attempt added none.
    EXPECT_EQ(service.requestsTo("POST", "token/").size(), 1u);
}

TEST_F(LoginScreenTest, BiometricReLoginSubmitsTheRememberedCredentials) {
    storage->set(QStringLiteral("saved_username"), QStringLiteral("pharmacy"));
    storage->set(QStringLiteral("saved_password"), QStringLiteral("secret"));
    storage->set(QStringLiteral("biometric_enabled"), QStringLiteral("true"));
    auto verification = std::make_shared<FakeVerification>();
    LocalUserVerification::install(verification);
    service.route("POST", "token/",
                  FakeResponse::json(200, envelope({{"access", "A"}, {"user_profile", {{"role", "PHARMACY"}}}})));
    LoginScreen* screen = openLogin();
    // Needs a device, the stored flag and the remembered pair, all set above before the page
    // opened.
    ASSERT_FALSE(screen->biometricButton()->isHidden());

    // A cancelled prompt does nothing.
    verification->passes = false;
    QTest::mouseClick(screen->biometricButton(), Qt::LeftButton);
    settle();
    // One prompt was shown, so the empty request list comes from the refusal and not from a click
    // that went nowhere.
    EXPECT_EQ(verification->prompts, 1);
    EXPECT_EQ(verification->lastReason, QStringLiteral("Login with Biometrics"));
    EXPECT_TRUE(service.requests().empty());

    verification->passes = true;
    // Created after the cancelled attempt, so whatever it records belongs to the second click.
    QSignalSpy finished(screen, &LoginScreen::submitFinished);
    QTest::mouseClick(screen->biometricButton(), Qt::LeftButton);
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(3000));
    }
    settle();
    // Nothing was typed in this test, so both values can only have come from the keyring.
    EXPECT_EQ(service.requestsTo("POST", "token/")[0].json(), (Json{{"username", "pharmacy"}, {"password", "secret"}}));
    EXPECT_EQ(router->location(), QStringLiteral("/partner/pharmacy"));
}

TEST_F(LoginScreenTest, RecoverySheetHandsTheRequestToWhatsApp) {
    auto launcher = std::make_shared<RecordingLauncher>();
    UrlLauncher::install(launcher);
    LoginScreen* screen = openLogin();
    // The spaces are there on purpose: the sheet must open with the identifier already trimmed.
    screen->identifierField()->setText(QStringLiteral("  771234567 "));
    QTest::mouseClick(screen->forgotPasswordButton(), Qt::LeftButton);
    settle();
    auto* sheet = router->view()->window()->findChild<AccountRecoverySheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->phoneField()->text(), QStringLiteral("771234567"));

    // A blank field does nothing and the sheet stays.
    sheet->phoneField()->setText(QStringLiteral("   "));
    QTest::mouseClick(sheet->supportButton(), Qt::LeftButton);
    settle();
    // The sheet stays open so that the user can still enter a number.
    EXPECT_FALSE(BottomSheet::of(sheet)->isFinished());
    EXPECT_TRUE(launcher->opened.empty());

    sheet->phoneField()->setText(QStringLiteral(" 771234567 "));
    QPointer<AccountRecoverySheet> guard(sheet);
    QTest::mouseClick(sheet->supportButton(), Qt::LeftButton);
    settle(20);
    ASSERT_EQ(launcher->opened.size(), 1u);
    const QUrl link = launcher->opened[0];
    EXPECT_EQ(link.scheme(), QStringLiteral("https"));
    // Full decoding turns the percent escapes of the link back into plain text. The number inside
    // is trimmed although the field held spaces around it.
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Hello Trellon Support, I request password recovery for account: 771234567"));
    // Recovery goes through the link alone; the REST service is not asked.
    EXPECT_TRUE(service.requests().empty());
    // The launcher is process-wide and TearDown does not remove it, so the test does.
    UrlLauncher::install(nullptr);
}

TEST_F(LoginScreenTest, LayoutFollowsTheWidthAndKeepsTypedValues) {
    LoginScreen* screen = openLogin();
    screen->identifierField()->setText(QStringLiteral("amal"));
    // 1200 is taken as wide and 700 as narrow; the test does not fix the width at which the layout
    // changes between them.
    router->view()->resize(1200, 760);
    settle();
    EXPECT_TRUE(screen->isWideLayout());
    EXPECT_TRUE(screen->brandPanel()->isVisible());
    router->view()->resize(700, 760);
    settle();
    EXPECT_FALSE(screen->isWideLayout());
    EXPECT_FALSE(screen->brandPanel()->isVisible());
    // The same page object is used before and after both resizes, so this shows that a change of
    // layout keeps what the user typed.
    EXPECT_EQ(screen->identifierField()->text(), QStringLiteral("amal"));
    QTest::mouseClick(screen->registerLink(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/register"));
}

}  // namespace

namespace {

// An object without an accessible interface gives an empty name, so the comparison fails with a
// readable message and no null pointer is followed.
QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

TEST_F(LoginScreenTest, FieldsAndTheEyeAreNamedForScreenReadersInTheLanguageInForce) {
    LoginScreen* screen = openLogin();
    ASSERT_NE(screen, nullptr);
    // Finds the button by its action's object name, which does not follow the language as its
    // spoken name does. It is called anew for each check, so no button pointer is kept across the
    // language switch.
    const auto eye = [screen] {
        for (auto* button : screen->passwordField()->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("loginRevealPassword"))
                return button;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_NE(eye(), nullptr);
    EXPECT_EQ(accessibleName(screen->identifierField()), QStringLiteral("Phone, Email, or Username"));
    EXPECT_EQ(accessibleName(screen->passwordField()), QStringLiteral("Password"));
    EXPECT_EQ(accessibleName(eye()), QStringLiteral("Show password"));

    // The page stays open during the switch, so the names have to change on widgets that already
    // exist.
    switchLanguageForTests(QStringLiteral("ar"));
    settle();
    EXPECT_EQ(accessibleName(screen->identifierField()), QStringLiteral("رقم الهاتف، البريد أو اسم المستخدم"));
    EXPECT_EQ(accessibleName(eye()), QStringLiteral("إظهار كلمة المرور"));
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace

// The session is stored when the keyring fails to remember the sign-in: the user is told and goes to the home.
TEST_F(LoginScreenTest, AKeyringFailingToRememberTheSignInTellsItAndGoesHome) {
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}, {"refresh", "R"}})));
    LoginScreen* screen = openLogin();
    // Set after the page has opened and for this one key, so the token entries can still be
    // written while remembering the sign-in fails.
    storage->setFailingKeys({QStringLiteral("saved_username")});
    signIn(screen, QStringLiteral("amal"), QStringLiteral("secret"));
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/dashboard"));
    EXPECT_TRUE(authEntry()->state().isAuthenticated);
    EXPECT_EQ(stored("access_token"), QStringLiteral("A"));
    // The warning must be readable from the home page, since by now the router has left the login
    // page. Only its beginning is fixed here.
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Signed in, but the sign-in could not be remembered"))) << snackText().toStdString();
}

// The server forgets the session during the run: its refusal of the refresh ends the session as a sign-out does,
// on the login page with the name filled and the reason said once.
TEST_F(LoginScreenTest, ARefreshTheServerRefusesEndsTheSessionOnTheLoginPage) {
    installHomeShellFrame();
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}, {"refresh", "R"}})));
    // This call is refused even right after a good sign-in, which makes the client try
    // token/refresh/. The refusal there is what ends the session.
    service.route("GET", "me/", FakeResponse::json(401, {{"detail", "Given token not valid"}}));
    service.route("POST", "token/refresh/", FakeResponse::json(401, {{"detail", "Token is invalid or expired"}}));
    LoginScreen* screen = openLogin();
    // With nothing remembered, the name found on the login page later can only come from the
    // session that ended.
    screen->rememberMeBox()->setChecked(false);
    signIn(screen, QStringLiteral("amal"), QStringLiteral("secret"));
    ASSERT_EQ(router->location(), QStringLiteral("/marketing/dashboard"));

    const auto client = ServiceLocator::instance().get<ApiClient>();
    // The first call leads to the refused refresh. The second runs into a session the server has
    // already given up and must fail without another refresh, which the count of 1 below checks.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(async::waitFor(client->get("me/")), TransportError);
    // The move to the login page may come after the call has thrown, so the test keeps the event
    // loop running until the page is there.
    ASSERT_TRUE(QTest::qWaitFor([this] { return current<LoginScreen>() != nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !snackText().isEmpty(); }, 3000));
    // The whole list is compared, so no page of the ended session may remain beneath the login
    // page.
    EXPECT_EQ(router->locations(), QStringList({"/login"}));
    EXPECT_EQ(current<LoginScreen>()->identifierField()->text(), QStringLiteral("amal"));
    EXPECT_EQ(snackText(), QStringLiteral("Your session has ended. Please sign in again."));
    ASSERT_TRUE(QTest::qWaitFor([] { return !authEntry()->state().isAuthenticated; }, 3000));
    EXPECT_FALSE(stored("access_token").has_value());
    EXPECT_EQ(service.requestsTo("POST", "token/refresh/").size(), 1u) << "the ended session is not refreshed again";

    // Said once: the next login page is a plain one.
    router->go(QStringLiteral("/login"));
    settle();
    EXPECT_TRUE(current<LoginScreen>()->identifierField()->text().isEmpty());
}

// The name the login page fills after the server ended a session is that session's own, however it began: not the
// run's last sign-in by the form.
TEST_F(LoginScreenTest, TheNameAfterTheServerEndedASessionIsThatSessionsOwn) {
    installHomeShellFrame();
    // Three names are in play: "amal" signs in by the form, a phone number registers, and "huda"
    // appears only in the profile/ reply. Each ending must pick the one that belongs to its own
    // session.
    service.route("POST", "token/", FakeResponse::json(200, envelope({{"access", "A"}, {"refresh", "R"}})));
    service.route("POST", "auth/register/",
                  FakeResponse::json(201, envelope({{"access", "B"}, {"refresh", "RB"}, {"user_profile", {{"role", "MED_REP"}}}})));
    service.route("GET", "profile/",
                  FakeResponse::json(200, envelope({{"id", 9}, {"username", "huda"}, {"role", "MED_REP"},
                                                    {"email", "huda@example.com"}})));
    service.route("GET", "me/", FakeResponse::json(401, {{"detail", "Given token not valid"}}));
    service.route("POST", "token/refresh/", FakeResponse::json(401, {{"detail", "Token is invalid or expired"}}));
    // One refused call, followed by the refused refresh, ends whatever session is current. The
    // page change and the state change are awaited separately, so their order does not matter.
    const auto serverEndsTheSession = [this] {
        const auto client = ServiceLocator::instance().get<ApiClient>();
        EXPECT_THROW(async::waitFor(client->get("me/")), TransportError);
        EXPECT_TRUE(QTest::qWaitFor([this] { return current<LoginScreen>() != nullptr; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([] { return !authEntry()->state().isAuthenticated; }, 3000));
        settle();
    };

    // Another account signs in by the form and out again; then an account registers, and the server ends its session.
    LoginScreen* screen = openLogin();
    // Keeps "amal" out of the keyring, so the name could only reappear from something kept in
    // memory.
    screen->rememberMeBox()->setChecked(false);
    signIn(screen, QStringLiteral("amal"), QStringLiteral("secret"));
    ASSERT_TRUE(HomeShell::signOut(router.get()));
    // The sign-out must have finished before the registration below, or two sessions would
    // overlap.
    ASSERT_TRUE(QTest::qWaitFor([] { return !authEntry()->state().isAuthenticated; }, 3000));
    // Registers through the controller and not through a page, so the number has not been in any
    // form field.
    const Outcome registered = QCoro::waitFor(authEntry()->registerAccount(
        {{"first_name", "Badr"}, {"phone", "733111222"}, {"password", "pw"}, {"role", "MED_REP"}}));
    ASSERT_TRUE(registered.ok) << registered.message.toStdString();
    router->go(QStringLiteral("/marketing/dashboard"));
    serverEndsTheSession();
    // The session is known by the phone it registered with, although the profile/ route would
    // answer "huda".
    EXPECT_EQ(current<LoginScreen>()->identifierField()->text(), QStringLiteral("733111222"));

    // A new run restores a stored session; the server ends it: the name is its user's, not "amal" nor empty.
    router.reset();
    // With the router gone, dropping the controller and the session's memory stands for a new
    // process: only what storeSession then writes to the keyring is left to start from.
    resetAuthEntryForTesting();
    SessionStore::instance().resetMemoryForTesting();
    storeSession(QStringLiteral("stored"), QStringLiteral("MED_REP"));
    restoredController();
    // Without a restored session the server would have nothing to end, and the last check would
    // test an ordinary login page.
    ASSERT_TRUE(authEntry()->state().isAuthenticated);
    startRouter(QStringLiteral("/marketing/dashboard"));
    serverEndsTheSession();
    // Nobody typed a name in this run, so it has to come from the profile of the restored session.
    EXPECT_EQ(current<LoginScreen>()->identifierField()->text(), QStringLiteral("huda"));
}
