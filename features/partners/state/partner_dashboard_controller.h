#pragma once

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/network/api_failure.h"
#include "features/partners/data/partner_dashboard_repository.h"
#include "features/partners/state/partner_dashboard_notifier.h"
#include "features/partners/state/partner_dashboard_state.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

// The holder of one partner dashboard's state. load never fails: a failed load keeps its message in `error`
// and the old figures in `data`, and is not reported (the screens show no failure at all). When loads overlap,
// the reply to the last one started is the one shown: an older reply publishes neither figures, failure nor
// the end of loading.
template <class Record>
class PartnerDashboardController : public PartnerDashboardNotifier,
                                   public Retirable,
                                   public std::enable_shared_from_this<PartnerDashboardController<Record>> {
  public:
    using State = PartnerDashboardState<Record>;
    using Repository = PartnerDashboardRepository<Record>;

    explicit PartnerDashboardController(std::shared_ptr<Repository> repository)
        : m_repository(std::move(repository)), m_state(std::make_shared<const State>()) {}

    const State& state() const { return *m_state; }

    QCoro::Task<void> load() {
        const auto keep = this->shared_from_this();
        const RequestTicket ticket = m_loads.issue();
        publish(m_state->copyWith(true, {.clearError = true}));
        try {
            Record record = co_await m_repository->fetch();
            if (!m_loads.accept(ticket)) co_return;
            publish(m_state->copyWith(false, {.data = std::make_shared<const Record>(std::move(record))}));
        } catch (...) {
            if (!m_loads.accept(ticket)) co_return;
            publish(m_state->copyWith(false, {.error = mapApiFailure(std::current_exception()).message()}));
        }
    }

  private:
    void publish(State next) {
        if (isRetired()) return;
        // The old record stays alive for the whole emission, also when a listener starts another load.
        const auto previous = std::exchange(m_state, std::make_shared<const State>(std::move(next)));
        emit stateChanged();
    }

    std::shared_ptr<Repository> m_repository;
    std::shared_ptr<const State> m_state;
    LatestRequest m_loads;
};
