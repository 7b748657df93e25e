#pragma once

class ServiceLocator;

// The feature library's table (libtrellon_features.so beside app.so): its screens, sheets and route pages register
// themselves as it opens; its services register through the table.
struct FeatureLibrary {
    void (*registerServices)(ServiceLocator& locator);
};

inline constexpr const char kFeatureLibraryFile[] = "libtrellon_features.so";
inline constexpr const char kFeatureLibraryEntry[] = "trellonFeatureLibrary";

// The bundle's start-up: the features' services take their turn among the start-up's registrations, and the
// library loads on a worker once the first frame is out, or on the main thread when a page or sheet of it is asked
// for sooner.
void installFeatureLibrary();
