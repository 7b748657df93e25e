#pragma once

// The six partner dashboards, each one member of the same pattern:
//
//   auto pharmacy = pharmacyDashboardEntry();          // the first read makes the controller and starts load
//   connect(pharmacy.get(), &PharmacyDashboardController::stateChanged, this, [this] { render(); });
//   if (const auto& data = pharmacy->state().data) show(data->tenantName);
//
// A repository entry lives for the run and builds its own repository on the ApiClient. A dashboard entry is
// screen-bound: its controller and figures go with the last screen that holds them, and the next read starts
// again from the initial state with a new load.

#include "core/startup/service_locator.h"
#include "features/partners/data/aggregator_dashboard.h"
#include "features/partners/data/doctor_dashboard.h"
#include "features/partners/data/hospital_dashboard.h"
#include "features/partners/data/laboratory_dashboard.h"
#include "features/partners/data/partner_dashboard_repository.h"
#include "features/partners/data/pharmacy_dashboard.h"
#include "features/partners/data/radiology_dashboard.h"
#include "features/partners/state/partner_dashboard_controller.h"
#include "features/partners/state/partner_dashboard_state.h"

#include <memory>

using AggregatorDashboardState = PartnerDashboardState<AggregatorDashboard>;
using AggregatorDashboardRepository = PartnerDashboardRepository<AggregatorDashboard>;
using AggregatorDashboardController = PartnerDashboardController<AggregatorDashboard>;
using DoctorDashboardState = PartnerDashboardState<DoctorDashboard>;
using DoctorDashboardRepository = PartnerDashboardRepository<DoctorDashboard>;
using DoctorDashboardController = PartnerDashboardController<DoctorDashboard>;
using HospitalDashboardState = PartnerDashboardState<HospitalDashboard>;
using HospitalDashboardRepository = PartnerDashboardRepository<HospitalDashboard>;
using HospitalDashboardController = PartnerDashboardController<HospitalDashboard>;
using LaboratoryDashboardState = PartnerDashboardState<LaboratoryDashboard>;
using LaboratoryDashboardRepository = PartnerDashboardRepository<LaboratoryDashboard>;
using LaboratoryDashboardController = PartnerDashboardController<LaboratoryDashboard>;
using PharmacyDashboardState = PartnerDashboardState<PharmacyDashboard>;
using PharmacyDashboardRepository = PartnerDashboardRepository<PharmacyDashboard>;
using PharmacyDashboardController = PartnerDashboardController<PharmacyDashboard>;
using RadiologyDashboardState = PartnerDashboardState<RadiologyDashboard>;
using RadiologyDashboardRepository = PartnerDashboardRepository<RadiologyDashboard>;
using RadiologyDashboardController = PartnerDashboardController<RadiologyDashboard>;

// Registers the six dashboards' repositories in the locator (each on the locator's ApiClient), once. The
// dashboards do not ask for them: each builds its own through the entry below.
void registerPartnerDashboardServices(ServiceLocator& locator);

// The app-wide holder of a dashboard's own repository; kept in the locator so that it lives for the run.
template <class Record>
struct PartnerDashboardRepositoryEntry {
    std::shared_ptr<PartnerDashboardRepository<Record>> repository;
};

template <class Record>
std::shared_ptr<PartnerDashboardRepository<Record>> partnerDashboardRepositoryEntry() {
    ServiceLocator& locator = ServiceLocator::instance();
    if (!locator.isRegistered<PartnerDashboardRepositoryEntry<Record>>()) {
        locator.registerLazy<PartnerDashboardRepositoryEntry<Record>>([] {
            return std::make_shared<PartnerDashboardRepositoryEntry<Record>>(PartnerDashboardRepositoryEntry<Record>{
                std::make_shared<PartnerDashboardRepository<Record>>(ServiceLocator::instance().get<ApiClient>())});
        });
    }
    return locator.get<PartnerDashboardRepositoryEntry<Record>>()->repository;
}

template <class Record>
DisposableEntry<PartnerDashboardController<Record>>& partnerDashboardSlot() {
    // Never destroyed: screens may still let go of it while the process ends.
    static auto* entry = new DisposableEntry<PartnerDashboardController<Record>>([] {
        auto controller =
            std::make_shared<PartnerDashboardController<Record>>(partnerDashboardRepositoryEntry<Record>());
        // Marks the state loading before the screen's first frame, so that frame is the skeleton.
        controller->load();
        return controller;
    });
    return *entry;
}

template <class Record>
std::shared_ptr<PartnerDashboardController<Record>> partnerDashboardEntry() {
    return partnerDashboardSlot<Record>().acquire();
}

inline std::shared_ptr<AggregatorDashboardRepository> aggregatorDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<AggregatorDashboard>();
}
inline std::shared_ptr<DoctorDashboardRepository> doctorDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<DoctorDashboard>();
}
inline std::shared_ptr<HospitalDashboardRepository> hospitalDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<HospitalDashboard>();
}
inline std::shared_ptr<LaboratoryDashboardRepository> laboratoryDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<LaboratoryDashboard>();
}
inline std::shared_ptr<PharmacyDashboardRepository> pharmacyDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<PharmacyDashboard>();
}
inline std::shared_ptr<RadiologyDashboardRepository> radiologyDashboardRepositoryEntry() {
    return partnerDashboardRepositoryEntry<RadiologyDashboard>();
}

inline std::shared_ptr<AggregatorDashboardController> aggregatorDashboardEntry() {
    return partnerDashboardEntry<AggregatorDashboard>();
}
inline std::shared_ptr<DoctorDashboardController> doctorDashboardEntry() {
    return partnerDashboardEntry<DoctorDashboard>();
}
inline std::shared_ptr<HospitalDashboardController> hospitalDashboardEntry() {
    return partnerDashboardEntry<HospitalDashboard>();
}
inline std::shared_ptr<LaboratoryDashboardController> laboratoryDashboardEntry() {
    return partnerDashboardEntry<LaboratoryDashboard>();
}
inline std::shared_ptr<PharmacyDashboardController> pharmacyDashboardEntry() {
    return partnerDashboardEntry<PharmacyDashboard>();
}
inline std::shared_ptr<RadiologyDashboardController> radiologyDashboardEntry() {
    return partnerDashboardEntry<RadiologyDashboard>();
}
