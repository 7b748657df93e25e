// A representative's field visit against the development backend: sign in through the login page, open a lead,
// log the visit with notes, a photo and a signature on the recorded GPS fix, and see the queue deliver it with
// its photo and signature to the server.
#include "core/offline/sync_service.h"
#include "core/platform/geolocation.h"
#include "core/platform/image_picker.h"
#include "core/startup/service_locator.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/proof_photo_box.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "shell/router/app_router.h"
#include "shell/ui/signature_pad.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/recorded_geolocation.h"
#include "tests/support/ui/screenshot.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kVisitWalkSecret = QStringLiteral("e2e-fieldops-signing-secret");
const QString kVisitWalkPassword = QStringLiteral("e2e-fieldops-password");

using e2e::settle;
using e2e::waitFor;

// Answers each pick at once with the same file, whatever source and options are asked for. The
// photo therefore comes to the report at its full size, and any work on it is done after the pick.
class FixturePicker : public ImagePicker {
  public:
    explicit FixturePicker(QString path) : m_path(std::move(path)) {}
    QCoro::Task<std::optional<QString>> pickImage(ImageSource, ImagePickOptions) override { co_return m_path; }

  private:
    QString m_path;
};

// The lead as the server holds it now.
nlohmann::ordered_json serverLead(DevBackend& backend, const Lead& wanted) {
    // Asks the backend object directly, in the same process, with a token freshly issued to the
    // representative. The search by phone, or by name when the lead has no phone, just narrows the
    // list; the id decides, since several leads may match the same text.
    const QString id = wanted.id;
    // The account has to exist in the backend, as the pointer is used without a check.
    DevAccount* account = backend.findAccount(QStringLiteral("med_rep"));
    DevRequest request;
    request.method = "GET";
    request.path = QStringLiteral("marketing/leads/");
    request.query.addQueryItem(QStringLiteral("search"),
                               wanted.phoneNumber.isEmpty() ? wanted.phyName : wanted.phoneNumber);
    request.headers["authorization"] = "Bearer " + backend.issueTokens(*account).access.toUtf8();
    const DevReply reply = backend.handle(request);
    // Exceptions are turned off: a body that is not JSON gives a discarded value, which is no
    // object, so the caller gets null and may ask again.
    const auto body = nlohmann::ordered_json::parse(reply.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("data")) return nullptr;
    const auto& data = body["data"];
    // Takes both shapes of reply: a page object with its rows under results, or the bare list.
    const auto& list = data.is_object() && data.contains("results") ? data["results"] : data;
    // The id is compared as JSON text, quotes included: a lead whose id is the string 7 matches,
    // one whose id is the number 7 does not.
    for (const auto& lead : list)
        if (lead.value("id", nlohmann::ordered_json()).dump() == "\"" + id.toStdString() + "\"") return lead;
    return nullptr;
}

