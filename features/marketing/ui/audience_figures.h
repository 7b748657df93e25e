#pragma once

#include "features/marketing/data/facility_summary.h"

#include <QList>
#include <QString>

// The few figures that matter for each healthcare sector, as the drilldown's cards show them.
struct AudienceFigure {
    QString label;  // in the language in force
    QString value;
};

// By the sheet's sector key, compared exactly; no figures for any key other than the five.
QList<AudienceFigure> audienceFigures(const QString& sector, const FacilitySummary& row);

// Money of the drilldown: whole units with comma-separated thousands and no currency sign ("#,##0", en_US), in
// both languages.
QString audienceMoneyFormat(double amount);

// "governorate - region • contact person".
QString audienceSubtitle(const FacilitySummary& row);
