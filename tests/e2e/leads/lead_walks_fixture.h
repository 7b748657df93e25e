#pragma once

// The application the lead walks share: the app's router lives for the whole run, so the program makes one app
// for its walks, and each walk starts on the login page, signed out, and leaves the same way.
#include "core/platform/geolocation.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/home_shell.h"
#include "shell/router/app_router.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/ui/e2e_app.h"

#include <gtest/gtest.h>

#include <memory>

class LeadWalks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        app = std::make_unique<e2e::App>(e2e::App::Options{
            .signingSecret = QStringLiteral("e2e-leads-signing-secret"),
            .accountPassword = QStringLiteral("e2e-leads-password"),
            .windowSize = {1280, 860},
            .resetFeatures = resetMarketingWorkspaceEntryForTesting,
            .appLook = true,
            .offlineQueue = true});
    }

    static void TearDownTestSuite() { app.reset(); }

    void SetUp() override { ASSERT_TRUE(app->reachesLogin()) << app->router().location().toStdString(); }

    void TearDown() override {
        Geolocation::install(nullptr);
        app->connectivity().setOnline(true);
        AppRouter& router = app->router();
        if (router.location() != QStringLiteral("/login")) HomeShell::signOut(&router);
        e2e::waitFor([] { return !authEntry()->state().isAuthenticated; });
        e2e::settle();
    }

    static inline std::unique_ptr<e2e::App> app;
};
