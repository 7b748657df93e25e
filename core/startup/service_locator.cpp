/*
 * Holds the one registry, built on first use of instance().
 */
#include "core/startup/service_locator.h"

ServiceLocator& ServiceLocator::instance() {
    static ServiceLocator locator;
    return locator;
}
