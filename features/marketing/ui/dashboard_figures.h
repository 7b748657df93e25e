#pragma once

// What the Command Center derives from the workspace and the session before it draws anything: the header's
// texts, the figure tiles and the activity feed. Pure, so the rules are checked without a screen.

#include "core/models/app_user.h"
#include "core/models/field_visit_record.h"
#include "core/models/lead.h"
#include "shell/auth/auth_state.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace dashboard {

using Json = nlohmann::ordered_json;

// The "data"."kpis" object of the dashboard reply; empty when either level is missing or no object.
Json kpisOf(const Json& dashboard);

// The role as stored with each "_" shown as a space ("MED_REP" reads "MED REP").
QString roleChipText(const QString& role);
// The signed-in user's full name, or "Partner" when nobody is signed in.
QString displayName(const std::optional<AppUser>& user);

// What the header card shows for a session: the name, the role as stored, and whether the role, upper-cased,
// is one of the management roles.
struct HeaderContent {
    QString displayName;
    QString roleText;
    bool mayDispatch = false;
};
HeaderContent headerContent(const AuthState& auth);

// A figure as the server sent it: a number or a text turned into text unchanged (12 shows "12"); the fallback
// when the key is missing, null or holds anything else.
QString figureText(const Json& kpis, const char* key, const QString& fallback = QStringLiteral("0"));

struct FigureTile {
    QString key;       // the reply's key, for finding the tile again
    QString label;     // in the language in force
    QString value;
    QString icon;      // shell icon name
};
// Four tiles for management, two quota tiles ("done / target") for everyone else.
std::vector<FigureTile> figureTiles(const Json& kpis, bool manager);

// One card of the activity feed: a lead and one of its records.
struct ActivityEntry {
    QString leadId;
    // The facility name, or the physician's name when the lead has none.
    QString leadLabel;
    FieldVisitRecord record;
    // The record's rep, or "Rep" when it names none.
    QString repName;
};
// The first `limit` (lead, record) pairs in list order: every record of the first lead, then of the next.
std::vector<ActivityEntry> recentActivities(const QList<Lead>& leads, int limit = 5);

// Grid columns by the page's width: wide is strictly more than 800 px.
inline constexpr int kWideAbove = 800;
inline int sectorColumns(int width) { return width > kWideAbove ? 6 : 3; }
inline int figureColumns(int width) { return width > kWideAbove ? 4 : 2; }
// Width over height of a tile.
inline double sectorAspect(int width) { return width > kWideAbove ? 1.4 : 1.05; }
inline double figureAspect(int width) { return width > kWideAbove ? 1.6 : 1.2; }

// The sector tiles of the grid, in order; the last one opens the territories instead of a drilldown.
struct SectorTile {
    QString sector;  // the drilldown's "type"; empty for the territories tile
    QString label;
    QString title;   // the drilldown sheet's title
    QString icon;
};
std::vector<SectorTile> sectorTiles();

}  // namespace dashboard
