/*
 * Exercises the onboarding form widgets: text fields, the GPS row, the logo box and the brand
 * colour swatches. Location fixes and file picks come from scripted fakes that are installed in
 * the platform classes' static slot before a widget is driven and removed with nullptr afterwards.
 * A case sets the fake's answer, runs the widget's coroutine to its end with QCoro::waitFor, then
 * reads back the text, path or error. One case instead starts captures by click and leaves them
 * pending, to see what happens when the row goes first.
 */
#include "core/platform/file_open_dialog.h"
#include "core/platform/geolocation.h"
#include "features/distribution/ui/brand_swatch_picker.h"
#include "features/distribution/ui/onboarding_field.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/ui/e2e_app.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A location service whose answers the case sets; a fix can be held back until the case lets it go.
class ScriptedGeolocation : public Geolocation {
public:
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return enabled; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return first; }
    QCoro::Task<LocationPermission> requestPermission() override {
        ++requests;
        co_return afterRequest;
    }
    QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds> limit) override {
        // Counted before the wait and the throw, so a held or failed read still shows up in reads.
        ++reads;
        // Sticky: one call with a limit keeps this true whatever later calls pass.
        timeLimited = timeLimited || limit.has_value();
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // Tested after the wait, so the value of fails at the moment of release decides, not the
        // one at the call.
        if (fails) throw GeolocationError("no fix");
        co_return GeoPosition{.latitude = latitude, .longitude = longitude};
    }

    bool enabled = true;
    LocationPermission first = LocationPermission::whileInUse;
    // Kept apart from first so that a case can script a denial followed by a grant.
    LocationPermission afterRequest = LocationPermission::whileInUse;
    bool fails = false;
    // While true, currentPosition polls every 5 ms and does not finish. After clearing it the
    // event loop must still run before a read completes.
    bool hold = false;
    double latitude = 15.0;
    double longitude = 44.2063;
    int requests = 0;
    int reads = 0;
    bool timeLimited = false;
};

// Each case gets a new fixture and with it a fresh fake whose counters start at zero. The fixture
// keeps its own shared_ptr, so a case can change the answers after the fake was installed.
class OnboardingKitTest : public ::testing::Test {
protected:
    void SetUp() override { Geolocation::install(location); }
    // The installed service is shared by the whole process, so it is taken out here to keep this
    // case's answers from later tests.
    void TearDown() override { Geolocation::install(nullptr); }
    std::shared_ptr<ScriptedGeolocation> location = std::make_shared<ScriptedGeolocation>();
};

TEST_F(OnboardingKitTest, FieldShowsItsAffixesWithoutSendingThemAndChecksOnlyWhenAsked) {
    OnboardingField* phone = buildOnboardingField(nullptr, {.prefix = QStringLiteral("+967 "), .required = true,
                                                            .keyboard = OnboardingKeyboard::phone});
    // The field was built without a parent, so nothing in Qt's object tree deletes it.
    std::unique_ptr<OnboardingField> owner(phone);
    OnboardingField optional({.suffix = QStringLiteral(".trellon.health")});
    EXPECT_EQ(phone->prefixLabel()->text(), QStringLiteral("+967 "));
    EXPECT_EQ(optional.suffixLabel()->text(), QStringLiteral(".trellon.health"));

    // Three blanks are typed, yet the required check below still reports the field as missing:
    // whitespace alone does not count as a value.
    QTest::keyClicks(phone->lineEdit(), QStringLiteral("   "));
    EXPECT_TRUE(phone->error().isEmpty()) << "typing never validates";
    // One failing field makes the joint result false, while the optional field passes although it
    // is empty.
    EXPECT_FALSE(validateOnboardingFields({phone, &optional}));
    EXPECT_EQ(phone->error(), QStringLiteral("Required field"));
    EXPECT_TRUE(optional.error().isEmpty());

    phone->setText(QStringLiteral(" 771234567 "));
    EXPECT_TRUE(phone->validate());
    EXPECT_EQ(phone->text(), QStringLiteral(" 771234567 ")) << "the value is what was typed, without the prefix";

    OnboardingField secret({.hidden = true});
    EXPECT_EQ(secret.lineEdit()->echoMode(), QLineEdit::Password);
    OnboardingField notes({.lines = 3});
    // A field with several lines is edited through textEdit(), and its line break has to survive
    // setText() and text().
    ASSERT_NE(notes.textEdit(), nullptr);
    notes.setText(QStringLiteral("a\nb"));
    EXPECT_EQ(notes.text(), QStringLiteral("a\nb"));
}

