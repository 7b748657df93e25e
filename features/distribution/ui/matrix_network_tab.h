#pragma once

#include "features/distribution/data/onboarded_facility.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class StaggeredList;
class ToggleSwitch;

// The command matrix's fourth tab: the clinics and hospitals the supervisor onboarded directly, each with its
// switch and the way into its tenant proxy.
class MatrixNetworkTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onboard;
        std::function<void(const QString& facilityId)> toggle;
        std::function<void(const QString& facilityId)> open;
    };

    explicit MatrixNetworkTab(Actions actions, QWidget* parent = nullptr);

    // Facilities whose switch waits for its reload stay disabled.
    void show(const QList<OnboardedFacility>& facilities, const QSet<QString>& pending);
    void retranslate();

    QList<QWidget*> cards() const;
    QPushButton* onboardButton() const { return m_onboard; }
    bool showsEmpty() const;

private:
    QWidget* buildFacilityCard(const OnboardedFacility& facility, bool pending);
    // Builds the cards again (and lets them enter) only when the facilities or the language changed; a switch that
    // waits for its reload only turns off.
    void rebuild();
    void applyPending();

    Actions m_actions;
    QList<OnboardedFacility> m_facilities;
    QSet<QString> m_pending;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_onboard;
    QStackedWidget* m_stack;
    QLabel* m_empty;
    QVBoxLayout* m_list;
    QPointer<StaggeredList> m_cards;
    QHash<QString, QPointer<ToggleSwitch>> m_switches;
    QList<OnboardedFacility> m_built;
    bool m_builtOnce = false;
};
