#pragma once

#include "features/distribution/data/network_partner.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class StaggeredList;
class ToggleSwitch;
struct DistributorDashboardState;

// The distributor's B2B partners with a switch each: its own partner list when the server sends one, else the
// suppliers, pharmacies, laboratories and radiology centres in that order.
class SuppliersTab : public QWidget {
    Q_OBJECT
public:
    SuppliersTab(std::function<void()> onboardPartner, std::function<void(qint64 id)> toggle, QWidget* parent = nullptr);

    static QList<NetworkPartner> partnersOf(const DistributorDashboardState& state);

    void render(const QList<NetworkPartner>& partners);
    void setPending(const QSet<qint64>& ids);
    void retranslate();

    StaggeredList* list() const { return m_list; }
    ToggleSwitch* switchOf(qint64 id) const { return m_switches.value(id); }
    // "PHARMACY • Contact: Ali • 777".
    static QString subtitle(const NetworkPartner& partner);

private:
    QWidget* partnerCard(const NetworkPartner& partner);

    std::function<void(qint64)> m_toggle;
    QLabel* m_title;
    QPushButton* m_onboard;
    QVBoxLayout* m_listHost;
    StaggeredList* m_list = nullptr;
    QLabel* m_empty;
    QList<NetworkPartner> m_shown;
    bool m_rendered = false;
    QHash<qint64, ToggleSwitch*> m_switches;
    QSet<qint64> m_pending;
};
