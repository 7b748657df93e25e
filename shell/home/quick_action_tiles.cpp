/*
 * Decides which tiles the quick actions panel offers a role. A constant table lists tiles with the
 * roles that may see them; quickActionTilesForRole filters it and converts the matches into
 * QuickActionTile values in the chosen language. Two small helpers give the panel its column count
 * and the payout text.
 */
#include "shell/home/quick_action_tiles.h"

#include <QStringList>

namespace {

// Roles are stored in upper case to match the upper-cased argument. The route is filled for
// PushRoute rows and empty for the others.
struct TileRow {
    QStringList roles;
    const char* english;
    const char* arabic;
    const char* color;
    const char* icon;
    QuickActionTile::Action action;
    const char* route;
};

// The order of rows is the order of tiles. The two "B2B Catalog" rows name different roles, so no
// role gets both.
const std::vector<TileRow>& tileRows() {
    using A = QuickActionTile::Action;
    // Declared ahead of the table because the table's initialiser copies it.
    static const QStringList everyone;  // empty: shown for every role
    static const std::vector<TileRow> rows = {
        {everyone, "WhatsApp", "واتساب سريع", "#25D366", "mark_unread_chat_alt", A::PushRoute,
         "/marketing/users/follow-up"},
        {{"MED_REP", "SALES_REP", "DISTRIBUTOR", "SUPERVISOR_DISTRIBUTOR", "SUPERUSER"}, "Add Lead", "إضافة عميل",
         "#0088FE", "person_add", A::OpenQuickAddLead, ""},
        {{"SUPERVISOR_DISTRIBUTOR", "DISTRIBUTOR", "SUPERUSER"}, "Directive", "توجيه إداري", "#F57C00", "campaign",
         A::OpenDispatchDirective, ""},
        {{"SUPERVISOR_DISTRIBUTOR", "DISTRIBUTOR", "SUPERUSER"}, "Smart Import", "استيراد ذكي", "#9C27B0",
         "auto_fix_high", A::PushRoute, "/marketing/import-wizard"},
        {{"MED_REP", "SALES_REP"}, "Smart Route", "المسار الذكي", "#4CAF50", "route", A::PushRoute,
         "/marketing/routing"},
        {{"SUPPLIER", "WHOLESALER"}, "B2B Catalog", "سوق B2B", "#009688", "local_shipping", A::PushRoute,
         "/b2b/catalog"},
        {{"SUPPLIER", "WHOLESALER"}, "Orders", "أوامر الشراء", "#448AFF", "receipt", A::PushRoute,
         "/supplier/procurement"},
        {{"PHARMACY", "HOSPITAL_ADMIN", "SURGEON", "DOCTOR"}, "B2B Catalog", "سوق الأدوية", "#009688", "medication",
         A::PushRoute, "/b2b/catalog"},
        {{"HOSPITAL_ADMIN", "DISTRIBUTOR"}, "Turnkey Net", "شبكة الفروع", "#3F51B5", "domain", A::PushRoute,
         "/b2b/network"},
        {{"SUPERVISOR_DISTRIBUTOR", "DISTRIBUTOR", "AGGREGATOR"}, "Payout", "طلب سحب", "#00C853",
         "account_balance_wallet", A::ShowPayoutHint, ""},
    };
    return rows;
}

}  // namespace

std::vector<QuickActionTile> quickActionTilesForRole(const QString& role, bool arabic) {
    const QString upper = role.toUpper();
    std::vector<QuickActionTile> tiles;
    for (const auto& row : tileRows()) {
        // Unlike the navigation table, the rows are not exclusive: a role collects each row that
        // names it. DISTRIBUTOR ends up with six tiles, and a role no row names still gets the
        // WhatsApp tile.
        if (!row.roles.isEmpty() && !row.roles.contains(upper)) continue;
        tiles.push_back({row.action, QString::fromUtf8(row.route), QString::fromUtf8(arabic ? row.arabic : row.english),
                         QString::fromUtf8(row.icon), QColor(QString::fromLatin1(row.color))});
    }
    return tiles;
}

// A width of exactly 600 still gives 2 columns; 601 gives 4.
int quickActionColumns(int screenWidth) { return screenWidth > 600 ? 4 : 2; }

QString payoutHintText(bool arabic) {
    return arabic ? QStringLiteral("انتقل إلى لوحة القيادة لطلب السحب.")
                  : QStringLiteral("Navigate to your dashboard to request a payout.");
}
