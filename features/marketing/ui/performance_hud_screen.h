/*
 * Declares a page whose widgets are created once and then updated in place from a single set of
 * figures. The controller's state is the source: render() turns it into m_figures and copies those
 * into the ring, labels, bar and badges, while retranslate() renews the wording and ends in
 * render(). The public getters expose these same widgets and figures for reading.
 */
#pragma once

#include "features/marketing/ui/performance_figures.h"
#include "shell/ui/page.h"

#include <memory>

class AchievementBadgeTile;
class ElidedLabel;
class MarketingWorkspaceController;
class QLabel;
class QStackedWidget;
class QToolButton;
class ValueBar;
class ValueRing;

// "My Performance HUD" at "/marketing/performance": the quota ring, the onboarding bar and two achievements, from
// the dashboard figures the workspace already holds. It loads nothing on opening; its refresh reloads them.
class PerformanceHudScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kRingDiameter = 200;
    static constexpr int kRingStroke = 16;
    static constexpr int kBarHeight = 12;

    explicit PerformanceHudScreen(std::shared_ptr<MarketingWorkspaceController> controller = {},
                                  QWidget* parent = nullptr);

    const PerformanceFigures& figures() const { return m_figures; }
    // Tells which stack page is current, as chosen by the last render().
    bool showsSpinner() const;
    QLabel* titleLabel() const { return m_title; }
    QToolButton* refreshButton() const { return m_refresh; }
    ValueRing* ring() const { return m_ring; }
    QLabel* ringValue() const { return m_ringValue; }
    QLabel* ringCaption() const { return m_ringCaption; }
    QLabel* onboardingCount() const { return m_onboardingCount; }
    ValueBar* onboardingBar() const { return m_bar; }
    QLabel* encouragement() const { return m_encouragement; }
    AchievementBadgeTile* hotStreak() const { return m_hotStreak; }
    AchievementBadgeTile* dealMaker() const { return m_dealMaker; }

protected:
    void retranslate() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();

    // Shared ownership keeps the controller alive for as long as the page may read its state.
    std::shared_ptr<MarketingWorkspaceController> m_controller;
    // Replaced as a whole by each render(), so it matches what the widgets show.
    PerformanceFigures m_figures;
    // These pointers do not own: Qt's parent and child tree deletes the widgets, so the class
    // needs no destructor for them.
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_heading = nullptr;
    ValueRing* m_ring = nullptr;
    QLabel* m_ringValue = nullptr;
    QLabel* m_ringCaption = nullptr;
    QLabel* m_cardHeading = nullptr;
    QLabel* m_onboardingCount = nullptr;
    ValueBar* m_bar = nullptr;
    QLabel* m_encouragement = nullptr;
    AchievementBadgeTile* m_hotStreak = nullptr;
    AchievementBadgeTile* m_dealMaker = nullptr;
};
