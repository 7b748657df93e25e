#pragma once

// The state holder of the territory screen, over a MarketingRepository of its own. Screen-bound: it lives while
// a territory screen watches territoryIntelligenceEntry(); once retired, a load still on its way publishes
// nothing.
//
//   auto territory = territoryIntelligenceEntry();
//   connect(territory.get(), &TerritoryIntelligenceController::stateChanged, this, [this](auto&, auto& now) {...});
//   territory->load({{"governorate", 3}});      // started, not awaited

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/supervision/state/territory_intelligence_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <nlohmann/json.hpp>

class TerritoryIntelligenceController : public QObject,
                                        public Retirable,
                                        public std::enable_shared_from_this<TerritoryIntelligenceController> {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    explicit TerritoryIntelligenceController(std::shared_ptr<MarketingRepository> repository,
                                             TerritoryIntelligenceState initial = {});

    const TerritoryIntelligenceState& state() const { return *m_state; }

    // Loads the picture for the filters ("governorate", "region", "sub_region"). Never throws; a failure keeps
    // the snapshot and stores its text without "Exception: ". Only the latest load publishes its outcome.
    QCoro::Task<void> load(Json filters = Json::object());

  signals:
    void stateChanged(const TerritoryIntelligenceState& previous, const TerritoryIntelligenceState& current);

  private:
    void publish(TerritoryIntelligenceState next);

    std::shared_ptr<MarketingRepository> m_repository;
    std::shared_ptr<const TerritoryIntelligenceState> m_state;
    LatestRequest m_loads;
};
