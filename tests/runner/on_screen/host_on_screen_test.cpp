// The Linux host program on a real X server (Xvfb): what reaches the screen, grabbed from the server itself,
// with keys typed through the XTEST extension as a user types them. The host shows the application's content
// as a native child window, so an overlay that lands beneath it is in the widget tree but never on screen.
#include "tests/runner/on_screen/host_session.h"
#include "tests/support/fake_rest_service.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace onscreen;

TEST(HostOnScreen, ARefusedSignInShowsItsRedBarOverTheHostWindow) {
    VirtualScreen screen;
    if (!screen.start()) {
        if (!screen.installed()) GTEST_SKIP() << "no Xvfb here";
        FAIL() << screen.failure().toStdString();
    }
    auto x = XClient::open(screen.display());
    if (!x) GTEST_SKIP() << "no X client libraries with XTEST here";

    FakeRestService service;
    service.route("POST", QStringLiteral("token/"),
                  FakeResponse::json(401, {{"status", "error"}, {"message", "No active account found"}}));
    HostProgram host({.display = screen.display(),
                      .origin = service.origin(),
                      .signingSecret = QStringLiteral("on-screen-test-secret")});
    ASSERT_TRUE(host.waitForFirstFrame()) << host.output().toStdString() << host.log().toStdString();
    StepShots shots(*x, QStringLiteral("ARefusedSignIn"));

    // Sign in with a wrong password as a user would, once the form has come in and takes input. With the keyring of the test's
    // session the server refuses it; without one the app refuses it before sending: either way a red bar must
    // reach the screen.
    x->movePointer(QPoint(1399, 899));
    ASSERT_TRUE(waitForLoginPage(*x)) << shots.save(QStringLiteral("login-unsettled")).toStdString();
    EXPECT_LT(countPixels(x->grab(kHostWindow), kErrorRed), 500) << "red before any refusal";
    const std::optional<QPoint> identifier = waitForLoginIdentifier(*x);
    ASSERT_TRUE(identifier.has_value()) << shots.save(QStringLiteral("no-sign-in-button")).toStdString();
    x->click(*identifier);
    x->type("nobody");
    x->pressKey(kReturn);
    x->type("wrongpassword");
    x->pressKey(kReturn);
    int red = 0;
    const bool shown = waitForColour(*x, kHostWindow, kErrorRed, 5000, 20000, &red);
    const QString picture = shots.save(QStringLiteral("refused"));
    // A sign-in that was sent carries what was typed.
    for (const RecordedRequest& request : service.requests()) {
        if (request.method != "POST" || !request.path.contains(QStringLiteral("token/"))) continue;
        EXPECT_TRUE(request.body.contains("nobody") && request.body.contains("wrongpassword")) << request.body.toStdString();
    }
    EXPECT_TRUE(shown) << "no refusal's bar on screen (" << red << " red pixels); the screen is in "
                       << picture.toStdString();
}

}  // namespace