TEST_F(OnboardingKitTest, GpsReadsOneFixAfterAtMostOnePermissionRequest) {
    struct Case {
        const char* name;
        bool enabled;
        LocationPermission first, afterRequest;
        bool fails;
        double latitude;
        // nullopt is the expected answer when no coordinates could be obtained.
        std::optional<QString> text;
        int requests, reads;
    };
    // In "granted on the one request" the check answers denied, the request raises requests to 1
    // and answers always, and one read gives 15.35. In "denied twice" the second denial ends the
    // attempt with reads at 0. deniedForever skips the request but still reads. Rows that expect
    // no request leave afterRequest at {}, as it is not consulted.
    const std::vector<Case> cases = {
        {"granted, whole degrees keep .0", true, LocationPermission::whileInUse, {}, false, 15.0,
         QStringLiteral("15.0,44.2063"), 0, 1},
        {"granted on the one request", true, LocationPermission::denied, LocationPermission::always, false, 15.35,
         QStringLiteral("15.35,44.2063"), 1, 1},
        {"denied twice", true, LocationPermission::denied, LocationPermission::denied, false, 15.0, std::nullopt, 1, 0},
        {"denied for ever still reads", true, LocationPermission::deniedForever, {}, false, 15.0,
         QStringLiteral("15.0,44.2063"), 0, 1},
        {"service off", false, LocationPermission::whileInUse, {}, false, 15.0, std::nullopt, 0, 0},
        {"reading fails", true, LocationPermission::whileInUse, {}, true, 15.0, std::nullopt, 0, 1},
    };
    // The fake is overwritten by assignment rather than replaced, because the installed pointer
    // must keep naming the same object. This also puts both counters back to zero.
    for (const Case& c : cases) {
        *location = ScriptedGeolocation{};
        location->enabled = c.enabled;
        location->first = c.first;
        location->afterRequest = c.afterRequest;
        location->fails = c.fails;
        location->latitude = c.latitude;
        EXPECT_EQ(QCoro::waitFor(readGpsCoordinates()), c.text) << c.name;
        EXPECT_EQ(location->requests, c.requests) << c.name;
        EXPECT_EQ(location->reads, c.reads) << c.name;
        EXPECT_FALSE(location->timeLimited) << c.name;
    }
}

TEST_F(OnboardingKitTest, GpsRowKeepsItsTextWhenAFixFailsAndDropsAFixAfterItClosed) {
    auto row = std::make_unique<OnboardingGpsRow>(QColor(Qt::darkGreen));
    row->setPlaceholder(QStringLiteral("Acquire GPS Coordinates"));
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("Acquire GPS Coordinates"));
    QCoro::waitFor(row->acquire());
    EXPECT_EQ(row->coordinates(), QStringLiteral("15.0,44.2063"));
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("GPS: 15.0,44.2063"));

    // The second read throws; the row must swallow the failure, keep the earlier coordinates and
    // stop showing that it is locating.
    location->fails = true;
    QCoro::waitFor(row->acquire());
    EXPECT_EQ(row->coordinates(), QStringLiteral("15.0,44.2063"));
    EXPECT_FALSE(row->isLocating());

    // Two captures at once: the ring goes with the first end; a row closed meanwhile takes nothing.
    location->fails = false;
    // Holding keeps the reads of both clicks pending, so the row can be destroyed with two
    // captures in flight.
    location->hold = true;
    row->button()->click();
    row->button()->click();
    EXPECT_TRUE(row->isLocating());
    // Both coroutines are still waiting inside the location service here, so whatever resumes
    // later must not touch the row.
    row.reset();
    location->hold = false;
    // Gives the 5 ms polls time to notice that hold was cleared, so the late fixes really arrive
    // after the row is gone.
    e2e::settle(20);
    // One good read, one failed and two held make 4; a second click that was ignored would leave
    // 3.
    EXPECT_EQ(location->reads, 4);
}

// The platform's file dialog with a picked answer.
class PickedFile : public FileOpenDialog {
public:
    QCoro::Task<std::optional<QString>> openFile(FileOpenRequest) override { co_return answer; }
    // An empty optional plays the user cancelling the dialog.
    std::optional<QString> answer;
};

TEST_F(OnboardingKitTest, LogoBoxTakesAPickedFileAndKeepsItWhenTheNextPickIsCancelled) {
    auto dialog = std::make_shared<PickedFile>();
    FileOpenDialog::install(dialog);
    OnboardingLogoBox box;
    dialog->answer = QStringLiteral("/tmp/pictures/logo.png");
    QCoro::waitFor(box.pick());
    EXPECT_EQ(box.logoPath(), QStringLiteral("/tmp/pictures/logo.png"));
    dialog->answer.reset();
    QCoro::waitFor(box.pick());
    EXPECT_EQ(box.logoPath(), QStringLiteral("/tmp/pictures/logo.png"));
    FileOpenDialog::install(nullptr);
}

