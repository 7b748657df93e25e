/*
 * Wires an ApiClient to a FakeRestService over in-memory storage, and takes the wiring down in
 * reverse order.
 */
#include "tests/support/fake_backend_test.h"

#include "core/startup/service_locator.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"

void FakeBackendTest::startFakeBackend(const QString& signingSecret) {
    storage = std::make_shared<InMemorySecureStorage>();
    SecureStorage::install(storage);
    SessionStore::instance().resetMemoryForTesting();
    service = std::make_unique<FakeRestService>();
    ApiClientOptions options;
    // The origin is read from the service, so the service has to exist first.
    options.serverOrigin = service->origin();
    options.signingSecret = signingSecret;
    client = std::make_shared<ApiClient>(options);
    ServiceLocator::instance().resetForTesting();
    // The factory captures this and reads the member when called, so stopFakeBackend must run
    // before the fixture goes.
    ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
}

void FakeBackendTest::stopFakeBackend() {
    ServiceLocator::instance().resetForTesting();
    client.reset();
    service.reset();
    SecureStorage::install(nullptr);
}
