/*
 * Turns the dashboard's figures map into quota counts, progress fractions and achievement flags,
 * reading the counts first because the derived values are computed from them.
 */
#include "features/marketing/ui/performance_figures.h"

#include "core/models/json_io.h"
#include "features/marketing/ui/dashboard_figures.h"

#include <algorithm>
#include <cmath>

namespace {

double figure(const nlohmann::ordered_json& kpis, const char* key, double fallback) {
    const auto* value = jsonio::member(kpis, key);
    if (!value || !(value->is_number() || value->is_string())) return fallback;
    return jsonio::realOf(value).value_or(fallback);
}

double progress(double done, double target) {
    // Also guards the division: a target of 0 gives 0, while 7 done of 5 is clamped to 1.
    if (target < 1) return 0;
    return std::clamp(done / target, 0.0, 1.0);
}

}  // namespace

PerformanceFigures PerformanceFigures::from(const nlohmann::ordered_json& dashboard) {
    const auto kpis = dashboard::kpisOf(dashboard);
    PerformanceFigures f;
    f.hasFigures = !kpis.empty();
    f.visitsDone = figure(kpis, "visits_done", 0);
    f.targetVisits = figure(kpis, "target_visits", 100);
    f.conversions = figure(kpis, "conversions", 0);
    f.targetConversions = figure(kpis, "target_conversions", 5);
    f.visitProgress = progress(f.visitsDone, f.targetVisits);
    f.onboardingProgress = progress(f.conversions, f.targetConversions);
    // A target already passed needs nothing more, rather than a negative count.
    const double missing = std::ceil(f.targetConversions - f.conversions);
    // With 2.5 of 5 done, ceil gives 3; the cap keeps a huge target within what the cast to qint64
    // can hold.
    f.onboardingsNeeded = missing > 0 ? static_cast<qint64>(std::min(missing, 9.0e15)) : 0;
    f.hotStreak = f.visitProgress > 0.5;
    f.dealMaker = f.onboardingProgress >= 1.0;
    return f;
}

QString performanceNumber(double value) {
    // The range is tested before the cast, since converting an out-of-range double to an integer
    // is undefined.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 12);
}
