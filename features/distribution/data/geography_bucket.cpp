/*
 * Reads one governorate row of the matrix, passing the struct's own names as fallbacks and taking
 * an absent or unparsable count as 0.
 */
#include "features/distribution/data/geography_bucket.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

GeographyBucket GeographyBucket::fromJson(const Json& json) {
    jsonio::requireObject(json, "a governorate row");
    GeographyBucket b;
    b.nameEn = anyText(json, "governorate__name_en", b.nameEn);
    b.nameAr = anyText(json, "governorate__name_ar", b.nameAr);
    b.clinicCount = intFromText(json, "clinic_count");
    return b;
}
