#pragma once

#include "features/distribution/data/supervisor_matrix.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SectorTile;

// The command matrix's second tab: the three healthcare sectors, then the specialties and the governorates with
// their bars; every tile and row opens its drilldown.
class MatrixAnalyticsTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& sectorKey, const QString& title)> sector;
        std::function<void(const QString& specialtyKey, const QString& title)> specialty;
        std::function<void(const QString& title, const QString& geographyKey)> geography;
    };

    explicit MatrixAnalyticsTab(Actions actions, QWidget* parent = nullptr);

    void show(std::shared_ptr<const SupervisorMatrix> matrix);
    void retranslate();

    SectorTile* sectorTile(int index) const;
    // The rows as built: each holds its shown name, count text, fill and opens its drilldown when clicked.
    QList<QWidget*> specialtyRows() const;
    QList<QWidget*> geographyRows() const;
    bool showsEmpty() const;

private:
    void rebuildRows();

    Actions m_actions;
    std::shared_ptr<const SupervisorMatrix> m_matrix;
    QStackedWidget* m_stack;
    QLabel* m_empty;
    QLabel* m_sectorsHeading;
    QLabel* m_specialtyHeading;
    QLabel* m_geographyHeading;
    QList<SectorTile*> m_sectors;
    QWidget* m_specialtyBox;
    QWidget* m_geographyBox;
};
