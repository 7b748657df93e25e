#include "features/marketing/ui/audience_figures.h"

#include "core/l10n/bilingual.h"

#include <QLocale>

#include <cmath>
#include <limits>

QString audienceMoneyFormat(double amount) {
    if (!std::isfinite(amount)) return QStringLiteral("0");
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const double rounded = std::round(amount);
    // Beyond the range of a whole number the figure is shown without grouping rather than wrapped.
    if (std::abs(rounded) >= 9.2e18) return QString::number(rounded, 'f', 0);
    return us.toString(static_cast<qint64>(rounded));
}

QString audienceSubtitle(const FacilitySummary& row) {
    return row.governorate + QStringLiteral(" - ") + row.region + QStringLiteral(" • ") + row.contactPerson;
}

QList<AudienceFigure> audienceFigures(const QString& sector, const FacilitySummary& row) {
    auto count = [](qint64 value) { return QString::number(value); };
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
    return {};
}
