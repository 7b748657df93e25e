#pragma once

#include "core/models/field_visit_record.h"
#include "core/models/json_io.h"
#include "features/supervision/data/team_activity_kpis.h"

#include <vector>

// One page of the team's activities as the server sends it under "data".
struct TeamActivityPage {
    TeamActivityKpis kpis;
    std::vector<FieldVisitRecord> activities;
    bool hasMore = false;

    // Throws jsonio::JsonShapeError when "data" is no object, "kpis" no object, "activities" no list of objects,
    // or "has_more" anything but a boolean or null: such a page is not shown at all.
    static TeamActivityPage fromJson(const jsonio::Json& data);

    bool operator==(const TeamActivityPage&) const = default;
};
