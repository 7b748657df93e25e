/*
 * These tests check the English and Arabic text tables, the controller that holds the chosen
 * language, and the helpers that pick a text and put direction marks around it. Most controller
 * tests build their own controller over an in-memory storage, which can be told to hang or fail,
 * so the order of reading, switching and writing can be seen step by step. The tests on the
 * Bilingual fixture go through the one app-wide controller instead, and each must start and leave
 * it in English.
 */
#include "core/l10n/app_localizations.h"
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/network/api_failure.h"
#include "tests/support/fake_clock.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using Op = InMemorySecureStorage::Op;
const QString kKey = QString::fromLatin1(LocaleController::kStorageKey);

// Only recorded write calls count here. Seeding with set() is not recorded as one, so a test can
// seed the setting and still expect an empty list.
std::vector<QString> writesOf(const InMemorySecureStorage& storage) { return storage.keysOf(Op::write); }

TEST(TextTables, EachLanguageHasItsOwnTexts) {
    const AppLocalizationsEn en;
    const AppLocalizationsAr ar;
    EXPECT_EQ(en.identifierRequired(), "Identifier is required");
    EXPECT_EQ(ar.identifierRequired(), "هذا الحقل مطلوب");
    using Text = QString (AppLocalizations::*)() const;
    // Pointers to the base class methods: called on en and ar, each reaches that table's own text,
    // so one loop can compare both languages. A text that is not listed here is not checked.
    const Text texts[] = {&AppLocalizations::loginWithBiometrics,
                          &AppLocalizations::registerHere,
                          &AppLocalizations::signIn,
                          &AppLocalizations::targetIngress,
                          &AppLocalizations::conversions,
                          &AppLocalizations::visitsDone,
                          &AppLocalizations::startDate,
                          &AppLocalizations::identifierRequired,
                          &AppLocalizations::passwordRequired,
                          &AppLocalizations::forgotPassword,
                          &AppLocalizations::password,
                          &AppLocalizations::totalCampaignLeads,
                          &AppLocalizations::noAccountPrompt,
                          &AppLocalizations::onboardedNodes,
                          &AppLocalizations::identifierHint};
    for (const Text text : texts) {
        const QString english = (en.*text)();
        const QString arabic = (ar.*text)();
        EXPECT_FALSE(english.isEmpty());
        EXPECT_NE(english, arabic) << english.toStdString() << " has no Arabic form";
        // Arabic letters lie in U+0600..U+06FF; an English text pasted into the Arabic table has none.
        EXPECT_TRUE(std::any_of(arabic.begin(), arabic.end(), [](QChar c) {
            // One Arabic letter is enough, so a text that mixes Arabic with a Latin name or digits
            // still passes. An empty Arabic text fails, because any_of finds nothing in it.
            return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF;
        })) << english.toStdString();
    }
}

TEST(TextTables, DelegateSupportsArabicAndEnglishOnly) {
    EXPECT_EQ(AppLocalizations::supportedLanguages(), QStringList({"ar", "en"}));
    // The region plays no part in the match: ar_YE counts as Arabic and en_GB as English.
    for (const char* name : {"ar", "en", "ar_YE", "en_GB"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(AppLocalizations::Delegate::isSupported(QLocale(QString::fromLatin1(name))));
    }
    EXPECT_FALSE(AppLocalizations::Delegate::isSupported(QLocale(QStringLiteral("fr"))));
    EXPECT_FALSE(AppLocalizations::Delegate::isSupported(QLocale(QStringLiteral("iw"))));

    EXPECT_FALSE(AppLocalizations::Delegate::load(QLocale(QStringLiteral("ar_YE")))->isEnglish());
    EXPECT_TRUE(AppLocalizations::Delegate::load(QStringLiteral("en"))->isEnglish());
    try {
        AppLocalizations::Delegate::load(QStringLiteral("fr"));
        // Reached only if load() returns normally. FAIL() then ends the test, so the catch block
        // below is the path that passes.
        FAIL() << "loaded an unsupported locale";
    } catch (const UnsupportedLocaleError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith("AppLocalizations.delegate failed to load unsupported locale \"fr\""))
            << error.what();
    }
}

