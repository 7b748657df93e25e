#pragma once

#include "features/partners/data/aggregator_dashboard.h"
#include "features/partners/ui/partner_dashboard_screen.h"

// The home of a booking platform: bookings dispatched and confirmed, conversion and commission, and where the bookings
// go.
class AggregatorDashboardScreen : public PartnerDashboardScreen<AggregatorDashboard> {
    Q_OBJECT
  public:
    explicit AggregatorDashboardScreen(QWidget* parent = nullptr);

  protected:
    QString titleText() const override;
    QString emptyText() const override;

    void buildSections(const AggregatorDashboard& data, QVBoxLayout* column) override;
};
