/*
 * Converts one month of a trend between JSON and a record; the dashboards use it for their monthly
 * lists.
 */
#include "features/partners/data/monthly_trend_point.h"

#include "features/partners/data/partner_record_readers.h"

MonthlyTrendPoint MonthlyTrendPoint::fromJson(const jsonio::Json& json) {
    MonthlyTrendPoint point;
    point.month = partner_io::text(json, "month");
    // The reader's own fallback is 0, so 2026 is given here and must match the struct's initial
    // value.
    point.year = partner_io::integer(json, "year", 2026);
    point.volume = partner_io::integer(json, "volume");
    point.revenue = partner_io::real(json, "revenue");
    return point;
}

jsonio::Json MonthlyTrendPoint::toJson() const {
    return {{"month", jsonio::toJson(month)}, {"year", year}, {"volume", volume}, {"revenue", revenue}};
}
