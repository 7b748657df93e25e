// A representative's road through the lead pipeline against the development backend: sign in through the login
// page, search the board, page on, drag a lead between stages by mouse, open it, move its stage by the sheet,
// delete one of its visits and then the lead itself.
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/delete_lead_dialog.h"
#include "features/marketing/ui/delete_visit_record_dialog.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "shell/ui/staggered_list.h"
#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/lead_stage_filter.h"
#include "features/marketing/ui/lead_timeline_entry.h"
#include "features/marketing/ui/pipeline_board_screen.h"
#include "features/marketing/ui/pipeline_board_view.h"
#include "features/marketing/ui/pipeline_column.h"
#include "features/marketing/ui/stage_update_sheet.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/e2e/leads/lead_walks_fixture.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

// Walks a single lead through the board and its detail page. Each step acts on a widget and then
// polls the shared workspace state, the router or the page until the effect shows, because replies
// come later through the event loop. The lead is carried from step to step by its id and looked up
// again in the current list each time. The lookup gives a pointer into the list passed in, or null
// when no lead has the id, so a result belongs to that one list and is not kept across a reload.
const Lead* findLeadIn(const QList<Lead>& leads, const QString& id) {
    for (const Lead& lead : leads)
        if (lead.id == id) return &lead;
    return nullptr;
}

