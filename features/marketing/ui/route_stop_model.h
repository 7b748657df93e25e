#pragma once

#include "core/models/lead.h"

#include <QAbstractListModel>
#include <QList>

// The stops of the optimised route, in the service's order, for the smart route's timeline.
class RouteStopModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { StopRole = Qt::UserRole + 1, TitleRole, DetailRole, PositionRole };

    explicit RouteStopModel(QObject* parent = nullptr);

    void setStops(const QList<Lead>& stops);
    const QList<Lead>& stops() const { return m_stops; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The card's title: the facility, else the physician.
    static QString titleOf(const Lead& stop);
    // The first line under it: the address, else "Coordinates:" and the position text.
    static QString detailOf(const Lead& stop);

private:
    QList<Lead> m_stops;
};
