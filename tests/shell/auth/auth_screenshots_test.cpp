// Pictures of the session pages in both languages and both layouts, for a person to look at.
#include "auth_test_support.h"

#include "tests/support/ui/screenshot.h"

#include <QPushButton>
#include <QTest>

namespace {

// Drives the splash, login and register pages through a router and saves a picture of each state,
// once per language. The expectations only ask that saving returned something, so the look is
// judged by eye. The splash is shown over a hung storage, and that router and session are dropped
// before the other pages open on a restored one.
class AuthScreenshots : public AuthTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AuthScreenshots, SessionPages) {
    const QString language = QString::fromLatin1(GetParam());
    switchLanguageForTests(language);

    // The splash while the restore is still running (the keyring does not answer).
    storage->setHangReads(true);
    startRouter(QStringLiteral("/splash"));
    router->view()->resize(1280, 720);
    QTest::qWait(1500);
    EXPECT_FALSE(saveScreenshot(router->view(), QStringLiteral("splash_") + language).isEmpty());
    router.reset();
    storage->setHangReads(false);
    storage->releaseHung();
    // Lets the released reads run to their end before the session entry they belong to is
    // replaced.
    settle();
    resetAuthEntryForTesting();

    restoredController();
    startRouter(QStringLiteral("/login"));
    for (const auto& [width, layout] : {std::pair{1280, "wide"}, std::pair{800, "narrow"}}) {
        router->view()->resize(width, 760);
        QTest::qWait(900);
        EXPECT_FALSE(saveScreenshot(router->view(), QStringLiteral("login_%1_%2").arg(QString::fromLatin1(layout), language))
                         .isEmpty());
    }
    auto* login = current<LoginScreen>();
    // Clicked with both fields empty, so the picture shows the messages of the form's own checks.
    login->signInButton()->click();
    QTest::qWait(100);
    EXPECT_FALSE(saveScreenshot(router->view(), QStringLiteral("login_checks_") + language).isEmpty());

    router->go(QStringLiteral("/register"));
    settle();
    auto* registration = current<RegisterScreen>();
    registration->setRole(QStringLiteral("SURGEON"));
    for (const auto& [width, layout] : {std::pair{1280, "wide"}, std::pair{720, "narrow"}}) {
        router->view()->resize(width, 900);
        QTest::qWait(300);
        EXPECT_FALSE(saveScreenshot(router->view(), QStringLiteral("register_%1_%2").arg(QString::fromLatin1(layout), language))
                         .isEmpty());
    }
    // The language outlives the test, so the Arabic run must put English back for those that
    // follow.
    switchLanguageForTests(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AuthScreenshots, ::testing::Values("en", "ar"));

}  // namespace
