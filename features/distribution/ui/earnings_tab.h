#pragma once

#include "features/distribution/state/distributor_dashboard_state.h"

#include <QWidget>

#include <functional>

class HoverCard;
class PayoutLedgerList;
class QLabel;
class QPushButton;
class ResponsiveGrid;

// The earnings page of the distributor's dashboard: the greeting with the recruit and onboard buttons, the four
// commission cards, the network card and the payout ledger. It scrolls as a whole.
class EarningsTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> recruit;
        std::function<void()> onboardPartner;
        std::function<void()> withdraw;
        std::function<void()> openNetwork;
    };

    explicit EarningsTab(Actions actions, QWidget* parent = nullptr);

    void render(const DistributorDashboardState& state, const QString& userName);
    void retranslate();

    ResponsiveGrid* grid() const { return m_grid; }
    QWidget* gridHost() const { return m_gridHost; }
    HoverCard* balanceCard() const { return m_balanceCard; }
    QString cardAmountText(int card) const;
    QString cardRateText(int card) const;
    PayoutLedgerList* ledger() const { return m_ledger; }

private:
    struct CommissionCard {
        QLabel* title = nullptr;
        QLabel* amount = nullptr;
        QLabel* rate = nullptr;
    };

    Actions m_actions;
    QLabel* m_badge;
    QLabel* m_greeting;
    QLabel* m_summary;
    QPushButton* m_recruit;
    QPushButton* m_onboard;
    QWidget* m_gridHost;
    ResponsiveGrid* m_grid;
    CommissionCard m_cards[4];
    HoverCard* m_balanceCard;
    QLabel* m_networkTitle;
    QLabel* m_networkLine;
    QLabel* m_ledgerHeading;
    QLabel* m_ledgerEmpty;
    PayoutLedgerList* m_ledger;
    QString m_userName;
};
