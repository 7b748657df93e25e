/*
 * Shows the workspace's campaigns as a grid of cards, with placeholders while a first list loads
 * and an empty view when there is none. The controller's stateChanged drives render(), which fills
 * the model and picks one of three stacked pages. Size and show events drive relayout(), which
 * derives the columns and the cell size from the current widths and passes them to the delegate.
 * The first show starts the load, and clicks leave through push(), which asks the router for the
 * new location.
 */
#include "features/marketing/ui/campaigns_screen.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_card_delegate.h"
#include "features/marketing/ui/campaign_figures.h"
#include "features/marketing/ui/campaign_icons.h"
#include "features/marketing/ui/campaign_list_model.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/icons.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/visible_area.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QColor kPurple(0x7B, 0x1F, 0xA2);
}

// A null workspace falls back to marketingWorkspaceEntry(). The stack's pages must be added in the
// order placeholders, empty, grid, because render() casts Content to a page index and content()
// maps it back.
CampaignsScreen::CampaignsScreen(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : Page(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("CampaignsScreen"));
    const ColorScheme& colors = appTheme().colors;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
    m_refresh = addRefreshAffordance(this, [this] { return m_workspace->loadCampaigns(); });
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    // Bound after the button's own binding, so that this page's tooltip is the one that stays.
    bindRetranslate(m_refresh, [button = m_refresh] { button->setToolTip(tr2("Refresh", "تحديث")); });
    m_bar->addAction(m_refresh);
    layout->addWidget(m_bar);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("CampaignsHeaderBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name so that the background and border stay on the band;
    // without the selector they would cascade to the buttons inside.
    band->setStyleSheet(QStringLiteral("#CampaignsHeaderBand { background: %1; border-bottom: 1px solid %2; }")
                            .arg(colors.surface.name(), colors.outlineVariant.name()));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(24, 16, 24, 16);
    bandLayout->setSpacing(16);
    m_launch = new QPushButton(band);
    m_launch->setObjectName(QStringLiteral("LaunchCampaignButton"));
    m_launch->setIcon(strokeIcon(campaignicons::kAddBox, Qt::white, 20));
    m_launch->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                           "12px; padding: 12px; font-weight: 700; }")
                                .arg(colors.primary.name()));
    m_import = new QPushButton(band);
    m_import->setObjectName(QStringLiteral("IntelligentImportButton"));
    m_import->setIcon(strokeIcon(campaignicons::kWand, kPurple, 20));
    // One arg() call fills both %1 places, so text and border take the same colour.
    m_import->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %1; "
                                           "border-radius: 12px; padding: 12px; font-weight: 700; }")
                                .arg(kPurple.name()));
    for (QPushButton* button : {m_launch, m_import}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(appFont(14, 700));
        bandLayout->addWidget(button, 1);
    }
    connect(m_launch, &QPushButton::clicked, this, [this] { push(QStringLiteral("/marketing/campaigns/create")); });
    connect(m_import, &QPushButton::clicked, this, [this] { push(QStringLiteral("/marketing/import-wizard")); });
    layout->addWidget(band);

    m_stack = new QStackedWidget(this);
    // The stack's pages are created without a parent; addWidget() gives them to m_stack, and
    // setWidget() gives m_placeholders to its scroll area.
    auto* placeholderScroll = new QScrollArea;
    placeholderScroll->setFrameShape(QFrame::NoFrame);
    placeholderScroll->setWidgetResizable(true);
    m_placeholders = new QWidget;
    m_placeholderGrid = new QGridLayout(m_placeholders);
    m_placeholderGrid->setContentsMargins(kGap, kGap, kGap, kGap);
    m_placeholderGrid->setSpacing(20);
    // The boxes only get a parent here. relayout() finds them as direct children and assigns their
    // cells, so any other direct child widget would be laid out as a placeholder too.
    for (int i = 0; i < kPlaceholders; ++i) new SkeletonBox(220, 20, m_placeholders);
    placeholderScroll->setWidget(m_placeholders);
    m_stack->addWidget(placeholderScroll);

    m_empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_empty);
    // Stretch 1 above and 2 below puts the block above the middle: of 300 px to spare, 100 go
    // above it and 200 below.
    emptyLayout->addStretch(1);
    auto* folder = new QLabel(m_empty);
    folder->setPixmap(strokeIconPixmap(campaignicons::kFolderOpen, colors.outline, 72, 2.0));
    folder->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(folder);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("CampaignsEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setFont(appFont(16, 700));
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    emptyLayout->addWidget(m_emptyText);
    m_emptyLaunch = new QPushButton(m_empty);
    m_emptyLaunch->setObjectName(QStringLiteral("EmptyLaunchCampaignButton"));
    m_emptyLaunch->setCursor(Qt::PointingHandCursor);
    m_emptyLaunch->setIcon(strokeIcon(campaignicons::kPlus, Qt::white, 18));
    m_emptyLaunch->setFont(appFont(14, 700));
    // Copies the launch button's style, so m_launch must be styled before this point.
    m_emptyLaunch->setStyleSheet(m_launch->styleSheet());
    connect(m_emptyLaunch, &QPushButton::clicked, this, [this] { push(QStringLiteral("/marketing/campaigns/create")); });
    emptyLayout->addWidget(m_emptyLaunch, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(2);
    m_stack->addWidget(m_empty);

    m_model = new CampaignListModel(this);
    m_delegate = new CampaignCardDelegate(this);
    m_grid = new QListView;
    m_grid->setObjectName(QStringLiteral("CampaignGrid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    // The view may measure one item and reuse its size for the rest, which holds because
    // relayout() gives the delegate a single cell size for all cards.
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->verticalScrollBar()->setSingleStep(24);
    m_grid->setFrameShape(QFrame::NoFrame);
    // Without tracking, the view would get mouse moves only while a button is held, and cards
    // could not follow the hovering pointer.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->setAttribute(Qt::WA_Hover);
    m_grid->setCursor(Qt::PointingHandCursor);
    // Half the gap around each cell and half again around the grid: 24 px between cards and around them.
    m_grid->setSpacing(kGap / 2);
    m_grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openCampaign(m_model->campaignAt(index.row()).id);
    });
    auto* gridHost = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridHost);
    gridLayout->setContentsMargins(kGap / 2, kGap / 2, kGap / 2, 0);
    gridLayout->addWidget(m_grid);
    m_stack->addWidget(gridHost);
    layout->addWidget(m_stack, 1);

    m_entranceTick = new QTimer(this);
    m_entranceTick->setInterval(16);
    // Repaints about 60 times a second while the entrance runs. The update comes before the check,
    // so the tick that finds the entrance over still schedules a paint of the cards in their final
    // place.
    connect(m_entranceTick, &QTimer::timeout, this, [this] {
        m_grid->viewport()->update();
        if (!m_delegate->isEntering()) m_entranceTick->stop();
    });

    auto* quick = new QuickActionsButton(this);
    quick->setObjectName(QStringLiteral("QuickActionsButton"));
    keepInVisibleCorner(quick, 16);

    // With this page as context, the connection ends when the page is destroyed, even if the
    // shared controller lives on.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    // The signal reports only later changes, so the state already held is rendered by hand.
    render(m_workspace->state());
    retranslate();
}

