/*
 * Exercises the visit report: notes, an optional photo and an optional signature that submit()
 * turns into a check-in. Submitting checks the notes, reads the position, hands an action to the
 * sync queue and then confirms in a snack bar; blank notes or a refused position leave the queue
 * empty. The fixture starts offline, so queued() shows what was handed over. Tests script the
 * shared picker, geolocation and service before the call that uses them, and run() waits for a
 * screen's coroutine to finish.
 */
#include "core/platform/image_compressor.h"
#include "features/marketing/ui/field_position.h"
#include "features/marketing/ui/proof_photo_box.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "shell/ui/form_field.h"
#include "shell/ui/signature_pad.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QLabel>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

Json visitPayloadOf(const SyncAction& action) { return Json::parse(action.payload.toStdString()); }

class VisitReportTest : public FieldOpsTest {
  protected:
    void SetUp() override {
        FieldOpsTest::SetUp();
        // Offline, so the queue keeps what the screen hands it and the case can read it back.
        connectivity->setOnline(false);
    }

    std::unique_ptr<VisitReportScreen> openScreen(const QString& leadId = QStringLiteral("42"),
                                                  const QString& name = QStringLiteral("Al-Noor Clinic")) {
        auto screen = std::make_unique<VisitReportScreen>(leadId, name, controller);
        screen->resize(700, 1000);
        screen->show();
        settle();
        return screen;
    }

    static void sign(VisitReportScreen& screen) {
        SignaturePad* pad = screen.signaturePad();
        QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mouseMove(pad, QPoint(80, 90));
        QTest::mouseMove(pad, QPoint(160, 60));
        QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(200, 100));
    }

    void attachPhoto(VisitReportScreen& screen, const QString& name = QStringLiteral("site.jpg")) {
        // The picker's answer has to be in place before takePhoto() asks for it. The screen then
        // keeps a compressed copy, so photoPath() is not the file made here.
        picker->next = photoFile(name);
        run(screen.takePhoto());
        ASSERT_TRUE(screen.photoPath().has_value());
    }

    // Gives an empty text when there is no bar, so a missing message fails the comparison instead
    // of reading through a null pointer.
    QString snackText(QWidget* anchor) {
        SnackBar* bar = SnackBar::current(anchor);
        return bar ? bar->text() : QString();
    }
};

TEST_F(VisitReportTest, TitleNamesTheFacilityOrTheFallback) {
    auto named = openScreen(QStringLiteral("42"), QStringLiteral("Al-Noor Clinic"));
    EXPECT_EQ(named->title(), QStringLiteral("Visit: Al-Noor Clinic"));
    auto unnamed = openScreen(QStringLiteral("42"), QString());
    EXPECT_EQ(unnamed->title(), QStringLiteral("Visit: Facility / Doctor"));
    // Nothing is asked on opening: no position, no request.
    EXPECT_EQ(geolocation->reads, 0);
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(VisitReportTest, TheSignatureClearReadsOnItsGround) {
    auto screen = openScreen();
    QPushButton* clear = screen->clearButton();
    // Grabs the area from the screen and not from the button, so whatever lies behind a
    // see-through button is in the picture too.
    const QImage shot = screen->grab(QRect(clear->mapTo(screen.get(), QPoint()), clear->size())).toImage();
    const QColor ground = shot.pixelColor(2, shot.height() / 2);
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve of one colour channel, as the WCAG contrast formula requires; very
        // dark values use its straight part.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double text = luminance(clear->palette().color(QPalette::ButtonText));
    const double back = luminance(ground);
    // The contrast is the lighter value plus 0.05 over the darker plus 0.05. White on black gives
    // 1.05 / 0.05 = 21 and equal colours give 1; WCAG asks for at least 4.5 for normal text.
    EXPECT_GE((std::max(text, back) + 0.05) / (std::min(text, back) + 0.05), 4.5) << ground.name().toStdString();
    // "Clear" comes first, then the acknowledgement line.
    const QLabel* acknowledgement = nullptr;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("I acknowledge receipt of samples.")) acknowledgement = label;
    ASSERT_NE(acknowledgement, nullptr);
    // Both positions are mapped to the screen, because x values relative to different parents
    // would not compare.
    EXPECT_LT(clear->mapTo(screen.get(), QPoint()).x(), acknowledgement->mapTo(screen.get(), QPoint()).x());
}

