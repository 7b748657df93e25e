/*
 * Turns raw matrix data into what the widgets show: figures from loosely typed JSON, bar lengths,
 * replacement names, and a flat, searchable view of the agent tree. The functions keep no state,
 * and the ones reading JSON share one lookup that treats an absent value and a null one alike.
 */
#include "features/distribution/ui/matrix_rules.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"

#include <algorithm>

namespace matrix_rules {

namespace {

// Returns a pointer into kpis, valid only while that object lives unchanged. A document that is
// not an object gives nullptr as well, so callers need a single test.
const nlohmann::ordered_json* matrixKpi(const nlohmann::ordered_json& kpis, const char* key) {
    if (!kpis.is_object()) return nullptr;
    const auto found = kpis.find(key);
    if (found == kpis.end() || found->is_null()) return nullptr;
    return &*found;
}

void matrixFlattenInto(const FranchiseAgentNode& node, std::vector<const FranchiseAgentNode*>& out) {
    out.push_back(&node);
    for (const FranchiseAgentNode& child : node.children) matrixFlattenInto(child, out);
}

}  // namespace

double moneyKpi(const nlohmann::ordered_json& kpis, const char* key) {
    const nlohmann::ordered_json* value = matrixKpi(kpis, key);
    if (!value) return 0;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        bool ok = false;
        // The conversion takes the whole text or nothing: " 300 " gives 300, while "1,200" fails
        // and ends as 0.
        const double parsed = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

QString moneyText(double value) { return groupedAmountText(value) + QStringLiteral(" YER"); }

QString plainKpi(const nlohmann::ordered_json& kpis, const char* key) {
    const nlohmann::ordered_json* value = matrixKpi(kpis, key);
    if (!value) return QStringLiteral("0");
    // Integers go first because is_number() is true for them as well and would send them through
    // double, which cannot hold every large value exactly.
    if (value->is_number_integer()) return QString::number(value->get<qint64>());
    if (value->is_number()) return shortestRealText(value->get<double>());
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

double barFill(qint64 value, qint64 largest) {
    // The floor of 1 avoids a division by zero. 3 of 12 gives 0.25, 5 with a largest of 0 gives 5
    // and is clamped to 1, and a negative value gives 0.
    const double top = largest < 1 ? 1.0 : double(largest);
    return std::clamp(double(value) / top, 0.0, 1.0);
}

QString specialtyShownName(const QString& display, bool arabic) {
    // The English word must be the whole name, so " Other " is replaced but "Other surgery" stays;
    // the Arabic word counts anywhere in it.
    const QString trimmed = display.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("other"), Qt::CaseInsensitive) == 0 ||
        display.contains(QStringLiteral("أخرى")))
        return arabic ? QStringLiteral("طب عام وجراحة") : QStringLiteral("General Practice & Surgery");
    return display;
}

QString geographyShownName(const QString& english, const QString& arabic, bool inArabic) {
    // Only the name in the chosen language is looked at: a blank Arabic name gets the replacement
    // even if the English one is filled.
    const QString name = inArabic ? arabic : english;
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("unknown"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("غير معروف")))
        return inArabic ? QStringLiteral("أمانة العاصمة / المركز الرئيسي") : QStringLiteral("Capital HQ / Main Center");
    return name;
}

// The pointers refer to the caller's tree, which must outlive the result unchanged. A root A with
// children B and D, where B has child C, gives A, B, C, D; a null root gives an empty list.
std::vector<const FranchiseAgentNode*> flattenAgentTree(const FranchiseAgentNode* root) {
    std::vector<const FranchiseAgentNode*> out;
    if (root) matrixFlattenInto(*root, out);
    return out;
}

bool matchesQuery(const FranchiseAgentNode& node, const QString& query) {
    if (query.isEmpty()) return true;
    const QString lower = query.toLower();
    return node.name.toLower().contains(lower) || node.phone.contains(query) || node.territory.toLower().contains(lower);
}

QString facilityIcon(const QString& facilityType) {
    return facilityType == QLatin1String("hospital") ? QStringLiteral("local_hospital") : QStringLiteral("medical_services");
}

}  // namespace matrix_rules