// Campaigns already held win over isLoading, so a refresh keeps the grid on screen instead of
// flashing placeholders.
CampaignsScreen::Content CampaignsScreen::contentFor(const MarketingWorkspaceState& state) {
    if (state.campaigns.isEmpty()) return state.isLoading ? Content::placeholders : Content::empty;
    return Content::grid;
}

// Reads the visible page rather than the workspace state, so it reports what is really on screen.
CampaignsScreen::Content CampaignsScreen::content() const {
    switch (m_stack->currentIndex()) {
        case 0: return Content::placeholders;
        case 1: return Content::empty;
        default: return Content::grid;
    }
}

// Touches widgets from all parts of the page, so the constructor calls it only after building
// them.
void CampaignsScreen::retranslate() {
    m_bar->setTitle(tr2("Marketing Campaigns", "الحملات التسويقية"));
    m_launch->setText(tr2("Launch Campaign", "إطلاق حملة"));
    m_import->setText(tr2("Intelligent Import", "الاستيراد الذكي"));
    m_emptyText->setText(tr2("No Active Campaigns Available", "لا توجد حملات نشطة حالياً"));
    m_emptyLaunch->setText(tr2("Launch Campaign", "إطلاق حملة"));
    // The cards paint their texts in the language in force.
    m_grid->viewport()->update();
}

