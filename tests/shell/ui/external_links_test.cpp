/*
 * These tests follow a link from the caller to the platform launcher, which a recording fake
 * replaces for each test. Links are filtered by scheme, WhatsApp links are built from a phone
 * number and a text, and shared credentials add a snack bar when no chat opens. The functions are
 * coroutines, so each call is run to its end with QCoro::waitFor before its result is checked. The
 * installed launcher, the clipboard and the fake clock are shared by the whole process, so a test
 * sets them before it acts.
 */
#include "shell/ui/external_links.h"

#include "core/platform/url_launcher.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/fake_clock.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Answers for the platform: answer is what a launch returns, and fail makes it throw instead,
// whatever answer says. Both are read after the wait, so they must keep their values until the
// call has finished.
class FakeLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        // Recorded before the wait and the throw, so a launch that fails counts as an attempt too.
        opened.push_back(url);
        // The platform answers later, as a real launcher does.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (fail) throw UrlLaunchError("launcher crashed");
        co_return answer;
    }
    std::vector<QUrl> opened;
    bool answer = true;
    bool fail = false;
};

// The test framework builds a new fixture for each test, so every test starts with an empty record
// and a launcher that succeeds.
class ExternalLinks : public ::testing::Test {
protected:
    void SetUp() override { UrlLauncher::install(launcher); }
    // The installed launcher outlives the fixture object unless it is taken out here, and a later
    // test would then reach this one's fake.
    void TearDown() override { UrlLauncher::install(nullptr); }
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
};

TEST_F(ExternalLinks, OpensOnlyWebTelephoneAndMailLinks) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://example.org/a", true},  {"https://maps.example.org/?q=1", true},
        {"tel:+967777123456", true},     {"mailto:ops@example.org", true},
        {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
        {"/marketing/leads", false},     {"whatsapp://send?phone=1", false},
    };
    for (const Case& c : cases) {
        // The size check below is per row, so links opened by earlier rows must go first.
        launcher->opened.clear();
        const bool result = QCoro::waitFor(launchExternalUrl(QUrl(QString::fromLatin1(c.url))));
        EXPECT_EQ(result, c.opens) << c.url;
        // A refused link and a failed launch both return false; only the record shows that a
        // refused one never got as far as the launcher. The path without a scheme is refused like
        // the unlisted schemes.
        EXPECT_EQ(launcher->opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    launcher->answer = false;
    EXPECT_FALSE(QCoro::waitFor(launchExternalUrl(QUrl(QStringLiteral("https://example.org")))))
        << "the launcher's own answer comes back";
}

// QCoro::waitFor never returns from a task that throws, so the throw is caught inside a coroutine.
QCoro::Task<bool> throwsLaunchError(QUrl url) {
    try {
        co_await launchExternalUrl(std::move(url));
    } catch (const UrlLaunchError&) {
        // True stands for the expected exception and false for a call that finished normally. An
        // exception of another type is not caught here.
        co_return true;
    }
    co_return false;
}

// The same failing launcher is seen through two callers: launchExternalUrl lets the exception
// through, while openWhatsApp turns it into false, so its callers need no handler.
TEST_F(ExternalLinks, LauncherFailureReachesTheCallerButNotWhatsAppCallers) {
    launcher->fail = true;
    EXPECT_TRUE(QCoro::waitFor(throwsLaunchError(QUrl(QStringLiteral("https://example.org")))));
    EXPECT_FALSE(QCoro::waitFor(openWhatsApp(QStringLiteral("+967 777"))));
}

TEST_F(ExternalLinks, WhatsAppLinkKeepsDigitsAndPlusAndEncodesTheText) {
    EXPECT_EQ(whatsAppLink(QStringLiteral("+967 (777) 12-34")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/+9677771234"));
    // A phone without a digit gives a link with no recipient, not an invalid one.
    EXPECT_EQ(whatsAppLink(QStringLiteral("call me")).toString(QUrl::FullyEncoded), QStringLiteral("https://wa.me/"));
    // Arabic-Indic and Persian digits are turned into ASCII ones: the first three are 9, 6, 7 and
    // the last two are 7, 7.
    EXPECT_EQ(whatsAppLink(QString::fromUtf8("+\u0669\u0666\u0667 \u06F7\u06F7")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/+96777"));
    EXPECT_EQ(whatsAppLink(QStringLiteral("777"), QString()).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/777"));

    // The text mixes the characters that would change the meaning of a query if left raw: & starts
    // the next parameter, + can be read as a space and % begins an escape.
    const QString text = QStringLiteral("مرحبا Dr. Ali & team + 100%");
    const QUrl link = whatsAppLink(QStringLiteral("777"), text);
    const QString encoded = link.toString(QUrl::FullyEncoded);
    // The first letter, U+0645, is the two bytes D9 85 in UTF-8, so the link starts with %D9%85.
    EXPECT_TRUE(encoded.startsWith(QStringLiteral("https://wa.me/777?text=%D9%85"))) << encoded.toStdString();
    EXPECT_FALSE(encoded.contains(QLatin1Char(' ')));
    EXPECT_TRUE(encoded.contains(QStringLiteral("%20%26%20team%20%2B%20100%25")));
    // Decoding everything after the first "text=" must give back the original, which shows that
    // nothing was lost or encoded twice.
    EXPECT_EQ(QUrl::fromPercentEncoding(encoded.section(QStringLiteral("text="), 1).toUtf8()), text);

    EXPECT_TRUE(QCoro::waitFor(openWhatsApp(QStringLiteral("777"), text)));
    EXPECT_EQ(launcher->opened.back(), link);
}

// Covers the number first and then the whole share, because the recipient in the link comes from
// the same rules.
TEST_F(ExternalLinks, SharedCredentialsGoToTheFullInternationalNumber) {
    struct Case {
        const char* code;
        const char* phone;
        const char* full;
    } cases[] = {
        {"+967", "771112233", "967771112233"},      {"+967", " 0771 112-233 ", "967771112233"},
        {"+967", "+20 100 123 4567", "201001234567"}, {"+967", "00966 55 123 4567", "966551234567"},
        {"+967", "٧٧١١١٢٢٣٣", "967771112233"},      {"+967", "none", ""},
        {"+967", "dr.sara7", ""},                    {"+967", "ali_99", ""},  // a user name is nobody's number
    };
    // A local number loses its leading zero and gains the code: 0771 112-233 with +967 becomes
    // 967771112233. A number starting with + or 00 already carries its own country code, so +967
    // is not added: 00966 55 123 4567 becomes 966551234567. The result has digits only, without a
    // plus.
    for (const Case& c : cases) {
        // The code is plain ASCII, but the phone may hold Arabic digits and must be read as UTF-8.
        EXPECT_EQ(internationalPhone(QString::fromLatin1(c.code), QString::fromUtf8(c.phone)), QString::fromLatin1(c.full))
            << c.phone;
    }

    QWidget page;
    page.resize(600, 400);
    page.show();
    // Put there first so that a share that wrote to the clipboard would be noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own copy"));
    const QString message = QStringLiteral("المستخدم: 771112233\nالمرور: Kx7#");
    EXPECT_TRUE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("771112233"), message)));
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_TRUE(launcher->opened.back().toString(QUrl::FullyEncoded).startsWith(QStringLiteral("https://wa.me/967771112233?text=")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own copy") << "nothing is copied unasked";
    // The page is where a failure would be announced; a chat that opened leaves it without a snack
    // bar.
    EXPECT_EQ(SnackBar::current(&page), nullptr);

    // A login that is a user name opens the chat without a recipient: no code goes before it.
    EXPECT_TRUE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("dr.sara7"), message)));
    EXPECT_TRUE(launcher->opened.back().toString(QUrl::FullyEncoded).startsWith(QStringLiteral("https://wa.me/?text=")));

    // No chat opens (no browser on this desktop): the user is told, and told the message is on the clipboard only
    // when they had copied it.
    launcher->answer = false;
    EXPECT_FALSE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("771112233"), message)));
    ASSERT_NE(SnackBar::current(&page), nullptr);
    EXPECT_EQ(SnackBar::current(&page)->kind(), SnackBar::Kind::error);
    EXPECT_EQ(SnackBar::current(&page)->text(), "WhatsApp could not be opened.");
    // The old bar is removed before the next attempt, so the bar found after it can only come from
    // that attempt.
    SnackBar::current(&page)->dismiss();
    // Copying the very message that is shared is what changes the wording of the next failure.
    copySecretToClipboard(message);
    EXPECT_FALSE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("771112233"), message)));
    ASSERT_NE(SnackBar::current(&page), nullptr);
    EXPECT_EQ(SnackBar::current(&page)->text(),
              "WhatsApp could not be opened. The message is copied; paste it in a chat.");
    SnackBar::current(&page)->dismiss();
}

