/*
 * Lets the user pick filters, asks the workspace controller for a route and shows the stops that
 * come back. The filter boxes and the geography selector write into m_selection, sequencePath
 * turns that into a request, and each stateChanged signal leads to render, which refills only what
 * differs and picks one of three result pages. The build functions create widgets without texts;
 * retranslate supplies them and needs both halves built first. Opening the maps runs in coroutines
 * that may outlast the screen, so they check a QPointer before they show a message.
 */
#include "features/marketing/ui/smart_route_screen.h"
#include "features/marketing/ui/back_bar_column.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/data/external_links.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/field_icons.h"
#include "features/marketing/ui/field_position.h"
#include "features/marketing/ui/route_maps_link.h"
#include "features/marketing/ui/route_stop_delegate.h"
#include "features/marketing/ui/route_stop_model.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/choice_box.h"
#include "shell/ui/external_links.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/style_color.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/ui/visible_area.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The caption starts without text, since retranslate sets it in the current language.
QLabel* smartRouteCaption(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(12, 600));
    label->setStyleSheet(QStringLiteral("color: #546E7A;"));
    return label;
}

QComboBox* smartRouteBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumHeight(40);
    box->setMinimumContentsLength(8);
    // The box is sized for 8 characters instead of its longest entry, so a long campaign name
    // cannot widen the filter column.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Adding the caption and the box to the layout moves them from the card to the holder, which owns
// them from then on. The holder itself gets its parent when the caller adds it to a layout.
QWidget* smartRouteFilterColumn(QLabel* caption, QComboBox* box) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption);
    column->addWidget(box);
    return holder;
}

}  // namespace

// A null controller falls back to marketingWorkspaceEntry(), so m_controller comes from the caller
// when one is given and from that entry for the registered route.
SmartRouteScreen::SmartRouteScreen(std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent)
    : Page(parent), m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("SmartRouteScreen"));
    const BackBarColumn frame = backBarColumn(this);
    QVBoxLayout* outer = frame.outer;
    m_bar = frame.bar;
    m_bar->addAction(ShellDrawer::menuButton(this, Qt::white));
    auto* body = new QBoxLayout(QBoxLayout::TopToBottom);
    m_body = body;
    body->setContentsMargins(16, 12, 16, 0);
    body->setSpacing(12);
    // The filters scroll on their own, so a short window keeps room for the stops.
    m_filterScroll = new QScrollArea(this);
    m_filterScroll->setFrameShape(QFrame::NoFrame);
    m_filterScroll->setWidgetResizable(true);
    m_filterScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_filterScroll->setWidget(buildFilterCard());
    // Maximum makes the size hint the upper limit, so in the stacked layout spare height goes to
    // the results, which are added with stretch 1.
    m_filterScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    body->addWidget(m_filterScroll);
    body->addWidget(buildResults(), 1);
    outer->addLayout(body, 1);
    // The route's page offers the Quick Actions, floating at the foot of the window.
    keepInVisibleCorner(new QuickActionsButton(this), 16);

    // The screen is the context object, so the connection ends with it even if others still hold
    // the shared controller.
    connect(m_controller.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                render(&previous, current);
            });
    // This has to follow both build functions: it writes to their labels and reads the row count
    // of m_model, which buildResults creates.
    retranslate();
    // A null previous state means nothing has been drawn yet, so render fills everything from
    // whatever the controller already holds, including stops from an earlier request.
    render(nullptr, m_controller->state());
    // After the first frame: the campaigns for the filter, and a route over all leads.
    QTimer::singleShot(0, this, [this] {
        // The timer is bound to the screen, so neither request is made if the screen is destroyed
        // before the event loop gets here.
        m_controller->loadCampaigns();
        m_controller->optimizeRoute(nlohmann::ordered_json::object());
    });
}

