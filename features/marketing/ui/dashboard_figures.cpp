/*
 * Turns the dashboard reply, the session and the leads into plain values that widgets can show as
 * they are. kpisOf narrows the reply to one object, and figureTiles looks up its keys there
 * through figureText, which supplies a fallback for unusable values. Nothing is stored between
 * calls, and labels are picked when a list is built, so a change of language needs a fresh call.
 */
#include "features/marketing/ui/dashboard_figures.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"

namespace dashboard {

// Returns an object by value in every case, so callers can look up keys without a null check and
// keep the result after the reply is gone.
Json kpisOf(const Json& dashboard) {
    const Json* data = jsonio::member(dashboard, "data");
    if (!data || !data->is_object()) return Json::object();
    const Json* kpis = jsonio::member(*data, "kpis");
    return kpis && kpis->is_object() ? *kpis : Json::object();
}

QString roleChipText(const QString& role) {
    // QString::replace edits in place, so the work is done on a copy of the caller's role.
    QString text = role;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString displayName(const std::optional<AppUser>& user) {
    return user ? user->fullName : QStringLiteral("Partner");
}

HeaderContent headerContent(const AuthState& auth) {
    // The role goes out unchanged, underscores included; CommandCenterHeader::setContent passes it
    // through roleChipText for display.
    return {displayName(auth.user), auth.role, UserRole::isManagementRole(auth.role)};
}

QString figureText(const Json& kpis, const char* key, const QString& fallback) {
    const Json* value = jsonio::member(kpis, key);
    // Booleans, arrays, objects and null count as missing, so a malformed figure shows the
    // fallback instead of raw JSON.
    if (!value || !(value->is_number() || value->is_string())) return fallback;
    return jsonio::textOf(value).value_or(fallback);
}

std::vector<FigureTile> figureTiles(const Json& kpis, bool manager) {
    const AppLocalizations& l10n = AppLocalizations::of();
    if (manager) {
        return {
            {QStringLiteral("total_global_leads"), l10n.totalCampaignLeads(), figureText(kpis, "total_global_leads"),
             QStringLiteral("groups")},
            {QStringLiteral("converted_global_leads"), l10n.onboardedNodes(),
             figureText(kpis, "converted_global_leads"), QStringLiteral("hub")},
            {QStringLiteral("global_monthly_target"), l10n.targetIngress(), figureText(kpis, "global_monthly_target"),
             QStringLiteral("radar")},
            {QStringLiteral("outreaches_count"), tr2("Outreach Done", "المتابعات المنجزة"),
             figureText(kpis, "outreaches_count"), QStringLiteral("mark_unread_chat_alt")},
        };
    }
    // Done and target fall back separately: 62 visits without a target read "62 / 100", and no
    // figures at all read "0 / 100" and "0 / 5".
    const QString slash = QStringLiteral(" / ");
    return {
        {QStringLiteral("visits_done"), l10n.visitsDone(),
         figureText(kpis, "visits_done") + slash + figureText(kpis, "target_visits", QStringLiteral("100")),
         QStringLiteral("route")},
        {QStringLiteral("conversions"), l10n.conversions(),
         figureText(kpis, "conversions") + slash + figureText(kpis, "target_conversions", QStringLiteral("5")),
         QStringLiteral("workspace_premium")},
    };
}

std::vector<ActivityEntry> recentActivities(const QList<Lead>& leads, int limit) {
    std::vector<ActivityEntry> entries;
    for (const Lead& lead : leads) {
        for (const FieldVisitRecord& record : lead.activities) {
            // Checked before each addition, so a limit of zero or less gives an empty list. With a
            // limit of 5 and two leads holding 3 and 4 records, the feed takes 3 from the first
            // and 2 from the second. Leads without records add nothing, and no sorting by time
            // takes place.
            if (static_cast<int>(entries.size()) >= limit) return entries;
            entries.push_back({lead.id, lead.facilityName.isEmpty() ? lead.phyName : lead.facilityName, record,
                               record.rep ? record.rep->fullName : QStringLiteral("Rep")});
        }
    }
    return entries;
}

// The order here is the order on the grid. The Regions tile carries neither a sector nor a title,
// as it opens no drilldown sheet.
std::vector<SectorTile> sectorTiles() {
    return {
        {QStringLiteral("clinics"), tr2("Clinics", "العيادات"),
         tr2("Clinics & Solo Practices", "العيادات والمراكز الطبية"), QStringLiteral("medical_services")},
        {QStringLiteral("hospitals"), tr2("Hospitals", "المستشفيات"),
         tr2("Hospitals & Medical Centers", "المستشفيات والمجمعات"), QStringLiteral("local_hospital")},
        {QStringLiteral("doctors"), tr2("Doctors", "الأطباء"), tr2("Physicians & Consultants", "الأطباء والاستشاريون"),
         QStringLiteral("psychology")},
        {QStringLiteral("pharmacies"), tr2("Pharmacies", "الصيدليات"),
         tr2("Partner Pharmacies", "الصيدليات ومخزون الرف"), QStringLiteral("local_pharmacy")},
        {QStringLiteral("wholesalers"), tr2("Wholesalers", "المستودعات"),
         tr2("Wholesalers & Suppliers", "شركات التوزيع والجملة"), QStringLiteral("local_shipping")},
        {QString(), tr2("Regions", "المناطق"), QString(), QStringLiteral("insights")},
    };
}

}  // namespace dashboard
