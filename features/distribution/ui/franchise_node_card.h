#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QRect>

class QPainter;

// The card of one agent, as the tree's delegate paints it: the toggle, avatar, name with its territory and
// phone, the cut chip and the menu button on the first row, the three sales figures on a strip below.
struct FranchiseNodeCard {
    static constexpr int kHeight = 118;
    static constexpr int kGap = 12;  // below every card
    static constexpr int kIndent = 24;

    struct Geometry {
        QRect body;
        QRect toggle;  // empty for a node without children
        QRect avatar;
        QRect text;
        QRect chip;
        QRect menu;
        QRect strip;
    };

    struct Look {
        int depth = 0;
        bool expanded = false;
        bool isRoot = false;
        bool busy = false;  // its manage request runs
        bool rtl = false;
        bool hovered = false;
    };

    // The card's parts inside a row's rect (the gap below it excluded).
    static Geometry geometry(const QRect& row, const FranchiseAgentNode& node, bool rtl);
    static void paint(QPainter& painter, const QRect& row, const FranchiseAgentNode& node, const Look& look);
    // "12.5% Cut" / "12.5% عمولة".
    static QString cutText(double cut);
    // "1,500 YER" in both languages.
    static QString amountText(double amount);
};
