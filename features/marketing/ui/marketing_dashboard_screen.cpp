/*
 * Builds the CRM dashboard page once, then keeps it in step with the shared workspace controller
 * and the session. The constructor lays out the widgets, subscribes to both sources and draws;
 * after that a state change runs render, which pushes the state down into the header, directives,
 * figure tiles and activity feed. Loads go to the controller, and their results come back through
 * its stateChanged signal, not through the awaited tasks. The page's texts are set in retranslate,
 * so the widgets must be built before it runs.
 */
#include "features/marketing/ui/marketing_dashboard_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/marketing/ui/activity_feed_panel.h"
#include "features/marketing/ui/audience_drilldown_sheet.h"
#include "features/marketing/ui/command_center_header.h"
#include "features/marketing/ui/dashboard_figures.h"
#include "features/marketing/ui/dashboard_tiles.h"
#include "features/marketing/ui/directive_panel.h"
#include "features/marketing/ui/tile_grid.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/shell_sheets.h"
#include "shell/notifications/notification_bell.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"
#include "shell/ui/visible_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kQuickActionsMargin = 20;

QLabel* sectionHeading(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(appFont(13, 800));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    label->setWordWrap(true);
    return label;
}

// This form of std::equal takes both ends, so a list of 3 against one of 4 is unequal and nothing
// is read past the shorter one. Order counts, and two empty lists are equal. The label and rep
// name can differ while the record stays the same, so they are compared too.
bool sameEntries(const std::vector<dashboard::ActivityEntry>& a, const std::vector<dashboard::ActivityEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.leadId == y.leadId && x.leadLabel == y.leadLabel && x.repName == y.repName && x.record == y.record;
    });
}

}  // namespace

// An empty controller selects the app-wide workspace. The test comes before the move, and
// m_controller must be set before buildLayout, which hands it to the directive panel.
MarketingDashboardScreen::MarketingDashboardScreen(std::shared_ptr<MarketingWorkspaceController> controller,
                                                   QWidget* parent)
    : Page(parent), m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("MarketingDashboardScreen"));
    buildLayout();
    // Emplaced before the signal is connected, because the slot below ends in
    // showWorkspaceMessages, which dereferences m_messages. The clearing function holds its own
    // share of the controller and so keeps it alive.
    m_messages.emplace(this, m_controller.get(), HolderUse::shared, [c = m_controller] { c->clearMessages(); },
                       MessageOrder::errorFirst);
    connect(m_controller.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // Copies: showing a text clears it, which publishes again while these are still read.
                const MarketingWorkspaceState before = previous;
                const MarketingWorkspaceState after = current;
                render();
                showWorkspaceMessages(before, after);
            });
    // The name, the role text and the right to dispatch come from the session, so a change there
    // needs a render even when the workspace stands still.
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] { render(); });
    retranslate();
    render();
}

MarketingDashboardScreen::~MarketingDashboardScreen() = default;

