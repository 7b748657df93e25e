/*
 * Fetches the team's activity list page by page, narrows it by filters and posts a manager's
 * feedback on one activity. State changes go through publish, which swaps in a new immutable
 * record and then emits the old and the new one. A list load takes a ticket from m_listLoads, and
 * its reply is dropped when a newer load was issued or the holder has retired; feedback takes no
 * ticket and runs beside the loads. Both coroutines call shared_from_this, so a shared_ptr must
 * own the controller before either is started.
 */
#include "features/supervision/state/team_activity_feed_controller.h"

#include "core/l10n/bilingual.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/network/path_segment.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "features/supervision/data/team_activity_page.h"

#include <utility>

const QString TeamActivityFeedController::kCoachingSent =
    QStringLiteral("Coaching guidance sent and notification dispatched!");
const QString TeamActivityFeedController::kCoachingRefused = QStringLiteral("Coaching was not delivered.");

QString TeamActivityFeedController::coachingRefusedText() {
    return tr2(kCoachingRefused, QStringLiteral("لم يتم إرسال التوجيه."));
}

TeamActivityFeedController::TeamActivityFeedController(std::shared_ptr<ApiClient> client, TeamActivityFeedState initial)
    : m_client(std::move(client)), m_state(std::make_shared<const TeamActivityFeedState>(std::move(initial))) {}

// m_state is swapped before the signal goes out, so a slot that reads state() already sees the new
// record.
void TeamActivityFeedController::publish(TeamActivityFeedState::Changes changes) {
    auto record = std::make_shared<const TeamActivityFeedState>(m_state->copyWith(std::move(changes)));
    // Both records stay alive for the whole emission, also when a watcher starts a load from its slot.
    const auto previous = std::exchange(m_state, record);
    emit stateChanged(*previous, *record);
}

QCoro::Task<void> TeamActivityFeedController::loadActivities(bool loadMore) {
    // Holds the controller until the coroutine ends, because callers such as applyFilters drop the
    // returned task without awaiting it.
    const auto keep = shared_from_this();
    qint64 pageToFetch = 1;
    if (loadMore) {
        // A further page of a list that is being fetched again would belong to the list before it.
        if (!m_state->hasMore || m_state->isLoadingMore || m_state->isLoading) co_return;
        // The stored page moves only on a successful reply: with page 2 held, a failed request for
        // page 3 is followed by another for page 3.
        pageToFetch = m_state->page + 1;
    }
    // Page 1 supersedes a further page still on its way: that page belongs to the list it replaces.
    const RequestTicket ticket = m_listLoads.issue();
    if (loadMore) {
        publish({.isLoadingMore = true});
    } else {
        // The old rows go at once, while the kpis stay until the reply brings new ones.
        // isLoadingMore is lowered here because a superseded further page returns without
        // publishing and could not lower it itself.
        publish({.isLoading = true,
                 .isLoadingMore = false,
                 .activities = std::vector<FieldVisitRecord>{},
                 .activitiesFailed = false});
    }
    // Asked after the await on both the success and the failure path, since a newer load or the
    // retirement may have come while the request was out.
    const auto current = [this, ticket] { return m_listLoads.accept(ticket) && !isRetired(); };

    Json params = Json::object();
    params["page"] = pageToFetch;
    // Filters are written after the page number, so a filter keyed "page" would replace it.
    for (const auto& [key, value] : m_state->filters.items()) params[key] = value;
    const QUrlQuery query = apiQuery(params);

    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/team/activities/"), query);
        if (!current()) co_return;
        if (!isSuccessEnvelope(reply.body)) {
            publish({.isLoading = false, .isLoadingMore = false});
            co_return;
        }
        const auto data = reply.body.find("data");
        // A success envelope without "data" is parsed from a null Json instead of being treated as
        // a failure.
        TeamActivityPage page = TeamActivityPage::fromJson(data == reply.body.end() ? Json() : *data);
        std::vector<FieldVisitRecord> list;
        if (loadMore) {
            // The published record is const, so the held rows are copied and the new page's rows
            // are moved in behind them: 20 held and 5 fetched give 25 in the next state.
            list = m_state->activities;
            list.insert(list.end(), std::make_move_iterator(page.activities.begin()),
                        std::make_move_iterator(page.activities.end()));
        } else {
            list = std::move(page.activities);
        }
        publish({.isLoading = false,
                 .isLoadingMore = false,
                 .page = pageToFetch,
                 .hasMore = page.hasMore,
                 .kpis = page.kpis,
                 .activities = std::move(list)});
    } catch (...) {
        if (!current()) co_return;
        const std::exception_ptr error = std::current_exception();
        reportError(error);
        // Only a failed page 1 marks the list as failed; after a failed further page the rows
        // already loaded stay and just the error text is added.
        publish({.isLoading = false,
                 .isLoadingMore = false,
                 .activitiesFailed = !loadMore,
                 .errorMessage = mapApiFailure(error).message()});
    }
}