// Builds the filter half. Each control only records its choice in m_selection; no request leaves
// until the sequence button is pressed, so several filters can be changed for one request.
QWidget* SmartRouteScreen::buildFilterCard() {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("RouteFilterCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the border and the rounded corners stay on the card
    // and are not repeated on the labels and boxes inside it.
    card->setStyleSheet(QStringLiteral("#RouteFilterCard { background: white; border: 1px solid #E0E0E0;"
                                       " border-radius: 14px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(8);
    m_filterTitle = new QLabel(card);
    m_filterTitle->setFont(appFont(15, 800));
    column->addWidget(m_filterTitle);

    m_campaignLabel = smartRouteCaption(card);
    m_campaign = smartRouteBox(card, "RouteCampaign");
    column->addWidget(smartRouteFilterColumn(m_campaignLabel, m_campaign));
    // The activated signal comes from the user's choice alone. With currentIndexChanged, the clear
    // and refill in fillCampaigns would overwrite the stored campaign; the same holds for the
    // other three boxes and fillOptions.
    connect(m_campaign, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_campaign->itemData(index);
        // The "All Campaigns" entry carries no data, so its QVariant is invalid and becomes
        // nullopt, that is, no campaign filter. Every other entry carries its campaign's id.
        m_selection.campaign = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });

    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    m_audienceLabel = smartRouteCaption(card);
    m_audience = smartRouteBox(card, "RouteAudience");
    m_priorityLabel = smartRouteCaption(card);
    m_priority = smartRouteBox(card, "RoutePriority");
    pair->addWidget(smartRouteFilterColumn(m_audienceLabel, m_audience), 1);
    pair->addWidget(smartRouteFilterColumn(m_priorityLabel, m_priority), 1);
    column->addLayout(pair);
    connect(m_audience, &QComboBox::activated, this,
            [this](int index) { m_selection.audienceType = m_audience->itemData(index).toString(); });
    connect(m_priority, &QComboBox::activated, this,
            [this](int index) { m_selection.priorityClass = m_priority->itemData(index).toString(); });

    m_specialtyLabel = smartRouteCaption(card);
    m_specialty = smartRouteBox(card, "RouteSpecialty");
    column->addWidget(smartRouteFilterColumn(m_specialtyLabel, m_specialty));
    connect(m_specialty, &QComboBox::activated, this,
            [this](int index) { m_selection.specialty = m_specialty->itemData(index).toString(); });

    // The selector reports a changed parent with none for the levels below it.
    m_geography = new GeographySelector(GeographySelector::Options{
        .onGovernorateChanged = [this](std::optional<int> id) { m_selection.governorate = id; },
        .onRegionChanged = [this](std::optional<int> id) { m_selection.region = id; },
        .onSubRegionChanged = [this](std::optional<int> id) { m_selection.subRegion = id; }});
    column->addWidget(m_geography);

    m_sequence = new QPushButton(card);
    m_sequence->setObjectName(QStringLiteral("SequencePath"));
    m_sequence->setFixedHeight(54);
    m_sequence->setCursor(Qt::PointingHandCursor);
    m_sequence->setIcon(fieldIcon(QStringLiteral("bolt"), 20, Qt::white));
    m_sequence->setIconSize(QSize(20, 20));
    m_sequence->setFont(appFont(15, 800));
    m_sequence->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 12px; }"
                                             "QPushButton:disabled { background: #90CAF9; }")
                                  .arg(kBrandBlue.name()));
    connect(m_sequence, &QPushButton::clicked, this, &SmartRouteScreen::sequencePath);
    column->addWidget(m_sequence);
    return card;
}

