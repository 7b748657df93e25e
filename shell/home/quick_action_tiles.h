#pragma once

#include <QColor>
#include <QString>

#include <vector>

// One tile of the quick actions panel.
struct QuickActionTile {
    enum class Action {
        // Push `route` over the current page.
        PushRoute,
        OpenQuickAddLead,
        OpenDispatchDirective,
        // Show the payout hint in a snack bar.
        ShowPayoutHint,
    };
    Action action = Action::PushRoute;
    QString route;
    QString label;
    QString icon;
    QColor color;
};

// The tiles of a role, in the panel's order; the role is compared in upper case.
std::vector<QuickActionTile> quickActionTilesForRole(const QString& role, bool arabic);

// 4 columns on a screen wider than 600 logical pixels, else 2.
int quickActionColumns(int screenWidth);

// The snack bar text of the "Payout" tile.
QString payoutHintText(bool arabic);
