#pragma once

#include "core/models/json_io.h"

#include <QString>

// One facility (or doctor) row of an audience drilldown. Amounts ending in "Yer" are in the local currency.
struct FacilitySummary {
    QString id;
    QString name;
    QString contactPerson;
    QString phone;
    QString governorate;
    QString region;
    QString specialty;
    QString clinicName;
    qint64 patientsCount = 0;
    qint64 doctorsCount = 0;
    qint64 staffCount = 0;
    qint64 prescriptionsCount = 0;
    qint64 catalogCount = 0;
    qint64 liveStockQty = 0;
    double totalSalesYer = 0;
    double totalPurchasesYer = 0;
    qint64 skuCount = 0;
    qint64 stockQty = 0;
    double b2bSalesYer = 0;
    double mfgPurchasesYer = 0;
    QString partnerTypeDisplay;
    QString onboardedBy;
    QString repName;

    // Throws jsonio::JsonShapeError when the value is no object.
    static FacilitySummary fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const FacilitySummary&) const = default;
};
