#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// One option of a smart-route filter: the value sent and its two labels.
struct RouteFilterOption {
    QString value;
    QString english;
    QString arabic;
};

const QList<RouteFilterOption>& routeAudienceOptions();
const QList<RouteFilterOption>& routePriorityOptions();
const QList<RouteFilterOption>& routeSpecialtyOptions();

// What the smart route's filters hold.
struct RouteSelection {
    std::optional<qint64> campaign;
    std::optional<int> governorate;
    std::optional<int> region;
    std::optional<int> subRegion;
    QString priorityClass;
    QString audienceType;
    QString specialty;
};

// The query of the route request: the chosen ids, then the non-empty texts, in that order.
nlohmann::ordered_json routeFilterMap(const RouteSelection& selection);
