/*
 * Declares the page with the supervisor's main figures and actions. The owner passes the callbacks
 * at construction and the data through show(); the page keeps both, so retranslate() can refill
 * its texts at any later time.
 */
#pragma once

#include "features/distribution/data/supervisor_matrix.h"

#include <QWidget>

#include <functional>
#include <memory>

class MatrixKpiTile;
class QLabel;
class QPushButton;
class ResponsiveGrid;

// The command matrix's first tab: the hero card with its three actions, the four kpi tiles and the withdrawable
// balance. Empty without a matrix.
class MatrixOverwatchTab : public QWidget {
    Q_OBJECT
public:
    // Any of these may be left empty; its control then does nothing when clicked.
    struct Actions {
        std::function<void()> recruit;
        std::function<void()> onboardPartner;
        std::function<void()> dispatch;
        std::function<void()> withdraw;
    };

    explicit MatrixOverwatchTab(Actions actions, QWidget* parent = nullptr);

    void show(std::shared_ptr<const SupervisorMatrix> matrix, double availableBalance);
    void retranslate();

    ResponsiveGrid* kpiGrid() const { return m_grid; }
    // The index must be 0 to 3, in the order in which the constructor creates the tiles; it is not
    // checked.
    MatrixKpiTile* kpiTile(int index) const { return m_tiles[index]; }
    QWidget* content() const { return m_content; }
    QPushButton* withdrawButton() const { return m_withdraw; }
    QLabel* balanceText() const { return m_balance; }

private:
    Actions m_actions;
    // Null until show() receives a matrix, and the content is hidden for as long as it is.
    std::shared_ptr<const SupervisorMatrix> m_matrix;
    double m_balance_value = 0;
    QWidget* m_content;
    QLabel* m_badge;
    QLabel* m_heading;
    QLabel* m_line;
    QPushButton* m_recruit;
    QPushButton* m_partner;
    QPushButton* m_dispatch;
    ResponsiveGrid* m_grid;
    MatrixKpiTile* m_tiles[4];
    QLabel* m_balanceLabel;
    QLabel* m_balance;
    QPushButton* m_withdraw;
};
