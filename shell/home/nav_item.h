#pragma once

#include <QString>

#include <vector>

// One entry of the shell's navigation bar. Built afresh for every layout of the frame; nobody keeps it.
struct NavItem {
    QString route;
    // Already in the current language.
    QString label;
    // Material icon name, drawn by the shell's icon painter.
    QString icon;
};

// The 4 or 5 navigation items of a role; the role is compared after upper-casing, every role outside the table
// (the representatives, SUPERUSER, "Unknown", ...) gets the representatives' items.
std::vector<NavItem> navItemsForRole(const QString& role, bool arabic);

// The index of the first item whose route is a prefix of the whole location (query included); 0 when none is.
int selectedNavIndex(const std::vector<NavItem>& items, const QString& location);