// Builds the three result pages. They must be added in the order of the View enum (loading 0,
// stops 1, empty 2), because render uses the enum value as the page index.
QWidget* SmartRouteScreen::buildResults() {
    m_results = new QStackedWidget;

    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new LottieView(QStringLiteral("animations/satellite_searching.json"), 180, loading), 0,
                             Qt::AlignHCenter);
    m_loadingTitle = new QLabel(loading);
    m_loadingTitle->setFont(appFont(15, 800));
    m_loadingTitle->setAlignment(Qt::AlignCenter);
    m_loadingTitle->setWordWrap(true);
    loadingColumn->addWidget(m_loadingTitle);
    m_loadingLine = new QLabel(loading);
    m_loadingLine->setAlignment(Qt::AlignCenter);
    m_loadingLine->setWordWrap(true);
    m_loadingLine->setStyleSheet(QStringLiteral("color: #757575;"));
    loadingColumn->addWidget(m_loadingLine);
    loadingColumn->addStretch(1);
    m_results->addWidget(loading);

    auto* stops = new QWidget;
    auto* stopsColumn = new QVBoxLayout(stops);
    stopsColumn->setContentsMargins(0, 0, 0, 0);
    stopsColumn->setSpacing(6);
    auto* band = new QWidget(stops);
    band->setObjectName(QStringLiteral("RouteBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#RouteBand { background: #0D1B2A; border-radius: 12px; }"));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(16, 10, 12, 10);
    auto* bandTexts = new QVBoxLayout;
    bandTexts->setSpacing(2);
    m_bandTitle = new QLabel(band);
    m_bandTitle->setFont(appFont(13, 800));
    m_bandTitle->setStyleSheet(QStringLiteral("color: white;"));
    bandTexts->addWidget(m_bandTitle);
    m_count = new QLabel(band);
    m_count->setObjectName(QStringLiteral("RouteStopCount"));
    m_count->setStyleSheet(QStringLiteral("color: #B0BEC5;"));
    bandTexts->addWidget(m_count);
    bandRow->addLayout(bandTexts, 1);
    m_launch = new QPushButton(band);
    m_launch->setObjectName(QStringLiteral("LaunchMaps"));
    m_launch->setCursor(Qt::PointingHandCursor);
    m_launch->setMinimumHeight(38);
    m_launch->setFont(appFont(13, 800));
    m_launch->setIcon(fieldIcon(QStringLiteral("navigation"), 18, Qt::white));
    m_launch->setStyleSheet(QStringLiteral("QPushButton { background: #16C60C; color: white; border: none;"
                                           " border-radius: 10px; padding: 0 14px; }"));
    connect(m_launch, &QPushButton::clicked, this, [this] { launchMaps(); });
    m_launching.attach(m_launch);
    bandRow->addWidget(m_launch);
    stopsColumn->addWidget(band);

    // A view does not own its model or its delegate, so both get the screen as their parent and
    // are destroyed with it.
    m_model = new RouteStopModel(this);
    m_delegate = new RouteStopDelegate(this);
    m_list = new QListView(stops);
    m_list->setObjectName(QStringLiteral("RouteTimeline"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // The list may take one row's size for all of them, which keeps a long route cheap to lay out.
    // It requires the delegate to give every stop the same size.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    // The delegate's signal reaches navigate with a row number, which is looked up in m_model.
    connect(m_delegate, &RouteStopDelegate::navigateRequested, this, &SmartRouteScreen::navigate);
    stopsColumn->addWidget(m_list, 1);
    m_results->addWidget(stops);

    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new LottieView(QStringLiteral("animations/empty_pipeline.json"), 220, empty), 0,
                           Qt::AlignHCenter);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("RouteEmptyTitle"));
    m_emptyTitle->setFont(appFont(16, 800));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyLine = new QLabel(empty);
    m_emptyLine->setAlignment(Qt::AlignCenter);
    m_emptyLine->setWordWrap(true);
    m_emptyLine->setStyleSheet(QStringLiteral("color: #757575;"));
    emptyColumn->addWidget(m_emptyLine);
    emptyColumn->addStretch(1);
    m_results->addWidget(empty);
    return m_results;
}

// Chooses the layout anew at each size change: a width of 960 is already side by side, 959 is
// still stacked. Each setting below is given for both cases, so that crossing the limit in either
// direction undoes what the other layout set.
void SmartRouteScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // A wide window puts the filters in a column of their own beside the route, whole where the height allows;
    // a narrow one stacks them above it, in at most half the height, where they scroll on their own.
    const bool wide = width() >= kSideBySideWidth;
    m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_filterScroll->setSizePolicy(QSizePolicy::Preferred, wide ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    // Equal minimum and maximum widths pin the column to 400; 0 and QWIDGETSIZE_MAX lift both
    // limits again for the stacked layout.
    m_filterScroll->setMinimumWidth(wide ? kFilterColumnWidth : 0);
    m_filterScroll->setMaximumWidth(wide ? kFilterColumnWidth : QWIDGETSIZE_MAX);
    const int natural = m_filterScroll->widget()->sizeHint().height() + 2;
    // In the stacked layout the smallest fitting limit wins. With a window 800 high and a card
    // needing 500, the limit is max(220, 400) = 400 and the card scrolls; a card needing 300 gets
    // just 300. At a height of 400 the floor of 220 applies instead of half, 200.
    m_filterScroll->setMaximumHeight(wide ? QWIDGETSIZE_MAX : std::min(natural, std::max(220, height() / 2)));
}