void MarketingDashboardScreen::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
    m_bell = new NotificationBell(m_bar);
    m_bar->addAction(m_bell);
    m_refresh = new QToolButton(m_bar);
    m_refresh->setObjectName(QStringLiteral("DashboardRefresh"));
    nameIconButton(m_refresh, QStringLiteral("Refresh"), QStringLiteral("تحديث"));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setFixedSize(40, 40);
    m_refresh->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                            "QToolButton:hover { background: rgba(255,255,255,0.15); }"));
    // The three loads at once; the button turns until the last has ended.
    connect(m_refresh, &QToolButton::clicked, this, [this] { runRefresh(m_refresh, refresh()); });
    m_bar->addAction(m_refresh);
    layout->addWidget(m_bar);

    // The desktop's pull to refresh: F5, or pulling the wheel further up at the top of the page.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Fires only while the keyboard focus is on this page or inside it.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { refreshAll(); });
    refreshOnWheelPull(this, [this] { refreshAll(); });

    m_refreshBar = new QProgressBar(this);
    m_refreshBar->setObjectName(QStringLiteral("RefreshBar"));
    m_refreshBar->setRange(0, 0);
    m_refreshBar->setTextVisible(false);
    m_refreshBar->setFixedHeight(3);
    m_refreshBar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                               "QProgressBar::chunk { background: %2; }")
                                    .arg(styleSheetRgba(withOpacity(appTheme().colors.primary, 0.15)),
                                         appTheme().colors.primary.name()));
    m_refreshBar->hide();
    layout->addWidget(m_refreshBar);

    // The page order is relied on elsewhere: index 0 is the spinner, index 1 the scrolling
    // content. render switches by these numbers and showsSpinner tests for 0.
    m_stack = new QStackedWidget(this);
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    auto* spinner = new ProgressRing(40, spinnerPage);
    spinner->setObjectName(QStringLiteral("DashboardSpinner"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    spinnerLayout->addStretch(1);
    m_stack->addWidget(spinnerPage);

    m_header = new CommandCenterHeader;
    connect(m_header, &CommandCenterHeader::dispatchClicked, this, [this] { openDispatchDirectiveSheet(this); });
    m_directives = new DirectivePanel(m_controller);
    QWidget* sectors = buildSectorSection();
    QWidget* figures = buildFigureSection();
    QWidget* activities = buildActivitySection();
    // The position in this array is the item's index in m_sections. render shows or hides the
    // directives as item 1, so a part put in before them needs that number changed too.
    QWidget* const parts[] = {m_header, m_directives, sectors, figures, activities};
    StaggeredList::Entrance entrance;
    entrance.durationMs = kEntranceMs;
    entrance.slidePx = kEntranceSlidePx;
    entrance.stepMs = 70;
    entrance.spacing = 20;
    entrance.padding = kSectionPadding;
    // The lambda refers to the local array, which is gone when buildLayout returns, so the parts
    // have to be fetched within this call.
    m_sections = new StaggeredList(static_cast<int>(std::size(parts)), [&](int i) { return parts[i]; }, entrance);
    m_sections->setObjectName(QStringLiteral("DashboardSections"));

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("DashboardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    // Room below the last card for the floating quick actions button.
    columnLayout->setContentsMargins(0, 0, 0, 72);
    columnLayout->addWidget(m_sections);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);
    m_stack->addWidget(m_scroll);
    layout->addWidget(m_stack, 1);

    // A child of the page, not of the scrolled column, so it stays put while the content moves.
    // Created after the stack, it lies above it.
    m_quick = new QuickActionsButton(this);
    keepInVisibleCorner(m_quick, kQuickActionsMargin);
}

QWidget* MarketingDashboardScreen::buildSectorSection() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_sectorHeading = sectionHeading(section, "SectorsHeading");
    layout->addWidget(m_sectorHeading);
    m_sectors = new TileGrid(section);
    m_sectors->setObjectName(QStringLiteral("SectorGrid"));
    const auto tiles = dashboard::sectorTiles();
    // The click handler carries only the index, and openSector looks the sector up in the same
    // table. The icon is set here, while the label waits for retranslate.
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        auto* tile = new SectorTileView(tiles[i].icon);
        m_sectors->addTile(new HoverCard(tile, [this, i] { openSector(i); }));
    }
    layout->addWidget(m_sectors);
    return section;
}

QWidget* MarketingDashboardScreen::buildFigureSection() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_figureHeading = sectionHeading(section, "PerformanceHeading");
    layout->addWidget(m_figureHeading);
    // Starts empty: the number of tiles depends on the figures and on the right to dispatch, so
    // renderFigures fills it.
    m_figures = new TileGrid(section);
    m_figures->setObjectName(QStringLiteral("FigureGrid"));
    layout->addWidget(m_figures);
    return section;
}

QWidget* MarketingDashboardScreen::buildActivitySection() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout;
    m_activityHeading = sectionHeading(section, "ActivitiesHeading");
    row->addWidget(m_activityHeading, 1);
    m_viewAll = new QPushButton(section);
    m_viewAll->setObjectName(QStringLiteral("ViewAll"));
    m_viewAll->setFlat(true);
    m_viewAll->setCursor(Qt::PointingHandCursor);
    m_viewAll->setFont(appFont(13, 700));
    m_viewAll->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                            " padding: 4px 8px; min-height: 0; }"
                                            "QPushButton:hover { background: %2; border-radius: 8px; }")
                                 .arg(appTheme().colors.primary.name(),
                                      styleSheetRgba(withOpacity(appTheme().colors.primary, 0.08))));
    connect(m_viewAll, &QPushButton::clicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->push(QStringLiteral("/marketing/pipeline"));
    });
    row->addWidget(m_viewAll);
    layout->addLayout(row);
    m_feed = new ActivityFeedPanel(section);
    connect(m_feed, &ActivityFeedPanel::leadRequested, this, &MarketingDashboardScreen::openLead);
    connect(m_feed, &ActivityFeedPanel::discussionRequested, this, [this](const dashboard::ActivityEntry& entry) {
        openActivityDiscussionSheet(this, entry.record.id, entry.leadLabel, entry.repName);
    });
    layout->addWidget(m_feed);
    return section;
}

