/*
 * Drives the deployment form in a real window with mouse clicks and set texts, against the fake
 * backend of the fixture. A test opens the form for a kind, fills its lines by name and presses
 * submit, then reads field errors, recorded requests and the success dialog. The window belongs to
 * the fixture and the form is its child, so deleting the window ends the form too. A successful
 * deployment leaves its credentials in the shared controller state until the dialog is closed.
 */
#include "features/partners/ui/tenant_deploy_screen.h"
#include "features/partners/ui/tenant_deploy_success_dialog.h"
#include "features/distribution/ui/onboarding_field.h"
#include "tests/features/partners/turnkey/turnkey_fixture.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class TenantDeployScreenTest : public TurnkeyTest {
protected:
    void SetUp() override {
        TurnkeyTest::SetUp();
        useAppLookForTests();
    }
    // The window goes first, while the backend still runs, and objects waiting for a deferred
    // delete are then destroyed at once. Without that they would live until some later turn of the
    // event loop, after the backend has stopped.
    void TearDown() override {
        delete deployWindow;
        deployWindow = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TurnkeyTest::TearDown();
    }
    // Overwrites deployWindow without deleting the one before, so a test that opens a second form
    // deletes the first window itself. The events are run once so that the form is shown and laid
    // out before it is clicked.
    TenantDeployScreen* openForm(const QString& type) {
        deployWindow = new QWidget;
        deployWindow->resize(1280, 900);
        auto* form = new TenantDeployScreen(type, deployWindow);
        form->setGeometry(deployWindow->rect());
        deployWindow->show();
        QApplication::processEvents();
        return form;
    }
    QWidget* deployWindow = nullptr;
};

TEST_F(TenantDeployScreenTest, TheKindDecidesThePeopleAndANewSpecialtyEmptiesItsChips) {
    TenantDeployScreen* hospital = openForm(QStringLiteral("hospital"));
    EXPECT_TRUE(hospital->line("DirectorName"));
    EXPECT_FALSE(hospital->line("DoctorFirstName"));
    EXPECT_TRUE(hospital->subSpecialtyChips().isEmpty());
    delete deployWindow;
    deployWindow = nullptr;

    // A kind that is not "hospital" opens the clinic form.
    TenantDeployScreen* clinic = openForm(QStringLiteral("whatever"));
    ASSERT_FALSE(clinic->isHospital());
    EXPECT_FALSE(clinic->line("DirectorName"));
    EXPECT_EQ(clinic->subSpecialtyChips().size(), 5);
    // Chips and text line are two views of one list: the typed "Spine Surgery" ticks chip 1
    // despite its blanks. A click on chip 0 then appends "Arthroplasty" and writes the whole list
    // anew, without the empty entries.
    clinic->line("SubSpecialties")->setText(" Spine Surgery ,, knee ,");
    EXPECT_TRUE(clinic->subSpecialtyChips()[1]->isChecked());
    QTest::mouseClick(clinic->subSpecialtyChips()[0], Qt::LeftButton);
    EXPECT_EQ(clinic->line("SubSpecialties")->text(), "Spine Surgery, knee, Arthroplasty");

    clinic->chooseSpecialty("cardiology", "Cardiology / أمراض القلب");
    EXPECT_TRUE(clinic->line("SubSpecialties")->text().isEmpty());
    QApplication::processEvents();
    QStringList chips;
    for (QPushButton* chip : clinic->subSpecialtyChips()) chips.append(chip->text());
    EXPECT_EQ(chips, (QStringList{"Interventional", "Electrophysiology", "Heart Failure"}));
    clinic->chooseSpecialty("family_medicine", "Family Medicine / طب الأسرة");
    EXPECT_TRUE(clinic->subSpecialtyChips().isEmpty());
}

// In a 720 px window the refused form's first refused field is far above the button: the refusal brings it into
// view and gives it the keys, in both languages.
TEST_F(TenantDeployScreenTest, ARefusalBringsTheFirstRefusedFieldIntoViewWithTheFocus) {
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        TenantDeployScreen* form = openForm(QStringLiteral("clinic"));
        deployWindow->resize(1280, 720);
        form->setGeometry(deployWindow->rect());
        // A widget has the focus only in the active window, so the focus check below needs this.
        deployWindow->activateWindow();
        QApplication::processEvents();
        auto* brandField = form->findChild<OnboardingField*>("BrandNameField");
        ASSERT_TRUE(brandField);
        QScrollArea* area = nullptr;
        for (QWidget* w = brandField->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        ASSERT_TRUE(area);
        // Starts at the bottom, where the brand field is out of sight; the assertion after it
        // makes sure that there is something to scroll.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        // The whole field must lie within the viewport, so one cut off at an edge counts as out of
        // view.
        const auto inView = [&] {
            const QRect field(brandField->mapTo(area->viewport(), QPoint(0, 0)), brandField->size());
            return area->viewport()->rect().contains(field);
        };
        ASSERT_FALSE(inView()) << "the form is short enough to show the field anyway";
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        turnkeySettle(10);
        EXPECT_EQ(brandField->error(), "Required field");
        EXPECT_TRUE(inView()) << "the first refused field stays out of view";
        EXPECT_TRUE(form->line("BrandName")->hasFocus());
        saveScreenshot(deployWindow, QStringLiteral("tenant-deploy-refused-") + QLatin1String(language));
        delete deployWindow;
        deployWindow = nullptr;
    }
    // Puts English back, so that tests run after this one do not meet Arabic texts.
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(TenantDeployScreenTest, RequiredFieldsStopTheSubmitAndADoubleClickDeploysOnce) {
    // The reply is held for 150 ms, so the second click of the pair lands while the first
    // deployment is still running.
    service->route("POST", "b2b/turnkey/deploy/solo-clinic/",
                   FakeResponse::json(201, turnkeySuccess({{"credentials", {{"name", "Dr. Amal"}, {"username", "777"},
                                                                           {"password", "pw9"}}}}))
                       .after(150));
    // A deployment that succeeds loads the network list again, which needs an answer here.
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, turnkeySuccess(Json::array())));
    TenantDeployScreen* form = openForm(QStringLiteral("clinic"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    turnkeySettle(30);
    EXPECT_TRUE(service->requestsTo("POST", "b2b/turnkey/deploy/solo-clinic/").empty());
    auto* brandField = form->findChild<OnboardingField*>("BrandNameField");
    ASSERT_TRUE(brandField);
    EXPECT_EQ(brandField->error(), "Required field");

    form->line("BrandName")->setText("Al-Noor");
    form->line("OfficialPhone")->setText("777");
    form->line("DoctorFirstName")->setText("Amal");
    form->line("DoctorLastName")->setText("Saleh");
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    turnkeyWaitUntil([this] { return deployWindow->findChild<TenantDeploySuccessDialog*>() != nullptr; });
    turnkeySettle(50);
    const auto posts = service->requestsTo("POST", "b2b/turnkey/deploy/solo-clinic/");
    ASSERT_EQ(posts.size(), 1u);
    // The form is sent as multipart parts, and the first one being clinic_name shows that they
    // start as the field list does.
    const auto parts = multipartParts(posts[0].header("content-type"), posts[0].body);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].name, "clinic_name");
    EXPECT_EQ(deployWindow->findChildren<TenantDeploySuccessDialog*>().size(), 1);
    QTest::mouseClick(form->successDialog()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(turnkeyEntry()->state().newCredentials);
}

}  // namespace
