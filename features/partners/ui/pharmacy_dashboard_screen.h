#pragma once

#include "features/partners/data/pharmacy_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of a pharmacy: e-prescriptions, dispensing, home deliveries and B2B contracts, its prescribing physicians,
// partner clinics and the first target leads of its pipeline.
class PharmacyDashboardScreen : public PartnerDashboardScreen<PharmacyDashboard> {
    Q_OBJECT
  public:
    explicit PharmacyDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;
    bool emptyTextBold() const override { return true; }
    void buildSections(const PharmacyDashboard& data, QVBoxLayout* column) override;
};
