#include "shell/ui/external_links.h"

#include "core/platform/url_launcher.h"
#include "shell/ui/snack_bar.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FakeLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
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

class ExternalLinks : public ::testing::Test {
protected:
    void SetUp() override { UrlLauncher::install(launcher); }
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
        launcher->opened.clear();
        const bool result = QCoro::waitFor(launchExternalUrl(QUrl(QString::fromLatin1(c.url))));
        EXPECT_EQ(result, c.opens) << c.url;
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
        co_return true;
    }
    co_return false;
}

TEST_F(ExternalLinks, LauncherFailureReachesTheCallerButNotWhatsAppCallers) {
    launcher->fail = true;
    EXPECT_TRUE(QCoro::waitFor(throwsLaunchError(QUrl(QStringLiteral("https://example.org")))));
    EXPECT_FALSE(QCoro::waitFor(openWhatsApp(QStringLiteral("+967 777"))));
}

TEST_F(ExternalLinks, WhatsAppLinkKeepsDigitsAndPlusAndEncodesTheText) {
    EXPECT_EQ(whatsAppLink(QStringLiteral("+967 (777) 12-34")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/+9677771234"));
    EXPECT_EQ(whatsAppLink(QStringLiteral("call me")).toString(QUrl::FullyEncoded), QStringLiteral("https://wa.me/"));
    EXPECT_EQ(whatsAppLink(QString::fromUtf8("+\u0669\u0666\u0667 \u06F7\u06F7")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/+96777"));
    EXPECT_EQ(whatsAppLink(QStringLiteral("777"), QString()).toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/777"));

    const QString text = QStringLiteral("مرحبا Dr. Ali & team + 100%");
    const QUrl link = whatsAppLink(QStringLiteral("777"), text);
    const QString encoded = link.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(encoded.startsWith(QStringLiteral("https://wa.me/777?text=%D9%85"))) << encoded.toStdString();
    EXPECT_FALSE(encoded.contains(QLatin1Char(' ')));
    EXPECT_TRUE(encoded.contains(QStringLiteral("%20%26%20team%20%2B%20100%25")));
    EXPECT_EQ(QUrl::fromPercentEncoding(encoded.section(QStringLiteral("text="), 1).toUtf8()), text);

    EXPECT_TRUE(QCoro::waitFor(openWhatsApp(QStringLiteral("777"), text)));
    EXPECT_EQ(launcher->opened.back(), link);
}

TEST_F(ExternalLinks, SharedCredentialsGoToTheFullInternationalNumber) {
    struct Case {
        const char* code;
        const char* phone;
        const char* full;
    } cases[] = {
        {"+967", "771112233", "967771112233"},      {"+967", " 0771 112-233 ", "967771112233"},
        {"+967", "+20 100 123 4567", "201001234567"}, {"+967", "00966 55 123 4567", "966551234567"},
        {"+967", "٧٧١١١٢٢٣٣", "967771112233"},      {"+967", "none", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internationalPhone(QString::fromLatin1(c.code), QString::fromUtf8(c.phone)), QString::fromLatin1(c.full))
            << c.phone;
    }

    QWidget page;
    page.resize(600, 400);
    page.show();
    const QString message = QStringLiteral("المستخدم: 771112233\nالمرور: Kx7#");
    EXPECT_TRUE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("771112233"), message)));
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_TRUE(launcher->opened.back().toString(QUrl::FullyEncoded).startsWith(QStringLiteral("https://wa.me/967771112233?text=")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), message);
    EXPECT_EQ(SnackBar::current(&page), nullptr);

    // No chat opens (no browser on this desktop): the user is told, and the message is still on the clipboard.
    launcher->answer = false;
    EXPECT_FALSE(QCoro::waitFor(shareCredentialsOnWhatsApp(&page, shownPhoneCode(), QStringLiteral("771112233"), message)));
    ASSERT_NE(SnackBar::current(&page), nullptr);
    EXPECT_EQ(SnackBar::current(&page)->kind(), SnackBar::Kind::error);
}

}  // namespace
