/*
 * Turns raw campaign numbers and JSON rows into the shares, names, column counts and aspect ratios
 * that campaign widgets show. The functions are pure: they share no state and can be called in any
 * order. JSON is read through jsonio, mostly after a shape check, so a row that is no object falls
 * back to 0, "Unknown" or an empty list.
 */
#include "features/marketing/ui/campaign_figures.h"

#include "core/models/json_io.h"

#include <cmath>

namespace campaignfigures {

double conversionShare(qint64 converted, qint64 total) {
    if (total < 1) return 0;
    return static_cast<double>(converted) / static_cast<double>(total);
}

qint64 conversionPercent(qint64 converted, qint64 total) {
    if (total < 1) return 0;
    // Integer arithmetic: 1 of 3 is 33, and no rounding of the real share can lift 57 of 100 to 57.00000001.
    return converted * 100 / total;
}

// Both limits are exclusive: 950 px still gives 2 columns, 951 gives 3, and 600 gives 1.
int gridColumns(int windowWidth) {
    if (windowWidth > 950) return 3;
    if (windowWidth > 600) return 2;
    return 1;
}

double cardAspect(int columns) {
    switch (columns) {
        case 3: return 1.45;
        case 2: return 1.35;
        default: return 1.25;
    }
}

double placeholderAspect(int columns) { return columns >= 3 ? 1.45 : 1.3; }

// Held analytics may belong to another campaign: with id 7 held, a page for 9 gets false. A
// running load also gives false, even when the id matches.
bool analyticsLoaded(const MarketingWorkspaceState& state, qint64 campaignId) {
    if (state.isLoading || !state.campaignAnalytics.is_object() || state.campaignAnalytics.empty()) return false;
    const auto id = jsonio::optInteger(state.campaignAnalytics, "id");
    return id && *id == campaignId;
}

double funnelShare(const Json& stage, qint64 totalLeads) {
    if (totalLeads < 1 || !stage.is_object()) return 0;
    return static_cast<double>(jsonio::integer(stage, "count")) / static_cast<double>(totalLeads);
}

double agentShare(const Json& agent) {
    if (!agent.is_object()) return 0;
    const qint64 total = jsonio::integer(agent, "total");
    if (total <= 0) return 0;
    return static_cast<double>(jsonio::integer(agent, "converted")) / static_cast<double>(total);
}

QString agentName(const Json& agent) {
    if (agent.is_object()) {
        const QString first = jsonio::text(agent, "assigned_rep__first_name");
        if (!first.isEmpty()) return first;
        if (auto user = jsonio::optText(agent, "assigned_rep__username")) return *user;
    }
    return QStringLiteral("Unknown");
}

QString governorateName(const Json& row) {
    if (row.is_object()) {
        for (const char* key : {"governorate__name_en", "governorate__name_ar"}) {
            const QString name = jsonio::text(row, key);
            if (!name.isEmpty()) return name;
        }
    }
    return QStringLiteral("Unknown");
}

// Returns a copy, so the result stays valid after the analytics are replaced, and a caller can
// iterate it without a type check.
Json listOf(const Json& analytics, const char* key) {
    if (analytics.is_object()) {
        const auto it = analytics.find(key);
        if (it != analytics.end() && it->is_array()) return *it;
    }
    return Json::array();
}

QString formatDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace campaignfigures
