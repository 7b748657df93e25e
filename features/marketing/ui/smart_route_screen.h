#pragma once

#include "features/marketing/ui/route_filters.h"
#include "shell/ui/busy_guard.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

class GeographySelector;
class LottieView;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class PrimaryAppBar;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QBoxLayout;
class QScrollArea;
class QStackedWidget;
class RouteStopDelegate;
class RouteStopModel;

// "Smart Route Dispatcher" at "/marketing/routing": filters for the route request, the optimised stops as a
// numbered timeline, and hand-over of one stop or the whole route to the maps service. Every opening asks for
// a route over all leads.
class SmartRouteScreen : public Page {
    Q_OBJECT
public:
    enum class View { loading, stops, empty };

    explicit SmartRouteScreen(std::shared_ptr<MarketingWorkspaceController> controller = {},
                              QWidget* parent = nullptr);

    // Starts the route request for the current selection.
    void sequencePath();
    QCoro::Task<void> openStopInMaps(QString gpsCoordinates);
    QCoro::Task<void> launchMaps();
    // Opens link in the maps; false when it could not, also when the launcher failed outright.
    static QCoro::Task<bool> launchedMaps(QUrl link);

    const RouteSelection& selection() const { return m_selection; }
    View view() const;
    QComboBox* campaignBox() const { return m_campaign; }
    QComboBox* audienceBox() const { return m_audience; }
    QComboBox* priorityBox() const { return m_priority; }
    QComboBox* specialtyBox() const { return m_specialty; }
    GeographySelector* geography() const { return m_geography; }
    QPushButton* sequenceButton() const { return m_sequence; }
    QPushButton* launchButton() const { return m_launch; }
    QListView* stopList() const { return m_list; }
    QScrollArea* filterScroll() const { return m_filterScroll; }
    QScrollArea* pageScroll() const { return m_pageScroll; }
    RouteStopModel* stopModel() const { return m_model; }
    RouteStopDelegate* stopDelegate() const { return m_delegate; }
    QLabel* stopCount() const { return m_count; }

protected:
    void retranslate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLayout();
    QWidget* buildFilterCard();
    QWidget* buildResults();
    void render(const MarketingWorkspaceState* previous, const MarketingWorkspaceState& state);
    void fillCampaigns();
    void fillOptions();
    void navigate(int row);

    std::shared_ptr<MarketingWorkspaceController> m_controller;
    RouteSelection m_selection;
    // One launch at a time: the device position may take up to 15 s, and each wait would end in a launch.
    BusyGuard m_launching;

    PrimaryAppBar* m_bar = nullptr;
    QScrollArea* m_filterScroll = nullptr;
    // The whole body scrolls as one in the narrow layout: the filters whole, then the band and every stop.
    QScrollArea* m_pageScroll = nullptr;
    QBoxLayout* m_body = nullptr;
    static constexpr int kSideBySideWidth = 960;
    static constexpr int kFilterColumnWidth = 400;
    QLabel* m_filterTitle = nullptr;
    QLabel* m_campaignLabel = nullptr;
    QLabel* m_audienceLabel = nullptr;
    QLabel* m_priorityLabel = nullptr;
    QLabel* m_specialtyLabel = nullptr;
    QComboBox* m_campaign = nullptr;
    QComboBox* m_audience = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_specialty = nullptr;
    GeographySelector* m_geography = nullptr;
    QPushButton* m_sequence = nullptr;
    QStackedWidget* m_results = nullptr;
    QLabel* m_loadingTitle = nullptr;
    QLabel* m_loadingLine = nullptr;
    QLabel* m_bandTitle = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_launch = nullptr;
    QListView* m_list = nullptr;
    RouteStopModel* m_model = nullptr;
    RouteStopDelegate* m_delegate = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyLine = nullptr;
};
