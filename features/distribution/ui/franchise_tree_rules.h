#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QColor>
#include <QString>

#include <vector>

// Whether the node or any node below it matches the trimmed query: an empty query matches all; otherwise the
// lower-cased name or territory contains the lower-cased query, or the phone as stored contains it.
bool matchesSearch(const FranchiseAgentNode& node, const QString& query);
// The node's own fields only, without its downline (the filter proxy adds the downline itself).
bool matchesSearchItself(const FranchiseAgentNode& node, const QString& query);
// Every agent below the node.
int countDescendants(const FranchiseAgentNode& node);

// The accent of a card by its depth, repeating every five levels.
QColor accentForDepth(int depth);

// The entries of an agent's menu, in the order shown.
enum class AgentMenuAction { viewPortfolio, copyPhone, whatsapp, editCut, toggleStatus };
// "view_portfolio", "copy_phone", "whatsapp", "edit_cut", "toggle_status".
QString agentMenuKey(AgentMenuAction action);
// Three entries for the signed-in agent's own node, five for any other.
std::vector<AgentMenuAction> agentMenuEntries(bool isRoot);
// The label of an entry for a node (the toggle reads by the node's status).
QString agentMenuLabel(AgentMenuAction action, const FranchiseAgentNode& node);
// The prefilled WhatsApp text to an agent; Arabic in both languages.
QString agentWhatsAppText(const FranchiseAgentNode& node);