TEST(LocaleControllerTest, StartsInEnglishAndAppliesOnlyAnExactStoredChoice) {
    // The stored text must match a language code exactly. "AR" differs only in case and still
    // gives English, as do an unsupported code and an empty text. With nullopt the key is never
    // set, which is a different case from a stored empty text.
    const struct {
        std::optional<QString> stored;
        QString expected;
    } cases[] = {{std::nullopt, "en"},  {QString("ar"), "ar"}, {QString("en"), "en"},
                 {QString("AR"), "en"}, {QString("fr"), "en"}, {QString(""), "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>").toStdString());
        auto storage = std::make_shared<InMemorySecureStorage>();
        if (c.stored) storage->set(kKey, *c.stored);
        LocaleController controller(storage);
        // No event loop runs between construction and this check. The controller starts the read
        // itself, and this storage answers at once unless told to hang.
        EXPECT_EQ(controller.language(), c.expected);
        // Reading must not write back, not even to replace a stored value that was refused.
        EXPECT_TRUE(writesOf(*storage).empty());
    }
}

// Construction does not wait for the storage: with the read held back, the controller already
// answers "en". Releasing the read switches it to "ar" and sends one signal that carries the old
// language first and the new one second.
TEST(LocaleControllerTest, StoredArabicArrivesAfterTheFirstFrames) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(kKey, "ar");
    storage->setHangReads(true);
    LocaleController controller(storage);
    QSignalSpy changes(&controller, &LocaleController::languageChanged);
    EXPECT_EQ(controller.language(), "en");
    storage->releaseHung();
    EXPECT_EQ(controller.language(), "ar");
    // An assertion that ends the test, because the next lines index the first signal.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "en");
    EXPECT_EQ(changes[0][1].toString(), "ar");
}

// The storage holds "ar", so English here can only come from the failed read. The failure must not
// leave the constructor either.
TEST(LocaleControllerTest, UnreadableStorageStaysEnglish) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(kKey, "ar");
    storage->setFailReads(true);
    LocaleController controller(storage);
    EXPECT_EQ(controller.language(), "en");
}

TEST(LocaleControllerTest, ChoiceSwitchesAtOnceAndIsKeptAcrossARestart) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    {
        // The inner scope destroys this controller before the second one is built, so the second
        // can learn of the choice only from the storage.
        LocaleController controller(storage);
        QSignalSpy changes(&controller, &LocaleController::languageChanged);
        storage->setHangWrites(true);
        auto choosing = controller.setLanguage("ar");
        // The interface flips before the choice is stored.
        EXPECT_EQ(controller.language(), "ar");
        EXPECT_EQ(changes.count(), 1);
        // Shows that the write is still held back, so the switch and the signal seen above cannot
        // have depended on it.
        EXPECT_FALSE(storage->value(kKey));
        storage->setHangWrites(false);
        // The held write has to be released before waiting on the task, which cannot finish
        // normally while its write hangs.
        storage->releaseHung();
        QCoro::waitFor(choosing);
        EXPECT_EQ(storage->value(kKey), "ar");
    }
    LocaleController restarted(storage);
    EXPECT_EQ(restarted.language(), "ar");
}

TEST(LocaleControllerTest, ChoosingTheLanguageInForceOrAnUnsupportedOneDoesNothing) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(kKey, "ar");
    LocaleController controller(storage);
    // The spy is attached after construction, when the stored "ar" is already in force, so a
    // signal counted here could come only from the two calls below.
    QSignalSpy changes(&controller, &LocaleController::languageChanged);
    QCoro::waitFor(controller.setLanguage("ar"));
    QCoro::waitFor(controller.setLanguage("fr"));
    EXPECT_EQ(controller.language(), "ar");
    EXPECT_EQ(changes.count(), 0);
    // A refused choice must leave the storage alone too; writing "fr" would lose the saved "ar" at
    // the next start.
    EXPECT_TRUE(writesOf(*storage).empty());
}