TEST_F(VisitReportTest, CheckInShapeFollowsWhatWasAttached) {
    struct Case {
        const char* name;
        bool photo;
        bool removePhoto;
        bool signature;
        bool clearSignature;
        bool multipart;
        bool carriesSignature;
    };
    // The photo alone decides whether the request is multipart; the signature travels as text
    // among the fields. A cleared signature and a removed photo must leave no trace, so the last
    // two cases expect the same as "notes only".
    const Case cases[] = {
        {"notes only", false, false, false, false, false, false},
        {"signature only", false, false, true, false, false, true},
        {"photo only", true, false, false, false, true, false},
        {"photo and signature", true, false, true, false, true, true},
        {"signature cleared", false, false, true, true, false, false},
        {"photo removed", true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Without this the second case would find two actions and fail
        // the count below.
        store->box(SyncService::queueBoxName())->clear();
        auto screen = openScreen();
        screen->notesEdit()->setPlainText(QStringLiteral("  Samples left, follow up in May.  "));
        if (c.photo) attachPhoto(*screen, QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        if (c.removePhoto) QTest::mouseClick(screen->photoBox()->removeButton(), Qt::LeftButton);
        if (c.signature) sign(*screen);
        if (c.clearSignature) QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
        run(screen->submit());

        const auto actions = queued();
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].endpoint, QStringLiteral("leads/42/check_in/"));
        EXPECT_EQ(actions[0].priority, 2);
        const Json payload = visitPayloadOf(actions[0]);
        EXPECT_EQ(payload["_is_multipart"].get<bool>(), c.multipart);
        const Json& fields = payload["data"];
        EXPECT_EQ(fields["notes"], "Samples left, follow up in May.");
        EXPECT_EQ(fields["gps_location"], "15.3522,44.2095");
        EXPECT_EQ(fields.contains("signature_b64"), c.carriesSignature);
        if (c.carriesSignature) {
            const std::string signature = fields["signature_b64"].get<std::string>();
            const std::string prefix = "data:image/png;base64,";
            // rfind with start 0 can match at the front alone, so this tests for a prefix. Its 22
            // characters are then cut off, and the rest must decode to a PNG image.
            ASSERT_EQ(signature.rfind(prefix, 0), 0u);
            const QImage png = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(signature.substr(prefix.size()))), "PNG");
            EXPECT_FALSE(png.isNull());
        }
        if (c.multipart) {
            ASSERT_TRUE(payload["files"].contains("photo_proof"));
            // The screen deletes its temporary photo once the report is queued, so the path in the
            // payload has to name another file that is still there.
            EXPECT_TRUE(QFile::exists(QString::fromStdString(payload["files"]["photo_proof"].get<std::string>())));
        }
        EXPECT_EQ(snackText(screen.get()), QStringLiteral("Visit Logged & GPS Snapped!"));
        if (const SnackBar* bar = SnackBar::current(screen.get())) {
            EXPECT_TRUE(bar->leadingIcon() && !bar->leadingIcon()->pixmap().isNull()) << "a check icon before the text";
            EXPECT_TRUE(bar->isBold());
        }
        EXPECT_FALSE(screen->isSubmitting());
    }
}

TEST_F(VisitReportTest, BlankNotesStopBeforeAnythingElse) {
    auto screen = openScreen();
    // Spaces and a line break count as blank. The check comes before the position is read, so
    // forgotten notes cost no wait for a fix, and the error appears at the field itself.
    screen->notesEdit()->setPlainText(QStringLiteral("   \n  "));
    run(screen->submit());
    EXPECT_EQ(screen->notesField()->error(), QStringLiteral("Required"));
    EXPECT_EQ(geolocation->reads, 0);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(screen->isSubmitting());
}

