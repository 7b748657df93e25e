#pragma once

// The figures the campaign screens derive from a campaign record or its analytics, kept apart from the widgets so
// that each rule reads in one place.

#include "features/marketing/state/marketing_workspace_state.h"

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>

namespace campaignfigures {

using Json = nlohmann::ordered_json;

// converted ÷ total as a real number; 0 when total is below 1. May exceed 1.
double conversionShare(qint64 converted, qint64 total);
// The share × 100, cut to a whole number; 0 when total is below 1.
qint64 conversionPercent(qint64 converted, qint64 total);

// Columns of the campaign grid for a window width: 3 above 950 px, 2 above 600, else 1.
int gridColumns(int windowWidth);
// Width ÷ height of a card cell, and of a placeholder cell.
double cardAspect(int columns);
double placeholderAspect(int columns);

// The dossier's analytics are its own: nothing is loading and the held analytics carry the campaign's id.
bool analyticsLoaded(const MarketingWorkspaceState& state, qint64 campaignId);
// A stage's "count" ÷ "total_leads" when total is at least 1, else 0.
double funnelShare(const Json& stage, qint64 totalLeads);
// An agent's "converted" ÷ "total" when total is above 0, else 0.
double agentShare(const Json& agent);
QString agentName(const Json& agent);
QString governorateName(const Json& row);
// A list of the analytics; anything that is no list reads as empty.
Json listOf(const Json& analytics, const char* key);

// Dates as the campaign form shows and sends them: 2026-03-07.
QString formatDate(const QDate& date);

}  // namespace campaignfigures