// A logo over the limit goes as a smaller JPEG copy with the picked name; one that cannot be made smaller (no
// picture at all) is refused with its message and the previous logo stays.
TEST_F(OnboardingKitTest, ALogoOverTheLimitIsSentSmallerOrRefused) {
    QTemporaryDir dir;
    // The fixed seed gives the same pixels on every run. Random noise hardly compresses, so the
    // PNG stays near its raw 1400 x 1400 x 3 bytes, about 5.9 million.
    QRandomGenerator noise(7);
    QImage picture(1400, 1400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xFF, so it is forced over the random bits.
        for (int x = 0; x < picture.width(); ++x) line[x] = noise.generate() | 0xFF000000u;
    }
    const QString big = dir.filePath(QStringLiteral("big logo.png"));
    ASSERT_TRUE(picture.save(big));
    ASSERT_GT(QFileInfo(big).size(), OnboardingLogoBox::kMaxLogoBytes);
    const QString fake = dir.filePath(QStringLiteral("fake.png"));
    {
        // The inner scope closes the file and so flushes it before the box looks at its size.
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit, and a run of 'x' cannot be decoded as an image, so there is
        // nothing to scale down.
        file.write(QByteArray(int(OnboardingLogoBox::kMaxLogoBytes) + 1, 'x'));
    }

    auto dialog = std::make_shared<PickedFile>();
    FileOpenDialog::install(dialog);
    // Held by pointer so that the case can destroy the box and check what it leaves on disk.
    auto box = std::make_unique<OnboardingLogoBox>();
    box->show();
    dialog->answer = big;
    QCoro::waitFor(box->pick());
    const QFileInfo sent(box->logoPath());
    EXPECT_NE(box->logoPath(), big);
    EXPECT_EQ(sent.fileName(), QStringLiteral("big logo.jpg"));
    EXPECT_LE(sent.size(), OnboardingLogoBox::kMaxLogoBytes);
    // Read back from the written file. The source is square, so both sides shrink to the same
    // length.
    const QSize size = QImageReader(box->logoPath()).size();
    EXPECT_EQ(std::max(size.width(), size.height()), OnboardingLogoBox::kLogoLongestSide);

    dialog->answer = fake;
    QCoro::waitFor(box->pick());
    EXPECT_EQ(box->logoPath(), sent.filePath());
    ASSERT_NE(SnackBar::current(box.get()), nullptr);
    EXPECT_EQ(SnackBar::current(box.get())->text(), OnboardingLogoBox::tooLargeText());
    EXPECT_EQ(SnackBar::current(box.get())->kind(), SnackBar::Kind::error);

    // A copy lasts while the box shows it: another pick takes its place and it goes with its folder; the last one
    // goes with the box.
    dialog->answer = big;
    QCoro::waitFor(box->pick());
    const QString second = box->logoPath();
    EXPECT_NE(second, sent.filePath());
    EXPECT_TRUE(QFileInfo::exists(second));
    // The static exists() asks the disk again, whereas the sent object may answer from cached file
    // information.
    EXPECT_FALSE(QFileInfo::exists(sent.filePath()));
    EXPECT_FALSE(QFileInfo::exists(sent.path()));
    box.reset();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(second).path()));
    FileOpenDialog::install(nullptr);
}

TEST_F(OnboardingKitTest, SwatchesChooseOneColourAtATime) {
    BrandSwatchPicker picker;
    std::vector<QString> chosen;
    // Connected after construction, so the preselected colour is not recorded and the final
    // comparison proves that one click sends one signal.
    QObject::connect(&picker, &BrandSwatchPicker::colorChosen, [&](const QString& hex) { chosen.push_back(hex); });
    auto checked = [&](const char* hex) {
        return qobject_cast<QAbstractButton*>(picker.swatch(QString::fromLatin1(hex)))->isChecked();
    };
    EXPECT_TRUE(checked("#0A5C8E"));
    QTest::mouseClick(picker.swatch(QStringLiteral("#EF4444")), Qt::LeftButton);
    EXPECT_EQ(picker.color(), QStringLiteral("#EF4444"));
    EXPECT_TRUE(checked("#EF4444"));
    EXPECT_FALSE(checked("#0A5C8E"));
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("#EF4444")});
}

}  // namespace