// Sets the texts that depend on the language. The boxes are refilled as well, because their
// entries are stored as finished strings in the language that was current when they were added.
void SmartRouteScreen::retranslate() {
    m_bar->setTitle(tr2("Smart Route Dispatcher", "نظام التوجيه الذكي"));
    m_filterTitle->setText(tr2("Route Filters & Clustering", "فلاتر التوجيه والتجميع"));
    m_campaignLabel->setText(tr2("Filter by Campaign", "تصفية حسب الحملة"));
    m_audienceLabel->setText(tr2("Audience Type", "نوع الجمهور"));
    m_priorityLabel->setText(tr2("Priority Class", "فئة الأولوية"));
    m_specialtyLabel->setText(QStringLiteral("Medical Specialty"));
    m_sequence->setText(QStringLiteral("SEQUENCE PATH"));
    m_loadingTitle->setText(tr2("Executing 2-Opt Algorithm...", "جاري تنفيذ خوارزمية التوجيه (2-Opt)..."));
    m_loadingLine->setText(tr2("Optimizing travel path & untangling coordinates.",
                               "جاري تحسين مسار السفر وفك تداخل الإحداثيات."));
    m_bandTitle->setText(tr2("OPTIMIZED SHIFT SEQUENCE", "التسلسل المحسن للوردية"));
    m_count->setText(ltr(QString::number(m_model->rowCount())) + QLatin1Char(' ') + tr2("Waypoints", "نقاط التوقف"));
    m_launch->setText(tr2("LAUNCH MAPS", "تشغيل الخرائط"));
    m_emptyTitle->setText(tr2("No routes generated.", "لا توجد مسارات مولدة."));
    m_emptyLine->setText(tr2("Ensure leads have valid GPS coordinates.", "تأكد من وجود إحداثيات GPS صحيحة للعملاء."));
    fillOptions();
    fillCampaigns();
    // The stops are painted by the delegate and hold no label whose text could be set, so the
    // visible rows have to be drawn again.
    m_list->viewport()->update();
}

// Rebuilds the three fixed option lists. Clearing a box loses its choice, so the choice is
// restored from m_selection, which the refill leaves untouched.
void SmartRouteScreen::fillOptions() {
    const auto fill = [](QComboBox* box, const QList<RouteFilterOption>& options, const QString& chosen) {
        box->clear();
        for (const RouteFilterOption& option : options) box->addItem(tr2(option.english, option.arabic), option.value);
        // findData returns -1 for a value that is not among the options; max turns that into 0, so
        // the first entry is shown instead of a blank box.
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    };
    fill(m_audience, routeAudienceOptions(), m_selection.audienceType);
    fill(m_priority, routePriorityOptions(), m_selection.priorityClass);
    fill(m_specialty, routeSpecialtyOptions(), m_selection.specialty);
}

// Rebuilds the campaign box from the controller's state and then shows the campaign kept in
// m_selection. The first entry is added without data, which the activated handler reads as no
// campaign.
void SmartRouteScreen::fillCampaigns() {
    m_campaign->clear();
    m_campaign->addItem(tr2("All Campaigns", "جميع الحملات"));
    for (const Campaign& campaign : m_controller->state().campaigns)
        m_campaign->addItem(campaign.name, QVariant::fromValue<qint64>(campaign.id));
    showChosenId(m_campaign, m_selection.campaign);
}

// Brings the widgets in line with the state. Comparing it with the previous state spares the box
// and the list a rebuild on changes that do not concern them, such as the loading flag alone; a
// null previous state rebuilds both.
void SmartRouteScreen::render(const MarketingWorkspaceState* previous, const MarketingWorkspaceState& state) {
    m_sequence->setEnabled(!state.isLoading);
    // Sizes are compared before std::equal, which takes its length from the first range and would
    // read past the end of a shorter second one. The name counts beside the id because the box
    // shows it, so a renamed campaign is refilled too.
    if (!previous || previous->campaigns.size() != state.campaigns.size() ||
        !std::equal(previous->campaigns.begin(), previous->campaigns.end(), state.campaigns.begin(),
                    [](const Campaign& a, const Campaign& b) { return a.id == b.id && a.name == b.name; }))
        fillCampaigns();
    // The comparison goes position by position, so the same leads in a new order count as a change
    // and the timeline is renumbered. The row count at the end also catches a model that does not
    // match the state although the two states are equal.
    if (!previous || previous->routeStops.size() != state.routeStops.size() ||
        !std::equal(previous->routeStops.begin(), previous->routeStops.end(), state.routeStops.begin(),
                    [](const Lead& a, const Lead& b) { return a.id == b.id && a.gpsCoordinates == b.gpsCoordinates; }) ||
        m_model->rowCount() != state.routeStops.size()) {
        // The stops go in before the count is written, because the text takes its number from the
        // model.
        m_model->setStops(state.routeStops);
        m_count->setText(ltr(QString::number(m_model->rowCount())) + QLatin1Char(' ') +
                         tr2("Waypoints", "نقاط التوقف"));
    }
    // The page is chosen on every call, since loading can start or end while the stops stay the
    // same.
    m_results->setCurrentIndex(static_cast<int>(view()));
}

