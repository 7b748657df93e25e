// A representative's road through the campaigns against the development backend: sign in through the login page,
// launch a B2B campaign, fill it with the builder, read its dossier, and delete campaigns (refused while a
// campaign holds leads). The session lives in the private keyring of scripts/lib/keyring.sh when one runs.
#include "core/l10n/locale_controller.h"
#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "core/storage/keychain_secure_storage.h"
#include "core/theme/root_app.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_builder_screen.h"
#include "features/marketing/ui/campaign_create_screen.h"
#include "features/marketing/ui/campaign_dossier_screen.h"
#include "features/marketing/ui/campaign_list_model.h"
#include "features/marketing/ui/campaigns_screen.h"
#include "features/marketing/ui/delete_campaign_dialog.h"
#include "shell/router/app_router.h"
#include "shell/ui/date_picker.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/segmented_switch.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QHttpServerRequest>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// One test drives the app's real widgets against an in-process server and polls after each
// request, because replies arrive only while the event loop runs. The steps depend on their order:
// the form creates a campaign, its id is read from the list, the builder fills that campaign, and
// so its delete is refused where the untouched seeded one is removed. The small helpers find the
// page on top, a row by name or an entry by its data, then act on it as a user would. The server's
// running count of previews shows how many requests the builder really sent.
const QString kSecret = QStringLiteral("e2e-campaigns-signing-secret");
const QString kPassword = QStringLiteral("e2e-campaigns-password");

// The development backend, counting the count previews it answers.
class CountingServer : public DevBackendServer {
public:
    using DevBackendServer::DevBackendServer;
    // It only grows and counts requests from any sender, the test's own included, so later checks
    // compare it with a number taken just before the action.
    int previews = 0;

protected:
    // The count rises before the answer is made, so a new count alone does not mean the reply has
    // reached the page. That is why the waits on it also ask for isCounting() to be false.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (request.url().path().endsWith(QStringLiteral("/leads/count-preview/"))) ++previews;
        return DevBackendServer::handleRequest(request, socket);
    }
};

using e2e::settle;
using e2e::waitFor;

// Null when the page on top is of another type. The result belongs to the page shown at that
// moment, so it is asked for again after the road moves to another page.
template <class Screen>
Screen* current(AppRouter& router) {
    return qobject_cast<Screen*>(router.currentPage());
}

// Gives the first match, or -1 when no card has the name. The waits use both outcomes: at least 0
// means the campaign has arrived, below 0 means it has left.
int rowNamed(CampaignListModel* model, const QString& name) {
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->campaignAt(i).name == name) return i;
    return -1;
}

// The row must exist, so callers first make sure that the name is in the model. An index made from
// -1 would have an empty rectangle and the click would hit no card.
void tapCard(CampaignsScreen* screen, int row) {
    // A card outside the visible part has a rectangle outside the viewport, where a click reaches
    // nothing. The scroll has to settle before the rectangle is read, or the old position would be
    // used.
    screen->grid()->scrollTo(screen->model()->index(row, 0));
    settle();
    const QRect rect = screen->grid()->visualRect(screen->model()->index(row, 0));
    // visualRect() is in viewport coordinates, and an item view takes its mouse events there, so
    // the viewport is the target and not the grid itself.
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, rect.center());
}

// A failed assertion here leaves only this helper, not the test; the callers' checks of the form's
// date show a pick that did not happen.
void pickInCalendar(QWidget* window, QPushButton* field, QDate date) {
    QTest::mouseClick(field, Qt::LeftButton);
    DatePicker* picker = nullptr;
    for (DatePicker* open : window->findChildren<DatePicker*>())
        if (open->isVisible()) picker = open;  // an earlier one may wait for its deletion
    ASSERT_NE(picker, nullptr);
    picker->calendar()->setSelectedDate(date);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    settle();
}

// Pictures of the window in both languages, wide and narrow, for a person to look at.
void pictures(QWidget* root, const QString& name) {
    // Two languages by two widths give four pictures a call, such as e2e_builder_ar_700.
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        for (int width : {1280, 700}) {
            root->resize(width, 800);
            QTest::qWait(450);  // past the entrance and the shell's own relayout
            // The name and language go in through one arg() call, so a percent sign and digit
            // inside the name would not be taken for a placeholder; the width then fills the third
            // place.
            saveScreenshot(root, QStringLiteral("e2e_%1_%2_%3").arg(name, QString::fromLatin1(language)).arg(width));
        }
    }
    // The road goes on in English at 1280 by 800, so what follows does not depend on the last
    // picture taken.
    switchLanguageForTests(QStringLiteral("en"));
    root->resize(1280, 800);
    settle();
}