void MarketingDashboardScreen::retranslate() {
    m_bar->setTitle(tr2("CRM Command Center", "مركز قيادة العلاقات العامة (CRM)"));
    m_refresh->setToolTip(tr2("Refresh", "تحديث"));
    m_sectorHeading->setText(tr2("HEALTHCARE SECTORS & ECOSYSTEM", "استكشاف قطاعات الرعاية الصحية"));
    m_figureHeading->setText(tr2("Performance", "الأداء").toUpper());
    m_activityHeading->setText(tr2("FIELD ACTIVITIES & COACHING", "الزيارات الميدانية والتوجيه الفوري"));
    m_viewAll->setText(tr2("View All", "عرض الكل"));
    const auto tiles = dashboard::sectorTiles();
    // The casts are unchecked: they hold because buildSectorSection puts nothing but a HoverCard
    // around a SectorTileView in this grid. Testing both sizes keeps the index inside the grid and
    // the table alike.
    for (int i = 0; i < m_sectors->tiles().size() && i < static_cast<int>(tiles.size()); ++i) {
        auto* card = static_cast<HoverCard*>(m_sectors->tiles()[i]);
        static_cast<SectorTileView*>(card->child())->setLabel(tiles[static_cast<size_t>(i)].label);
    }
    // The figure labels come from the text tables of the language now in force.
    m_figuresBuilt = false;
    // Must follow the cleared flag: with unchanged figures renderFigures would otherwise return
    // early and keep the labels of the previous language.
    render();
}

void MarketingDashboardScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    layoutColumns();
    placeQuickActions();
    if (m_firstShown) return;
    // Set before the timer is queued, so a later show event only places the grids and the button
    // again. The timer is bound to this page: if the page is destroyed first, the load is not
    // started.
    m_firstShown = true;
    // After the first frame, with whatever the workspace already holds on screen.
    // The page's own loads: their failure is told here, also under another page.
    QTimer::singleShot(0, this, [this] { m_messages->runLoad([this] { return loadAll(); }); });
}

void MarketingDashboardScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    layoutColumns();
    placeQuickActions();
}

void MarketingDashboardScreen::layoutColumns() {
    // The grids follow the width they are given, inside the sections' padding, not the page's.
    const int w = width() - 2 * kSectionPadding;
    // A page 400 px wide leaves 400 - 2 * 16 = 368 for the grids, and both columns and aspect are
    // chosen from that 368.
    m_sectors->setColumns(dashboard::sectorColumns(w));
    m_sectors->setAspect(dashboard::sectorAspect(w));
    m_figures->setColumns(dashboard::figureColumns(w));
    m_figures->setAspect(dashboard::figureAspect(w));
}

void MarketingDashboardScreen::placeQuickActions() {
    placeInVisibleCorner(m_quick, kQuickActionsMargin);
}

bool MarketingDashboardScreen::showsSpinner() const { return m_stack->currentIndex() == 0; }

// Reads the whole state anew at each call, so callers need not say what changed. The figures and
// the feed are compared with what they already show before they are touched.
void MarketingDashboardScreen::render() {
    const MarketingWorkspaceState& state = m_controller->state();
    const nlohmann::ordered_json kpis = dashboard::kpisOf(state.dashboard);
    // The spinner needs both conditions. Loading with no figures gives 0; loading with earlier
    // figures gives 1, so a refresh does not blank the page; and a load that ended without figures
    // also gives 1, so the spinner does not stay.
    m_stack->setCurrentIndex(state.isLoading && kpis.empty() ? 0 : 1);

    const dashboard::HeaderContent head = dashboard::headerContent(authEntry()->state());
    m_header->setContent(head.displayName, head.roleText, head.mayDispatch);
    m_directives->setDirectives(state.directives);
    m_sections->setItemVisible(1, !state.directives.isEmpty());
    renderFigures(kpis, head.mayDispatch);
    auto entries = dashboard::recentActivities(state.leads);
    // A change elsewhere in the state, such as a new message text, yields equal entries and leaves
    // the feed untouched.
    if (!sameEntries(entries, m_feed->entries())) m_feed->setEntries(std::move(entries));
}

void MarketingDashboardScreen::renderFigures(const nlohmann::ordered_json& kpis, bool manager) {
    // m_figuresBuilt covers the first call, when the initial m_shownKpis and m_shownManager could
    // equal the arguments although no tile exists yet. The manager flag is compared as well
    // because it takes part in choosing the tiles.
    if (m_figuresBuilt && kpis == m_shownKpis && manager == m_shownManager) return;
    m_figuresBuilt = true;
    m_shownKpis = kpis;
    m_shownManager = manager;
    const auto tiles = dashboard::figureTiles(kpis, manager);
    // Cards are remade only when the count differs: going from 4 tiles to 6 clears the grid and
    // adds 6, while 6 to 6 keeps the cards and rewrites their content below.
    if (m_figures->tiles().size() != static_cast<int>(tiles.size())) {
        m_figures->clearTiles();
        for (const auto& tile : tiles) m_figures->addTile(new HoverCard(new FigureTileView(tile.icon)));
    }
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        auto* card = static_cast<HoverCard*>(m_figures->tiles()[i]);
        auto* view = static_cast<FigureTileView*>(card->child());
        // A kept card can now stand for another figure, so its icon and key are rewritten along
        // with its value and label.
        view->setIconName(tiles[static_cast<size_t>(i)].icon);
        view->setContent(tiles[static_cast<size_t>(i)].value, tiles[static_cast<size_t>(i)].label);
        card->setProperty("figureKey", tiles[static_cast<size_t>(i)].key);
    }
}

