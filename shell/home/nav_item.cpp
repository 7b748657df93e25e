/*
 * Turns a user role into the entries of the navigation bar and finds the entry that belongs to the
 * current location. Two constant tables hold the rows, one grouped by role and one for roles that
 * no group names. navItemsForRole picks a table, chooses the language and copies the rows into
 * NavItem values; selectedNavIndex then works on that list alone, without knowing the role.
 */
#include "shell/home/nav_item.h"

#include <QStringList>

namespace {

// Plain pointers to string literals, so a row costs no conversion until its role is asked for. The
// Arabic text is UTF-8 and has to be read back with fromUtf8.
struct NavRow {
    const char* route;
    const char* english;
    const char* arabic;
    const char* icon;
};

// Roles are written in upper case: the lookup upper-cases the role it is given but compares it
// with these strings as they stand, so a lower-case entry would not match.
struct NavGroup {
    QStringList roles;
    std::vector<NavRow> rows;
};

// Built on the first call and kept until the program ends. The order of rows is the order in the
// bar, and a group's first row is also the one selected when no route matches, so it should be the
// role's home page.
const std::vector<NavGroup>& navGroups() {
    static const std::vector<NavGroup> groups = {
        {{"PHARMACY"},
         {{"/partner/pharmacy", "Pharmacy", "الصيدلية", "local_pharmacy"},
          {"/b2b/catalog", "Catalog", "سوق الأدوية", "medication"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"LABORATORY", "LAB_TECH"},
         {{"/partner/laboratory", "Lab Orders", "المختبر", "science"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"RADIOLOGY", "RAD_TECH"},
         {{"/partner/radiology", "PACS Scans", "الأشعة", "sensors"},
          {"/supplier/team", "My Reps", "المناديب", "badge"},
          {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"HOSPITAL_ADMIN"},
         {{"/partner/hospital", "Hospital", "المستشفى", "local_hospital"},
          {"/b2b/network", "Network", "الشبكة", "domain"},
          {"/supplier/team", "Staff", "الكوادر", "badge"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "analytics"}}},
        {{"SURGEON", "DOCTOR"},
         {{"/partner/doctor", "Practice", "العيادة", "medical_services"},
          {"/supplier/team", "Staff", "فريق العمل", "badge"},
          {"/b2b/catalog", "Catalog", "سوق الأدوية", "local_shipping"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"AGGREGATOR"},
         {{"/partner/aggregator", "Channel", "المنصة", "phone"},
          {"/marketing/users/follow-up", "Outreach", "المتابعة", "mark_unread_chat_alt"},
          {"/supplier/team", "Reps", "المناديب", "badge"},
          {"/marketing/dashboard", "Dashboard", "الرئيسية", "insights"}}},
        {{"SUPPLIER", "WHOLESALER"},
         {{"/supplier/dashboard", "Dashboard", "الرئيسية", "insights"},
          {"/supplier/procurement", "Orders", "أوامر الشراء", "local_shipping"},
          {"/b2b/catalog", "Catalog", "سوق الأدوية", "grid_view"},
          {"/supplier/team", "Sales Team", "فريق المبيعات", "groups"},
          {"/marketing/users/follow-up", "Outreach", "المتابعة", "mark_unread_chat_alt"}}},
        {{"SUPERVISOR_DISTRIBUTOR"},
         {{"/supervisor/matrix", "Matrix", "المصفوفة", "admin_panel_settings"},
          {"/supervisor/team-activities", "Team Feed", "أنشطة الفريق", "psychology"},
          {"/marketing/users/follow-up", "Outreach", "المتابعة", "mark_unread_chat_alt"},
          {"/supervisor/intelligence", "Radar", "الرادار", "radar"},
          {"/marketing/ambassador", "Ambassadors", "السفراء", "school"}}},
        {{"DISTRIBUTOR"},
         {{"/distributor/dashboard", "Console", "القيادة", "workspace_premium"},
          {"/supervisor/team-activities", "Team Feed", "أنشطة الفريق", "psychology"},
          {"/marketing/users/follow-up", "Outreach", "المتابعة", "mark_unread_chat_alt"},
          {"/b2b/network", "Network", "الشبكة", "hub"},
          {"/marketing/ambassador", "Ambassadors", "السفراء", "school"}}},
    };
    return groups;
}

const std::vector<NavRow>& representativeRows() {
    static const std::vector<NavRow> rows = {
        {"/marketing/dashboard", "Dashboard", "الرئيسية", "grid_view"},
        {"/marketing/users/follow-up", "Outreach", "المتابعة", "mark_unread_chat_alt"},
        {"/marketing/pipeline", "Pipeline", "المسار", "view_kanban"},
        {"/marketing/routing", "Routing", "المسار الذكي", "route"},
        {"/marketing/inventory", "Inventory", "المخزون", "inventory_2"},
    };
    return rows;
}

}  // namespace

std::vector<NavItem> navItemsForRole(const QString& role, bool arabic) {
    const QString upper = role.toUpper();
    // Starting from the fallback means an unlisted role needs no branch of its own. The pointer
    // refers to static tables, so it stays valid after the loop.
    const std::vector<NavRow>* rows = &representativeRows();
    for (const auto& group : navGroups()) {
        // Whole strings are compared: SUPERVISOR_DISTRIBUTOR does not fall into the DISTRIBUTOR
        // group. The first group that matches wins, so a role belongs in one group.
        if (group.roles.contains(upper)) {
            rows = &group.rows;
            break;
        }
    }
    std::vector<NavItem> items;
    items.reserve(rows->size());
    for (const auto& row : *rows) {
        items.push_back({QString::fromUtf8(row.route), QString::fromUtf8(arabic ? row.arabic : row.english),
                         QString::fromUtf8(row.icon)});
    }
    return items;
}

// The order of items decides between routes that share a beginning: a route that is a prefix of a
// later one would hide it. For a WHOLESALER at "/b2b/catalog?tab=2", items 0 and 1 start with
// "/supplier/" and fail, item 2 matches, and the result is 2.
int selectedNavIndex(const std::vector<NavItem>& items, const QString& location) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (location.startsWith(items[i].route)) return static_cast<int>(i);
    }
    // The caller can't tell this 0 from a real match of the first item, and an empty list gives it
    // too.
    return 0;
}