void choose(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << value.toString().toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user. A
    // page listening to that signal would miss the choice without this line.
    emit box->activated(index);
}

TEST(CampaignsRoad, ARepresentativeLaunchesFillsReadsAndDeletesCampaigns) {
    std::shared_ptr<SecureStorage> storage;
    // Only the exact value 1 selects the system keychain; anything else, or no variable at all,
    // keeps the session in memory.
    if (qEnvironmentVariable("TRELLON_SECRET_SERVICE") == QStringLiteral("1")) {
        // The random part of the service name keeps this run's entries apart from those of other
        // runs in the same keychain.
        storage = std::make_shared<KeychainSecureStorage>(QStringLiteral("Trellon Tests/") +
                                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    } else {
        storage = std::make_shared<InMemorySecureStorage>();
    }
    e2e::App app({.signingSecret = kSecret,
                  .accountPassword = kPassword,
                  .storage = storage,
                  .shellRoutes = true,
                  .makeServer = [](DevBackend& backend) { return std::make_unique<CountingServer>(backend); },
                  .resetFeatures = resetMarketingWorkspaceEntryForTesting,
                  .appLook = true});
    // static_cast checks nothing at run time. It holds because makeServer above builds a
    // CountingServer, so the two have to change together.
    auto& server = static_cast<CountingServer&>(app.server());
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    // An assertion that fails inside signIn() would end only that call; the wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));

    router.push(QStringLiteral("/marketing/campaigns"));
    auto* list = current<CampaignsScreen>(router);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->content() == CampaignsScreen::Content::grid; }));
    // Taken once the grid is shown and before the launch, so that the new campaign can be checked
    // as exactly one more row.
    const int seeded = list->model()->rowCount();
    ASSERT_GE(rowNamed(list->model(), QStringLiteral("Taiz Pilot (no targets yet)")), 0);
    pictures(root, QStringLiteral("campaigns"));

    // Launch a B2B campaign: supplier chosen, dates from the calendar; Arabic half-way keeps every input.
    QTest::mouseClick(list->launchButton(), Qt::LeftButton);
    auto* form = current<CampaignCreateScreen>(router);
    ASSERT_NE(form, nullptr);
    // The supplier chosen below must already be in the box, otherwise choose() finds no entry for
    // it.
    ASSERT_TRUE(waitFor([&] { return form->supplierBox()->count() == 3 && !form->isShowingSpinner(); }));
    QTest::mouseClick(form->ownershipSwitch()->segment(1), Qt::LeftButton);
    choose(form->supplierBox(), QVariant::fromValue<qint64>(502));
    const QString name = QStringLiteral("E2E Expo Week");
    QTest::keyClicks(form->nameEdit(), name);
    // Counted from today, so the dates never fall into the past: the start is 5 days ahead and the
    // end 45.
    const QDate start = QDate::currentDate().addDays(5);
    pickInCalendar(root, form->startButton(), start);
    // The switch comes while the start is set and the end is not, so it meets a half-filled form.
    // The three checks then show that name, supplier and start outlived the change of language.
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(form->nameEdit()->text(), name);
    EXPECT_EQ(form->supplierBox()->currentData().toLongLong(), 502);
    EXPECT_EQ(form->startDate(), start);
    saveScreenshot(root, "e2e_create_ar");
    switchLanguageForTests(QStringLiteral("en"));
    pickInCalendar(root, form->endButton(), start.addDays(40));
    EXPECT_EQ(form->endDate(), start.addDays(40));
    QTest::mouseClick(form->launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/campaigns"); }));
    list = current<CampaignsScreen>(router);
    ASSERT_TRUE(waitFor([&] { return rowNamed(list->model(), name) >= 0; }));
    EXPECT_EQ(list->model()->rowCount(), seeded + 1);
    const qint64 id = list->model()->campaignAt(rowNamed(list->model(), name)).id;

    // The builder: one preview per pause, the backend's own count, then the import.
    QTest::mouseClick(list->importButton(), Qt::LeftButton);
    auto* builder = current<CampaignBuilderScreen>(router);
    ASSERT_NE(builder, nullptr);
    // Opening the builder asks for one preview by itself. The exact 1 works because the counter
    // starts at 0 and the test has made no preview request before this.
    ASSERT_TRUE(waitFor([&] { return server.previews == 1 && !builder->isCounting(); }));
    ASSERT_TRUE(waitFor([&] { return builder->campaignBox()->findData(QVariant::fromValue<qint64>(id)) >= 0; }));
    // A governorate where the backend holds class A leads.
    MarketingRepository repository(ServiceLocator::instance().get<ApiClient>());
    int governorate = 0;
    qint64 expected = 0;
    // Stops at the first governorate with a count above zero. If 1 gives 0 and 2 gives 4, expected
    // is 4 and governorate is 2. If all six give 0, the assertion after the loop ends the test.
    for (int g = 1; g <= 6 && !expected; ++g) {
        expected = QCoro::waitFor(repository.fetchLeadCountPreview({{"classification", "A"}, {"governorate", g}}))["count"]
                       .get<qint64>();
        governorate = g;
    }
    ASSERT_GT(expected, 0);
    // Read after the loop, whose own requests were counted too. With one preview from the builder
    // and two from the loop this is 3, and the two pauses below must bring it to 4 and then 5.
    const int before = server.previews;
    // Campaign and class are chosen with no wait between them, so both fall into one pause and may
    // cost only one preview.
    choose(builder->campaignBox(), QVariant::fromValue<qint64>(id));
    choose(builder->classBox(), QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return server.previews == before + 1 && !builder->isCounting(); }));
    QCoro::waitFor(builder->geography()->onGovernorateChosen(governorate));
    ASSERT_TRUE(waitFor([&] { return server.previews == before + 2 && !builder->isCounting(); }));
    // A late extra request would pass unseen if the count were read at once; this quiet time lets
    // it arrive and break the check.
    QTest::qWait(800);
    EXPECT_EQ(server.previews, before + 2) << "one preview per pause";
    EXPECT_EQ(builder->matchCount(), expected);
    pictures(root, QStringLiteral("builder"));
    QTest::mouseClick(builder->executeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/campaigns"); }));
    ASSERT_TRUE(SnackBar::current(root));
    EXPECT_EQ(SnackBar::current(root)->text(), QStringLiteral("Targets automatically mapped and assigned!"));

    // The dossier of the filled campaign: its pipeline, and a delete that the server refuses.
    list = current<CampaignsScreen>(router);
    tapCard(list, rowNamed(list->model(), name));
    ASSERT_EQ(router.location(), QStringLiteral("/marketing/campaigns/") + QString::number(id));
    auto* dossier = current<CampaignDossierScreen>(router);
    ASSERT_TRUE(waitFor([&] { return dossier->content() == CampaignDossierScreen::Content::analytics; }));
    EXPECT_EQ(dossier->title(), name);
    pictures(root, QStringLiteral("dossier"));
    QTest::mouseClick(dossier->pipelineButton(), Qt::LeftButton);
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/pipeline?campaign=") + QString::number(id));
    router.pop();
    settle();
    // The dialog only asks; the delete request goes out with the click on its button further down.
    DeleteCampaignDialog* dialog = dossier->askDelete();
    ASSERT_NE(dialog, nullptr);
    // The home page under the stack shows and clears the workspace's messages, so the refusal is caught as it
    // is published.
    QStringList errors;
    // Connected before the click so that no change is missed. The handle is kept because the
    // lambda refers to the local list and has to be disconnected when the wait is over.
    auto watch = QObject::connect(marketingWorkspaceEntry().get(), &MarketingWorkspaceController::stateChanged,
                                  [&](const MarketingWorkspaceState&, const MarketingWorkspaceState& now) {
                                      if (now.errorMessage) errors << *now.errorMessage;
                                  });
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // The message may come before the page has finished with the request, so the wait also needs
    // the delete button to be enabled again.
    ASSERT_TRUE(waitFor([&] { return dossier->deleteButton()->isEnabled() && !errors.isEmpty(); }));
    QObject::disconnect(watch);
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/campaigns/") + QString::number(id));
    EXPECT_TRUE(errors.join(QLatin1Char('\n')).contains(QStringLiteral("Only empty campaigns can be deleted.")));
    router.pop();
    settle();

    // The empty campaign goes: the page closes and its card leaves the grid.
    list = current<CampaignsScreen>(router);
    const QString emptyName = QStringLiteral("Taiz Pilot (no targets yet)");
    tapCard(list, rowNamed(list->model(), emptyName));
    dossier = current<CampaignDossierScreen>(router);
    ASSERT_NE(dossier, nullptr);
    ASSERT_TRUE(waitFor([&] { return dossier->content() == CampaignDossierScreen::Content::analytics; }));
    dialog = dossier->askDelete();
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/campaigns"); }));
    list = current<CampaignsScreen>(router);
    // A list that is empty during a reload would also lack the deleted name. Asking for the other
    // campaign as well shows that the rows have really been loaded.
    ASSERT_TRUE(waitFor([&] { return rowNamed(list->model(), emptyName) < 0 && rowNamed(list->model(), name) >= 0; }));
    saveScreenshot(root, "e2e_campaigns_after_delete_en");
}

}  // namespace
