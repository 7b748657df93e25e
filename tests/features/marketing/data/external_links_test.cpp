/*
 * Runs the phone and web link functions against a fake launcher and checks two things: the URL
 * that reaches it and the answer the caller gets. The fixture installs the fake before each test
 * and takes it out afterwards. Tests steer it through its answer and fail flags, then read back
 * the URLs it recorded.
 */
#include "features/marketing/data/external_links.h"

#include "core/async/async_helpers.h"
#include "core/platform/url_launcher.h"
#include "tests/support/log_capture.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class FakeLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url.toString());
        // The URL is recorded first, so a failed launch still shows in opened. Thrown inside a
        // coroutine, the exception surfaces where the task is awaited, not at the call.
        if (fail) throw UrlLaunchError("launcher crashed");
        co_return answer;
    }
    QStringList opened;
    bool answer = true;
    bool fail = false;
};

class LeadLinks : public ::testing::Test {
  protected:
    void SetUp() override { UrlLauncher::install(launcher); }
    void TearDown() override { UrlLauncher::install(nullptr); }
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
};

}  // namespace

TEST_F(LeadLinks, PhoneAndWebLinksOpenWhatTheyShouldAndAnswerTheLaunchersWord) {
    struct Case {
        const char* name;
        // Holds a function rather than a task, so the launch starts inside the loop, after opened
        // has been cleared, and not while the table is built.
        std::function<QCoro::Task<bool>()> open;
        // What reaches the launcher; empty for nothing.
        const char* opened;
        bool answer;
    };
    // Phone numbers lose everything but digits and plus, so "+967 (77) 123-4567" dials
    // +967771234567. Arabic digits of both kinds become ASCII. Refused input answers false and
    // never reaches the launcher.
    const std::vector<Case> cases = {
        {"phone keeps digits and plus", [] { return launchPhoneCall(QStringLiteral("+967 (77) 123-4567")); },
         "tel:+967771234567", true},
        {"arabic-indic digits dial as ascii",
         [] { return launchPhoneCall(QString::fromUtf8("+\u0669\u0666\u0667 \u0667\u0667\u0661")); }, "tel:+967771",
         true},
        {"eastern arabic-indic digits dial as ascii",
         [] { return launchPhoneCall(QString::fromUtf8("\u06F0\u06F7\u06F7-\u06F1\u06F2\u06F3")); }, "tel:077123",
         true},
        {"no digit is no call", [] { return launchPhoneCall(QStringLiteral("n/a")); }, "", false},
        {"web link is trimmed", [] { return launchWebUrl(QStringLiteral("  https://maps.example.org/?q=15,44 ")); },
         "https://maps.example.org/?q=15,44", true},
        {"empty link", [] { return launchWebUrl(QStringLiteral("   ")); }, "", false},
        {"other scheme", [] { return launchWebUrl(QStringLiteral("javascript:alert(1)")); }, "", false},
        {"file link", [] { return launchWebUrl(QStringLiteral("file:///etc/passwd")); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher->opened.clear();
        EXPECT_EQ(async::waitFor(c.open()), c.answer);
        // An empty expected text means the launcher must not have been called. Otherwise exactly
        // one URL is expected, so a double launch fails too.
        EXPECT_EQ(launcher->opened, *c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList{});
    }

    // The number is good and gets as far as the launcher, whose refusal is passed on to the
    // caller.
    launcher->answer = false;
    EXPECT_FALSE(async::waitFor(launchPhoneCall(QStringLiteral("777"))));
}

TEST_F(LeadLinks, ALauncherFailureIsReportedAndAnswersFalse) {
    launcher->fail = true;
    // Must exist before the calls to catch their messages. Each of the two failures is logged once
    // and swallowed.
    LogCapture log;
    EXPECT_FALSE(async::waitFor(launchPhoneCall(QStringLiteral("+967777"))));
    EXPECT_FALSE(async::waitFor(launchWebUrl(QStringLiteral("https://example.org"))));
    EXPECT_EQ(log.eventsAt(LogLevel::error).size(), 2u);
}
