#include "platform/services/service_table.h"

// Programs other than the application's bundle have the services linked in.
const ServiceLibrary* serviceLibrary() { return &linkedServiceLibrary(); }
