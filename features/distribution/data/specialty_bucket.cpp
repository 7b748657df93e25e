/*
 * Reads one specialty row of the matrix, passing the struct's own texts as fallbacks and taking an
 * absent or unparsable count as 0.
 */
#include "features/distribution/data/specialty_bucket.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

SpecialtyBucket SpecialtyBucket::fromJson(const Json& json) {
    jsonio::requireObject(json, "a specialty row");
    SpecialtyBucket b;
    b.specialization = anyText(json, "specialization", b.specialization);
    b.specialtyDisplay = anyText(json, "specialty_display", b.specialtyDisplay);
    b.count = intFromText(json, "count");
    return b;
}
