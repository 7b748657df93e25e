/*
 * Fills in and submits the clinic and partner onboarding forms in a real router, then compares the
 * multipart request that reached the fake service with what was typed. A home page lies under the
 * form, so a successful submit shows as a return to it, while a refused one leaves the form in
 * place. A fake location source is installed before a form opens, because the form asks for a
 * position at once and sends it along. The distributor controller is recorded as well, so texts
 * that it publishes and soon clears can still be checked.
 */
#include "core/platform/geolocation.h"
#include "features/distribution/ui/clinic_onboarding_screen.h"
#include "features/distribution/ui/onboarding_choice_card.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "features/distribution/ui/partner_onboarding_screen.h"
#include "shell/router/app_router.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/toggle_switch.h"
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers at once with a granted permission and a fixed place, so the forms behave the same on a
// machine without a location service and no permission prompt can hold up a case.
class OnboardingFixGeolocation : public Geolocation {
public:
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return enabled; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::whileInUse; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::whileInUse; }
    QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds>) override {
        // The whole number is chosen with care: the form must send "15.0,44.25", so a latitude
        // written as plain "15" would be noticed.
        co_return GeoPosition{.latitude = 15.0, .longitude = 44.25};
    }
    bool enabled = true;
};

// The parts of the last onboarding request as name -> value, and their names in order.
struct SentForm {
    // Kept beside the map because a map sorts its keys and drops repeats, while this list shows
    // the order sent and a field sent twice. File parts are not in it.
    std::vector<QString> names;
    std::map<QString, QString> values;
    // Field name to file name; the content of the file is not kept.
    std::map<QString, QString> files;
};

class OnboardingFormsTest : public DistributionTest {
protected:
    void SetUp() override {
        DistributionTest::SetUp();
        // Must come before a form is opened, since a form starts locating as soon as it is there.
        Geolocation::install(location);
        service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
        RouteTable table;
        // The page a form returns to. It also gives the router something to go back to, so a
        // refused pop means that the form held it, not that the stack was empty.
        table.add(QStringLiteral("/home"), RouteFrame::window, [](const RouteArgs&) { return new QWidget; });
        table.add(QStringLiteral("/clinic"), RouteFrame::window, [](const RouteArgs&) { return new ClinicOnboardingScreen; });
        // The type is handed on as it stands in the location, known or not, and a location without
        // one means a pharmacy.
        table.add(QStringLiteral("/partner"), RouteFrame::window, [](const RouteArgs& a) {
            return new PartnerOnboardingScreen(a.queryValue(QStringLiteral("type"), QStringLiteral("pharmacy")));
        });
        router = std::make_unique<AppRouter>(std::move(table), QStringLiteral("/home"));
        router->view()->resize(1280, 900);
        router->view()->show();
        // The forms and the case must share one controller, and its states are recorded from here
        // on.
        useDistributor();
    }
    void TearDown() override {
        // The forms go before the location source is taken away, so no open form is left without
        // one.
        router.reset();
        Geolocation::install(nullptr);
        DistributionTest::TearDown();
    }

    // Pushes the location and waits until the position has been looked up, so that a submit right
    // afterwards already carries it. Screen must be the page class of that route: the cast gives
    // null for another one, and the wait uses the pointer at once.
    template <class Screen>
    Screen* open(const QString& location) {
        router->push(location);
        auto* screen = qobject_cast<Screen*>(router->currentPage());
        waitUntil([&] { return !screen->gpsRow()->isLocating(); });
        return screen;
    }

    SentForm lastForm(const QString& path) {
        SentForm form;
        const auto sent = service->requestsTo("POST", path);
        // With nothing sent the form comes back empty, and a later at() on its values throws,
        // which fails the case instead of comparing blanks.
        if (sent.empty()) return form;
        // The Content-Type header is needed along with the body because it names the boundary that
        // separates the parts.
        for (const MultipartPart& part : multipartParts(sent.back().header("Content-Type"), sent.back().body)) {
            if (!part.fileName.isEmpty()) {
                form.files[part.name] = part.fileName;
                continue;
            }
            form.names.push_back(part.name);
            form.values[part.name] = QString::fromUtf8(part.value);
        }
        return form;
    }

    std::shared_ptr<OnboardingFixGeolocation> location = std::make_shared<OnboardingFixGeolocation>();
    std::unique_ptr<AppRouter> router;
};

const QString kClinicPath = QStringLiteral("partners/distributor/onboard-clinic/");
const QString kPartnerPath = QStringLiteral("partners/distributor/onboard-supplier/");

