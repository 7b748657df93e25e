#pragma once

#include "features/supervision/state/territory_intelligence_controller.h"
#include "shell/ui/page.h"

#include <QColor>
#include <QFuture>
#include <QPromise>
#include <QPointer>

#include <memory>
#include <optional>

class Debouncer;
class GeographySelector;
class LottieView;
class PrimaryAppBar;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QuickActionsButton;
class TerritoryHeatmap;
struct LiveFieldRep;

// The supervisor's live territory picture: hot leads, today's visits, the reps in the field and the conversion
// heatmap, narrowed by a governorate / region / sub-region filter. Every filter change and rescan goes through
// one 500 ms timer, so the three calls of one governorate pick make one request.
class TerritoryIntelligenceScreen : public Page {
    Q_OBJECT
  public:
    static constexpr int kRefreshDelayMs = 500;

    explicit TerritoryIntelligenceScreen(QWidget* parent = nullptr);
    ~TerritoryIntelligenceScreen() override;

    // (Re)starts the 500 ms timer; when it fires the controller loads with the filters chosen by then.
    void scheduleRefresh();
    // The same, answering when the load this call joins has ended (for a refresh that shows it runs).
    QFuture<void> joinRefresh();
    // The query the next load sends: "governorate", "region" and "sub_region" for those chosen.
    nlohmann::ordered_json filters() const;

    // Builders of the content.
    static QWidget* statTile(const QString& label, qint64 value, const QColor& color, const QString& icon);
    static QWidget* fieldRepCard(const LiveFieldRep& rep);
    static void heatmapRow(QPainter& painter, const QRect& card, const TerritoryMetrics& row);

    Debouncer* refreshTimer() const { return m_refresh; }
    GeographySelector* geography() const { return m_geography; }
    TerritoryHeatmap* heatmap() const { return m_heatmap; }
    QToolButton* rescanButton() const { return m_rescan; }
    QPushButton* retryButton() const { return m_retry; }
    QStackedWidget* views() const { return m_views; }
    // Which view is up: "scanning", "failure" or "content".
    QString shownView() const;
    const std::shared_ptr<TerritoryIntelligenceController>& controller() const { return m_controller; }

  protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildContent();
    void render();
    void fillContent(const TerritoryIntelligence& snapshot);
    void placeQuickActions();

    std::shared_ptr<TerritoryIntelligenceController> m_controller;
    std::optional<int> m_governorate;
    std::optional<int> m_region;
    std::optional<int> m_subRegion;
    bool m_firstShown = false;

    Debouncer* m_refresh = nullptr;
    // Ends with the load the calls waiting on the timer now join.
    std::shared_ptr<QPromise<void>> m_joined;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_rescan = nullptr;
    GeographySelector* m_geography = nullptr;
    QStackedWidget* m_views = nullptr;
    LottieView* m_scanAnimation = nullptr;
    QLabel* m_scanText = nullptr;
    QLabel* m_failureText = nullptr;
    QPushButton* m_retry = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_staleError = nullptr;
    QBoxLayout* m_tiles = nullptr;
    QLabel* m_forceHeading = nullptr;
    QWidget* m_forceHolder = nullptr;
    QLabel* m_heatmapHeading = nullptr;
    TerritoryHeatmap* m_heatmap = nullptr;
    QLabel* m_noRows = nullptr;
    QuickActionsButton* m_quickActions = nullptr;
};
