#pragma once

#include "features/distribution/data/onboarded_facility.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class StaggeredList;
class ToggleSwitch;

// The clinics and hospitals the distributor has onboarded, with their qualification progress and a switch
// each; a switch asks the server to flip the status and shows what the next load brings.
class ClinicsTab : public QWidget {
    Q_OBJECT
public:
    ClinicsTab(std::function<void()> onboardClinic, std::function<void(const QString& id)> toggle, QWidget* parent = nullptr);

    void render(const QList<OnboardedFacility>& clinics);
    // Switches whose toggle runs are off until its reload has come.
    void setPending(const QSet<QString>& ids);
    void retranslate();

    StaggeredList* list() const { return m_list; }
    ToggleSwitch* switchOf(const QString& id) const { return m_switches.value(id); }
    // "130%", "46%", "1250%": rounded to the whole number, without grouping; NaN reads "0%".
    static QString progressText(double progress);
    // The bar's fill, held between 0 and 1.
    static double progressFill(double progress);

private:
    QWidget* facilityCard(const OnboardedFacility& facility);

    std::function<void(const QString&)> m_toggle;
    QLabel* m_title;
    QPushButton* m_onboard;
    QVBoxLayout* m_listHost;
    StaggeredList* m_list = nullptr;
    QLabel* m_empty;
    QList<OnboardedFacility> m_shown;
    bool m_rendered = false;
    QHash<QString, ToggleSwitch*> m_switches;
    QSet<QString> m_pending;
};
