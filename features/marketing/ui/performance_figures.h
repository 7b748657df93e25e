#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The quota figures of the performance view, from the dashboard reply the workspace holds. A figure may arrive
// as an integer, a real or a text of digits; anything unreadable, missing or null takes its default.
struct PerformanceFigures {
    double visitsDone = 0;
    double targetVisits = 100;
    double conversions = 0;
    double targetConversions = 5;
    // 0..1; 0 when the target is below 1.
    double visitProgress = 0;
    double onboardingProgress = 0;
    // Onboardings still missing to reach the target, never below 0.
    qint64 onboardingsNeeded = 5;
    // Strictly more than half of the visit target.
    bool hotStreak = false;
    bool dealMaker = false;
    // Whether the figures map held anything at all.
    bool hasFigures = false;

    static PerformanceFigures from(const nlohmann::ordered_json& dashboard);
};

// A figure as the HUD writes it: whole numbers without decimals, others as they are ("12", "12.5").
QString performanceNumber(double value);
