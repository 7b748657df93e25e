#pragma once

// The state holder of the supervisor's team feed, straight on the ApiClient. Screen-bound: the screens share it
// through teamActivityFeedEntry() and it is retired with the last one; a reply that lands after that publishes
// nothing.
//
//   auto feed = teamActivityFeedEntry();                 // made on first read, page 1 already on its way
//   connect(feed.get(), &TeamActivityFeedController::stateChanged, this, [this](auto& previous, auto& now) {...});
//   feed->applyFilters({{"search", "noor"}});            // started, not awaited
//   const Outcome sent = co_await feed->sendCoachingFeedback(activity.id, text);

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/supervision/state/team_activity_feed_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>

class ApiClient;

class TeamActivityFeedController : public QObject,
                                   public Retirable,
                                   public std::enable_shared_from_this<TeamActivityFeedController> {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    static const QString kCoachingSent;
    // A refusal without a "message" of its own.
    static const QString kCoachingRefused;
    // The fallback for a refusal without a reason, in the user's language.
    static QString coachingRefusedText();

    explicit TeamActivityFeedController(std::shared_ptr<ApiClient> client, TeamActivityFeedState initial = {});

    const TeamActivityFeedState& state() const { return *m_state; }

    // Page 1 replacing the list, or with loadMore the next page appended (not while one is on its way, none is
    // left or page 1 is being fetched again). Never throws. A reply to a request that a newer page 1 has
    // superseded publishes nothing.
    QCoro::Task<void> loadActivities(bool loadMore = false);
    // Merges the values into the filters (an empty or null value removes its key), drops both texts and starts
    // the reload of page 1 without waiting for it.
    void applyFilters(const Json& values);
    // Succeeds when the server accepted the coaching; every record of the id then carries it. Answers its text
    // also once the holder has retired. Never throws.
    QCoro::Task<Outcome> sendCoachingFeedback(qint64 activityId, QString feedback);
    void clearMessages();

  signals:
    void stateChanged(const TeamActivityFeedState& previous, const TeamActivityFeedState& current);

  private:
    void publish(TeamActivityFeedState::Changes changes);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const TeamActivityFeedState> m_state;
    // Every page request takes a ticket; only the newest one's reply publishes.
    LatestRequest m_listLoads;
};
