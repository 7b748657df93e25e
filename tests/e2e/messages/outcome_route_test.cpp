// The outcome of what a press started, across the screens, with its reply held while the user stays, opens a page
// above, goes Back, picks another tab, signs out, or signs out for another account: told once where the user is,
// never after the session ended.

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_dossier_screen.h"
#include "features/marketing/ui/delete_campaign_dialog.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/lead_form_screen.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/marketing/ui/quick_add_lead_sheet.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/register_screen.h"
#include "shell/profile/profile_screen.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/state_messages.h"
#include "tests/support/ui/outcome_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace outcome_route {

using outcome_table::Move;
using outcome_table::Row;
using Json = nlohmann::ordered_json;

// A page of the kit alone: its press starts an operation on the route over a holder the page watches.
class KitPage : public QWidget {
  public:
    // The page is the button's parent and the context of the click handler, so both end with the
    // page: a click cannot run the handler on a page that is gone.
    KitPage() {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Send"), this);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] {
            // The operation is handed over as a function, so the client is looked up after a press
            // and not when the page is built.
            tellOutcomeWhenDone(this, &holder, [] { return send(ServiceLocator::instance().get<ApiClient>()); });
        });
    }
    // Static, so the coroutine holds no pointer to the page, which a move may take away while the
    // reply is held. The client comes by value: the shared pointer lives in the coroutine frame
    // and keeps the client alive across the wait.
    static QCoro::Task<Outcome> send(std::shared_ptr<ApiClient> client) {
        try {
            co_await client->post(QStringLiteral("kit/send/"));
        } catch (...) {
            // Whatever the post throws ends here as a failure outcome, so no exception leaves the
            // task. The reason is this fixed sentence, not text read from the reply.
            co_return Outcome::failure(QStringLiteral("Refused by the head office."));
        }
        // Has to stay equal to kit.success in rows(), which holds the text expected for this page.
        co_return Outcome::success(QStringLiteral("Sent."));
    }
    QObject holder;
    QPushButton* button;
};

// A page with the Quick Add sheet open over it, as the drawer or Quick Actions leave it.
class QuickAddHost : public QWidget {
  protected:
    // A widget can be shown more than once, for instance when a page above it is popped. The flag
    // lets the first showing open the sheet and makes later ones do nothing, so a case works on
    // one sheet.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (opened) return;
        opened = true;
        // Opening waits for the event loop, after this show event has been handled. With the page
        // as context, the call is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (BottomSheet* open = QuickAddLeadSheet::open(this)) sheet = qobject_cast<QuickAddLeadSheet*>(open->content());
        });
    }

  public:
    bool opened = false;
    // Null until the timer has opened the sheet, and null again once the sheet is destroyed; the
    // row's ready step tests it for that reason.
    QPointer<QuickAddLeadSheet> sheet;
};

// The id 42 ties three places together: this body, the page built with "42" and the path
// marketing/leads/42/ of the delete. The same body also answers the two rows that create a lead.
Json leadJson42() {
    return {{"id", "42"}, {"phy_name", "Dr. Amal"}, {"facility_name", "Al-Shifa"}, {"lead_type", "clinic"},
            {"pipeline_stage", "demo"}, {"classification", "A"}, {"phone_number", "777"}};
}

Json leadsPage(Json leads) { return {{"status", "success"}, {"data", std::move(leads)}}; }

// Both halves are needed: the workspace may have finished loading while a request is still counted
// in flight, and the other way round. A case that began before both were quiet could mix the first
// loads with the outcome under test.
bool workspaceIdle() { return !marketingWorkspaceEntry()->state().isLoading && outcomeRoute::inFlight() == 0; }

