// A distributor works the new users outreach centre against the development backend: sign in through the login
// page, open "Outreach", search and filter, convert three users into pipeline leads, prepare a WhatsApp message,
// add a strategy note on a user's dossier and apply to the ambassador programme (refused, then accepted).
#include "core/platform/url_launcher.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/supervision/ui/ambassador_hub_screen.h"
#include "features/supervision/ui/bulk_lead_conversion_sheet.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/follow_up_user_model.h"
#include "features/supervision/ui/log_outreach_note_sheet.h"
#include "features/supervision/ui/user_outreach_dossier_screen.h"
#include "features/supervision/ui/users_outreach_bulk_bar.h"
#include "features/supervision/ui/users_outreach_center_screen.h"
#include "features/supervision/ui/whatsapp_dispatcher_sheet.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kOutreachSecret = QStringLiteral("e2e-outreach-secret");
// Given to the app once; the signIn call in the test passes just an account name and the page to
// land on.
const QString kOutreachPassword = QStringLiteral("e2e-outreach-password");

using e2e::waitFor;

// Takes the place of the system's launcher during the walk, so pressing Launch opens no browser
// and the test can read which address was asked for.
class OutreachWalkLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url);
        // Reports the launch as done, so the caller goes on as after a real one.
        co_return true;
    }
    QList<QUrl> opened;
};

// The first visible button of the window whose text is exactly text.
QAbstractButton* outreachWalkButton(QWidget* root, const QString& text) {
    // Hidden buttons are passed over, because pages that are not on top can hold a button with the
    // same text. The result is null when none matches, and callers assert on it.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

// Presses a part of a row as a user does: a row that the floating selection bar stands over is first scrolled
// up from under it.
void outreachWalkClick(UsersOutreachCenterScreen& screen, int row, FollowUpUserDelegate::Part part) {
    QListView* list = screen.list();
    const QModelIndex index = list->model()->index(row, 0);
    // Brings the row into the list's view, but the bar floats over the list, so a row in view can
    // still be covered.
    list->scrollTo(index);
    // At most 40 steps of 24 pixels, up to 960 in all, so a row that cannot be freed ends in a
    // failure and not an endless loop.
    for (int step = 0; step < 40; ++step) {
        const QRect rect = list->visualRect(index);
        // Measured anew in each step, since scrolling moves the row and with it the part to press.
        const QPoint target =
            screen.delegate()->partRect(part, rect, *screen.model()->userAt(row), list->layoutDirection()).center();
        QWidget* top = screen.window();
        // The parts of a row are painted by the delegate and are no widgets, so a free spot has
        // the viewport itself on top. Any other widget found there, such as the selection bar,
        // would take the click.
        if (top->childAt(list->viewport()->mapTo(top, target)) == list->viewport()) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
            return;
        }
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 24);
        QCoreApplication::processEvents();
    }
    // Records the failure without leaving the test; the selection count checked after the three
    // clicks then fails too.
    ADD_FAILURE() << "row " << row << " stays under the floating controls";
}

