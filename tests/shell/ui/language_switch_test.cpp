/*
 * Checks what a language switch does to a live page and to the switch's own chips. The first test
 * mounts a routed form page in the root app, types into it, and switches to Arabic and back,
 * expecting new texts and direction on the same page object. The second clicks a chip and steps
 * its animation by hand. The language is shared by the whole process, so both begin by setting
 * English and leave it set at the end.
 */
#include "core/l10n/bilingual.h"
#include "core/theme/root_app.h"
#include "core/theme/root_content.h"
#include "shell/home/language_switch.h"
#include "shell/router/app_router.h"
#include "shell/ui/page.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class FormPage : public Page {
public:
    FormPage() {
        auto* layout = new QVBoxLayout(this);
        m_title = new QLabel(this);
        m_name = new QLineEdit(this);
        layout->addWidget(m_title);
        layout->addWidget(m_name);
        // Fills in the first texts through the same path as a later switch, so a new page already
        // counts one retranslation.
        retranslate();
    }
    QLabel* m_title;
    QLineEdit* m_name;
    int m_retranslations = 0;

protected:
    void retranslate() override {
        ++m_retranslations;
        m_title->setText(tr2("New Lead", "عميل جديد"));
        m_name->setPlaceholderText(tr2("Facility name", "اسم المنشأة"));
    }
};

TEST(LanguageSwitch, KeepsThePageAndItsInputWhileTextsAndDirectionFlip) {
    useAppLookForTests();
    switchLanguageForTests(QStringLiteral("en"));
    RouteTable table;
    table.add(QStringLiteral("/marketing/leads/create"), RouteFrame::shell, [](const RouteArgs&) { return new FormPage; });
    AppRouter router(std::move(table), QStringLiteral("/marketing/leads/create"));
    // Set before the RootApp is built, so that the root has the router's view to show.
    installRootContent([&](QWidget*) { return router.view(); });
    RootApp root;
    root.resize(800, 500);
    root.show();

    auto* page = dynamic_cast<FormPage*>(router.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("ترلون | Trellon CRM"));
    page->m_name->setText(QStringLiteral("Al Amal Pharmacy"));
    EXPECT_EQ(page->m_title->text(), QStringLiteral("New Lead"));
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);

    switchLanguageForTests(QStringLiteral("ar"));
    // The same pointer means that the page was not rebuilt, which is why the typed name survives.
    EXPECT_EQ(router.currentPage(), page) << "the same page object stays";
    EXPECT_EQ(page->m_title->text(), QStringLiteral("عميل جديد"));
    EXPECT_EQ(page->m_name->placeholderText(), QStringLiteral("اسم المنشأة"));
    EXPECT_EQ(page->m_name->text(), QStringLiteral("Al Amal Pharmacy"));
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    saveScreenshot(&root, QStringLiteral("language_switch_ar"));

    switchLanguageForTests(QStringLiteral("en"));
    EXPECT_EQ(page->m_title->text(), QStringLiteral("New Lead"));
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);
    // One from the constructor and one for each of the two switches made while the page exists;
    // the switch to English at the top came before it.
    EXPECT_EQ(page->m_retranslations, 3);
    installRootContent({});
    // The root is destroyed before the router, and a widget deletes its children. Taking the view
    // out first keeps it from being deleted along with the root.
    root.layout()->removeWidget(router.view());
    router.view()->setParent(nullptr);
}

TEST(LanguageSwitch, ChipsChangeTheirLookOver250MillisecondsEasingOut) {
    useAppLookForTests();
    switchLanguageForTests(QStringLiteral("en"));
    LanguageSwitch languages;
    languages.show();
    LanguageChip* english = languages.englishChip();
    LanguageChip* arabic = languages.arabicChip();
    EXPECT_DOUBLE_EQ(english->selectedness(), 1.0) << "the first look needs no change";
    EXPECT_DOUBLE_EQ(arabic->selectedness(), 0.0);

    QTest::mouseClick(arabic, Qt::LeftButton);
    (void)QTest::qWaitFor([] { return isArabic(); }, 1000);
    // The result of the wait is dropped above, so a switch that never came stops the test here.
    ASSERT_TRUE(isArabic());
    EXPECT_TRUE(arabic->property("selected").toBool());
    EXPECT_EQ(arabic->change()->duration(), 250);
    EXPECT_EQ(arabic->change()->easingCurve().type(), QEasingCurve::OutCubic);
    // The look follows the change's own clock, set here by hand so that a slow machine sees the same frames:
    // halfway through the time, an ease-out curve is well past halfway, and not yet there.
    for (LanguageChip* chip : {arabic, english}) chip->change()->setCurrentTime(125);
    // At half time an OutCubic curve stands at 1 - 0.5 * 0.5 * 0.5 = 0.875, and the chip losing
    // its selection mirrors it at 0.125.
    EXPECT_GT(arabic->selectedness(), 0.5);
    EXPECT_LT(arabic->selectedness(), 1.0);
    EXPECT_LT(english->selectedness(), 0.5);
    EXPECT_GT(english->selectedness(), 0.0);
    for (LanguageChip* chip : {arabic, english}) chip->change()->setCurrentTime(250);
    EXPECT_DOUBLE_EQ(arabic->selectedness(), 1.0);
    EXPECT_DOUBLE_EQ(english->selectedness(), 0.0);
    // Puts English back for the tests that run later in the same process.
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
