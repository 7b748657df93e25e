// The feature library's entry: app.so opens the library beside it and takes its table here.
#include "app/app_services.h"
#include "app/feature_library.h"

extern "C" __attribute__((visibility("default"))) const FeatureLibrary* trellonFeatureLibrary() {
    static const FeatureLibrary library{&registerAppServices};
    return &library;
}