// With {"search": "noor"} held, the values {"search": "", "has_feedback": "pending"} leave
// {"has_feedback": "pending"}. Values that are not an object change no filter, but the reload
// still starts.
void TeamActivityFeedController::applyFilters(const Json& values) {
    Json merged = m_state->filters.is_object() ? m_state->filters : Json::object();
    if (values.is_object()) {
        for (auto it = values.begin(); it != values.end(); ++it) merged[it.key()] = it.value();
    }
    Json kept = Json::object();
    for (auto it = merged.begin(); it != merged.end(); ++it) {
        if (!it.value().is_null() && !apiValueText(it.value()).isEmpty()) kept[it.key()] = it.value();
    }
    // Must come before the load, which reads the filters from the state when it builds its query.
    publish({.page = 1, .filters = std::move(kept), .clearMessages = true});
    loadActivities();
}

// feedback is taken by value so that it outlives the await: it is sent first and written into the
// matching rows after the reply.
QCoro::Task<Outcome> TeamActivityFeedController::sendCoachingFeedback(qint64 activityId, QString feedback) {
    const auto keep = shared_from_this();
    publish({.isSubmittingFeedback = true, .clearMessages = true});
    Json body = Json::object();
    body["manager_feedback"] = feedback.toStdString();
    try {
        const ApiReply reply = co_await m_client->post(
            QStringLiteral("marketing/team/activities/") + requestPathSegment(activityId) + QStringLiteral("/feedback/"),
            body);
        if (!isSuccessEnvelope(reply.body)) {
            // The supervisor is told why, where they are, in the words of every other refusal.
            const auto message = replyMessage(reply.body);
            // A message made only of spaces counts as no reason, so the fallback text takes its
            // place.
            const QString reason = message && !message->trimmed().isEmpty() ? *message : coachingRefusedText();
            QString refused = refusalText(reason);
            publish({.isSubmittingFeedback = false, .errorMessage = refused});
            co_return Outcome::failure(std::move(refused));
        }
        // Answered also once the feed has closed: its holder publishes nothing then, the user still hears it.
        if (isRetired()) co_return Outcome::success(kCoachingSent);
        // The rows are read after the reply, so a list reloaded in the meantime is the one that
        // gets patched. If the id is no longer in it, no row changes and the call still succeeds.
        std::vector<FieldVisitRecord> list = m_state->activities;
        for (FieldVisitRecord& record : list) {
            if (record.id == activityId) record = record.withManagerFeedback(feedback);
        }
        publish({.isSubmittingFeedback = false, .activities = std::move(list), .successMessage = kCoachingSent});
        co_return Outcome::success(kCoachingSent);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Worked out before the retirement check because the caller gets this text either way;
        // reporting and publishing are left out once the holder has retired.
        QString message = mapApiFailure(error).message();
        if (!isRetired()) {
            reportError(error);
            publish({.isSubmittingFeedback = false, .errorMessage = message});
        }
        co_return Outcome::failure(std::move(message));
    }
}

void TeamActivityFeedController::clearMessages() { publish({.clearMessages = true}); }