// The layout is redone on every show, but the load runs once: coming back to the same page object
// does not fetch again.
void CampaignsScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    relayout();
    if (m_firstShown) return;
    m_firstShown = true;
    // The zero delay lets the show event finish before the load publishes any state. The captured
    // pointer keeps the controller alive until the call, and a page destroyed earlier cancels it.
    QTimer::singleShot(0, this, [workspace = m_workspace] { workspace->loadCampaigns(); });
}

void CampaignsScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    relayout();
}

void CampaignsScreen::render(const MarketingWorkspaceState& state) {
    const Content content = contentFor(state);
    m_model->setCampaigns(state.campaigns);
    m_stack->setCurrentIndex(static_cast<int>(content));
    // The isVisible() test keeps the constructor's render() from using up the one entrance before
    // anyone can see it.
    if (content == Content::grid && !m_gridShown && isVisible()) {
        // The entrance plays once, for the cards of the first view.
        m_gridShown = true;
        // The row count below needs the current column count and cell height, so the layout must
        // come first.
        relayout();
        // The extra row covers a partly visible one. A viewport of 700 px and cells of 200 give 3
        // + 1 = 4 rows; with 3 columns up to 12 cards enter, or 5 if only 5 campaigns exist. The
        // inner max() prevents a division by zero.
        const int rows = std::max(1, m_grid->viewport()->height() / std::max(1, m_delegate->sizeHint({}, {}).height()) + 1);
        m_delegate->startEntrance(std::min<int>(static_cast<int>(state.campaigns.size()), rows * m_columns));
        m_entranceTick->start();
    }
}

// Columns follow the window's width, but cells are cut from the grid's own width. Window 1000,
// grid 950 and a scroll bar of 16 give 3 columns, 932 px available, cells of 932 / 3 - 24 = 286 px
// and a height of 286 / 1.45, rounded to 197.
void CampaignsScreen::relayout() {
    const int windowWidth = window() ? window()->width() : width();
    m_columns = campaignfigures::gridColumns(windowWidth);
    m_delegate->setColumns(m_columns);

    // Room for the scroll bar whether it shows or not, so that its coming never pushes a card to the next row.
    const int available = std::max(1, m_grid->width() - m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2);
    const int cellWidth = std::max(120, available / m_columns - kGap);
    const int cellHeight = static_cast<int>(std::lround(cellWidth / campaignfigures::cardAspect(m_columns)));
    m_delegate->setCellSize(QSize(cellWidth, cellHeight));
    // The view is not told when the delegate's size changes, so the layout is forced, and only
    // after columns and cell size are set.
    m_grid->doItemsLayout();

    // Placeholders: the grid of the same column count.
    QList<QWidget*> boxes = m_placeholders->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // All boxes leave the grid before any is placed again, so none keeps a cell from the former
    // column count. The box at index 3 sits in row 1, column 1 with two columns, but in row 1,
    // column 0 with three.
    for (QWidget* box : boxes) m_placeholderGrid->removeWidget(box);
    for (int i = 0; i < boxes.size(); ++i) m_placeholderGrid->addWidget(boxes[i], i / m_columns, i % m_columns);

    if (auto* quick = findChild<QuickActionsButton*>(QStringLiteral("QuickActionsButton"))) {
        placeInVisibleCorner(quick, 16);
    }
}

void CampaignsScreen::openCampaign(qint64 id) { push(QStringLiteral("/marketing/campaigns/") + QString::number(id)); }

// The router is looked up at each call; when none is found for this page, the navigation is
// silently dropped.
void CampaignsScreen::push(const QString& location) {
    if (auto* router = AppRouter::of(this)) router->push(location);
}

// The path has no parameters, so the route arguments are ignored. The page is created without a
// parent, which leaves its ownership to whoever calls the factory.
TRELLON_ROUTE("/marketing/campaigns", [](const RouteArgs&) { return new CampaignsScreen; });
