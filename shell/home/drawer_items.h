#pragma once

#include <QString>

#include <vector>

// One row of the side drawer's menu.
struct DrawerItem {
    enum class Kind {
        // The highlighted "New Users Outreach" row; pushes its route.
        Outreach,
        // "Quick Add Lead"; opens the quick-add sheet, has no route.
        QuickAddLead,
        // A role row; goes to its route, replacing the current page.
        RoleRow,
    };
    Kind kind = Kind::RoleRow;
    QString route;
    QString title;
    QString icon;
};

// The drawer's menu, in order: the outreach row, "Quick Add Lead" for the field roles, then the role's rows.
// The role is compared in upper case.
std::vector<DrawerItem> drawerItemsForRole(const QString& role, bool arabic);

// The roles that may add a lead from the drawer and the quick actions.
bool canQuickAddLead(const QString& role);
