#pragma once

#include "core/network/api_client.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>
#include <QString>

#include <memory>

// A case against its own fake REST service: the keyring is in memory, the session starts empty, and the
// ServiceLocator's ApiClient, signed with the case's secret, points at the service.
class FakeBackendTest : public ::testing::Test {
  protected:
    void startFakeBackend(const QString& signingSecret);
    // Retires the locator's client and the service and uninstalls the keyring. Let replies still in flight
    // land first.
    void stopFakeBackend();

    std::shared_ptr<InMemorySecureStorage> storage;
    std::unique_ptr<FakeRestService> service;
    std::shared_ptr<ApiClient> client;
};
