/*
 * Holds the rules of the agent tree that need no widget: search matching, counting, card accents,
 * and the menu's entries, keys and labels. The functions keep no state between calls and read the
 * node they are given, so the view, the filter and the menu can share one answer.
 */
#include "features/distribution/ui/franchise_tree_rules.h"

#include "core/l10n/bilingual.h"

bool matchesSearchItself(const FranchiseAgentNode& node, const QString& query) {
    if (query.isEmpty()) return true;
    // The phone is searched with the lower-cased query too, but is not lower-cased itself.
    const QString q = query.toLower();
    return node.name.toLower().contains(q) || node.phone.contains(q) || node.territory.toLower().contains(q);
}

// Stops at the first match, depth first. On the root it tells whether recursive filtering leaves
// any row at all.
bool matchesSearch(const FranchiseAgentNode& node, const QString& query) {
    if (matchesSearchItself(node, query)) return true;
    for (const FranchiseAgentNode& child : node.children) {
        if (matchesSearch(child, query)) return true;
    }
    return false;
}

int countDescendants(const FranchiseAgentNode& node) {
    // Direct children first, then what lies below each. A node with two children, one of which has
    // three of its own, gives 2 + 3 + 0 = 5; a leaf gives 0.
    int count = static_cast<int>(node.children.size());
    for (const FranchiseAgentNode& child : node.children) count += countDescendants(child);
    return count;
}

QColor accentForDepth(int depth) {
    static const QColor accents[] = {QColor(0x38, 0xBD, 0xF8), QColor(0x81, 0x8C, 0xF8), QColor(0xF4, 0x3F, 0x5E),
                                     QColor(0x16, 0xC6, 0x0C), QColor(0xF4, 0x92, 0x0A)};
    // The second modulo keeps the index within 0 to 4 for negative depths, since % keeps the sign
    // in C++. Depth 7 gives 2, and depth -1 gives -1 + 5 = 4.
    return accents[((depth % 5) + 5) % 5];
}

QString agentMenuKey(AgentMenuAction action) {
    switch (action) {
        case AgentMenuAction::viewPortfolio: return QStringLiteral("view_portfolio");
        case AgentMenuAction::copyPhone: return QStringLiteral("copy_phone");
        case AgentMenuAction::whatsapp: return QStringLiteral("whatsapp");
        case AgentMenuAction::editCut: return QStringLiteral("edit_cut");
        case AgentMenuAction::toggleStatus: return QStringLiteral("toggle_status");
    }
    return {};
}

std::vector<AgentMenuAction> agentMenuEntries(bool isRoot) {
    std::vector<AgentMenuAction> entries = {AgentMenuAction::viewPortfolio, AgentMenuAction::copyPhone,
                                            AgentMenuAction::whatsapp};
    // The agent's own node gets no entry that changes a cut or a status.
    if (!isRoot) {
        entries.push_back(AgentMenuAction::editCut);
        entries.push_back(AgentMenuAction::toggleStatus);
    }
    return entries;
}

QString agentMenuLabel(AgentMenuAction action, const FranchiseAgentNode& node) {
    switch (action) {
        case AgentMenuAction::viewPortfolio: return tr2("View Doctors & Leads", "استكشاف الأداء والأطباء");
        case AgentMenuAction::copyPhone: return tr2("Copy Phone", "نسخ الهاتف");
        case AgentMenuAction::whatsapp: return tr2("WhatsApp", "تواصل واتساب");
        case AgentMenuAction::editCut: return tr2("Adjust Cut %", "تعديل العمولة");
        case AgentMenuAction::toggleStatus:
            return node.isActive ? tr2("Suspend Agent", "تجميد الحساب") : tr2("Activate Agent", "تنشيط الحساب");
    }
    return {};
}

QString agentWhatsAppText(const FranchiseAgentNode& node) {
    return QStringLiteral("مرحباً ") + node.name + QStringLiteral("، استفسار بشأن أداء وحصص الشبكة التوزيعية.");
}