TEST(LocaleControllerTest, UnwritableStorageKeepsTheChoiceForThisRunOnly) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    LocaleController controller(storage);
    storage->setFailWrites(true);
    // The failed write is swallowed inside setLanguage(). If it came out of the task, waitFor()
    // would throw here and the test would fail.
    QCoro::waitFor(controller.setLanguage("ar"));
    EXPECT_EQ(controller.language(), "ar");
    storage->setFailWrites(false);
    // A new controller stands for the next run. The failed write left nothing under the key, so it
    // starts in English.
    EXPECT_EQ(LocaleController(storage).language(), "en");
}

// A read that ends late must not undo a newer choice. Only reads hang here, so setLanguage()
// completes and stores "ar" while the constructor's read is still open.
TEST(LocaleControllerTest, AChoiceMadeWhileTheStoredOneIsReadWins) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(kKey, "en");
    storage->setHangReads(true);
    LocaleController controller(storage);
    QCoro::waitFor(controller.setLanguage("ar"));
    // The read began before the choice and brings the older "en".
    storage->releaseHung();
    EXPECT_EQ(controller.language(), "ar");
    EXPECT_EQ(storage->value(kKey), "ar");
}

// Awaits the task and then sets the flag, so a test can watch for its end without blocking on it.
// If the task throws, the flag stays false. The flag is held by reference and must outlive the
// returned task.
QCoro::Task<void> noting(QCoro::Task<void> task, bool& ended) {
    co_await std::move(task);
    ended = true;
}

// A keyring that never answers (an unlock prompt left open) holds neither the read nor the write of the setting
// past the keyring's limit: each ends, the language stays as it is, and nothing waits for ever.
TEST(LocaleControllerTest, AKeyringThatNeverAnswersEndsTheSettingsReadAndWriteWithinTheLimit) {
    // Installed before the controller is built, so that the limit on the constructor's own read is
    // counted as well.
    const auto clock = FakeClock::install();
    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(kKey, "ar");
    storage->setHangReads(true);
    storage->setHangWrites(true);
    {
        LocaleController controller(storage);
        bool readEnded = false;
        bool writeEnded = false;
        auto reading = noting(controller.loadSavedLanguage(), readEnded);
        // Turns the event loop until the flag is set. The 5000 ms only bound a failing run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return readEnded; }, 5000));
        EXPECT_EQ(controller.language(), "en");
        auto writing = noting(controller.setLanguage("ar"), writeEnded);
        EXPECT_TRUE(QTest::qWaitFor([&] { return writeEnded; }, 5000));
        // The choice is in force although its write never got an answer.
        EXPECT_EQ(controller.language(), "ar");
        EXPECT_GE(storage->hungCount(), 3u);
        const auto& waits = clock->waits();
        // Three storage calls hang, and each waits for the limit once: the constructor's read, the
        // explicit loadSavedLanguage() and the write made by setLanguage().
        EXPECT_EQ(std::count(waits.begin(), waits.end(), keyring::limit), 3) << "a limit for each call";
    }
    storage->setHangReads(false);
    storage->setHangWrites(false);
    // The hung calls are let go after the controller is destroyed and before the fake clock is
    // removed, so nothing of this test is left pending for the next one.
    storage->releaseHung();
    FakeClock::uninstall();
}

// The app-wide controller outlives each test. Setting English on both sides keeps a test that ends
// in Arabic, even by a failed assertion, from changing the texts other tests expect.
class Bilingual : public ::testing::Test {
protected:
    void SetUp() override { QCoro::waitFor(LocaleController::instance().setLanguage("en")); }
    void TearDown() override { QCoro::waitFor(LocaleController::instance().setLanguage("en")); }
};

