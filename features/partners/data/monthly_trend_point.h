#pragma once

#include "core/models/json_io.h"

#include <QString>

// One month of a dashboard's trend, as the server counts it.
struct MonthlyTrendPoint {
    QString month;
    qint64 year = 2026;
    qint64 volume = 0;
    double revenue = 0.0;

    static MonthlyTrendPoint fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
