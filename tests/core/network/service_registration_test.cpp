/*
 * Checks that registering services builds nothing until one is asked for, that paths and query
 * values resolve below the API base, and how a product version becomes the app's version text. The
 * first case works on process-wide singletons and so resets them at its start or end; the others
 * use only values of their own.
 */
#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/settings/app_settings.h"
#include "core/startup/app_version.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceRegistration, ApiClientIsCreatedOnFirstRequestFromTheSettings) {
    ServiceLocator::instance().resetForTesting();
    AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, "https://crm.example.test/");
    LogCapture logs;

    async::waitFor(registerServices());
    EXPECT_TRUE(logs.events().empty()) << "registering creates nothing";

    const auto first = ServiceLocator::instance().get<ApiClient>();
    const auto second = ServiceLocator::instance().get<ApiClient>();
    EXPECT_EQ(first, second);
    // The origin was set with a trailing slash, yet the base has a single slash before api/.
    EXPECT_EQ(first->baseUrl().toString(), "https://crm.example.test/api/");
    EXPECT_TRUE(logs.contains("Initializing HTTP Client with BaseURL: https://crm.example.test/api/"));
    EXPECT_EQ(first->options().connectTimeout, std::chrono::milliseconds(30000));
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::milliseconds(30000));

    ServiceLocator::instance().resetForTesting();
    AppSettings::instance().resetForTesting();
}

TEST(ApiClientUrls, PathsAndQueriesResolveBelowTheBase) {
    ApiClientOptions options;
    options.serverOrigin = "http://h:1";
    ApiClient client(options);
    EXPECT_EQ(client.resolve("marketing/leads/").toString(), "http://h:1/api/marketing/leads/");
    EXPECT_EQ(client.resolve("/profile/").toString(), "http://h:1/api/profile/");
    EXPECT_EQ(client.resolve("marketing/geography/?type=governorate", apiQuery({{"page", 2}})).toString(),
              "http://h:1/api/marketing/geography/?type=governorate&page=2");
    // Inside a value, + and & come out as %2B and %26; a bare & would start another parameter.
    EXPECT_EQ(client.resolve("x/", apiQuery({{"q", "a+b&c"}, {"flag", true}, {"n", 1.5}})).toString(QUrl::FullyEncoded),
              "http://h:1/api/x/?q=a%2Bb%26c&flag=true&n=1.5");
}

}  // namespace

namespace {

TEST(AppVersion, ProductVersionSplitsAtTheFirstPlus) {
    EXPECT_EQ(appVersionFromProductVersion("1.1.2+2"), "1.1.2+2");
    // Without a plus the build part is empty but the plus stays, so an empty version gives just
    // "+".
    EXPECT_EQ(appVersionFromProductVersion("1.1.2"), "1.1.2+");
    EXPECT_EQ(appVersionFromProductVersion("1.1.2+2+rc"), "1.1.2+2+rc");
    EXPECT_EQ(appVersionFromProductVersion(""), "+");
}

}  // namespace
