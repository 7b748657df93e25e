#pragma once

#include "features/partners/data/laboratory_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of a laboratory: orders received, completed and pending, the completion rate, the most ordered tests and the
// referring doctors.
class LaboratoryDashboardScreen : public PartnerDashboardScreen<LaboratoryDashboard> {
    Q_OBJECT
  public:
    explicit LaboratoryDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;

    void buildSections(const LaboratoryDashboard& data, QVBoxLayout* column) override;
};
