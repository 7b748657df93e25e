/*
 * Ties the app's fixed list of locations to page factories that are registered separately under
 * the same pattern text. Registration fills a process-wide map; the route table gets one row per
 * listed location, and each row looks its factory up in that map when it is visited. A row that
 * finds none opens the feature library, looks once more and then falls back to a placeholder page.
 * One mutex guards the map and the list of refusals, and it is released before factories, library
 * loading or logging run.
 */
#include "shell/router/app_routes.h"

#include "core/logging/logging.h"
#include "shell/router/feature_library.h"
#include "shell/router/unavailable_page.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// The feature library registers its pages as it loads, on a worker, while the main thread visits the shell's.
std::mutex& registrationLock() {
    // A function-local static is built on first use, so a registration from another source file's
    // static initialiser finds it ready whatever the initialisation order.
    static std::mutex lock;
    return lock;
}

// Hold registrationLock() while using the returned reference, iterators included.
std::map<std::string, PageFactory>& registeredPages() {
    static std::map<std::string, PageFactory> pages;
    return pages;
}

// Registrations refused during static initialisation, reported once the table is built.
std::vector<std::string>& refusedPages() {
    static std::vector<std::string> refused;
    return refused;
}

}  // namespace

// The single list of locations the app serves; rows enter the table in this order. The literal
// /marketing/campaigns/create stands ahead of /marketing/campaigns/:id, whose shape the same path
// also fits.
const std::vector<AppLocation>& appLocations() {
    static const std::vector<AppLocation> locations = {
        {"/splash", RouteFrame::window},
        {"/login", RouteFrame::window},
        {"/register", RouteFrame::window},
        {"/notifications", RouteFrame::window},
        {"/profile/edit", RouteFrame::window},

        {"/marketing/outreach/:userId", RouteFrame::shell},
        {"/marketing/visit-dossier/:visitId", RouteFrame::shell},
        {"/partner/pharmacy", RouteFrame::shell},
        {"/partner/laboratory", RouteFrame::shell},
        {"/partner/radiology", RouteFrame::shell},
        {"/partner/hospital", RouteFrame::shell},
        {"/partner/doctor", RouteFrame::shell},
        {"/partner/aggregator", RouteFrame::shell},
        {"/marketing/dashboard", RouteFrame::shell},
        {"/marketing/pipeline", RouteFrame::shell},
        {"/marketing/leads/create", RouteFrame::shell},
        {"/marketing/routing", RouteFrame::shell},
        {"/marketing/inventory", RouteFrame::shell},
        {"/marketing/performance", RouteFrame::shell},
        {"/marketing/import-wizard", RouteFrame::shell},
        {"/marketing/users/follow-up", RouteFrame::shell},
        {"/marketing/ambassador", RouteFrame::shell},
        {"/marketing/campaigns", RouteFrame::shell},
        {"/marketing/campaigns/create", RouteFrame::shell},
        {"/marketing/campaigns/:id", RouteFrame::shell},
        {"/marketing/visit/:id", RouteFrame::shell},
        {"/marketing/lead/:id", RouteFrame::shell},
        {"/marketing/convert/:id", RouteFrame::shell},
        {"/supplier/dashboard", RouteFrame::shell},
        {"/supplier/team", RouteFrame::shell},
        {"/b2b/catalog", RouteFrame::shell},
        {"/supplier/procurement", RouteFrame::shell},
        {"/distributor/dashboard", RouteFrame::shell},
        {"/supervisor/matrix", RouteFrame::shell},
        {"/supervisor/team-activities", RouteFrame::shell},
        {"/supervisor/intelligence", RouteFrame::shell},
        {"/distributor/onboard/clinic", RouteFrame::shell},
        {"/distributor/onboard/partner", RouteFrame::shell},
        {"/b2b/network", RouteFrame::shell},
        {"/b2b/deploy/:type", RouteFrame::shell},
        {"/b2b/proxy/:clinicId", RouteFrame::shell},
    };
    return locations;
}

// The first registration of a pattern wins; a duplicate or an empty factory leaves the map as it
// was and returns false. The key is the pattern text itself, so a page for /marketing/lead/42 must
// be registered as "/marketing/lead/:id".
bool registerPageRoute(const char* pattern, PageFactory factory) {
    // Runs during static initialisation: nothing is logged here; the table reports problems when it is built.
    const std::lock_guard<std::mutex> held(registrationLock());
    auto& pages = registeredPages();
    const std::string key(pattern);
    if (pages.count(key) || !factory) {
        refusedPages().push_back(key);
        return false;
    }
    pages.emplace(key, std::move(factory));
    return true;
}

RouteTable appRouteTable() {
    RouteTable table;
    for (const AppLocation& location : appLocations()) {
        // The page is looked up when it is visited: a feature's page registers itself when the feature library
        // opens, which may be after the table is made.
        table.add(QString::fromLatin1(location.pattern), location.frame,
                  [key = std::string(location.pattern)](const RouteArgs& args) -> QWidget* {
                      // Returns a copy of the factory, so the lock is held for the lookup only.
                      // The mutex is not recursive: calling openFeatureLibrary() under it would
                      // deadlock with the registrations that loading brings.
                      const auto registered = [&key]() -> PageFactory {
                          const std::lock_guard<std::mutex> held(registrationLock());
                          const auto it = registeredPages().find(key);
                          return it == registeredPages().end() ? PageFactory() : it->second;
                      };
                      PageFactory factory = registered();
                      if (!factory) {
                          openFeatureLibrary();
                          factory = registered();
                      }
                      // A non-null page here keeps AppRouter::build from treating a listed
                      // location as an unknown route.
                      if (!factory) return new UnavailablePage;
                      return factory(args);
                  });
    }
    // Covers only what has registered so far; pages that arrive later need another call to be
    // checked.
    reportPageRegistrations();
    return table;
}

void reportPageRegistrations() {
    std::vector<std::string> patterns, refused;
    {
        const std::lock_guard<std::mutex> held(registrationLock());
        for (const auto& entry : registeredPages()) patterns.push_back(entry.first);
        // Swapping empties the shared list, so each refusal is logged once even when this runs
        // again.
        refused.swap(refusedPages());
    }
    for (const std::string& pattern : patterns) {
        bool listed = false;
        // Compares text, not pointers, since the left side is a std::string.
        for (const AppLocation& location : appLocations()) listed = listed || pattern == location.pattern;
        if (!listed) {
            logWarning(QStringLiteral("Page registered for a location the app does not list: ") +
                       QString::fromStdString(pattern));
        }
    }
    for (const std::string& pattern : refused) {
        logWarning(QStringLiteral("Page registered twice for a location: ") + QString::fromStdString(pattern));
    }
}