// Gets a file over HTTP, without an authorization header. When nothing comes back the bytes are
// empty, and the image built from them is null, which the walk checks.
QByteArray fetch(const QString& url) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    // The reply arrives through the event loop, so the wait has to keep it turning; a plain sleep
    // would never see it finish.
    waitFor([reply] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

TEST(VisitWalk, ARepresentativeLogsAVisitThatReachesTheServerWithItsProof) {
    // Declared before the app, so the folder and the photo in it outlive everything that may read
    // them; it is removed when the test ends.
    QTemporaryDir folder;
    // The size is checked again on the copy the server hands out, at the end of the walk.
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(QColor(0x33, 0x99, 0x66));
    const QString fixture = QDir(folder.path()).filePath(QStringLiteral("clinic_front.jpg"));
    ASSERT_TRUE(photo.save(fixture, "JPEG", 90));

    // The app's own store, as the start-up opens it, kept out of the user's folders.

    e2e::App app({.signingSecret = kVisitWalkSecret,
                  .accountPassword = kVisitWalkPassword,
                  .windowSize = {1280, 900},
                  .resetFeatures = resetMarketingWorkspaceEntryForTesting,
                  .appLook = true,
                  // A store of its own: a walk running beside this one must not flush or clear this queue.
                  .offlineQueue = true});
    Geolocation::install(recordedSanaaFixGeolocation());
    ImagePicker::install(std::make_shared<FixturePicker>(fixture));
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));

    auto workspace = marketingWorkspaceEntry();
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().leads.isEmpty(); }));
    // A copy, not a reference: a later load may replace the list in the workspace, while the id,
    // name and phone are needed until the end.
    const Lead lead = workspace->state().leads.front();
    router.push(QStringLiteral("/marketing/lead/") + lead.id);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LeadDetailScreen*>(router.currentPage()) != nullptr; }));
    auto* detail = qobject_cast<LeadDetailScreen*>(router.currentPage());
    settle();
    QTest::mouseClick(detail->logVisitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VisitReportScreen*>(router.currentPage()) != nullptr; }));
    auto* report = qobject_cast<VisitReportScreen*>(router.currentPage());
    EXPECT_EQ(report->leadId(), lead.id);

    report->notesEdit()->setPlainText(QStringLiteral("Left 3 sample packs; the doctor will trial the new line."));
    QTest::mouseClick(report->photoBox(), Qt::LeftButton);
    // The pick is asynchronous, so the path is empty at first. The report must hold one before its
    // value is taken below.
    ASSERT_TRUE(waitFor([&] { return report->photoPath().has_value(); }));
    // Copied now because the report is gone by the time the file is looked for.
    const QString compressed = *report->photoPath();
    SignaturePad* pad = report->signaturePad();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(30, 60));
    // Ten moves, from x 40 to x 220, with y going between 60 and 80: x 40 gives 60, x 60 gives 80,
    // x 80 gives 60 again. The stroke is a zigzag with height as well as length. Press and release
    // frame it as one stroke.
    for (int x = 40; x <= 220; x += 20) QTest::mouseMove(pad, QPoint(x, 60 + (x % 40)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(230, 90));
    settle();
    saveScreenshot(app.root(), QStringLiteral("e2e_visit_report_filled_1280_en"));

    // Turns null when the screen is deleted, which is how the walk knows it has closed. The plain
    // report pointer must not be used after that.
    QPointer<VisitReportScreen> held(report);
    QTest::mouseClick(report->submitButton(), Qt::LeftButton);
    // Queued, reported as logged, and the screen closes.
    ASSERT_TRUE(waitFor([&] { return !held; }, 20000));
    // The photo file the report held must be removed by the time the screen has gone, so nothing
    // is left behind on the device.
    EXPECT_FALSE(QFile::exists(compressed));

    // Online: the queue flushes at once (multipart straight to the check-in endpoint).
    nlohmann::ordered_json logged;
    // Each turn asks the backend again for the lead and looks for the visit by its notes, the one
    // text this walk wrote. The match is copied out, since the reply it came from ends with the
    // turn.
    ASSERT_TRUE(waitFor(
        [&] {
            const auto found = serverLead(app.backend(), lead);
            if (!found.is_object() || !found.contains("activities")) return false;
            for (const auto& visit : found["activities"])
                if (visit.value("notes", "") == "Left 3 sample packs; the doctor will trial the new line.") {
                    logged = visit;
                    return true;
                }
            return false;
        },
        20000));
    // Latitude first, as text with the full digits of the double: the recorded fix has to reach
    // the server without rounding.
    EXPECT_EQ(logged["gps_location"], "15.352200000000002,44.20949999999999");
    ASSERT_TRUE(logged.contains("photo_proof_url"));
    ASSERT_TRUE(logged.contains("doctor_signature_url"));
    const QString origin = app.server().origin();
    // The record holds a path without a host, so the server's origin is put before it.
    const QImage served = QImage::fromData(fetch(origin + QString::fromStdString(logged["photo_proof_url"].get<std::string>())));
    EXPECT_FALSE(served.isNull());
    // Still the 1200 by 900 of the fixture: the photo may be compressed on its way, but not
    // scaled.
    EXPECT_EQ(served.size(), QSize(1200, 900));
    const QImage signature =
        QImage::fromData(fetch(origin + QString::fromStdString(logged["doctor_signature_url"].get<std::string>())), "PNG");
    EXPECT_FALSE(signature.isNull());

    // The server records the visit before its reply reaches the queue, which drops the entry on that reply.
    EXPECT_TRUE(waitFor([] { return LocalStore::instance().box(SyncService::queueBoxName())->entries().empty(); }));
    Geolocation::install(nullptr);
    ImagePicker::install(nullptr);
}

}  // namespace