TEST_F(OnboardingFormsTest, ClinicFormSendsTheFieldsOfItsKindInOrderAndClosesOnSuccess) {
    struct Case {
        QString kind;
        std::vector<QString> names;
    };
    // The 13 fields that both kinds send first, in this order. A clinic adds 9 for its doctor and
    // reception, 22 in total, and a hospital adds the director's name, 14 in total.
    const std::vector<QString> common = {"facility_type", "name", "phone", "phone_code", "email", "subdomain", "address",
                                         "password", "primary_color", "gps_coordinates", "governorate_id", "region_id",
                                         "sub_region_id"};
    auto with = [&](std::vector<QString> extra) {
        std::vector<QString> all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const std::vector<Case> cases = {
        {FacilityKind::clinic, with({"doc_first_name", "doc_last_name", "specialization", "experience_years",
                                     "consultation_fee", "bio", "rec_first_name", "rec_username", "rec_password"})},
        {FacilityKind::hospital, with({"director_name"})},
    };
    // The reply carries no message, so the success text checked at the end is the default one.
    service->route("POST", kClinicPath, FakeResponse::json(200, {{"status", "success"}}));
    for (const Case& c : cases) {
        auto* form = open<ClinicOnboardingScreen>(QStringLiteral("/clinic"));
        QTest::mouseClick(form->kindCard(c.kind), Qt::LeftButton);
        form->field(QStringLiteral("name"))->setText(QStringLiteral("  Al Noor Clinic  "));
        form->field(QStringLiteral("phone"))->setText(QStringLiteral("771000111"));
        form->field(QStringLiteral("password"))->setText(QStringLiteral(" s3cret "));
        // The person's name that is required depends on the kind: the doctor's first name for a
        // clinic, the director's name for a hospital. The other field is hidden and would not
        // satisfy the check.
        form->field(c.kind == FacilityKind::clinic ? QStringLiteral("doc_first_name") : QStringLiteral("director_name"))
            ->setText(QStringLiteral("Huda"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // The click gives no task to wait for, so the return to the home page is taken as the sign
        // that the request has succeeded.
        waitUntil([&] { return router->location() == QStringLiteral("/home"); });
        EXPECT_EQ(router->location(), QStringLiteral("/home")) << c.kind.toStdString();

        const SentForm sent = lastForm(kClinicPath);
        // Comparing the lists catches a wrong order, a missing field and a field that belongs to
        // the other kind, all in one step.
        EXPECT_EQ(sent.names, c.names) << c.kind.toStdString();
        EXPECT_EQ(sent.values.at("facility_type"), c.kind);
        // The outer blanks typed around the name are removed. The password goes with its blanks,
        // since they may be part of it.
        EXPECT_EQ(sent.values.at("name"), QStringLiteral("Al Noor Clinic"));
        EXPECT_EQ(sent.values.at("password"), QStringLiteral(" s3cret ")) << "a password is sent as typed";
        EXPECT_EQ(sent.values.at("phone"), QStringLiteral("771000111")) << "the shown prefix is not sent";
        EXPECT_EQ(sent.values.at("phone_code"), QStringLiteral("+967"));
        EXPECT_EQ(sent.values.at("primary_color"), QStringLiteral("#0A5C8E"));
        EXPECT_EQ(sent.values.at("gps_coordinates"), QStringLiteral("15.0,44.25"));
        // at() throws for a missing key, so this also shows that the field is sent, with an empty
        // value, and not left out.
        EXPECT_EQ(sent.values.at("governorate_id"), QString()) << "ids never chosen go empty";
        EXPECT_TRUE(sent.files.empty()) << "no logo, no file part";
        if (c.kind == FacilityKind::clinic) {
            EXPECT_EQ(sent.values.at("consultation_fee"), QStringLiteral("5000"));
            EXPECT_EQ(sent.values.at("specialization"), QStringLiteral("general_surgery"));
        }
        EXPECT_EQ(distributorStates.back().successMessage.value_or(QString()), QString())
            << "the reload clears the text once shown";
    }
    // The last state no longer has the text, so the recorded states are searched for it. The first
    // one found belongs to the first form sent.
    const auto texts = [&] {
        std::vector<QString> all;
        for (const auto& s : distributorStates)
            if (s.successMessage) all.push_back(*s.successMessage);
        return all;
    }();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), QStringLiteral("Clinic onboarded successfully."));
}

TEST_F(OnboardingFormsTest, TheSubmitButtonKeepsItsFullHeightAtTheFootOfALongForm) {
    // The theme's style sheet is what could squash it.
    useAppLookForTests();
    for (const char* location : {"/clinic", "/partner"}) {
        router->push(QString::fromLatin1(location));
        // The common base class serves both locations here, which is why the typed helper that
        // opens a form is not used.
        auto* form = qobject_cast<OnboardingFormPage*>(router->currentPage());
        ASSERT_NE(form, nullptr) << location;
        waitUntil([&] { return !form->gpsRow()->isLocating(); });
        settle(30);
        EXPECT_EQ(form->submitButton()->height(), 60) << location;
        auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("OnboardingScroll"));
        // The scroll area goes to its end so that the picture shows the button at the foot. The
        // height is already checked before this and does not depend on it.
        if (scroll) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle(30);
        // The slash would be taken for a folder in the file name, so "/clinic" becomes "_clinic"
        // and the picture is named onboarding_clinic_en_foot.
        saveScreenshot(router->view(), QStringLiteral("onboarding%1_en_foot").arg(QString::fromLatin1(location).replace('/', '_')));
        router->pop();
        settle(30);
    }
}