TEST_F(VisitReportTest, LocationRefusalsQueueNothing) {
    // "first" is the permission held at the start, "answer" is what the user replies when asked,
    // and "requests" is how often the prompt is expected.
    struct Case {
        const char* name;
        bool serviceOn;
        LocationPermission first;
        LocationPermission answer;
        bool timesOut;
        const char* shown;
        int requests;
    };
    // A plain denial is asked about once, and a second refusal ends the attempt. A permanent
    // denial is not asked about, so the whileInUse answer scripted in the fourth case goes unused.
    const Case cases[] = {
        {"service off", false, LocationPermission::whileInUse, LocationPermission::whileInUse, false,
         "Location services are disabled. Please enable GPS.", 0},
        {"denied twice", true, LocationPermission::denied, LocationPermission::denied, false,
         "Location permissions denied by user.", 1},
        {"denied for good at the request", true, LocationPermission::denied, LocationPermission::deniedForever, false,
         "Location permissions are permanently denied. Please enable them in system settings.", 1},
        {"denied for good from the start", true, LocationPermission::deniedForever, LocationPermission::whileInUse,
         false, "Location permissions are permanently denied. Please enable them in system settings.", 0},
        {"no fix in time", true, LocationPermission::always, LocationPermission::always, true,
         "Time limit of 15000 ms passed without a position.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geolocation->serviceOn = c.serviceOn;
        geolocation->permission = c.first;
        geolocation->afterRequest = c.answer;
        geolocation->requests = 0;
        // An empty fix makes the scripted source time out. It stays empty afterwards, so this case
        // comes last and the fix is set again after the loop.
        if (c.timesOut) geolocation->fix.reset();
        auto screen = openScreen();
        screen->notesEdit()->setPlainText(QStringLiteral("Discussed dosage."));
        run(screen->submit());
        EXPECT_EQ(snackText(screen.get()), QString::fromUtf8(c.shown));
        EXPECT_EQ(geolocation->requests, c.requests);
        EXPECT_TRUE(queued().empty());
        EXPECT_FALSE(screen->isSubmitting());
        EXPECT_EQ(screen->notesEdit()->toPlainText(), QStringLiteral("Discussed dosage."));
    }
    // The fix is asked for with the 15 s limit.
    geolocation->fix = GeoPosition{1.5, 2.25, 1, {}};
    geolocation->serviceOn = true;
    geolocation->permission = LocationPermission::whileInUse;
    auto screen = openScreen();
    screen->notesEdit()->setPlainText(QStringLiteral("ok"));
    run(screen->submit());
    EXPECT_EQ(geolocation->lastLimit, std::chrono::milliseconds(15000));
}

// No queue box: every queue write fails and says so.
class VisitQueueRefusedTest : public VisitReportTest {
  protected:
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp().
    VisitQueueRefusedTest() { openQueue = false; }
};

TEST_F(VisitQueueRefusedTest, RefusedQueueWriteKeepsTheReportAndItsPhoto) {
    auto screen = openScreen();
    screen->notesEdit()->setPlainText(QStringLiteral("Keep me"));
    attachPhoto(*screen);
    sign(*screen);
    const QString photo = *screen->photoPath();
    run(screen->submit());
    SnackBar* bar = SnackBar::current(screen.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
    EXPECT_FALSE(bar->text().contains(QStringLiteral("Exception: ")));
    EXPECT_NE(bar->text(), QStringLiteral("Visit Logged & GPS Snapped!"));
    // Nothing was stored, so the form holds the report's content. Notes, strokes and the photo
    // file have to stay for another try.
    EXPECT_EQ(screen->notesEdit()->toPlainText(), QStringLiteral("Keep me"));
    EXPECT_TRUE(screen->signaturePad()->hasStrokes());
    EXPECT_EQ(screen->photoPath(), photo);
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_FALSE(screen->isSubmitting());
}

TEST_F(VisitReportTest, TemporaryPhotoGoesOnceItIsNoLongerNeeded) {
    // Queued: the queue holds its own copy.
    auto screen = openScreen();
    screen->notesEdit()->setPlainText(QStringLiteral("with photo"));
    attachPhoto(*screen, QStringLiteral("a.jpg"));
    const QString sent = *screen->photoPath();
    // The screen holds a compressed copy in the temporary folder and not the picked file, so
    // deleting it leaves the original picture alone.
    EXPECT_TRUE(sent.endsWith(QStringLiteral("_compressed.jpg")));
    EXPECT_TRUE(sent.startsWith(QDir::tempPath() + QLatin1Char('/')));
    run(screen->submit());
    EXPECT_FALSE(QFile::exists(sent));

    // Replaced, removed, or left unsent when the screen closes.
    auto other = openScreen();
    attachPhoto(*other, QStringLiteral("b.jpg"));
    const QString replaced = *other->photoPath();
    // Taking a new photo deletes the file of the old one at once, without waiting for the screen
    // to close.
    attachPhoto(*other, QStringLiteral("c.jpg"));
    EXPECT_FALSE(QFile::exists(replaced));
    const QString removed = *other->photoPath();
    QTest::mouseClick(other->photoBox()->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(removed));
    EXPECT_FALSE(other->photoPath().has_value());
    attachPhoto(*other, QStringLiteral("d.jpg"));
    const QString unsent = *other->photoPath();
    // Destroying the screen has to delete the photo that is still attached.
    other.reset();
    EXPECT_FALSE(QFile::exists(unsent));
}

TEST_F(VisitReportTest, PhotoFailuresAndCancelKeepThePhoto) {
    auto screen = openScreen();
    // An empty answer stands for a cancelled camera: no photo is set and no message is shown,
    // since cancelling is no error.
    picker->next.reset();
    run(screen->takePhoto());
    EXPECT_FALSE(screen->photoPath().has_value());
    EXPECT_EQ(SnackBar::current(screen.get()), nullptr);
    ASSERT_TRUE(picker->lastOptions);
    EXPECT_TRUE(picker->lastOptions->preferRearCamera) << "the rear camera first";
    EXPECT_EQ(picker->lastOptions->quality, 80);

    picker->failure = QStringLiteral("Camera is busy");
    run(screen->takePhoto());
    EXPECT_EQ(snackText(screen.get()), QStringLiteral("Camera Error: Camera is busy"));
    picker->failure.reset();

    attachPhoto(*screen);
    const QString kept = *screen->photoPath();
    // The name says JPEG but the content is plain text, so the picking succeeds and the failure
    // comes when the picture is processed.
    const QString notAnImage = QDir(pictures.path()).filePath(QStringLiteral("notes.jpg"));
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, no picture");
    file.close();
    picker->next = notAnImage;
    run(screen->takePhoto());
    EXPECT_TRUE(snackText(screen.get()).startsWith(QStringLiteral("Camera Error: ")));
    // The attached photo gives way only to a new one that worked, so a failed retake costs
    // nothing.
    EXPECT_EQ(screen->photoPath(), kept);
}

TEST_F(VisitReportTest, LargePhotoShrinksToTheProofSize) {
    const QString huge = photoFile(QStringLiteral("huge.jpg"), QSize(5000, 5000));
    const QString target = QDir(pictures.path()).filePath(QStringLiteral("proof.jpg"));
    const auto made = run(compressImageToJpeg(huge, target));
    ASSERT_EQ(made, target);
    const QSize size = QImageReader(target).size();
    // Both sides are scaled by 0.32, from 5000 to 1600. The size is read from the written file, so
    // it is the result on disk that counts.
    EXPECT_EQ(size, QSize(1600, 1600));
}

TEST_F(VisitReportTest, PressesWhileSubmittingDoNothing) {
    geolocation->fix.reset();
    auto screen = openScreen();
    screen->notesEdit()->setPlainText(QStringLiteral("twice"));
    // The first submission waits on the position; a second press and a photo tap meanwhile do nothing.
    struct Held : ScriptedGeolocation {
        // Holds the position back for 50 ms, whatever limit is passed, so the submission is still
        // open while the test presses again.
        QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds>) override {
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            co_return GeoPosition{15.3, 44.2, 1, {}};
        }
    };
    Geolocation::install(std::make_shared<Held>());
    // A QCoro task starts running when it is called and returns at its first real wait, so the
    // busy state can be checked before the event loop turns.
    auto first = screen->submit();
    EXPECT_TRUE(screen->isSubmitting());
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    EXPECT_EQ(screen->submitLabel()->text(), QStringLiteral("Acquiring Satellites..."));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // The click above meets a disabled button. This direct call skips the button and reaches the
    // method's own check for a running submission.
    run(screen->submit());
    run(screen->takePhoto());
    EXPECT_EQ(picker->picks, 0);
    run(std::move(first));
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(screen->submitLabel()->text(), QStringLiteral("SUBMIT VISIT REPORT"));
}

// The check-in is stored once it is queued: the report confirms and leaves while the reloads behind it still
// wait for their replies, and their failure follows the confirmation.
TEST_F(VisitReportTest, ConfirmsOnceQueuedWhileTheReloadsAreStillHeld) {
    // Undoes the offline setting of SetUp(), so the queued action is sent and the reloads after it
    // start.
    connectivity->setOnline(true);
    auto gate = std::make_shared<ReplyGate>();
    service->route("POST", "leads/42/check_in/", FakeResponse::json(200, {{"status", "success"}}));
    // A held reply stays back until the gate opens, so this failure cannot reach the screen
    // earlier, while the check-in above is answered without the gate.
    service->route("GET", "marketing/dashboard/", FakeResponse::json(503, {{"message", "Service unavailable"}}).heldBy(gate));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}).heldBy(gate));
    auto screen = openScreen();
    // Attached before submitting, because the test needs the bars in the order they appeared and
    // SnackBar::current() gives a single one.
    SnackBarRecorder shown(screen.get());
    screen->notesEdit()->setPlainText(QStringLiteral("Confirmed before the reloads."));
    run(screen->submit());
    ASSERT_TRUE(waitFor([&] { return !service->requestsTo("GET", "marketing/dashboard/").empty(); }));
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(screen->isSubmitting());
    EXPECT_EQ(screen->submitLabel()->text(), QStringLiteral("SUBMIT VISIT REPORT"));
    settle();
    EXPECT_EQ(shown.texts(), QStringList({"Visit Logged & GPS Snapped!"}));

    gate->open();
    ASSERT_TRUE(waitFor([&] { return !state().isLoading && shown.shown().size() == 2; }));
    EXPECT_EQ(shown.shown()[1].kind, SnackBar::Kind::error);
}

