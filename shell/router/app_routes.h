#pragma once

// The app's route table. Every location of the app is listed, in matching order, in app_routes.cpp together
// with whether it sits inside the home shell's frame. A location joins the live table when its page registers
// a factory for it, with one line in the page's own .cpp (outside any namespace):
//
//   TRELLON_ROUTE("/marketing/lead/:id", [](const RouteArgs& a) { return new LeadDetailScreen(a.param("id")); });
//   TRELLON_ROUTE("/marketing/visit/:id", [](const RouteArgs& a) {
//       return new VisitReportScreen(a.param("id"), a.extraText(QStringLiteral("Facility / Doctor")));
//   });
//   TRELLON_ROUTE("/distributor/onboard/partner", [](const RouteArgs& a) {
//       return new PartnerOnboardingScreen(a.queryValue(QStringLiteral("type"), QStringLiteral("pharmacy")));
//   });
//
// A listed location without a registered page opens an UnavailablePage in its frame; an unlisted location is
// unknown to the router (it goes through the route mapper, then to "/splash"). A page's registration runs when its
// object file is loaded: the shell's with app.so, the features' when the feature library opens (see
// shell/router/feature_library.h); a test that navigates by location to a page it never names calls
// registerPageRoute itself.

#include "shell/router/route_table.h"

#include <QString>

#include <vector>

struct AppLocation {
    const char* pattern;
    RouteFrame frame;
};

// All locations of the app in matching order (literal rows before ":id" rows of the same prefix).
const std::vector<AppLocation>& appLocations();

// Gives the page of a listed location. False (and a warning) for a pattern the app does not list, or one
// already registered.
bool registerPageRoute(const char* pattern, PageFactory factory);

// The live table: every listed location in the listed order, with its registered page or an UnavailablePage,
// looked up when the location is visited.
RouteTable appRouteTable();
// Logs the registrations for locations the app does not list, and those refused as a second one; the table does
// when it is made, and the feature library's opener once the library's pages have registered.
void reportPageRegistrations();

#define TRELLON_ROUTE_JOIN2(a, b) a##b
#define TRELLON_ROUTE_JOIN(a, b) TRELLON_ROUTE_JOIN2(a, b)
#define TRELLON_ROUTE(pattern, ...)                                                          \
    namespace {                                                                              \
    [[maybe_unused]] const bool TRELLON_ROUTE_JOIN(trellonRouteRegistered_, __COUNTER__) =     \
        registerPageRoute(pattern, __VA_ARGS__);                                             \
    }