TEST(OutreachWalk, ConvertMessageNoteAndApply) {
    e2e::App app({.signingSecret = kOutreachSecret, .accountPassword = kOutreachPassword, .appLook = true});
    // The test keeps its own share of the launcher, so it can read the opened addresses after
    // handing it to UrlLauncher.
    auto launcher = std::make_shared<OutreachWalkLauncher>();
    UrlLauncher::install(launcher);
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("distributor"), QStringLiteral("/distributor/dashboard")));

    QAbstractButton* outreach = outreachWalkButton(root, QStringLiteral("Outreach"));
    ASSERT_NE(outreach, nullptr);
    QTest::mouseClick(outreach, Qt::LeftButton);
    UsersOutreachCenterScreen* screen = nullptr;
    ASSERT_TRUE(waitFor([&] {
        screen = qobject_cast<UsersOutreachCenterScreen*>(router.currentPage());
        // The screen may be the current page itself or sit inside it, so both are tried; a page
        // that does not exist yet gives null and the wait goes on.
        if (!screen) screen = router.currentPage() ? router.currentPage()->findChild<UsersOutreachCenterScreen*>() : nullptr;
        return screen && screen->model()->users().size() >= 20 && !screen->controller()->state().isLoading;
    }));
    saveScreenshot(root, "e2e_outreach_center_en_1280");

    // Search, then the role menu.
    QTest::keyClicks(screen->searchField(), "Ahmed");
    ASSERT_TRUE(waitFor([&] {
        const auto& users = screen->controller()->state().users;
        // The search is debounced, so an idle controller may just mean that the request has not
        // started; the timer is tested as well. The list must not be empty because all_of is true
        // for an empty one.
        return !screen->searchTimer()->isPending() && !screen->controller()->state().isLoading && !users.isEmpty() &&
               std::all_of(users.begin(), users.end(), [](const FollowUpUser& u) { return u.fullName.contains("Ahmed"); });
    }));
    screen->searchField()->clear();
    // Runs the cleared search at once, so that its delayed request does not arrive in the middle
    // of the role filter.
    screen->searchTimer()->flush();
    screen->roleMenu()->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    emit screen->roleMenu()->activated(3);
    ASSERT_TRUE(waitFor([&] {
        const auto& users = screen->controller()->state().users;
        // Three users are required, as the next step selects rows 0 to 2.
        return !screen->controller()->state().isLoading && users.size() >= 3 &&
               std::all_of(users.begin(), users.end(), [](const FollowUpUser& u) { return u.role == "PHARMACY"; });
    }));

    // Three selected and converted: green text, and the leads stand in the pipeline.
    QStringList names;
    for (int row = 0; row < 3; ++row) {
        outreachWalkClick(*screen, row, FollowUpUserDelegate::Part::checkBox);
        // The names are kept now, because the selection is empty after the conversion and the
        // pipeline is checked by name.
        names.push_back(screen->model()->userAt(row)->fullName);
    }
    ASSERT_EQ(screen->controller()->state().selectedUserIds.size(), 3);
    screen->bulkBar()->convertButton()->click();
    auto* bulk = qobject_cast<BulkLeadConversionSheet*>(screen->openSheet()->content());
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(bulk->title()->text(), "Bulk Convert (3 Users) to Leads");
    bulk->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(screen);
        return bar && bar->kind() == SnackBar::Kind::success;
    }));
    EXPECT_TRUE(screen->controller()->state().selectedUserIds.isEmpty());
    auto workspace = marketingWorkspaceEntry();
    // Loads the leads from the backend through the marketing workspace, so the check shows that
    // the conversion was stored and not just reported by the bar.
    workspace->loadLeads();
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().leads.isEmpty(); }));
    QStringList pipeline;
    for (const Lead& lead : workspace->state().leads) pipeline.push_back(lead.phyName);
    for (const QString& name : names) EXPECT_TRUE(pipeline.contains(name)) << name.toStdString();

    // WhatsApp: a template change, Copy, Launch.
    outreachWalkClick(*screen, 0, FollowUpUserDelegate::Part::whatsApp);
    // The conversion's sheet may still be known to the screen, so an open sheet counts only if it
    // is not finished.
    ASSERT_TRUE(waitFor([&] { return screen->openSheet() && !screen->openSheet()->isFinished(); }));
    auto* dispatcher = qobject_cast<WhatsAppDispatcherSheet*>(screen->openSheet()->content());
    ASSERT_NE(dispatcher, nullptr);
    const QString welcome = dispatcher->messageField()->toPlainText();
    EXPECT_TRUE(welcome.contains("Welcome to Trellon"));
    dispatcher->templateMenu()->setCurrentIndex(1);
    emit dispatcher->templateMenu()->activated(1);
    ASSERT_TRUE(waitFor([&] { return dispatcher->messageField()->toPlainText().contains("cloud clinic live"); }));
    dispatcher->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dispatcher->messageField()->toPlainText());
    saveScreenshot(root, "e2e_outreach_whatsapp_en_1280");
    // Read from the model before the launch, to compare with the address that was opened.
    const QString number = screen->model()->userAt(0)->contactNumber();
    dispatcher->launchButton()->click();
    ASSERT_TRUE(waitFor([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened.front().host(), "wa.me");
    // The first character is dropped before comparing, so the link may write the start of the
    // number differently: for 0771234567 the path would have to end with 771234567.
    EXPECT_TRUE(launcher->opened.front().path().endsWith(number.mid(1)));

    // A converted user's dossier takes a strategy note.
    const qint64 userId = screen->model()->userAt(0)->id;
    screen->openUserDossier(userId);
    UserOutreachDossierScreen* dossier = nullptr;
    ASSERT_TRUE(waitFor([&] {
        dossier = router.currentPage() ? router.currentPage()->findChild<UserOutreachDossierScreen*>() : nullptr;
        if (!dossier) dossier = qobject_cast<UserOutreachDossierScreen*>(router.currentPage());
        return dossier && dossier->shownBody() == "dossier";
    }));
    ASSERT_NE(dossier->addNoteButton(), nullptr);
    dossier->addNoteButton()->click();
    auto* noteSheet = root->findChild<LogOutreachNoteSheet*>();
    ASSERT_NE(noteSheet, nullptr);
    noteSheet->discussionField()->setPlainText(QStringLiteral("Owner agreed to a demo on Sunday."));
    noteSheet->nextActionField()->setText(QStringLiteral("Send the demo link"));
    noteSheet->saveButton()->click();
    // Waits for the note in the dossier itself; the bar is checked separately, since the two may
    // not change at the same moment.
    ASSERT_TRUE(waitFor([&] { return dossier->noteTexts().contains("Owner agreed to a demo on Sunday."); }));
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(dossier);
        return bar && bar->text() == "Outreach strategy note logged successfully!";
    }));
    saveScreenshot(root, "e2e_outreach_dossier_en_1280");
    // Back to the outreach page, where the Ambassadors button is visible again and can be found.
    router.pop();

    // The ambassador programme: figures, a refusal, then an acceptance.
    QAbstractButton* ambassadors = outreachWalkButton(root, QStringLiteral("Ambassadors"));
    ASSERT_NE(ambassadors, nullptr);
    QTest::mouseClick(ambassadors, Qt::LeftButton);
    AmbassadorHubScreen* hub = nullptr;
    ASSERT_TRUE(waitFor([&] {
        hub = router.currentPage() ? router.currentPage()->findChild<AmbassadorHubScreen*>() : nullptr;
        if (!hub) hub = qobject_cast<AmbassadorHubScreen*>(router.currentPage());
        // The figures must have arrived and the button must be enabled; a press on a disabled
        // button would do nothing.
        return hub && hub->workspace()->state().ambassadorMetrics.contains("clinics") && hub->submitButton()->isEnabled();
    }));
    EXPECT_EQ(hub->balanceText()->text(), "1,250,000 YER");
    hub->tabs()->setCurrentIndex(1);
    hub->fullNameField()->setText(QStringLiteral("Maha Ali"));
    // The hyphen makes this number break the digits-only rule, which brings the refusal checked
    // below.
    hub->phoneField()->setText(QStringLiteral("77-123"));
    hub->universityField()->setText(QStringLiteral("Sana'a University"));
    hub->facultyField()->setText(QStringLiteral("Medicine"));
    hub->submitButton()->click();
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(hub);
        // The button must be enabled again as well, or the second submit would be lost.
        return bar && bar->kind() == SnackBar::Kind::error && hub->submitButton()->isEnabled();
    }));
    EXPECT_TRUE(SnackBar::current(hub)->text().endsWith("The WhatsApp number may hold digits only."));
    // After the refusal the form is still the open tab, so correcting the phone alone is enough
    // for the second try.
    EXPECT_EQ(hub->tabs()->currentIndex(), 1);
    hub->phoneField()->setText(QStringLiteral("771234567"));
    hub->submitButton()->click();
    // The move from tab 1 to tab 0 marks the acceptance; the bar cannot serve here, as the
    // refusal's may still be showing.
    ASSERT_TRUE(waitFor([&] { return hub->tabs()->currentIndex() == 0; }));
    // The refusal's bar may still be on screen; the success waits behind it.
    const QList<SnackBar*> queued = SnackBar::waiting(hub);
    // Bars queue in order, so the newest is the last one waiting: with the refusal still showing
    // and the success behind it, that is the success. With nothing waiting, the bar on screen is
    // the newest.
    SnackBar* newest = queued.isEmpty() ? SnackBar::current(hub) : queued.last();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->kind(), SnackBar::Kind::success);
    // The installed launcher is global, so it is taken out again to keep this one from serving the
    // tests that follow.
    UrlLauncher::install(nullptr);
}

}  // namespace
