/*
 * Opens the lead filter sheet over a controller fed by a fake REST service and checks the traffic
 * in both directions. The fixture first puts six filters into the controller; a sheet reads them
 * as it is built, and apply() writes its choices back and starts a reload. The other cases pick a
 * governorate through the geography selector, and change the language and the campaign list under
 * an open sheet. The filters have to be in the controller before the sheet is constructed, since
 * the first checks run straight after construction.
 */
#include "features/marketing/ui/lead_filters_sheet.h"
#include "core/l10n/locale_controller.h"
#include "shell/ui/geography/geography_selector.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Picks an entry by its data value, as a user would. QComboBox emits activated only for user
// interaction, so setCurrentIndex alone would not reach a slot connected to it; the signal is
// therefore emitted by hand. A value that is missing gives index -1 and ends this helper, not the
// calling test.
void choose(QComboBox* box, const QString& value) {
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

class LeadFiltersSheetTest : public MarketingTest {
  protected:
    // Campaigns are loaded before the filters are applied, so id 7 already has the name "Spring"
    // when a sheet opens. Clearing the requests last keeps this preparation out of the record a
    // test sees.
    void SetUp() override {
        MarketingTest::SetUp();
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
        service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})));
        run(controller->loadCampaigns());
        run(controller->applyLeadFilters({{"search", "noor"},
                                          {"stage", "won"},
                                          {"class", "A"},
                                          {"campaign", "7"},
                                          {"governorate", 3},
                                          {"region", 31}}));
        service->clearRequests();
    }
};

TEST_F(LeadFiltersSheetTest, OpensOnTheCurrentFiltersAndAppliesTheTenKeysKeepingSearch) {
    LeadFiltersSheet sheet(controller);
    EXPECT_EQ(sheet.stageBox()->currentData().toString(), "won");
    EXPECT_EQ(sheet.classBox()->currentData().toString(), "A");
    EXPECT_EQ(sheet.leadTypeBox()->currentIndex(), 0) << "an absent key shows its All entry";
    EXPECT_EQ(sheet.campaignBox()->currentText(), "Spring");
    // Unset text choices read as an empty string and an unset geography level as null. The
    // campaign was stored as the text "7" and comes back as the number 7.
    EXPECT_EQ(sheet.choices(), (Json{{"lead_type", ""},
                                     {"stage", "won"},
                                     {"class", "A"},
                                     {"specialty_category", ""},
                                     {"has_maps", ""},
                                     {"is_converted", ""},
                                     {"campaign", 7},
                                     {"governorate", 3},
                                     {"region", 31},
                                     {"sub_region", nullptr}}));

    // The empty value is the All entry, so "stage" disappears from the applied filters instead of
    // being stored empty. "has_maps" is added, and "search", for which the sheet has no key among
    // its choices, has to survive the merge.
    choose(sheet.stageBox(), QString());
    choose(sheet.mapsBox(), QStringLiteral("no"));
    sheet.apply();
    EXPECT_EQ(state().leadFilters, (Json{{"search", "noor"},
                                         {"class", "A"},
                                         {"campaign", 7},
                                         {"governorate", 3},
                                         {"region", 31},
                                         {"has_maps", "no"}}));
    EXPECT_EQ(state().leadsPage, 1);
    EXPECT_TRUE(state().isLoading) << "page 1 reloads without the sheet waiting for it";
}

TEST_F(LeadFiltersSheetTest, AHigherGeographyLevelClearsTheLevelsBelowIt) {
    LeadFiltersSheet sheet(controller);
    // The sheet opened with governorate 3 and region 31. Choosing 5 must drop 31, which belonged
    // to the old governorate.
    run(sheet.geography()->onGovernorateChosen(5));
    EXPECT_EQ(sheet.choices()["governorate"], 5);
    EXPECT_TRUE(sheet.choices()["region"].is_null());
    EXPECT_TRUE(sheet.choices()["sub_region"].is_null());
}

TEST_F(LeadFiltersSheetTest, FollowsTheLanguageAndTheCampaignsThatArriveWhileOpen) {
    useAppLookForTests();
    LeadFiltersSheet sheet(controller);
    sheet.resize(480, 900);
    EXPECT_EQ(sheet.titleLabel()->text(), "Advanced Filters");
    EXPECT_EQ(sheet.applyButton()->text(), "APPLY FILTERS");
    saveScreenshot(&sheet, QStringLiteral("lead_filters_en"));

    switchLanguageForTests(QStringLiteral("ar"));
    saveScreenshot(&sheet, QStringLiteral("lead_filters_ar"));
    EXPECT_EQ(sheet.titleLabel()->text(), QString::fromUtf8("تصفية متقدمة"));
    EXPECT_EQ(sheet.applyButton()->text(), QString::fromUtf8("تطبيق الفلترة"));
    // The stage is still "won" after the switch; only its shown text is translated.
    EXPECT_EQ(sheet.stageBox()->currentText(), QString::fromUtf8("مكتمل (تم التحويل)"));
    EXPECT_EQ(sheet.campaignBox()->itemText(0), QString::fromUtf8("جميع الحملات"));
    // The specialty entries and three titles are English in both languages.
    EXPECT_EQ(sheet.specialtyBox()->itemText(0), QStringLiteral("🧠 All Specialties"));
    EXPECT_EQ(sheet.specialtyBox()->itemText(sheet.specialtyBox()->findData(QStringLiteral("obgyn"))),
              QStringLiteral("OB/GYN"));
    QStringList labels;
    // The labels are gathered from the whole sheet and the titles looked up by text, so this check
    // does not depend on their position.
    for (const QLabel* label : sheet.findChildren<QLabel*>()) labels << label->text();
    for (const char* title : {"Specialty", "Google Maps Link", "Platform Integration"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(title))) << title;
    switchLanguageForTests(QStringLiteral("en"));

    // The new route replaces the one from SetUp, and the reload runs while the sheet is open. The
    // box then holds three entries: All at index 0, campaign 7 at 1 and campaign 9 at 2.
    service->route("GET", "marketing/campaigns/",
                   FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}, {{"id", 9}, {"name", "Autumn"}}}));
    run(controller->loadCampaigns());
    ASSERT_EQ(sheet.campaignBox()->count(), 3);
    EXPECT_EQ(sheet.campaignBox()->itemText(2), "Autumn");
    EXPECT_EQ(sheet.campaignBox()->currentText(), "Spring") << "the choice survives the new list";
}