// Loading is tested first, so the stops of an earlier route are hidden while a new one is being
// worked out and the empty page does not appear before the answer is there.
SmartRouteScreen::View SmartRouteScreen::view() const {
    const MarketingWorkspaceState& state = m_controller->state();
    if (state.isLoading) return View::loading;
    return state.routeStops.isEmpty() ? View::empty : View::stops;
}

// Sends the selection as it stands now. The button is disabled while the state is loading, but a
// direct call is not held back here.
void SmartRouteScreen::sequencePath() { m_controller->optimizeRoute(routeFilterMap(m_selection)); }

// Handles one stop's navigation request. A row outside the model is ignored, and a stop without
// coordinates gets a message instead of an empty search in the maps.
void SmartRouteScreen::navigate(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const QString position = m_model->stops().at(row).gpsCoordinates;
    if (position.isEmpty()) {
        SnackBar::show(this, tr2("No precise GPS available for this target.", "لا يتوفر GPS دقيق لهذا الهدف."));
        return;
    }
    // The returned task is dropped on purpose of nothing more than starting it: a QCoro task runs
    // at once up to its first wait and then continues on its own.
    openStopInMaps(position);
}

// The text is taken by value because the coroutine can outlive the caller's string; a reference
// could dangle after the first wait.
QCoro::Task<void> SmartRouteScreen::openStopInMaps(QString gpsCoordinates) {
    // The search link encodes the whole text as one query value, so nothing in it reaches the link's structure.
    const QUrl link(mapsSearchLink(gpsCoordinates), QUrl::StrictMode);
    // The user may leave the screen while the launcher is working. The pointer then turns null and
    // the message is left out.
    QPointer<SmartRouteScreen> self(this);
    // Named first: a co_await's result compared inside an if is a form this compiler has got wrong.
    const bool opened = co_await launchedMaps(link);
    if (!opened && self) SnackBar::show(this, tr2("Could not launch Google Maps.", "تعذر تشغيل خرائط جوجل."));
}

QCoro::Task<bool> SmartRouteScreen::launchedMaps(QUrl link) {
    // A launcher that fails by throwing has not opened the maps either: the user is told the same.
    try {
        // The co_await has to stand inside the try block: a failure during the wait is rethrown at
        // this point, and returning the task unawaited would let it pass the catch.
        co_return co_await launchExternalUrl(link);
    } catch (...) {
        co_return false;
    }
}

// Hands the whole route to the maps: collects the positions, asks for the device position if it is
// of use, builds the link and opens it. Failing to build the link and failing to open it end in
// the same message.
QCoro::Task<void> SmartRouteScreen::launchMaps() {
    // The hold lives in the coroutine's frame and so lasts across both waits. A second press
    // during that time gets an empty hold and returns without a message.
    BusyGuard::Hold hold = m_launching.tryHold();
    if (!hold) co_return;
    QPointer<SmartRouteScreen> self(this);
    // The positions are collected before the first wait, so a route that changes while the device
    // position is awaited does not alter this launch.
    const QStringList positions = routePositions(m_controller->state().routeStops);
    if (positions.isEmpty()) {
        SnackBar::showError(this, tr2("No verified GPS coordinates found in this cluster.",
                                      "لم يتم العثور على إحداثيات GPS موثقة في هذا النطاق."));
        co_return;
    }
    std::optional<QString> origin;
    // With a single stop no origin is asked for, so the launch does not wait for the device. With
    // two or more the position is optional: without one, origin stays empty and the link is still
    // built.
    if (positions.size() > 1) {
        if (std::optional<GeoPosition> device = co_await optionalFieldPosition()) origin = positionText(*device);
    }
    const std::optional<QString> link = routeMapsLink(positions, origin);
    bool opened = false;
    if (link) {
        // The address is parsed strictly, so a malformed link becomes an invalid QUrl instead of
        // being silently corrected.
        opened = co_await launchedMaps(QUrl(*link, QUrl::StrictMode));
    }
    if (!opened && self) SnackBar::show(this, tr2("Could not launch Google Maps.", "تعذر تشغيل خرائط جوجل."));
}

// The route's factory passes no controller, so a screen opened this way takes the one from
// marketingWorkspaceEntry().
TRELLON_ROUTE("/marketing/routing", [](const RouteArgs&) { return new SmartRouteScreen; });
