/*
 * Turns one facility row into the texts a drilldown card shows: a set of labelled figures chosen
 * by sector key, and a subtitle line. Counts are printed as plain digits, while money goes through
 * the grouped formatter. Labels are translated when the list is built, so a list kept across a
 * language change would still show the earlier language.
 */
#include "features/marketing/ui/audience_figures.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"

QString audienceMoneyFormat(double amount) { return groupedAmountText(amount); }

QString audienceSubtitle(const FacilitySummary& row) {
    return row.governorate + QStringLiteral(" - ") + row.region + QStringLiteral(" • ") + row.contactPerson;
}

QList<AudienceFigure> audienceFigures(const QString& sector, const FacilitySummary& row) {
    auto count = [](qint64 value) { return QString::number(value); };
    // Clinics and hospitals share a set of four figures; the other known keys give three. The card
    // divides its width by this number.
    if (sector == QLatin1String("clinics") || sector == QLatin1String("hospitals")) {
        return {{tr2("Patients", "المرضى"), count(row.patientsCount)},
                {tr2("Doctors", "الأطباء"), count(row.doctorsCount)},
                {tr2("Staff", "الكادر"), count(row.staffCount)},
                {tr2("Rx Output", "الوصفات"), count(row.prescriptionsCount)}};
    }
    if (sector == QLatin1String("pharmacies")) {
        return {{tr2("Catalog Items", "أصناف الكتالوج"), count(row.catalogCount)},
                {tr2("Live Stock", "المخزون المتوفر"), count(row.liveStockQty)},
                {tr2("Sales (YER)", "المبيعات"), audienceMoneyFormat(row.totalSalesYer)}};
    }
    if (sector == QLatin1String("wholesalers")) {
        return {{tr2("SKUs", "المنتجات"), count(row.skuCount)},
                {tr2("B2B Sales", "المبيعات B2B"), audienceMoneyFormat(row.b2bSalesYer)},
                {tr2("Purchases", "المشتريات"), audienceMoneyFormat(row.mfgPurchasesYer)}};
    }
    if (sector == QLatin1String("doctors")) {
        return {{tr2("Specialty", "التخصص"), row.specialty},
                {tr2("Patients", "المرضى"), count(row.patientsCount)},
                {tr2("Rx Written", "الوصفات"), count(row.prescriptionsCount)}};
    }
    // An unknown key gives an empty list, which the card delegate takes as no figures band and a
    // lower card.
    return {};
}
