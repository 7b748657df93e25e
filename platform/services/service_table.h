#pragma once

#include "core/platform/service_library.h"

// The services' table as linked into a program: what the library's entry hands out, and what the linked form of
// serviceLibrary() returns.
const ServiceLibrary& linkedServiceLibrary();
