/*
 * Holds the route's stops as a flat, read-only list and replaces them as a whole. Views can read
 * the texts by role, while the row painter takes the stop directly from stops() and shares the
 * static text helpers.
 */
#include "features/marketing/ui/route_stop_model.h"

#include "core/l10n/bilingual.h"

RouteStopModel::RouteStopModel(QObject* parent) : QAbstractListModel(parent) {}

void RouteStopModel::setStops(const QList<Lead>& stops) {
    // The reset tells attached views to drop their old indexes and selection, so the list must
    // change between these two calls.
    beginResetModel();
    m_stops = stops;
    endResetModel();
}

// A stop has no children, hence zero rows under a valid parent.
int RouteStopModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_stops.size()); }

QString RouteStopModel::titleOf(const Lead& stop) {
    return stop.facilityName.isEmpty() ? stop.phyName : stop.facilityName;
}

QString RouteStopModel::detailOf(const Lead& stop) {
    if (!stop.address.isEmpty()) return stop.address;
    return tr2("Coordinates:", "الإحداثيات:") + QLatin1Char(' ') + ltr(stop.gpsCoordinates);
}

QVariant RouteStopModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_stops.size()) return {};
    const Lead& stop = m_stops.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case TitleRole:
            return titleOf(stop);
        case DetailRole:
            return detailOf(stop);
        case PositionRole:
            return stop.gpsCoordinates;
        default:
            return {};
    }
}
