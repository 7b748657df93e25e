// What the user wrote survives leaving a form that waits: the page holds the user where only it can still
// report a failure, and what has been handed on reaches the queue once whatever happens to the page.
#include "features/marketing/ui/lead_form_screen.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/signature_pad.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

Json payloadOf(const SyncAction& action) { return Json::parse(action.payload.toStdString()); }

class KeptInputTest : public FieldOpsTest {
  protected:
    void SetUp() override {
        FieldOpsTest::SetUp();
        connectivity->setOnline(false);
    }
};

TEST_F(KeptInputTest, AVisitReportLeftDuringItsPositionReadIsQueuedOnceWithEverything) {
    struct Case {
        const char* name;
        // The page is closed while the position is read (the user went to another bar entry, which replaces
        // the stack) rather than staying.
        bool pageCloses;
    };
    for (const Case c : {Case{"page stays", false}, Case{"page closed by a replaced stack", true}}) {
        SCOPED_TRACE(c.name);
        store->box(SyncService::queueBoxName())->clear();
        auto screen = std::make_unique<VisitReportScreen>(QStringLiteral("42"), QStringLiteral("Clinic"), controller);
        screen->resize(700, 1000);
        screen->show();
        settle();
        screen->notesEdit()->setPlainText(QStringLiteral("Left samples"));
        picker->next = photoFile(QStringLiteral("proof.jpg"));
        run(screen->takePhoto());
        const QString photo = screen->photoPath().value();
        SignaturePad* pad = screen->signaturePad();
        QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mouseMove(pad, QPoint(120, 80));
        QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(160, 60));

        geolocation->held = true;
        screen->submit();
        EXPECT_FALSE(LeaveGuard::pageMayLeave(screen.get())) << "Back is held while the position is read";
        EXPECT_FALSE(pad->isEnabled()) << "a stroke drawn now would not travel with the report";
        if (c.pageCloses) screen.reset();
        EXPECT_TRUE(QFile::exists(photo)) << "the photo stays until the queue holds its copy";
        geolocation->answer();
        ASSERT_TRUE(waitFor([&] { return !queued().empty() && !state().isLoading; }));
        settle();

        const auto actions = queued();
        ASSERT_EQ(actions.size(), 1u);
        const Json payload = payloadOf(actions[0]);
        EXPECT_EQ(payload["data"]["notes"], "Left samples");
        EXPECT_TRUE(payload["data"].contains("signature_b64"));
        ASSERT_TRUE(payload["files"].contains("photo_proof"));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(payload["files"]["photo_proof"].get<std::string>())));
        EXPECT_TRUE(waitFor([&] { return !QFile::exists(photo); })) << "the temporary copy goes once queued";
        if (screen) {
            EXPECT_TRUE(LeaveGuard::pageMayLeave(screen.get()));
            EXPECT_FALSE(screen->isSubmitting());
        }
    }
}

// A report whose account signs out while its position is read belongs to the account that pressed Submit: it is
// queued under that account (never under nobody, which the next account would adopt) and its bar shows nowhere,
// whether or not the page went with the session.
TEST_F(KeptInputTest, AVisitReportWhoseSessionEndsDuringItsPositionReadIsQueuedForItsAccountAndToldNowhere) {
    for (const bool pageGoes : {false, true}) {
        SCOPED_TRACE(pageGoes ? "page goes with the session" : "page stays");
        signInAs(QStringLiteral("MED_REP"));
        async::waitFor(SessionStore::instance().saveUserId(QStringLiteral("rep-7")));
        store->box(SyncService::queueBoxName())->clear();
        auto host = std::make_unique<QWidget>();
        host->resize(700, 1000);
        auto* screen = new VisitReportScreen(QStringLiteral("42"), QStringLiteral("Clinic"), controller, host.get());
        host->show();
        settle();
        const std::optional<QueueAccount> pressedBy = QueueOwner::now().account;
        screen->notesEdit()->setPlainText(QStringLiteral("Left samples"));
        geolocation->held = true;
        screen->submit();
        async::waitFor(authEntry()->logout());
        if (pageGoes) delete screen;
        geolocation->answer();
        settle(30);
        ASSERT_TRUE(waitFor([&] { return queued().size() == 1u; })) << "the report of the account that pressed";
        ASSERT_TRUE(queued()[0].account);
        ASSERT_TRUE(pressedBy);
        EXPECT_EQ(*queued()[0].account, pressedBy->text());
        EXPECT_EQ(SnackBar::current(host.get()), nullptr)
            << SnackBar::current(host.get())->text().toStdString();
        while (SnackBar* bar = SnackBar::current(host.get())) bar->dismiss();
    }
}