// A copied one-time password leaves the clipboard after its time, unless the user has copied something else by
// then.
TEST_F(ExternalLinks, ACopiedSecretIsTakenOffTheClipboardAfterItsTime) {
    // Installed before the first copy, so that the wait started by the copy goes to the fake clock
    // and 60 seconds need not pass.
    const auto clock = FakeClock::install();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        // What the user does between the copy and the end of the wait; left is what the clipboard
        // must hold afterwards.
        std::function<void()> meanwhile;
        QString left;
    } cases[] = {
        {"still there", [] {}, QString()},
        {"replaced", [clipboard] { clipboard->setText(QStringLiteral("an address")); }, QStringLiteral("an address")},
    };
    for (const auto& c : cases) {
        // The two spaces inside the password must survive the copy, since a password with
        // collapsed spaces would be a different one.
        copySecretToClipboard(QStringLiteral("Password: ab  cd"));
        EXPECT_EQ(clipboard->text(), "Password: ab  cd") << c.name;
        c.meanwhile();
        ASSERT_FALSE(clock->waits().empty()) << c.name;
        // The clock lists the waits asked of it, and the newest belongs to the copy just made.
        EXPECT_EQ(clock->waits().back(), kSecretClipboardTime) << c.name;
        EXPECT_EQ(kSecretClipboardTime, std::chrono::seconds(60));
        // The wait resumes on the event loop; with the time gone by, the clipboard is as it should be.
        QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(), c.left, 5000);
    }
    FakeClock::uninstall();
}

}  // namespace
