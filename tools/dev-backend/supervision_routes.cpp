/*
 * Serves the team's visits to a supervisor and lets coaching text be written onto one of them.
 * Registration first edits a few seeded visits, then adds two routes that hold the same
 * MarketingData. Each request gathers fresh pointers into the leads' activities, so feedback lands
 * in the stored visit and the next feed request counts it as coached. Rows are copied before their
 * date is altered for display, which leaves the stored date as it was.
 */
#include "tools/dev-backend/supervision_routes.h"

#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/marketing_data.h"

#include <QDate>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

using nlohmann::ordered_json;

namespace {

constexpr int teamFeedPageSize = 20;

// A missing or null key gives empty text, a string comes back without quotes, and another value as
// its JSON form, so 12 becomes "12". A non-object finds no key either, so a request body of that
// kind is treated as one without feedback.
QString teamFeedText(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

// Every visit of every lead, newest first.
std::vector<ordered_json*> teamFeedVisits(MarketingData& data) {
    std::vector<ordered_json*> visits;
    for (auto& lead : data.leads) {
        auto found = lead.find("activities");
        if (found == lead.end() || !found->is_array()) continue;
        // These pointers reach into the leads' own arrays and hold just while no visit is added or
        // removed, so callers gather them anew for each request.
        for (auto& visit : *found) visits.push_back(&visit);
    }
    std::stable_sort(visits.begin(), visits.end(), [](const ordered_json* a, const ordered_json* b) {
        // The stamps are compared as text, which matches time order as long as they share one
        // year-first format. The stable sort leaves equal stamps in lead order, so pages do not
        // shuffle between requests.
        return teamFeedText(*a, "created_at") > teamFeedText(*b, "created_at");
    });
    return visits;
}

bool teamFeedMatches(const ordered_json& visit, const QString& search) {
    if (search.isEmpty()) return true;
    QString repName;
    const auto rep = visit.find("rep_details");
    if (rep != visit.end() && rep->is_object()) repName = teamFeedText(*rep, "full_name");
    for (const QString& field : {teamFeedText(visit, "lead_name"), teamFeedText(visit, "lead_facility"), repName,
                                 teamFeedText(visit, "notes")}) {
        if (field.contains(search, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// The feed shows when a visit happened: the seeded date alone would read as midnight.
ordered_json teamFeedShown(const ordered_json& visit) {
    ordered_json shown = visit;
    const QString when = teamFeedText(visit, "check_in_time");
    const QString created = teamFeedText(visit, "created_at");
    // A bare date such as "2026-12-16" has 10 characters; a longer text already carries a time and
    // is kept. The check-in time is preferred over the creation stamp.
    if (teamFeedText(visit, "scheduled_date").size() <= 10)
        shown["scheduled_date"] = (when.isEmpty() ? created : when).toStdString();
    return shown;
}

// A few visits carry what a real team writes: Arabic notes, a long report, a visit logged today.
void teamFeedSeed(MarketingData& data) {
    const std::vector<ordered_json*> visits = teamFeedVisits(data);
    // The highest index written below is 6, so a short list must leave here.
    if (visits.size() < 8) return;
    (*visits[1])["notes"] = "الطبيب مهتم بالعرض الجديد ويطلب عينات إضافية من خط القلب قبل نهاية الشهر.";
    (*visits[3])["notes"] =
        "Long meeting with the procurement head and two of the clinic's physicians. They compared our price sheet "
        "with the competitor's offer line by line, asked for Net-30 terms on the first order, wanted to know how "
        "fast a replacement reaches them when a shipment arrives damaged, and asked for a short demo for the "
        "nursing staff. I promised an answer on the terms by Sunday and booked the demo for next Tuesday morning.";
    (*visits[5])["lead_facility"] = "مستشفى الأمل التخصصي";
    (*visits[6])["lead_facility"] = "";
    (*visits[6])["lead_name"] = "";
}

}  // namespace

void registerSupervisionRoutes(DevBackend& backend) {
    std::shared_ptr<MarketingData> data = sharedMarketingData(backend);
    if (!data) return;
    teamFeedSeed(*data);
    DevBackend* b = &backend;

    backend.route("GET", "marketing/team/activities/", [b, data](const DevRequest& request) {
        if (!b->requireAccount(request)) return DevBackend::unauthorized();
        const QString search = request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
        const bool pendingOnly =
            request.query.queryItemValue(QStringLiteral("has_feedback")) == QLatin1String("pending");
        // A missing or unreadable page parses to 0 and becomes page 1, which also keeps the offset
        // below from going negative.
        const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());

        const std::vector<ordered_json*> visits = teamFeedVisits(*data);
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        qint64 total = 0, todayCount = 0, pending = 0, verified = 0;
        std::vector<const ordered_json*> matching;
        for (const ordered_json* visit : visits) {
            // The headline numbers are counted before the filter and the search, so they describe
            // the whole team whatever is being searched.
            ++total;
            // A prefix test, so a date with a time behind it counts for today just as a bare date
            // does.
            todayCount += teamFeedText(*visit, "scheduled_date").toStdString().rfind(today, 0) == 0;
            const bool coached = !teamFeedText(*visit, "manager_feedback").isEmpty();
            pending += !coached;
            verified += visit->value("is_gps_verified", false);
            if (pendingOnly && coached) continue;
            if (teamFeedMatches(*visit, search)) matching.push_back(visit);
        }
        ordered_json activities = ordered_json::array();
        // Page 3 starts at 40 and shows up to 20 rows. A page past the end gives an empty list and
        // has_more false.
        const size_t from = static_cast<size_t>(page - 1) * teamFeedPageSize;
        for (size_t i = from; i < matching.size() && i < from + teamFeedPageSize; ++i)
            activities.push_back(teamFeedShown(*matching[i]));
        // Rounded to one decimal: 2 verified of 3 gives round(666.67) = 667, then 66.7. No visits
        // gives 0 without dividing.
        const double share =
            total ? std::round(1000.0 * static_cast<double>(verified) / static_cast<double>(total)) / 10.0 : 0.0;
        ordered_json body = {{"kpis",
                              {{"total_visits", total},
                               {"visits_today", todayCount},
                               {"pending_coaching_feedback", pending},
                               {"gps_verified_percentage", share}}},
                             {"activities", std::move(activities)},
                             {"total_records", matching.size()},
                             {"has_more", from + teamFeedPageSize < matching.size()}};
        return DevReply::json(200, DevBackend::envelope(std::move(body)));
    });

    backend.route("POST", "marketing/team/activities/:id/feedback/", [b, data](const DevRequest& request) {
        if (!b->requireAccount(request)) return DevBackend::unauthorized();
        const QString feedback = teamFeedText(request.json(), "manager_feedback").trimmed();
        if (feedback.isEmpty())
            return DevReply::json(200, {{"status", "error"}, {"message", "Write the coaching text first."}});
        // Text that is not a number parses to 0. On a match, an earlier coaching text is replaced.
        const qint64 id = request.param(QStringLiteral("id")).toLongLong();
        for (ordered_json* visit : teamFeedVisits(*data)) {
            if ((*visit)["id"] != id) continue;
            (*visit)["manager_feedback"] = feedback.toStdString();
            return DevReply::json(200, {{"status", "success"}, {"message", "Coaching delivered to the rep."}});
        }
        return DevBackend::failure(404, QStringLiteral("Activity not found."));
    });
}