// Each row is a recipe: routes to serve, a page to make, a test for ready, a press, and the text a
// success shows. Fields left unset keep the defaults of Row. The steps are lambdas, so building
// the list touches no service or widget; that matters because the list is made when the tests are
// registered, before a fixture has set anything up.
std::vector<Row> rows() {
    std::vector<Row> all;

    Row kit;
    kit.name = "kit_send";
    kit.routes = [](FakeRestService& s, FakeResponse reply) { s.route("POST", "kit/send/", std::move(reply)); };
    kit.method = "POST";
    kit.path = "kit/send/";
    kit.make = [] { return new KitPage; };
    // The kit page loads nothing first, so it can be pressed at once.
    kit.ready = [](QWidget*) { return true; };
    kit.press = [](QWidget* w) { static_cast<KitPage*>(w)->button->click(); };
    kit.success = QStringLiteral("Sent.");
    all.push_back(kit);

    Row save;
    save.name = "lead_form_save";
    save.routes = [](FakeRestService& s, FakeResponse reply) {
        s.route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
        s.route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage(Json::array())));
        s.route("GET", "marketing/geography/", FakeResponse::json(200, leadsPage(Json::array())));
        s.route("POST", "marketing/leads/", std::move(reply));
    };
    save.method = "POST";
    save.path = "marketing/leads/";
    save.successStatus = 201;
    save.successBody = leadJson42();
    save.make = [] { return new LeadFormScreen; };
    save.ready = [](QWidget* w) {
        auto* form = static_cast<LeadFormScreen*>(w);
        // The service offers one campaign, and the box counts as filled at two entries, one more
        // than the campaigns served. The GPS must be quiet too, so that the form has settled
        // before its fields are filled.
        return form->campaignBox()->count() == 2 && !form->isGpsBusy() && workspaceIdle();
    };
    save.press = [](QWidget* w) {
        auto* form = static_cast<LeadFormScreen*>(w);
        form->contactField()->setText(QStringLiteral("Dr. Amal"));
        form->phoneField()->setText(QStringLiteral("777"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    };
    save.ended = workspaceIdle;
    save.success = QStringLiteral("Target Lead Created Successfully!");
    all.push_back(save);

    Row remove;
    remove.name = "lead_delete";
    remove.routes = [](FakeRestService& s, FakeResponse reply) {
        // The list has to hold lead 42, since the detail page receives an id alone and ready waits
        // until it shows a lead.
        s.route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage(Json::array({leadJson42()}))));
        s.route("GET", "marketing/campaigns/", FakeResponse::json(200, Json::array()));
        s.route("DELETE", "marketing/leads/42/", std::move(reply));
    };
    remove.method = "DELETE";
    remove.path = "marketing/leads/42/";
    remove.make = [] {
        // Starts the load of the leads before the page is built; the reply may arrive after the
        // constructor, which ready allows for.
        marketingWorkspaceEntry()->loadLeads();
        return new LeadDetailScreen(QStringLiteral("42"));
    };
    remove.ready = [](QWidget* w) {
        return static_cast<LeadDetailScreen*>(w)->shownLead().has_value() && workspaceIdle();
    };
    remove.press = [](QWidget* w) { static_cast<LeadDetailScreen*>(w)->confirmDelete(); };
    remove.ended = workspaceIdle;
    remove.success = QStringLiteral("Target Lead deleted.");
    all.push_back(remove);

    Row quick;
    quick.name = "quick_add_save";
    // Copies the function of the form's row: both ways of adding a lead post to marketing/leads/
    // and need the same campaigns, leads and geography.
    quick.routes = save.routes;
    quick.method = "POST";
    quick.path = "marketing/leads/";
    quick.successStatus = 201;
    quick.successBody = leadJson42();
    quick.make = [] { return new QuickAddHost; };
    quick.ready = [](QWidget* w) {
        QuickAddLeadSheet* sheet = static_cast<QuickAddHost*>(w)->sheet;
        // The null test comes first because the sheet opens from a timer and may not exist yet.
        // The press below relies on this having held and uses the pointer untested.
        return sheet && sheet->campaignBox()->count() == 2 && workspaceIdle();
    };
    quick.press = [](QWidget* w) {
        QuickAddLeadSheet* sheet = static_cast<QuickAddHost*>(w)->sheet;
        sheet->nameField()->setText(QStringLiteral("Dr. Amal"));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    };
    quick.ended = workspaceIdle;
    quick.success = QStringLiteral("Target Lead Created Successfully!");
    all.push_back(quick);

    Row campaignDelete;
    campaignDelete.name = "campaign_delete";
    campaignDelete.routes = [](FakeRestService& s, FakeResponse reply) {
        s.route("GET", "marketing/campaigns/7/analytics/",
                FakeResponse::json(200, {{"status", "success"}, {"data", {{"id", 7}, {"name", "Spring"}}}}));
        s.route("GET", "marketing/campaigns/", FakeResponse::json(200, Json::array()));
        s.route("DELETE", "marketing/campaigns/7/", std::move(reply));
    };
    campaignDelete.method = "DELETE";
    campaignDelete.path = "marketing/campaigns/7/";
    campaignDelete.make = [] { return new CampaignDossierScreen(7); };
    campaignDelete.ready = [](QWidget* w) {
        return static_cast<CampaignDossierScreen*>(w)->content() == CampaignDossierScreen::Content::analytics &&
               workspaceIdle();
    };
    campaignDelete.press = [](QWidget* w) {
        auto* dossier = static_cast<CampaignDossierScreen*>(w);
        // askDelete runs first, as the argument, and what it returns is passed to confirmDelete,
        // so asking and confirming happen in one press.
        dossier->confirmDelete(dossier->askDelete());
    };
    campaignDelete.ended = workspaceIdle;
    // The page closing is the success; a refusal says why.
    campaignDelete.success = std::nullopt;
    all.push_back(campaignDelete);

    Row profile;
    profile.name = "profile_save";
    profile.routes = [](FakeRestService& s, FakeResponse reply) { s.route("PATCH", "profile/", std::move(reply)); };
    profile.method = "PATCH";
    profile.path = "profile/";
    profile.successBody = {{"status", "success"}, {"data", {{"id", 5}, {"username", "amal"}, {"role", "MED_REP"}}}};
    profile.make = [] { return new ProfileScreen; };
    profile.ready = [](QWidget* w) { return static_cast<ProfileScreen*>(w)->saveButton()->isEnabled(); };
    profile.press = [](QWidget* w) { QTest::mouseClick(static_cast<ProfileScreen*>(w)->saveButton(), Qt::LeftButton); };
    profile.success = QStringLiteral("✅ Profile and settings saved successfully!");
    // The wrong password is the refusal a user most needs to read.
    profile.refusal = QStringLiteral("Current password is wrong");
    all.push_back(profile);

    Row registration;
    registration.name = "registration";
    // Registration starts with no account signed in, so the role is emptied. The moves are cut to
    // staying and going back for the same reason: there is no session to sign out of.
    registration.role.clear();
    registration.moves = {Move::stay, Move::back};
    registration.routes = [](FakeRestService& s, FakeResponse reply) { s.route("POST", "auth/register/", std::move(reply)); };
    registration.method = "POST";
    registration.path = "auth/register/";
    registration.successStatus = 201;
    registration.successBody = {{"status", "success"}, {"message", "OK"}, {"data", {{"access", "A"}, {"refresh", "R"}}}};
    registration.make = [] { return new RegisterScreen; };
    registration.ready = [](QWidget*) { return true; };
    registration.press = [](QWidget* w) {
        auto* screen = static_cast<RegisterScreen*>(w);
        screen->firstNameField()->setText(QStringLiteral("Nabil"));
        screen->lastNameField()->setText(QStringLiteral("Farhan"));
        screen->phoneField()->setText(QStringLiteral("711222333"));
        screen->passwordField()->setText(QStringLiteral("secret1"));
        screen->confirmField()->setText(QStringLiteral("secret1"));
        QTest::mouseClick(screen->registerButton(), Qt::LeftButton);
    };
    // Replaces the table's own way back with the page's button. It is found by its object name, so
    // renaming "registerBack" in the screen makes this lookup return null.
    registration.back = [](AppRouter&, QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("registerBack")), Qt::LeftButton);
    };
    registration.ended = [] { return !authEntry()->state().isLoading; };
    registration.locations = {QStringLiteral("/marketing/dashboard")};
    // A registration that signs in lands on the account's home, also when its page was left: never signed in on
    // the login page without a word.
    registration.after = [](AppRouter& router, Move, bool refused) {
        // The session must be the opposite of the refusal, whichever move was made: a refused case
        // expects isAuthenticated false, an accepted one true even when the user had gone back
        // before the reply.
        EXPECT_EQ(authEntry()->state().isAuthenticated, !refused);
        if (!refused) {
            EXPECT_EQ(router.location(), QStringLiteral("/marketing/dashboard"));
        }
    };
    all.push_back(registration);
    return all;
}

class ScreenOutcomes : public outcome_table::OutcomeTable {
  protected:
    // The workspace is reached through a global entry, so without this reset the leads and
    // campaigns of one case could show up in the next.
    void resetHolders() override { resetMarketingWorkspaceEntryForTesting(); }
};

TEST_P(ScreenOutcomes, TheOutcomeReachesTheUserOnceAndNeverAfterTheSession) { runCase(); }

// casesOf turns the rows into the single cases, and caseName gives each its test name; a new row
// pushed in rows() is picked up here without further change.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenOutcomes, ::testing::ValuesIn(outcome_table::casesOf(rows())),
                         outcome_table::caseName);

}  // namespace outcome_route
