#pragma once

#include "features/partners/data/hospital_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of a hospital's administrator: admissions, surgeries, triages and referrals, the intake per department and
// the doctors who refer patients.
class HospitalDashboardScreen : public PartnerDashboardScreen<HospitalDashboard> {
    Q_OBJECT
  public:
    explicit HospitalDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;

    void buildSections(const HospitalDashboard& data, QVBoxLayout* column) override;
};
