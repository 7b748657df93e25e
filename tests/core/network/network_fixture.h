#pragma once

#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

inline constexpr const char* kTestSecret = "unit-test-signing-secret";

// A client against a fresh fake service, with an empty in-memory keyring behind the session store.
class NetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        service = std::make_unique<FakeRestService>();
        client = makeClient(service->origin());
    }

    void TearDown() override {
        client.reset();
        service.reset();
        SecureStorage::install(nullptr);
    }

    static std::unique_ptr<ApiClient> makeClient(const QString& origin, QString pin = {},
                                                 qint64 maxReplyBytes = ApiClientOptions{}.maxReplyBytes) {
        ApiClientOptions options;
        options.maxReplyBytes = maxReplyBytes;
        options.serverOrigin = origin;
        options.signingSecret = QString::fromLatin1(kTestSecret);
        options.pinnedCertificateDigest = std::move(pin);
        // Short limits keep the time-out cases quick; no case waits for them unless it means to.
        options.connectTimeout = options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(3000);
        options.refreshConnectTimeout = options.refreshReceiveTimeout = std::chrono::milliseconds(3000);
        return std::make_unique<ApiClient>(std::move(options));
    }

    void signIn(const QString& access, const std::optional<QString>& refresh) {
        storage->set("access_token", access);
        if (refresh) storage->set("refresh_token", *refresh);
    }

    static ApiReply run(QCoro::Task<ApiReply> task) { return async::waitFor(std::move(task)); }

    // The ApiFailure the task ends with; fails the test when it succeeds.
    static ApiFailure failureOf(QCoro::Task<ApiReply> task) {
        try {
            const ApiReply reply = async::waitFor(std::move(task));
            ADD_FAILURE() << "expected a failure, got status " << reply.statusCode;
        } catch (...) {
            return mapApiFailure(std::current_exception());
        }
        return ApiFailure(ErrorType::unknown, QString());
    }

    std::shared_ptr<InMemorySecureStorage> storage;
    std::unique_ptr<FakeRestService> service;
    std::unique_ptr<ApiClient> client;
};