TEST_F(KeptInputTest, TheLeadFormHoldsItsPageWhileTheSaveRunsAndSendsOnce) {
    connectivity->setOnline(true);
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json::array()));
    service->route("POST", "marketing/leads/", FakeResponse::json(201, richLead("900", "new")).after(150));
    auto form = std::make_unique<LeadFormScreen>(controller);
    form->resize(1000, 1200);
    form->show();
    ASSERT_TRUE(waitFor([&] { return !state().isLoading && !form->isGpsBusy(); }));
    form->contactField()->setText(QStringLiteral("Dr. Huda"));
    form->phoneField()->setText(QStringLiteral("777"));
    EXPECT_TRUE(LeaveGuard::pageMayLeave(form.get())) << "nothing is under way before Save";
    form->submit();
    EXPECT_FALSE(LeaveGuard::pageMayLeave(form.get())) << "a refusal would hand the input back to this page";
    ASSERT_TRUE(waitFor([&] { return !form->isSaving(); }));
    EXPECT_TRUE(LeaveGuard::pageMayLeave(form.get()));
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/").size(), 1u);
}

class SampleDialogTest : public KeptInputTest {
  protected:
    QList<InventoryItem> stock() const {
        InventoryItem line;
        line.id = 1;
        line.collateral = 11;
        line.quantityOnHand = 4;
        return {line};
    }
    // The dialog over page, opened, 3 units typed and Submit pressed.
    QPointer<SampleRequestDialog> submitThree(QWidget& page) {
        page.resize(600, 600);
        page.show();
        auto* dialog = new SampleRequestDialog(&page, stock(), controller);
        dialog->open();
        dialog->quantityEdit()->setText(QStringLiteral("3"));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        return dialog;
    }
};

TEST_F(SampleDialogTest, TheDialogWaitsOnlyForTheQueueWriteAndItsRequestOutlivesIt) {
    // The reload that follows never answers: it must not hold Submit.
    connectivity->setOnline(true);
    service->route("GET", "marketing/inventory/", FakeResponse::never());
    service->route("GET", "marketing/sample-requests/", FakeResponse::never());
    QWidget page;
    QPointer<SampleRequestDialog> held = submitThree(page);
    ASSERT_TRUE(waitFor([&] { return !held || held->isClosed(); }));
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(payloadOf(queued()[0])["data"].dump(), R"({"collateral":11,"requested_qty":3})");
    EXPECT_TRUE(waitFor([&] { return !service->requestsTo("GET", "marketing/inventory/").empty(); }))
        << "the lists still reload";

    // Offline, with the page gone right after Submit: the request is stored once all the same.
    connectivity->setOnline(false);
    store->box(SyncService::queueBoxName())->clear();
    {
        QWidget other;
        other.show();
        auto* second = new SampleRequestDialog(&other, stock(), controller);
        second->open();
        second->quantityEdit()->setText(QStringLiteral("5"));
        QTest::mouseClick(second->submitButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(waitFor([&] { return queued().size() == 1u; }));
    settle();
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(payloadOf(queued()[0])["data"]["requested_qty"], 5);
}

class SampleQueueRefusedTest : public SampleDialogTest {
  protected:
    SampleQueueRefusedTest() { openQueue = false; }
};

// A queue that refuses the write keeps the dialog open with its choice and quantity, and Submit on for another
// try, which goes through once the queue takes it.
TEST_F(SampleQueueRefusedTest, ARefusedQueueWriteKeepsTheDialogItsChoiceAndSubmit) {
    QWidget page;
    QPointer<SampleRequestDialog> held = submitThree(page);
    ASSERT_TRUE(waitFor([&] { return held && held->submitButton()->isEnabled(); }));
    EXPECT_FALSE(held->isClosed());
    EXPECT_EQ(held->quantityEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(held->itemBox()->currentData().toLongLong(), 11);
    EXPECT_TRUE(controller->state().errorMessage.has_value()) << "the refusal is told through the workspace";

    store->openBox(SyncService::queueBoxName());
    QTest::mouseClick(held->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !held || held->isClosed(); }));
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(payloadOf(queued()[0])["data"]["requested_qty"], 3);
}

}  // namespace
