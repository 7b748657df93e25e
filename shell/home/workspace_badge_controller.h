#pragma once

#include "core/async/latest_request.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The workspace values stored with the session, as read once for the badge.
struct WorkspaceBadgeState {
    std::optional<QString> orgId;
    std::optional<QString> orgName;
    std::optional<QString> clinicId;
    std::optional<QString> clinicName;
    std::optional<QString> storedRole;

    friend bool operator==(const WorkspaceBadgeState&, const WorkspaceBadgeState&) = default;
};

class WorkspaceBadgeController : public QObject, public std::enable_shared_from_this<WorkspaceBadgeController> {
    Q_OBJECT
public:
    WorkspaceBadgeController() = default;

    const WorkspaceBadgeState& state() const { return m_state; }

    // Reads the five stored values one after the other and publishes them in one change. A failing read ends
    // the load with the state as it was.
    QCoro::Task<void> load();

signals:
    void stateChanged(const WorkspaceBadgeState& previous, const WorkspaceBadgeState& current);

private:
    WorkspaceBadgeState m_state;
    // Only the newest read publishes, so an older one ending later cannot bring back values since changed.
    LatestRequest m_loads;
};

// The app-wide entry: created on the first read, which starts the load. Signing out drops it (a sign-out hook
// registered at creation), so the next account's badge reads the store afresh.
std::shared_ptr<WorkspaceBadgeController> workspaceBadgeEntry();
std::shared_ptr<WorkspaceBadgeController> existingWorkspaceBadgeController();
void resetWorkspaceBadgeEntry();

// The name the badge shows: the stored organisation name, else the stored clinic name; when that is missing,
// empty or the placeholder, the user's partner name, else the user's clinic name, else the placeholder.
QString workspaceDisplayName(const WorkspaceBadgeState& stored, const std::optional<QString>& partnerName,
                             const std::optional<QString>& clinicName);
inline constexpr const char* kWorkspacePlaceholderName = "Rezurazeve Zadava Rezuzoz";