// One long test, because every part needs what the last one left: the lead picked for the drag is
// the one later opened, moved by the sheet, stripped of a visit and deleted. Most checks are fatal
// for the same reason, since the steps after a failed one would have nothing to act on.
TEST_F(LeadWalks, ARepresentativeSearchesDragsOpensAndDeletesALead) {
    RootApp* root = app->root();
    AppRouter& router = app->router();
    // A fatal assertion inside a helper only returns from the helper, so the macro is needed to
    // end the test here when the sign-in fails.
    ASSERT_NO_FATAL_FAILURE(app->signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));

    router.go(QStringLiteral("/marketing/pipeline"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PipelineBoardScreen*>(router.currentPage()) != nullptr; }));
    auto* board = qobject_cast<PipelineBoardScreen*>(router.currentPage());
    auto workspace = marketingWorkspaceEntry();
    // Waits for a full first page as well as for the end of loading. The check for 40 leads after
    // the second page builds on these 20.
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && workspace->state().leads.size() >= 20; }));
    settle();
    saveScreenshot(root, QStringLiteral("e2e_pipeline_list_1280_en"));
    switchLanguageForTests(QStringLiteral("ar"));
    root->resize(600, 860);
    settle();
    saveScreenshot(root, QStringLiteral("e2e_pipeline_list_600_ar"));
    // Language and size go back before the walk goes on, since a later check reads the stage text
    // in English and the board is used at its full width.
    switchLanguageForTests(QStringLiteral("en"));
    root->resize(1280, 860);
    settle();

    // Two bursts of typing with a short gap between them: one first-page load for the pause after them.
    int firstPageLoads = 0;
    // The context object of the connection below. It is declared after the count the lambda writes
    // to, so it is destroyed first and takes the connection with it while the count still exists.
    QObject counter;
    QObject::connect(workspace.get(), &MarketingWorkspaceController::stateChanged, &counter,
                     [&](const MarketingWorkspaceState& before, const MarketingWorkspaceState& now) {
                         // Counts only the moment a load starts with an empty list. Loading a
                         // further page is tracked by isLoadingMore and is not counted, nor is a
                         // reload that keeps its leads on screen.
                         if (!before.isLoading && now.isLoading && now.leads.isEmpty()) ++firstPageLoads;
                     });
    // The gap of 200 ms has to be shorter than the pause the search waits for. A load after each
    // burst would bring the count to 2, while one load after "Al-Noor" leaves it at 1.
    QTest::keyClicks(board->searchField(), QStringLiteral("Al-"));
    QTest::qWait(200);
    QTest::keyClicks(board->searchField(), QStringLiteral("Noor"));
    ASSERT_TRUE(waitFor([&] { return firstPageLoads == 1 && !workspace->state().isLoading; }));
    // The wait above ends at the first load, so a second one that starts late would go unseen
    // without this extra time.
    QTest::qWait(700);
    EXPECT_EQ(firstPageLoads, 1);
    // Without this the loop below would pass on an empty list, having checked nothing.
    ASSERT_FALSE(workspace->state().leads.isEmpty());
    for (const Lead& lead : workspace->state().leads)
        EXPECT_TRUE((lead.facilityName + lead.phyName).contains(QStringLiteral("Al-Noor"))) << lead.id.toStdString();

    // Back to every lead, then down to the second page.
    board->searchField()->clear();
    // Clearing the field is one more change of the search, so the count goes from 1 to 2.
    ASSERT_TRUE(waitFor([&] { return firstPageLoads == 2 && !workspace->state().isLoading; }));
    settle();
    QScrollBar* bar = board->listView()->verticalScrollBar();
    // Reaching the end of the scroll range is what asks for the next page; no button is pressed.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return workspace->state().leadsPage >= 2 && !workspace->state().isLoadingMore; }));
    EXPECT_GE(workspace->state().leads.size(), 40);

    // In the board, a lead of "new" that has visits goes to "demo" by mouse.
    board->setViewMode(PipelineBoardScreen::ViewMode::kanban);
    settle();
    PipelineColumn* fresh = board->boardView()->column(QStringLiteral("new"));
    int row = -1;
    QString id;
    // Looks for a row whose lead has visits, because one of them is deleted near the end of the
    // walk. The stage is checked on the workspace's own lead and not inferred from the column it
    // is shown in.
    for (int i = 0; i < fresh->filter()->rowCount(); ++i) {
        const QString candidate = fresh->view()->leadIdAt(fresh->filter()->index(i, 0));
        const Lead* lead = findLeadIn(workspace->state().leads, candidate);
        if (lead && !lead->activities.empty() && lead->pipelineStage == QLatin1String("new")) {
            row = i;
            id = candidate;
            break;
        }
    }
    ASSERT_GE(row, 0) << "a new lead with visits";
    // The row has to be scrolled into view first: its rectangle is measured in viewport
    // coordinates, and the press must land inside the viewport.
    fresh->view()->scrollTo(fresh->filter()->index(row, 0));
    settle();
    QWidget* viewport = fresh->view()->viewport();
    const QPoint grab = fresh->view()->visualRect(fresh->filter()->index(row, 0)).center();
    PipelineColumn* demo = board->boardView()->column(QStringLiteral("demo"));
    // Brings the target column into view before the press. The grab point is relative to the
    // source list's viewport, so moving the board does not change it.
    board->boardView()->ensureWidgetVisible(demo);
    settle();
    // Press without release or movement: the card lifts after being held, and the picture under
    // the pointer shows that the drag has begun.
    QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->boardView()->dragPicture() != nullptr; }, 5000))
        << "a held press lifts the card";
    // The widget that got the press keeps receiving the mouse events, so the drop point is given
    // in its coordinates. A point 170, 200 inside the target column goes to screen coordinates and
    // back, and may lie outside the source viewport.
    const QPoint over = viewport->mapFromGlobal(demo->mapToGlobal(QPoint(170, 200)));
    QTest::mouseMove(viewport, over);
    saveScreenshot(root, QStringLiteral("e2e_pipeline_drag_en"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
    // Looks up the lead afresh on each try and asks for the new stage and the end of loading
    // together, so a stage seen while a load is still running does not count.
    ASSERT_TRUE(waitFor([&] {
        const Lead* lead = findLeadIn(workspace->state().leads, id);
        return !workspace->state().isLoading && lead && lead->pipelineStage == QLatin1String("demo");
    })) << "after the reload, from the backend";
    settle();

    // Open it from its new column.
    demo = board->boardView()->column(QStringLiteral("demo"));
    int demoRow = -1;
    for (int i = 0; i < demo->filter()->rowCount(); ++i)
        if (demo->view()->leadIdAt(demo->filter()->index(i, 0)) == id) demoRow = i;
    ASSERT_GE(demoRow, 0);
    demo->view()->scrollTo(demo->filter()->index(demoRow, 0));
    settle();
    const QPoint tap = demo->view()->visualRect(demo->filter()->index(demoRow, 0)).center();
    QTest::mouseClick(demo->view()->viewport(), Qt::LeftButton, {}, tap);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LeadDetailScreen*>(router.currentPage()) != nullptr; }));
    auto* detail = qobject_cast<LeadDetailScreen*>(router.currentPage());
    EXPECT_EQ(detail->leadId(), id);
    settle();
    ASSERT_TRUE(waitFor([&] { return !detail->sections()->isAnimating(); }));  // the sections have entered
    saveScreenshot(root, QStringLiteral("e2e_lead_detail_1280_en"));
    switchLanguageForTests(QStringLiteral("ar"));
    root->resize(600, 860);
    settle();
    saveScreenshot(root, QStringLiteral("e2e_lead_detail_600_ar"));
    switchLanguageForTests(QStringLiteral("en"));
    root->resize(1280, 860);
    settle();

    // The stage sheet moves it on.
    QTest::mouseClick(detail->stageCard(), Qt::LeftButton);
    StageUpdateSheet* sheet = nullptr;
    // Several sheets can hang under the root at once, and a closed one may still be there. Only a
    // sheet that is not finished and has the stage content is taken.
    ASSERT_TRUE(waitFor([&] {
        for (BottomSheet* open : root->findChildren<BottomSheet*>())
            if (auto* found = qobject_cast<StageUpdateSheet*>(open->content()); found && !open->isFinished()) sheet = found;
        return sheet != nullptr;
    }));
    QTest::qWait(300);
    QTest::mouseClick(sheet->row(QStringLiteral("negotiating")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return detail->stageText()->text() == QStringLiteral("NEGOTIATING"); }));

    // One of its visits goes, from the context menu of its entry.
    const int visits = static_cast<int>(detail->timeline()->findChildren<LeadTimelineEntry*>().size());
    ASSERT_GT(visits, 0);
    LeadTimelineEntry* entry = detail->timeline()->findChildren<LeadTimelineEntry*>().front();
    // The event is built by hand and sent straight to the entry, with the same point given in the
    // entry's own coordinates and in those of the screen.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(60, 20), entry->mapToGlobal(QPoint(60, 20)));
    QApplication::sendEvent(entry, &menu);
    DeleteVisitRecordDialog* visitDialog = nullptr;
    // The assignment inside the condition keeps the dialog found by the last try for the click
    // that follows.
    ASSERT_TRUE(waitFor([&] { return (visitDialog = root->findChild<DeleteVisitRecordDialog*>()) != nullptr; }));
    QTest::mouseClick(visitDialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return static_cast<int>(detail->timeline()->findChildren<LeadTimelineEntry*>().size()) == visits - 1;
    }));

    // And then the lead: the page closes.
    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    DeleteLeadDialog* leadDialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (leadDialog = root->findChild<DeleteLeadDialog*>()) != nullptr; }));
    QTest::mouseClick(leadDialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/pipeline"); }));
    // The absence of the id is checked only once no load is running, so that an unfinished list
    // does not pass for a deletion.
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading; }));
    EXPECT_EQ(findLeadIn(workspace->state().leads, id), nullptr);
}

}  // namespace
