#pragma once

#include "features/partners/data/radiology_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of an imaging centre: scans received and completed, PACS links, the scans by modality and the referring
// doctors.
class RadiologyDashboardScreen : public PartnerDashboardScreen<RadiologyDashboard> {
    Q_OBJECT
  public:
    explicit RadiologyDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;

    void buildSections(const RadiologyDashboard& data, QVBoxLayout* column) override;
};
