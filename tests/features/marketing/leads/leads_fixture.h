#pragma once

// The marketing fixture with the app's look, a role, a URL launcher that records what it opens, and helpers to
// let the event loop run.

#include "core/platform/url_launcher.h"
#include "shell/auth/auth_controller.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>

// The Latin words of two letters or more that a screen shows (labels, buttons with their tooltips, drop-down
// entries, field hints), less the allowed ones: what an Arabic screen must not show.
inline QStringList englishLeftIn(const QWidget* root, const QStringList& allowed) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    const auto check = [&](const QString& text) {
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            if (!allowed.contains(w) && !found.contains(w)) found << w;
        }
    };
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root)) check(label->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(root)) check(button->text() + QLatin1Char(' ') + button->toolTip());
    for (const QComboBox* box : root->findChildren<QComboBox*>())
        if (box->isVisibleTo(root))
            for (int i = 0; i < box->count(); ++i) check(box->itemText(i));
    for (const QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (edit->isVisibleTo(root)) check(edit->placeholderText());
    return found;
}

class RecordingLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened << url.toString(QUrl::FullyEncoded);
        co_return true;
    }
    QStringList opened;
};

inline Json richLead(const std::string& id, const std::string& stage, Json extra = Json::object()) {
    Json lead = leadJson(id, stage);
    for (auto& [key, value] : extra.items()) lead[key] = value;
    return lead;
}

inline Json pageOf(const std::vector<Json>& leads) {
    return {{"status", "success"}, {"data", Json(leads)}};
}

class LeadsTest : public MarketingTest {
  protected:
    void SetUp() override {
        MarketingTest::SetUp();
        useAppLookForTests();
        resetAuthEntryForTesting();
        UrlLauncher::install(launcher);
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
    }
    void TearDown() override {
        UrlLauncher::install(nullptr);
        settle();
        MarketingTest::TearDown();
        resetAuthEntryForTesting();
    }

    void signInAs(const QString& role) { async::waitFor(authEntry()->completeLogin(QStringLiteral("token"), role)); }

    static void settle(int rounds = 10) {
        for (int i = 0; i < rounds; ++i) QApplication::processEvents();
    }
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
        return QTest::qWaitFor(done, milliseconds);
    }

    // Loads page 1 of the given leads into the workspace.
    // Loads page 1 of the given leads into the workspace; later pages are empty.
    void holdLeads(const std::vector<Json>& leads) {
        servePage(leads);
        run(controller->loadLeads());
    }
    void servePage(const std::vector<Json>& leads) {
        service->route("GET", "marketing/leads/", [leads](const RecordedRequest& request) {
            const bool first = request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1");
            return FakeResponse::json(200, pageOf(first ? leads : std::vector<Json>{}));
        });
    }
    // The requests for page 1 of the leads.
    std::vector<RecordedRequest> firstPageRequests() const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : service->requestsTo("GET", "marketing/leads/"))
            if (request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1")) found.push_back(request);
        return found;
    }

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};
