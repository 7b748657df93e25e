#include "core/logging/logging.h"
#include "core/platform/service_library.h"
#include "core/platform/side_library.h"

// The bundle's app.so opens the services library beside it on the first question (see service_library.h).
const ServiceLibrary* serviceLibrary() {
    static const ServiceLibrary* const opened = []() -> const ServiceLibrary* {
        QString failure;
        const ServiceLibrary* services = sideLibraryTable<ServiceLibrary>(
            reinterpret_cast<const void*>(&serviceLibrary), kServiceLibraryFile, kServiceLibraryEntry, &failure);
        if (!services) logWarning(QStringLiteral("The services library could not be opened: ") + failure);
        return services;
    }();
    return opened;
}
