#pragma once

#include "features/partners/state/partner_dashboard_controller.h"
#include "features/partners/ui/partner_dashboard_frame.h"

#include <memory>

class QVBoxLayout;

// A dashboard screen over its controller: it holds the controller for as long as it lives (so the figures stay
// while other pages are pushed over it) and renders on every state change. A dashboard adds its sections.
template <class Record>
class PartnerDashboardScreen : public PartnerDashboardFrame {
  public:
    using Controller = PartnerDashboardController<Record>;

    const std::shared_ptr<Controller>& controller() const { return m_controller; }

  protected:
    PartnerDashboardScreen(std::shared_ptr<Controller> controller, QWidget* parent)
        : PartnerDashboardFrame(parent), m_controller(std::move(controller)) {
        QObject::connect(m_controller.get(), &PartnerDashboardNotifier::stateChanged, this, [this] { render(); });
    }

    virtual void buildSections(const Record& data, QVBoxLayout* column) = 0;

    bool isLoading() const override { return m_controller->state().isLoading; }
    const void* dataIdentity() const override { return m_controller->state().data.get(); }
    QCoro::Task<void> runLoad() override { return m_controller->load(); }
    void buildPage(QVBoxLayout* column) override { buildSections(*m_controller->state().data, column); }

  private:
    std::shared_ptr<Controller> m_controller;
};
