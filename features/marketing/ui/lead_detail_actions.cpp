// What the lead detail's buttons, sheet and dialogs do.
#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "features/marketing/data/external_links.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/ui/delete_lead_dialog.h"
#include "features/marketing/ui/delete_visit_record_dialog.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/stage_update_sheet.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/external_links.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

// Turns a launch that answers with a bool into a plain task for startDetached; the answer is
// dropped. The task is taken by value, so it lives in this coroutine's frame until it has
// finished.
QCoro::Task<void> ignoreAnswer(QCoro::Task<bool> task) { co_await std::move(task); }

}  // namespace

void LeadDetailScreen::showActionResult(const QString& text) { SnackBar::showError(this, text); }

void LeadDetailScreen::callLead(const QString& phone) {
    if (phone.isEmpty()) {
        showActionResult(QStringLiteral("No phone number available for this lead."));
        return;
    }
    startDetached(ignoreAnswer(launchPhoneCall(phone)));
}

void LeadDetailScreen::openWhatsApp(const QString& phone, const QString& name) {
    if (phone.isEmpty()) {
        showActionResult(QStringLiteral("No phone number available for WhatsApp."));
        return;
    }
    const QString greeting = tr2(QStringLiteral("Hello Dr. ") + name + QStringLiteral(", reaching out from Vantora..."),
                                 QStringLiteral("مرحباً د. ") + name + QStringLiteral("، أتواصل معك من منظومة فانتورا..."));
    // The leading :: picks the free function. Without it the name would mean this method, which
    // returns nothing to wait for.
    startDetached(ignoreAnswer(::openWhatsApp(phone, greeting)));
}

void LeadDetailScreen::openMap(const Lead& lead) {
    // The coordinates win over a stored link; the launcher opens web links only.
    if (!lead.gpsCoordinates.isEmpty()) {
        startDetached(ignoreAnswer(launchWebUrl(mapsSearchLink(lead.gpsCoordinates))));
    } else if (!lead.googleMapsUrl.isEmpty()) {
        startDetached(ignoreAnswer(launchWebUrl(lead.googleMapsUrl)));
    } else {
        showActionResult(tr2("No GPS or Maps URL mapped for this lead.", "لا توجد إحداثيات أو رابط خرائط لهذا العميل."));
    }
}

void LeadDetailScreen::copyContact(const Lead& lead) {
    // An empty field still leaves its line break, so the facility, the physician and the phone
    // number keep their order and place.
    QGuiApplication::clipboard()->setText(lead.facilityName + QLatin1Char('\n') + lead.phyName + QLatin1Char('\n') +
                                          lead.phoneNumber);
    // Blue, not the navy of a plain notice.
    SnackBar::show(this, tr2("Copied!", "تم النسخ!"), SnackBar::Kind::primary);
}

void LeadDetailScreen::openStageSheet() {
    if (!m_lead) return;
    QPointer<LeadDetailScreen> self(this);
    // A copy, because m_lead may be replaced by a reload while the sheet is open. The choice is
    // then compared with the stage the sheet was opened with.
    const Lead lead = *m_lead;
    StageUpdateSheet::open(this, lead.pipelineStage, [self, lead](const QString& key) {
        if (self) self->updateStage(lead, key);
    });
}

// The sheet is searched for in the whole window and recognised by its content, so other bottom
// sheets stay open. It closes before the stages are compared: choosing the current stage just
// closes it and sends nothing.
void LeadDetailScreen::updateStage(const Lead& lead, const QString& stage) {
    for (BottomSheet* sheet : window()->findChildren<BottomSheet*>()) {
        if (qobject_cast<StageUpdateSheet*>(sheet->content()) && !sheet->isFinished()) sheet->close();
    }
    if (stage == lead.pipelineStage) return;
    // The lambda holds its own share of the workspace and copies of the id and stage, so it
    // depends on neither the page nor the lead passed in.
    tellOutcomeWhenDone(this, m_workspace.get(),
                        [workspace = m_workspace, id = lead.id, stage] { return workspace->updateLeadStage(id, stage); });
}

void LeadDetailScreen::confirmDeleteVisit(qint64 visitId) {
    const QString key = QString::number(visitId);
    // The guard is keyed by the visit's id, so deletions of different visits may run side by side
    // while a second one of the same visit is turned away.
    if (m_deletingVisits.isBusy(key)) return;
    QPointer<LeadDetailScreen> self(this);
    auto workspace = m_workspace;
    DeleteVisitRecordDialog::open(this, [self, workspace, visitId, key] {
        if (!self) return;
        // A second dialog for the same record confirms nothing while the first one's DELETE runs.
        BusyGuard::Hold hold = self->m_deletingVisits.tryHold(key);
        if (!hold) return;
        // The timeline follows the reload; the page says how the deletion went.
        startDetached([](BusyGuard::Hold hold, QPointer<QWidget> page,
                         std::shared_ptr<MarketingWorkspaceController> workspace, qint64 visitId) -> QCoro::Task<void> {
            // The running lambda is a coroutine, so it captures nothing and gets all it needs as
            // parameters: those are kept in its frame, whereas captures would go with the
            // temporary lambda at the first suspension. The inner [&] refers to that frame, which
            // outlives the wait.
            co_await tellingOutcome(page, workspace.get(), [&] { return workspace->deleteVisitRecord(visitId); });
            hold.release();
        }(std::move(hold), QPointer<QWidget>(self.data()), workspace, visitId));
    });
}

void LeadDetailScreen::openDeleteLead() {
    // Stops only the opening of a new dialog. Dialogs that are already open are held back in
    // confirmDelete.
    if (m_deleting.isBusy()) return;
    QPointer<LeadDetailScreen> self(this);
    DeleteLeadDialog::open(this, [self] {
        if (self) self->confirmDelete();
    });
}

void LeadDetailScreen::confirmDelete() {
    // Also a second dialog opened before the first was confirmed sends nothing while the DELETE runs.
    BusyGuard::Hold hold = m_deleting.tryHold();
    if (!hold) return;
    QPointer<LeadDetailScreen> self(this);
    auto workspace = m_workspace;
    // Copied along with the workspace, so the request no longer needs the page once it has
    // started.
    const QString id = m_id;
    startDetached([](BusyGuard::Hold hold, QPointer<LeadDetailScreen> self,
                     std::shared_ptr<MarketingWorkspaceController> workspace, QString id) -> QCoro::Task<void> {
        // The bars live in the window: they outlast this page, which closes once the lead is gone.
        const Outcome deleted = co_await tellingOutcome(self, workspace.get(), [&] { return workspace->deleteLead(id); });
        // Given back after success and failure alike, and before the page may close, so that a
        // failed deletion can be tried again.
        hold.release();
        // The page may have gone during the wait. After a failure it stays open with its lead.
        if (!self || !deleted) co_return;
        if (AppRouter* router = AppRouter::of(self)) router->closePage(self);
    }(std::move(hold), self, workspace, id));
}
