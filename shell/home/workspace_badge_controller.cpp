/*
 * Reads the session's stored workspace values asynchronously and shares them through one app-wide
 * controller held in a static slot. workspaceBadgeEntry fills the slot and starts the load;
 * sign-out or a reset empties it, while holders of the old pointer keep their object.
 * workspaceDisplayName picks the name to show from those values and the user's own.
 */
#include "shell/home/workspace_badge_controller.h"

#include "core/storage/session_store.h"
#include "shell/auth/auth_controller.h"

QCoro::Task<void> WorkspaceBadgeController::load() {
    // Keeps the controller alive across the awaits below, even if the slot is reset meanwhile.
    auto self = shared_from_this();
    const RequestTicket ticket = m_loads.issue();
    WorkspaceBadgeState next;
    try {
        SessionStore& store = SessionStore::instance();
        next.orgId = co_await store.readOrgId();
        next.orgName = co_await store.readOrgName();
        next.clinicId = co_await store.readClinicId();
        next.clinicName = co_await store.readClinicName();
        next.storedRole = co_await store.readRole();
    } catch (...) {
        // The badge then names the workspace from the signed-in user.
        co_return;
    }
    if (!m_loads.accept(ticket) || next == m_state) co_return;
    WorkspaceBadgeState previous = std::move(m_state);
    // Set before the signal, so a receiver that calls state() already sees the new values.
    m_state = std::move(next);
    emit stateChanged(previous, m_state);
}

namespace {

std::shared_ptr<WorkspaceBadgeController>& workspaceBadgeControllerSlot() {
    static std::shared_ptr<WorkspaceBadgeController> slot;
    return slot;
}

}  // namespace

std::shared_ptr<WorkspaceBadgeController> workspaceBadgeEntry() {
    auto& slot = workspaceBadgeControllerSlot();
    if (!slot) {
        slot = std::make_shared<WorkspaceBadgeController>();
        // The weak pointer keeps the hook from prolonging the controller's life, and the
        // comparison keeps a hook left by an earlier controller from dropping its successor.
        authEntry()->addSignOutHook([weak = std::weak_ptr(slot)] {
            if (auto controller = weak.lock(); controller && controller == workspaceBadgeControllerSlot()) resetWorkspaceBadgeEntry();
        });
        slot->load();
    }
    return slot;
}

std::shared_ptr<WorkspaceBadgeController> existingWorkspaceBadgeController() { return workspaceBadgeControllerSlot(); }

void resetWorkspaceBadgeEntry() { workspaceBadgeControllerSlot().reset(); }

QString workspaceDisplayName(const WorkspaceBadgeState& stored, const std::optional<QString>& partnerName,
                             const std::optional<QString>& clinicName) {
    const QString placeholder = QString::fromLatin1(kWorkspacePlaceholderName);
    // The stored clinic name counts only when no organisation name was stored at all: an
    // organisation name stored as empty leads straight on to the user's names.
    const std::optional<QString>& storedName = stored.orgName ? stored.orgName : stored.clinicName;
    if (storedName && !storedName->isEmpty() && *storedName != placeholder) return *storedName;
    if (partnerName) return *partnerName;
    if (clinicName) return *clinicName;
    return placeholder;
}
