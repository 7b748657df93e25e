#pragma once

#include "features/partners/data/doctor_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of a doctor or surgeon: rating and new patients, the month's bookings and consultations, prescriptions and
// the visits of medical representatives.
class DoctorDashboardScreen : public PartnerDashboardScreen<DoctorDashboard> {
    Q_OBJECT
  public:
    explicit DoctorDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;

    void buildSections(const DoctorDashboard& data, QVBoxLayout* column) override;
};
