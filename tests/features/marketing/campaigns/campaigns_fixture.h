#pragma once

// The campaign screens in a window of their own, on a router of the four campaign routes over a start page,
// against the real workspace controller and the fake REST service.

#include "features/marketing/ui/campaign_builder_screen.h"
#include "features/marketing/ui/campaign_create_screen.h"
#include "features/marketing/ui/campaign_dossier_screen.h"
#include "features/marketing/ui/campaigns_screen.h"
#include "shell/router/app_router.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

inline Json campaignJson(qint64 id, const std::string& name, qint64 total = 0, qint64 converted = 0,
                         const std::string& status = "active") {
    return {{"id", id},         {"name", name},           {"status", status},
            {"total_leads", total}, {"converted_leads", converted}, {"start_date", "2026-03-01"}};
}

class CampaignScreensTest : public MarketingTest {
  protected:
    void SetUp() override {
        MarketingTest::SetUp();
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        RouteTable table;
        table.add(QStringLiteral("/start"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("start"); });
        table.add(QStringLiteral("/marketing/campaigns"), RouteFrame::window,
                  [this](const RouteArgs&) { return new CampaignsScreen(controller); });
        table.add(QStringLiteral("/marketing/campaigns/create"), RouteFrame::window,
                  [this](const RouteArgs&) { return new CampaignCreateScreen(controller); });
        table.add(QStringLiteral("/marketing/campaigns/:id"), RouteFrame::window, [this](const RouteArgs& a) {
            const auto id = a.intParam(QStringLiteral("id"));
            return new CampaignDossierScreen(id ? std::optional<qint64>(*id) : std::nullopt, controller);
        });
        table.add(QStringLiteral("/marketing/import-wizard"), RouteFrame::window,
                  [this](const RouteArgs&) { return new CampaignBuilderScreen(controller); });
        table.add(QStringLiteral("/marketing/pipeline"), RouteFrame::window,
                  [](const RouteArgs&) { return new QLabel("pipeline"); });
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window->resize(1280, 800);
        window->show();
        settle();
    }

    void TearDown() override {
        if (auto* snack = SnackBar::current(window.get())) snack->dismiss();
        window.reset();
        router.reset();
        settle();
        switchLanguageForTests(QStringLiteral("en"));
        MarketingTest::TearDown();
    }

    static void settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) QApplication::processEvents();
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

    // Pushes a location and gives its page once it has had its first frame.
    template <class Screen>
    Screen* open(const QString& location) {
        router->push(location);
        settle();
        return qobject_cast<Screen*>(router->currentPage());
    }

    // The text of the snack bar on screen, or none.
    std::optional<std::pair<QString, SnackBar::Kind>> snack() const {
        auto* bar = SnackBar::current(window.get());
        if (!bar) return std::nullopt;
        return std::make_pair(bar->text(), bar->kind());
    }

    // The colour of the snack bar on screen; invalid without one.
    QColor snackColor() const {
        auto* bar = SnackBar::current(window.get());
        return bar ? bar->background() : QColor();
    }

    // The newest bar asked for (it may still wait for the one on screen), or none.
    std::optional<std::pair<QString, SnackBar::Kind>> latestSnack() const {
        auto* bar = latestSnackBar(window.get());
        if (!bar) return std::nullopt;
        return std::make_pair(bar->text(), bar->kind());
    }

    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;
};
