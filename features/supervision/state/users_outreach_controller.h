#pragma once

// The state holder of the new users outreach centre and its sheets. Screen-bound: usersOutreachEntry() makes it
// (and starts a page-1 load) for the first screen and retires it with the last; a reply that lands afterwards
// publishes nothing.
//
//   auto outreach = usersOutreachEntry();
//   connect(outreach.get(), &UsersOutreachController::stateChanged, this, [this](auto& before, auto& now) {...});
//   outreach->applyFilters({{"q", "ali"}, {"timeframe", "week"}});

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/supervision/data/users_outreach_repository.h"
#include "features/supervision/state/users_outreach_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

class UsersOutreachController : public QObject,
                                public Retirable,
                                public std::enable_shared_from_this<UsersOutreachController> {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    explicit UsersOutreachController(std::shared_ptr<UsersOutreachRepository> repository,
                                     UsersOutreachState initial = {});

    const UsersOutreachState& state() const { return *m_state; }

    // Page 1 replaces the list; loadMore appends the next page, unless none is left or one is on its way. Only
    // the newest request publishes: page 1 supersedes a next page on its way, and no next page starts while
    // page 1 is on its way.
    QCoro::Task<void> loadUsers(bool loadMore = false);
    // Merges the filters, drops null and "" values, clears selection and texts, and starts a page-1 load.
    void applyFilters(const Json& filters);
    void toggleSelection(qint64 userId);
    void selectAll();
    void clearSelection();
    // Each answers its own text as soon as the server has, also once the centre has closed; the list reloads
    // behind the answer. A failure without a text, sending nothing, while a conversion runs or (bulk) with nothing
    // selected.
    QCoro::Task<Outcome> bulkCreateLeads(std::optional<qint64> campaignId, QString classification);
    QCoro::Task<Outcome> createLeadForUser(qint64 userId, std::optional<qint64> campaignId, QString classification);
    QCoro::Task<Outcome> logOutreach(qint64 userId, QString status, QString notes);
    QCoro::Task<std::optional<WhatsAppOutreachPayload>> fetchWhatsAppPayload(qint64 userId, QString templateKind);
    void clearMessages();

  signals:
    void stateChanged(const UsersOutreachState& previous, const UsersOutreachState& current);

  private:
    Outcome reloadedAfter(Outcome done);
    void publish(UsersOutreachState::Changes changes);
    // Reports the failure being handled and returns its text.
    QString failureText();

    std::shared_ptr<UsersOutreachRepository> m_repository;
    std::shared_ptr<const UsersOutreachState> m_state;
    LatestRequest m_listLoads;
};
