/*
 * Builds the drawer menu for a role from static tables. The role is upper-cased once, the fixed
 * rows go in first, and then the rows of the matching group are turned into items, or a common set
 * when no group lists the role. Titles are chosen in one language during the build, so a language
 * change needs a new call. The role names are spelled out here rather than taken from the UserRole
 * constants, so a changed role string has to be changed in both places.
 */
#include "shell/home/drawer_items.h"

#include <QStringList>

namespace {

// Holds pointers to string literals, which live as long as the program. The four fields have the
// same type and are filled by position, so swapping two of them in a table row still compiles.
struct Row {
    const char* route;
    const char* english;
    const char* arabic;
    const char* icon;
};

// Several roles can share one set of rows, as LABORATORY and LAB_TECH do.
struct Group {
    QStringList roles;
    std::vector<Row> rows;
};

// The first row of each group is the route homeRouteForRole() gives for its roles, for example
// "/supervisor/matrix" for SUPERVISOR_DISTRIBUTOR; a changed home route has to be changed here
// too. No role stands in two groups, so the order of the groups does not matter, while the order
// of the rows is the order in the menu.
const std::vector<Group>& groups() {
    static const std::vector<Group> table = {
        {{"PHARMACY"},
         {{"/partner/pharmacy", "Pharmacy Hub", "الصيدلية", "local_pharmacy"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/b2b/catalog", "B2B Catalog", "سوق الأدوية", "medication"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"LABORATORY", "LAB_TECH"},
         {{"/partner/laboratory", "Lab Hub", "المختبر", "science"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"RADIOLOGY", "RAD_TECH"},
         {{"/partner/radiology", "Radiology PACS", "الأشعة", "sensors"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"HOSPITAL_ADMIN"},
         {{"/partner/hospital", "Hospital Hub", "المستشفى", "local_hospital"},
          {"/b2b/network", "Network", "الشبكة", "domain"},
          {"/supplier/team", "My Team", "الكوادر", "badge"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"SURGEON", "DOCTOR"},
         {{"/partner/doctor", "Practice CRM", "العيادة", "medical_services"},
          {"/supplier/team", "My Team", "فريق العمل", "badge"},
          {"/b2b/catalog", "B2B Catalog", "سوق الأدوية", "local_shipping"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"AGGREGATOR"},
         {{"/partner/aggregator", "Aggregator Hub", "المنصة", "phone"},
          {"/supplier/team", "My Team", "المناديب", "badge"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"SUPPLIER", "WHOLESALER"},
         {{"/supplier/dashboard", "Dashboard", "الرئيسية", "insights"},
          {"/supplier/procurement", "Orders", "أوامر الشراء", "local_shipping"},
          {"/b2b/catalog", "B2B Catalog", "سوق الأدوية", "grid_view"},
          {"/supplier/team", "Sales Team", "فريق المبيعات", "groups"}}},
        {{"DISTRIBUTOR"},
         {{"/distributor/dashboard", "Console", "القيادة", "workspace_premium"},
          {"/supervisor/team-activities", "Team Feed", "أنشطة الفريق", "psychology"},
          {"/b2b/network", "Turnkey Network", "الشبكة", "hub"},
          {"/marketing/campaigns", "Campaigns", "الحملات", "campaign"},
          {"/marketing/import-wizard", "Intelligent Import", "الاستيراد الذكي", "auto_fix_high"},
          {"/marketing/routing", "Routing", "المسار الذكي", "route"},
          {"/supervisor/intelligence", "Radar", "الرادار", "radar"},
          {"/marketing/ambassador", "Ambassadors", "سفراء الجامعات", "school"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"}}},
        {{"SUPERVISOR_DISTRIBUTOR"},
         {{"/supervisor/matrix", "Matrix", "المصفوفة", "admin_panel_settings"},
          {"/supervisor/team-activities", "Team Feed", "أنشطة الفريق", "psychology"},
          {"/marketing/campaigns", "Campaigns", "الحملات", "campaign"},
          {"/marketing/import-wizard", "Intelligent Import", "الاستيراد الذكي", "auto_fix_high"},
          {"/supervisor/intelligence", "Radar", "الرادار", "radar"},
          {"/marketing/ambassador", "Ambassadors", "سفراء الجامعات", "school"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"}}},
    };
    return table;
}

// Shown for roles without a group, such as MED_REP, SUPERUSER or an empty role. It also starts
// with the default home route.
const std::vector<Row>& otherRows() {
    static const std::vector<Row> rows = {
        {"/marketing/dashboard", "Dashboard", "الرئيسية", "grid_view"},
        {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
        {"/marketing/routing", "Routing", "المسار الذكي", "route"},
        {"/marketing/inventory", "Inventory", "مخزون العينات", "inventory_2"},
        {"/marketing/performance", "Performance", "متابعة الأداء", "military_tech"},
    };
    return rows;
}

// The Arabic literals are decoded as UTF-8, so this source has to stay in that encoding.
QString pick(bool arabic, const char* english, const char* arabicText) {
    return QString::fromUtf8(arabic ? arabicText : english);
}

}  // namespace

// Upper-cases the role itself, so callers may pass it in any case: "med_rep" gives true,
// "PHARMACY" and an empty role give false.
bool canQuickAddLead(const QString& role) {
    static const QStringList roles = {"MED_REP", "SALES_REP", "DISTRIBUTOR", "SUPERVISOR_DISTRIBUTOR", "SUPERUSER"};
    return roles.contains(role.toUpper());
}

// The length follows from the role: DISTRIBUTOR gets 1 outreach row, 1 quick-add row and 9 group
// rows, 11 in all; PHARMACY gets 1 + 4 = 5, and an unknown role 1 + 5 = 6.
std::vector<DrawerItem> drawerItemsForRole(const QString& role, bool arabic) {
    const QString upperRole = role.toUpper();
    std::vector<DrawerItem> items;
    items.push_back({DrawerItem::Kind::Outreach, QStringLiteral("/marketing/users/follow-up"),
                     pick(arabic, "New Users Outreach", "متابعة المسجلين"), QStringLiteral("mark_unread_chat_alt")});
    if (canQuickAddLead(upperRole)) {
        // The empty route is deliberate: whoever handles a click has to go by the kind here, not
        // by the route.
        items.push_back({DrawerItem::Kind::QuickAddLead, {}, pick(arabic, "Quick Add Lead", "إضافة عميل"),
                         QStringLiteral("person_add")});
    }
    // Starts at the fallback, so the pointer is valid even when no group matches.
    const std::vector<Row>* rows = &otherRows();
    // The group is taken by reference because the address of its rows is kept after the loop; with
    // a copy the pointer would dangle.
    for (const auto& group : groups()) {
        // Compares whole entries, so "SUPERVISOR_DISTRIBUTOR" does not match the "DISTRIBUTOR"
        // group that comes before its own.
        if (group.roles.contains(upperRole)) {
            rows = &group.rows;
            break;
        }
    }
    for (const auto& row : *rows) {
        items.push_back({DrawerItem::Kind::RoleRow, QString::fromUtf8(row.route), pick(arabic, row.english, row.arabic),
                         QString::fromUtf8(row.icon)});
    }
    return items;
}
