/*
 * Serves the governorate, region and sub-region lists as bare arrays, built anew for each request
 * from the shared territory tables. An id carries its own ancestry: a child's id is the parent's
 * id times ten plus its position counted from 1, so the parent is found again by dividing by ten.
 * A parent that is not known gives an empty list with status 200, not an error.
 */
#include "tools/dev-backend/geography_routes.h"

#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_territory.h"

#include <string>

using nlohmann::ordered_json;

namespace {

const char* const kSectorNames[kDevSubRegionsPerRegion] = {"Old Quarter", "New District"};
const char* const kSectorNamesAr[kDevSubRegionsPerRegion] = {"الحي القديم", "الحي الجديد"};

ordered_json area(int id, const std::string& en, const std::string& ar) {
    return {{"id", id}, {"name_en", en}, {"name_ar", ar}, {"pcode", "YE" + std::to_string(id)}};
}

const DevGovernorate* governorateOf(int id) {
    for (const DevGovernorate& governorate : devGovernorates()) {
        if (governorate.id == id) return &governorate;
    }
    return nullptr;
}

ordered_json governorates() {
    ordered_json list = ordered_json::array();
    for (const DevGovernorate& governorate : devGovernorates())
        list.push_back(area(governorate.id, governorate.en, governorate.ar));
    return list;
}

std::string regionEn(const DevGovernorate& governorate, int index) {
    return std::string(governorate.en) + " " + kDevRegionNames[index];
}

std::string regionAr(const DevGovernorate& governorate, int index) {
    return std::string(governorate.ar) + " - " + kDevRegionNamesAr[index];
}

ordered_json regionsOf(int governorateId) {
    ordered_json list = ordered_json::array();
    const DevGovernorate* governorate = governorateOf(governorateId);
    if (!governorate) return list;
    // With governorate 3 the ids run 31, 32 and on. One decimal digit is kept per level, which
    // leaves room for nine regions. subRegionsOf undoes this arithmetic, so the two must change
    // together.
    for (int index = 0; index < kDevRegionsPerGovernorate; ++index)
        list.push_back(
            area(governorateId * 10 + index + 1, regionEn(*governorate, index), regionAr(*governorate, index)));
    return list;
}

ordered_json subRegionsOf(int regionId) {
    ordered_json list = ordered_json::array();
    // Region 32 gives index 1 under governorate 3. An id of 0, or one ending in 0, gives index -1,
    // which the check below refuses before the name tables are read.
    const int index = regionId % 10 - 1;
    const DevGovernorate* governorate = governorateOf(regionId / 10);
    if (!governorate || index < 0 || index >= kDevRegionsPerGovernorate) return list;
    for (int sector = 0; sector < kDevSubRegionsPerRegion; ++sector) {
        list.push_back(area(regionId * 10 + sector + 1, regionEn(*governorate, index) + ", " + kSectorNames[sector],
                            regionAr(*governorate, index) + "، " + kSectorNamesAr[sector]));
    }
    return list;
}

// A parent id that is missing or not a number has no children rather than an error, as for an unknown id.
int parentId(const DevRequest& request, const char* key) {
    bool ok = false;
    const int id = request.query.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
    return ok ? id : 0;
}

}  // namespace

void registerGeographyRoutes(DevBackend& backend) {
    backend.route("GET", QStringLiteral("marketing/geography/"), [](const DevRequest& request) {
        const QString type = request.query.queryItemValue(QStringLiteral("type"));
        // A request with no type gets the governorates as well; another type is answered with an
        // empty list.
        if (!type.isEmpty() && type != QLatin1String("governorate")) return DevReply::json(200, ordered_json::array());
        return DevReply::json(200, governorates());
    });
    backend.route("GET", QStringLiteral("marketing/regions/"), [](const DevRequest& request) {
        return DevReply::json(200, regionsOf(parentId(request, "governorate_id")));
    });
    backend.route("GET", QStringLiteral("marketing/sub-regions/"), [](const DevRequest& request) {
        return DevReply::json(200, subRegionsOf(parentId(request, "region_id")));
    });
}