// Reads the text back from the tiles, not from m_shownKpis, so it gives what is on screen. Like
// figureLabels, it relies on renderFigures adding nothing but HoverCards around FigureTileViews.
QStringList MarketingDashboardScreen::figureValues() const {
    QStringList values;
    for (QWidget* tile : m_figures->tiles())
        values << static_cast<FigureTileView*>(static_cast<HoverCard*>(tile)->child())->value();
    return values;
}

QStringList MarketingDashboardScreen::figureLabels() const {
    QStringList labels;
    for (QWidget* tile : m_figures->tiles())
        labels << static_cast<FigureTileView*>(static_cast<HoverCard*>(tile)->child())->label();
    return labels;
}

QCoro::Task<void> MarketingDashboardScreen::refresh() {
    // Taken before the first load starts and kept in the coroutine frame until loadAll has ended,
    // so it spans all three loads.
    const OwnedOperation owned = m_messages->ownLoad();
    co_await loadAll();
}

// Awaiting the first task does not hold back the others, which are already running: loads of 300,
// 500 and 200 ms end after about 500, not 1000. The outcomes are not read here; results are seen
// through the controller's state.
QCoro::Task<void> MarketingDashboardScreen::loadAll() {
    // A share of its own keeps the controller alive while the coroutine is suspended. Nothing
    // after the first wait reads a member of the page.
    const auto controller = m_controller;
    // Each starts as it is asked for: the three run at once.
    QCoro::Task<Outcome> dashboard = controller->loadDashboard();
    QCoro::Task<void> directives = controller->loadDirectives();
    QCoro::Task<Outcome> leads = controller->loadLeads();
    co_await std::move(dashboard);
    co_await std::move(directives);
    co_await std::move(leads);
}

QCoro::Task<void> MarketingDashboardScreen::refreshAll() {
    // Drops a second F5 or wheel pull while a refresh is running. The flag is released only after
    // the last load, which in sequence takes about 1000 ms for loads of 300, 500 and 200.
    if (m_refreshing) co_return;
    // What is needed across a wait is taken before the first one: the QPointer turns null when the
    // page is destroyed, and the copied controller stays valid after that.
    QPointer<MarketingDashboardScreen> self(this);
    auto controller = m_controller;
    m_refreshing = true;
    m_refreshBar->show();
    const OwnedOperation owned = m_messages->ownLoad();
    // One after the other; a page gone meanwhile asks for nothing more.
    co_await controller->loadDashboard();
    // Repeated after each wait, because m_refreshing and m_refreshBar may be touched only while
    // the page exists.
    if (!self) co_return;
    co_await controller->loadDirectives();
    if (!self) co_return;
    co_await controller->loadLeads();
    if (!self) co_return;
    m_refreshing = false;
    m_refreshBar->hide();
}

void MarketingDashboardScreen::showWorkspaceMessages(const MarketingWorkspaceState& previous,
                                                     const MarketingWorkspaceState& current) {
    // Both steps read the same new state, so one change can bring both texts: the error first. The window's
    // queue shows them one after the other; under another page the dashboard leaves them to that page.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.errorMessage, current.errorMessage});
}

void MarketingDashboardScreen::openSector(int index) {
    const auto tiles = dashboard::sectorTiles();
    // An index outside the table is ignored, so the lookup below stays in range for callers other
    // than the tiles.
    if (index < 0 || index >= static_cast<int>(tiles.size())) return;
    const auto& tile = tiles[static_cast<size_t>(index)];
    if (tile.sector.isEmpty()) {
        if (auto* router = AppRouter::of(this)) router->push(QStringLiteral("/supervisor/intelligence"));
        return;
    }
    showAudienceDrilldownSheet(this, tile.sector, tile.title);
}

void MarketingDashboardScreen::openLead(const QString& leadId) {
    // The id is encoded so that a character such as a slash in it stays part of the last path
    // segment. Without a router nothing happens.
    if (auto* router = AppRouter::of(this)) router->push(QStringLiteral("/marketing/lead/") + encodePathSegment(leadId));
}

// The page is made without arguments, so it takes the app-wide workspace; the route's own
// arguments are not used.
TRELLON_ROUTE("/marketing/dashboard", [](const RouteArgs&) { return new MarketingDashboardScreen; });