TEST_F(OnboardingFormsTest, RequiredFieldsStopTheSubmitAndRefusalsKeepTheFormWithItsEntries) {
    auto* form = open<ClinicOnboardingScreen>(QStringLiteral("/clinic"));
    // Three blanks must count as nothing typed, or a form could be sent with an empty name once it
    // is trimmed.
    form->field(QStringLiteral("name"))->setText(QStringLiteral("   "));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    settle(50);
    EXPECT_TRUE(service->requestsTo("POST", kClinicPath).empty());
    for (const char* key : {"name", "phone", "doc_first_name"})
        EXPECT_EQ(form->field(QString::fromLatin1(key))->error(), QStringLiteral("Required field")) << key;
    EXPECT_TRUE(form->field(QStringLiteral("director_name"))->error().isEmpty()) << "the hidden kind is not checked";

    // A slow refusal: the form cannot be left while it runs, a second click sends nothing, then it stays.
    service->route("POST", kClinicPath,
                   FakeResponse::json(200, {{"status", "error"}, {"message", "Subdomain taken"}}).after(150));
    // The same form is completed, not a new one, so the errors of the first try must not stop the
    // second.
    form->field(QStringLiteral("name"))->setText(QStringLiteral("Al Noor"));
    form->field(QStringLiteral("phone"))->setText(QStringLiteral("771000111"));
    form->field(QStringLiteral("doc_first_name"))->setText(QStringLiteral("Huda"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // No events run between the click and this check, so the button must be disabled within the
    // click itself and leave no gap for a second one.
    EXPECT_FALSE(form->submitButton()->isEnabled());
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // A direct call goes past the disabled button, so the form needs a guard of its own against a
    // second request.
    form->submit();
    EXPECT_FALSE(router->pop());
    // The button becoming usable again marks the end of the request, since a refusal causes no
    // change of page to wait for.
    waitUntil([&] { return form->submitButton()->isEnabled(); });
    EXPECT_EQ(service->requestsTo("POST", kClinicPath).size(), 1u);
    EXPECT_EQ(router->currentPage(), form);
    EXPECT_EQ(form->field(QStringLiteral("name"))->text(), QStringLiteral("Al Noor"));
    // The service's reason arrives behind the controller's fixed prefix, so the whole text is
    // compared.
    EXPECT_EQ(distributor->state().error.value_or(QString()),
              QStringLiteral("Unexpected Runtime Error: Exception: Subdomain taken"));
    EXPECT_TRUE(router->pop()) << "free to leave once the request is over";
}

TEST_F(OnboardingFormsTest, LogoGoesAsItsFileNameAndAnUnreadableOneFailsBeforeSending) {
    service->route("POST", kClinicPath, FakeResponse::json(200, {{"status", "success"}, {"message", "Done"}}));
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("clinic logo.png"));
    // A real picture must lie at this path, because the logo is read before the request goes out.
    // The blank in its name has to survive the multipart header.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    // The missing file comes first on purpose. The service keeps its requests for the whole case,
    // so the check that nothing was sent works just while no good submit has gone before it.
    for (const QString& logo : {folder.filePath(QStringLiteral("missing.png")), picture}) {
        auto* form = open<ClinicOnboardingScreen>(QStringLiteral("/clinic"));
        form->field(QStringLiteral("name"))->setText(QStringLiteral("Al Noor"));
        form->field(QStringLiteral("phone"))->setText(QStringLiteral("771000111"));
        form->field(QStringLiteral("doc_first_name"))->setText(QStringLiteral("Huda"));
        form->logoBox()->setLogoPath(logo);
        async::waitFor(form->submit());
        if (logo == picture) {
            // The name alone is sent, without the folder it was picked from.
            EXPECT_EQ(lastForm(kClinicPath).files, (std::map<QString, QString>{{"logo", "clinic logo.png"}}));
        } else {
            EXPECT_TRUE(service->requestsTo("POST", kClinicPath).empty());
            EXPECT_TRUE(distributor->state().error.value_or(QString()).contains(QStringLiteral("logo")));
            EXPECT_EQ(router->currentPage(), form);
            // A failed submit leaves the form open, so it is closed by hand before the next one is
            // opened. A successful one closes itself.
            router->pop();
        }
    }
}

TEST_F(OnboardingFormsTest, PartnerTypeDecidesTheDeliveryRowAndEveryTypeIsSentAsItCame) {
    struct Case {
        QString route;
        QString expectedType;
        bool deliveryRow;
        int highlighted;
    };
    // An unknown type such as veterinary highlights no card and shows no delivery row, yet is
    // still sent unchanged and not swapped for the default.
    const std::vector<Case> cases = {
        {"/partner", "pharmacy", true, 1},
        {"/partner?type=laboratory", "laboratory", true, 1},
        {"/partner?type=insurance", "insurance", false, 1},
        {"/partner?type=veterinary", "veterinary", false, 0},
    };
    service->route("POST", kPartnerPath, FakeResponse::json(200, {{"status", "success"}}));
    for (const Case& c : cases) {
        auto* form = open<PartnerOnboardingScreen>(c.route);
        EXPECT_EQ(form->showsDeliveryRow(), c.deliveryRow) << c.route.toStdString();
        int highlighted = 0;
        // isSelected() adds 1 or 0, so the sum shows two cards selected at once as clearly as
        // none.
        for (const PartnerType& t : partnerTypes()) highlighted += form->typeCard(t.key)->isSelected();
        EXPECT_EQ(highlighted, c.highlighted) << c.route.toStdString();
        form->field(QStringLiteral("name"))->setText(QStringLiteral("Shifa Pharmacy"));
        form->field(QStringLiteral("phone"))->setText(QStringLiteral("733000222"));
        form->field(QStringLiteral("street_address"))->setText(QStringLiteral("Hadda St."));
        form->field(QStringLiteral("address"))->setText(QStringLiteral("Near the mosque"));
        async::waitFor(form->submit());
        const SentForm sent = lastForm(kPartnerPath);
        EXPECT_EQ(sent.values.at("partner_type"), c.expectedType);
        // The flag is part of the request even where the row is hidden, and it is false unless the
        // user switches it on.
        EXPECT_EQ(sent.values.at("offers_home_delivery"), QStringLiteral("false"));
        EXPECT_EQ(sent.values.at("is_headquarters"), QStringLiteral("true"));
        // The two address fields get different texts so that a mix-up between them would show.
        EXPECT_EQ(sent.values.at("street_address"), QStringLiteral("Hadda St."));
        EXPECT_EQ(sent.values.at("address"), QStringLiteral("Near the mosque"));
        EXPECT_EQ(router->location(), QStringLiteral("/home"));
    }
}

TEST_F(OnboardingFormsTest, HomeDeliveryStaysOnlyForTheTwoTypesThatOfferIt) {
    auto* form = open<PartnerOnboardingScreen>(QStringLiteral("/partner"));
    EXPECT_FALSE(form->deliverySwitch()->isChecked());
    // Switched on for a pharmacy, the flag must survive the change to a laboratory, because both
    // offer delivery.
    form->deliverySwitch()->click();
    QTest::mouseClick(form->typeCard(QStringLiteral("laboratory")), Qt::LeftButton);
    EXPECT_TRUE(form->offersHomeDelivery());
    QTest::mouseClick(form->typeCard(QStringLiteral("radiology")), Qt::LeftButton);
    EXPECT_FALSE(form->showsDeliveryRow());
    // Hiding the row is not enough: the value that would be sent has to drop to false as well, or
    // a radiology center would claim a delivery that its form no longer shows.
    EXPECT_EQ(form->fieldMap()["offers_home_delivery"], false);
    QTest::mouseClick(form->typeCard(QStringLiteral("pharmacy")), Qt::LeftButton);
    // The flag is cleared when the type changes to radiology, not just masked, so going back to
    // pharmacy starts with the switch off.
    EXPECT_FALSE(form->deliverySwitch()->isChecked()) << "coming back does not bring the flag back";

    // Four columns above 500 px of grid, two at or below.
    EXPECT_EQ(form->typeGrid()->columnsFor(501), 4);
    EXPECT_EQ(form->typeGrid()->columnsFor(500), 2);
}

}  // namespace