TEST_F(VisitReportTest, LongArabicNotesAndAnOddLeadIdStayWhole) {
    auto screen = openScreen(QStringLiteral("7/x?y"));
    const QString notes = QString(30000, QChar(0x0639));
    screen->notesEdit()->setPlainText(notes);
    run(screen->submit());
    const auto actions = queued();
    ASSERT_EQ(actions.size(), 1u);
    // Slash and question mark in the id are escaped; otherwise "/" would add a path segment and
    // "?" would start a query.
    EXPECT_EQ(actions[0].endpoint, QStringLiteral("leads/7%2Fx%3Fy/check_in/"));
    EXPECT_EQ(QString::fromStdString(visitPayloadOf(actions[0])["data"]["notes"].get<std::string>()), notes);
}

TEST(FieldPositionText, ShortestRoundTripDecimals) {
    EXPECT_EQ(positionText(GeoPosition{15.3522, 44.2095, 0, {}}), QStringLiteral("15.3522,44.2095"));
    // A whole number keeps one decimal, so 120 becomes "120.0", and -0.1 is written without the
    // long tail of its binary value.
    EXPECT_EQ(positionText(GeoPosition{-0.1, 120, 0, {}}), QStringLiteral("-0.1,120.0"));
    // The prefix is removed even when it is repeated.
    EXPECT_EQ(shownErrorText(QStringLiteral("Exception: Exception: No route")), QStringLiteral("No route"));
}

}  // namespace