TEST_F(Bilingual, TextsFollowTheAppWideLanguage) {
    EXPECT_FALSE(isArabic());
    EXPECT_EQ(tr2("Campaigns", "الحملات"), "Campaigns");
    EXPECT_EQ(ltr("+967 700"), "+967 700");
    EXPECT_TRUE(AppLocalizations::of().isEnglish());
    EXPECT_EQ(AppLocalizations::of().signIn(), "Sign In");

    QCoro::waitFor(LocaleController::instance().setLanguage("ar"));
    EXPECT_TRUE(isArabic());
    EXPECT_EQ(tr2(QStringLiteral("Campaigns"), QStringLiteral("الحملات")), "الحملات");
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them, right-to-left text
    // around the number could move the plus sign and swap the digit groups. In English the same
    // call adds nothing.
    EXPECT_EQ(ltr("+967 700"), QString(QChar(0x2066)) + "+967 700" + QChar(0x2069));
    EXPECT_FALSE(AppLocalizations::of().isEnglish());
    EXPECT_EQ(AppLocalizations::of().identifierRequired(), "هذا الحقل مطلوب");
}

// A text of unknown direction after a fixed prefix is one isolate in Arabic, once; English stays as it is. A
// failure is shown with it.
TEST_F(Bilingual, AForeignTextAfterAPrefixIsIsolatedOnceInArabic) {
    const QString server = QStringLiteral("[HTTP 401] No active account found.");
    EXPECT_EQ(isolate(server), server);
    EXPECT_EQ(mapApiFailure(std::runtime_error("boom")).message(), "Unexpected Runtime Error: Exception: boom");

    QCoro::waitFor(LocaleController::instance().setLanguage("ar"));
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    // Begins with an opening mark and ends with a closing one, yet holds two isolates. Looking
    // only at the first and last characters would take it for one and leave it unwrapped.
    const QString pair = fsi + "a" + pdi + fsi + "b" + pdi;
    const struct {
        QString text;
        QString isolated;
    } cases[] = {
        {server, fsi + server + pdi},
        {fsi + server + pdi, fsi + server + pdi},  // already one isolate
        {pair, fsi + pair + pdi},                  // two side by side are not one
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(isolate(c.text), c.isolated) << c.text.toStdString();
}

// A failure keeps no direction marks; they are chosen when it is shown, in the language then in force, and only
// around the server's or the error's own words.
TEST_F(Bilingual, AFailureTakesTheDirectionMarksOfTheLanguageItIsShownIn) {
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    QCoro::waitFor(LocaleController::instance().setLanguage("ar"));
    // Made while Arabic is in force, yet the message holds no marks. They are added by
    // shownFailureText(), so a failure kept across a language change is still shown correctly.
    const QString made = mapApiFailure(std::runtime_error("رفض الخادم")).message();
    EXPECT_EQ(made, "Unexpected Runtime Error: Exception: رفض الخادم");
    // The marks go after the known prefix: "[HTTP 400] Phone taken" has only "Phone taken"
    // wrapped. "[HTTP 4x]" has no numeric status and is not taken as a prefix, and a message
    // without a prefix stays whole.
    const struct {
        QString message;
        QString arabic;
    } cases[] = {
        {made, "Unexpected Runtime Error: " + fsi + "Exception: رفض الخادم" + pdi},
        {"[HTTP 400] Phone taken", "[HTTP 400] " + fsi + "Phone taken" + pdi},
        {"[HTTP 4x] odd", "[HTTP 4x] odd"},
        {"No internet connection.", "No internet connection."},
    };
    for (const auto& c : cases) EXPECT_EQ(shownFailureText(c.message), c.arabic) << c.message.toStdString();
    QCoro::waitFor(LocaleController::instance().setLanguage("en"));
    // The same messages, including the one made in Arabic, come back unchanged once English is in
    // force.
    for (const auto& c : cases) EXPECT_EQ(shownFailureText(c.message), c.message) << c.message.toStdString();
}

}  // namespace
