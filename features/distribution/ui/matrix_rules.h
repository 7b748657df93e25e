#pragma once

#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/issued_credentials.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// The readings of the command matrix that do not depend on widgets.
namespace matrix_rules {

// A money kpi: a number, or a text that reads as one ("12500.5"); anything else, grouped text included, is 0.
double moneyKpi(const nlohmann::ordered_json& kpis, const char* key);
// "#,##0 YER".
QString moneyText(double value);
// A count kpi as the server wrote it; "0" when missing or null.
QString plainKpi(const nlohmann::ordered_json& kpis, const char* key);

// The share of the largest value a row's bar fills, 0..1; a largest value below 1 counts as 1.
double barFill(qint64 value, qint64 largest);

// What a specialty or governorate row shows in place of a blank, "other" or unknown name.
QString specialtyShownName(const QString& display, bool arabic);
QString geographyShownName(const QString& english, const QString& arabic, bool inArabic);

// The node, then each child's subtree in order.
std::vector<const FranchiseAgentNode*> flattenAgentTree(const FranchiseAgentNode* root);
// The query (already trimmed) in the lower-cased name or territory, or in the phone as stored; each node for
// itself, never through its descendants.
bool matchesQuery(const FranchiseAgentNode& node, const QString& query);

// The icon of a facility card: "local_hospital" for exactly "hospital", else "medical_services".
QString facilityIcon(const QString& facilityType);

}  // namespace matrix_rules
