#include "core/platform/service_library.h"

const ServiceLibrary& linkedServiceLibrary();

// Programs other than the application's bundle have the services linked in.
const ServiceLibrary* serviceLibrary() { return &linkedServiceLibrary(); }
