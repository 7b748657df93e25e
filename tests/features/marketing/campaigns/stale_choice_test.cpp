// A choice that a reload no longer lists is shown as no choice and sent as none: the import target of the
// builder and the supplier of a B2B campaign.
#include "features/marketing/ui/campaign_builder_screen.h"
#include "features/marketing/ui/campaign_create_screen.h"
#include "tests/features/marketing/campaigns/campaigns_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Starting from an explicit array keeps "data" an empty list, not null, when there are no entries.
Json listOf(std::vector<std::pair<qint64, std::string>> entries) {
    Json list = Json::array();
    for (const auto& [id, name] : entries) list.push_back({{"id", id}, {"name", name}});
    return {{"status", "success"}, {"data", list}};
}

// Selects an entry as a user would. Setting the index from code doesn't emit activated, so the
// signal is sent by hand for screens that listen to it. A failed assertion here leaves only this
// helper, not the calling test.
void pick(QComboBox* box, qint64 id) {
    const int index = box->findData(QVariant::fromValue<qint64>(id));
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class StaleChoiceTest : public CampaignScreensTest {
  protected:
    void SetUp() override {
        CampaignScreensTest::SetUp();
        service->route("GET", "marketing/leads/count-preview/",
                       FakeResponse::json(200, {{"count", 40}, {"hot_leads_count", 3}}));
        service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({})));
        // The prefix catches both the creation of a campaign and the import posted below its path,
        // so either case would get a success reply if it sent something.
        service->routePrefix("POST", "marketing/campaigns/", [](const RecordedRequest&) {
            return FakeResponse::json(201, {{"status", "success"}, {"success", true}, {"id", 77}});
        });
    }
};

TEST_F(StaleChoiceTest, AReloadThatDropsTheChoiceLeavesNoneShownAndSendsNone) {
    struct Case {
        const char* name;
        const char* listPath;
        // Opens the screen with ids 7 and 8 listed and answers the box holding the choice.
        std::function<QComboBox*()> open;
        // Presses the send button; answers the choice the body would carry (null for none).
        std::function<Json()> send;
    };
    // Filled by a case's open function and read by its send function, which is why both capture
    // them by reference.
    CampaignBuilderScreen* builder = nullptr;
    CampaignCreateScreen* create = nullptr;
    const Case cases[] = {
        {"builder's import target", "marketing/campaigns/",
         [&] {
             router->push(QStringLiteral("/marketing/campaigns"));
             settle();
             builder = open<CampaignBuilderScreen>(QStringLiteral("/marketing/import-wizard"));
             EXPECT_TRUE(waitFor([&] { return builder->campaignBox()->count() == 2 && !state().isLoading; }));
             // 40 is the count set in SetUp; waiting for it means the preview has arrived before a
             // target is picked and the button pressed.
             EXPECT_TRUE(waitFor([&] { return builder->matchCount() == 40; }));
             return builder->campaignBox();
         },
         [&] {
             QTest::mouseClick(builder->executeButton(), Qt::LeftButton);
             settle();
             // An import request carries its target in the path, so finding one gives a non-null
             // answer and fails the case. Without a target no import may go out, and the answer is
             // null.
             for (const RecordedRequest& request : service->requests())
                 if (request.method == "POST" && request.path.contains(QStringLiteral("intelligent_import")))
                     return Json(request.path.toStdString());
             return Json(nullptr);
         }},
        {"campaign's supplier", "marketing/campaigns/available_suppliers/",
         [&] {
             // Replaces the campaign list left by the previous case, so this one starts with
             // suppliers as its only entries.
             service->route("GET", "marketing/campaigns/", FakeResponse::json(200, listOf({})));
             router->push(QStringLiteral("/marketing/campaigns"));
             settle();
             create = open<CampaignCreateScreen>(QStringLiteral("/marketing/campaigns/create"));
             EXPECT_TRUE(waitFor([&] { return create->supplierBox()->count() == 2 && !state().isLoading; }));
             create->setOwnership(CampaignOwnership::b2bSupplier);
             QTest::keyClicks(create->nameEdit(), QStringLiteral("Expo"));
             return create->supplierBox();
         },
         [&] {
             // Read before submitting, as a fallback: if a request goes out its body decides,
             // otherwise the payload the form would have sent.
             const Json shown = create->payload()["tenant_supplier"];
             create->submit();
             settle();
             for (const RecordedRequest& request : service->requestsTo("POST", "marketing/campaigns/"))
                 return request.json()["tenant_supplier"];
             return shown;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->route("GET", c.listPath, FakeResponse::json(200, listOf({{7, "Spring"}, {8, "Aden"}})));
        QComboBox* box = c.open();
        ASSERT_NE(box, nullptr);
        pick(box, 7);
        // From here on the service no longer lists 7, the id just picked, so the reload below
        // removes the choice while the screen stays open.
        service->route("GET", c.listPath, FakeResponse::json(200, listOf({{8, "Aden"}})));
        // Comparing with a std::string compares the text; two bare character pointers would
        // compare addresses.
        if (c.listPath == std::string("marketing/campaigns/")) {
            run(controller->loadCampaigns());
        } else {
            run(controller->loadAvailableSuppliers());
        }
        settle();
        EXPECT_EQ(box->count(), 1);
        // A combo box selects its first entry when filled from empty, which would silently turn
        // the lost choice 7 into 8. The index must therefore be reset to none.
        EXPECT_EQ(box->currentIndex(), -1) << "the old choice is not shown";
        EXPECT_TRUE(c.send().is_null()) << "and not sent";
        // The next case searches the recorded requests too and must not find those of this one.
        service->clearRequests();
    }
}

}  // namespace
