/*
 * Shows the marketing leads as a scrolling list or a kanban board, with search, filters, refresh
 * and paging. User actions go to the shared workspace controller, mostly through m_messages, and
 * come back as stateChanged, where render() fills the one model behind both views and picks the
 * stack page to show. m_mode holds the chosen view and m_body what is really visible, which may
 * instead be the skeleton, the empty text or a load failure. The model and the debouncer must
 * exist before the layout is built, and the first loads are queued only after the first render.
 */
#include "features/marketing/ui/pipeline_board_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/network/path_segment.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_card_delegate.h"
#include "features/marketing/ui/lead_filters_sheet.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/pipeline_board_view.h"
#include "features/marketing/ui/production_error_dialog.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/user_role.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/top_page.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/icons.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/segmented_switch.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/visible_area.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

QToolButton* barButtonPipelineBoardScreen(QWidget* parent, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,0.15); }"));
    return button;
}

}  // namespace

PipelineBoardScreen::PipelineBoardScreen(std::shared_ptr<MarketingWorkspaceController> workspace,
                                         std::optional<QString> campaign, QWidget* parent)
    : Page(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("PipelineBoardScreen"));
    // Created ahead of buildLayout(), which hands the model to the list and the board.
    m_model = new LeadListModel(this);
    m_debounce = new Debouncer(std::chrono::milliseconds(kSearchDelayMs), this);
    buildLayout();
    retranslate();

    // The clearing callback captures its own shared pointer rather than this, so it does not
    // depend on the screen still being there.
    m_messages.emplace(this, m_workspace.get(), HolderUse::shared, [w = m_workspace] { w->clearMessages(); },
                       MessageOrder::errorFirst);
    // A failure opens the production error dialog, which clears the texts when it closes.
    m_messages->presentErrorsWith([this](const QString& error) {
        // The dialog's closing callback may run after the screen is gone; the guarded pointer is
        // then null and the callback does nothing.
        QPointer<PipelineBoardScreen> self(this);
        m_dialog = ProductionErrorDialog::open(this, error, [self] {
            if (self) self->m_workspace->clearMessages();
        });
    });
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // The stored failure has to be updated before render(), which reads it for the
                // empty page's text; the other way round, the page would show the text from the
                // previous state.
                keepLoadFailure(m_loadFailure, previous.leadsFailed, current.leadsFailed, current.errorMessage);
                render(current);
                m_messages->show({previous.successMessage, current.successMessage},
                                 {previous.errorMessage, current.errorMessage});
            });
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] {
        // The deploy button changes the rows' heights.
        m_list->cardDelegate()->setMayDeploy(mayDeploy());
        m_list->doItemsLayout();
        m_list->viewport()->update();
    });
    // The signal above reports later changes only, so the role already in force is applied here,
    // before the first rows are shown.
    m_list->cardDelegate()->setMayDeploy(mayDeploy());
    render(m_workspace->state());

    // Only a whole number is a campaign id; anything else opens the board under its current filters.
    std::optional<qint64> campaignId;
    if (campaign && !campaign->isEmpty()) campaignId = jsonio::parseInteger(campaign->toStdString());

    // The loads start after the first frame, both at once.
    QTimer::singleShot(0, this, [this, campaignId] {
        if (campaignId) {
            // A campaign text of "42" becomes the filter {"campaign": 42}, applied in place of the
            // plain loadLeads() below.
            m_messages->runLoad([this, campaignId] { return m_workspace->applyLeadFilters(Json{{"campaign", *campaignId}}); });
        } else {
            m_messages->runLoad([this] { return m_workspace->loadLeads(); });
        }
        m_messages->runLoad([this] { return m_workspace->loadCampaigns(); });
    });
}

PipelineBoardScreen::~PipelineBoardScreen() {
    // A search typed just before closing is never applied.
    m_debounce->cancel();
}

ProductionErrorDialog* PipelineBoardScreen::errorDialog() const { return m_dialog.data(); }

// Reads the current role on each call instead of storing it; the delegate holds the copy, which is
// renewed when the role changes.
bool PipelineBoardScreen::mayDeploy() const { return UserRole::isManagementRole(currentRoleEntry().value()); }

// Creates the widgets and their connections but leaves the wording to retranslate(), which the
// constructor calls straight afterwards.
void PipelineBoardScreen::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
    m_clearFilters = barButtonPipelineBoardScreen(this, leadIcon(QStringLiteral("filter_alt_off"), 22, QColor(0xFF, 0xAB, 0x40)));
    m_clearFilters->setObjectName(QStringLiteral("ClearFilters"));
    connect(m_clearFilters, &QToolButton::clicked, this, &PipelineBoardScreen::clearFilters);
    m_filters = barButtonPipelineBoardScreen(this, leadIcon(QStringLiteral("filter_list"), 22, Qt::white));
    m_filters->setObjectName(QStringLiteral("OpenFilters"));
    nameIconButton(m_filters, QStringLiteral("Filters"), QStringLiteral("عوامل التصفية"));
    connect(m_filters, &QToolButton::clicked, this, &PipelineBoardScreen::openFilters);
    m_refresh = addRefreshAffordance(this, [this] { return refresh(); });
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_refresh->setAutoRaise(true);
    m_bar->addAction(m_clearFilters);
    m_bar->addAction(m_filters);
    m_bar->addAction(m_refresh);
    layout->addWidget(m_bar);
    layout->addWidget(buildHeaderBand());

    m_stack = new QStackedWidget(this);
    m_skeleton = new SkeletonList(8);
    // Eight rows are taller than a short window: the placeholder is clipped rather than growing the window.
    m_skeleton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_list = new LeadListView(new LeadCardDelegate(false));
    m_list->setObjectName(QStringLiteral("PipelineList"));
    // List and board share this model, so one setContent() in render() updates both, including the
    // one that is hidden.
    m_list->setModel(m_model);
    connect(m_list, &LeadListView::leadTapped, this, &PipelineBoardScreen::openLead);
    connect(m_list, &LeadListView::deployRequested, this, &PipelineBoardScreen::openConversion);
    connect(m_list, &LeadListView::nearEnd, this, [this] {
        // The board never pages; the controller itself ignores a call while a page is on its way.
        if (m_mode == ViewMode::list && !m_workspace->state().leads.isEmpty())
            m_messages->runLoad([this] { return m_workspace->loadLeads(true); });
    });
    m_board = new PipelineBoardView(m_model);
    m_board->setObjectName(QStringLiteral("PipelineBoard"));
    connect(m_board, &PipelineBoardView::leadTapped, this, &PipelineBoardScreen::openLead);
    connect(m_board, &PipelineBoardView::leadDropped, this,
            [this](const QString& id, const QString& stage) {
                // The screen does not move the card itself: the new stage goes to the controller,
                // and the views follow when the state changes.
                m_messages->tell([this, id, stage] { return m_workspace->updateLeadStage(id, stage); });
            });
    m_empty = buildEmptyState();
    m_stack->addWidget(m_skeleton);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_board);
    m_stack->addWidget(m_empty);
    layout->addWidget(m_stack, 1);

    // Created after the stack, the button lies above it, since Qt stacks later siblings on top.
    m_quickActions = new QuickActionsButton(this);
    keepInVisibleCorner(m_quickActions, 16);
}

QWidget* PipelineBoardScreen::buildHeaderBand() {
    const ColorScheme& colors = appTheme().colors;
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("PipelineHeaderBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#PipelineHeaderBand { background: %1; }").arg(colors.primary.name()));
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(12);

    m_search = new QLineEdit(band);
    m_search->setObjectName(QStringLiteral("PipelineSearch"));
    nameAction(m_search, m_search->addAction(kitIcon(KitIcon::search, colors.onSurfaceVariant), QLineEdit::LeadingPosition),
               QStringLiteral("Search"), QStringLiteral("بحث"));
    nameClearButton(m_search);
    m_search->setMinimumHeight(46);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #1A1C1E; border: none;"
                                           " border-radius: 14px; padding: 0 10px; font-size: 14px; }"));
    // textChanged also fires when code changes the text, unlike textEdited; clearFilters()
    // therefore has to block it.
    connect(m_search, &QLineEdit::textChanged, this, &PipelineBoardScreen::onSearchChanged);
    column->addWidget(m_search);

    // Segment 0 is the list and segment 1 the board. The icons, the handler below and
    // setViewMode() depend on this order; the labels come later from retranslate().
    m_switch = new SegmentedSwitch({QString(), QString()}, band);
    m_switch->setObjectName(QStringLiteral("PipelineViewSwitch"));
    // On the blue band the chosen segment is the white one, in the primary colour, and the other stays a pale
    // outline: the selection is the one that stands out, in both languages.
    m_switch->setStyleSheet(QStringLiteral(
        "QPushButton[segment=\"true\"] { background: rgba(255, 255, 255, 0.12); color: white;"
        " border: 1px solid rgba(255, 255, 255, 0.55); }"
        "QPushButton[segment=\"true\"]:hover { background: rgba(255, 255, 255, 0.22); }"
        "QPushButton[segment=\"true\"]:checked, QPushButton[segment=\"true\"]:checked:hover"
        " { background: white; color: %1; border: 1px solid white; font-weight: 800; }").arg(colors.primary.name()));
    const auto segmentIcon = [&colors](const QString& name) {
        QIcon icon;
        // Off and On are the unchecked and checked states: a white icon on the band, and one in
        // the primary colour on the white chosen segment. Qt swaps them without further code.
        icon.addPixmap(leadIconPixmap(name, 18, Qt::white), QIcon::Normal, QIcon::Off);
        icon.addPixmap(leadIconPixmap(name, 18, colors.primary), QIcon::Normal, QIcon::On);
        return icon;
    };
    m_switch->segment(0)->setIcon(segmentIcon(QStringLiteral("view_list")));
    m_switch->segment(1)->setIcon(segmentIcon(QStringLiteral("view_kanban")));
    connect(m_switch, &SegmentedSwitch::currentChanged, this,
            [this](int index) { setViewMode(index == 1 ? ViewMode::kanban : ViewMode::list); });
    column->addWidget(m_switch);
    return band;
}

// Builds the page used both when nothing matches and when a load failed. Only its label differs,
// and retranslateEmptyText() fills that in.
QWidget* PipelineBoardScreen::buildEmptyState() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    // Centred by stretches, not by the layout's alignment: an aligned label would get the height of its
    // unwrapped hint and lose the lower half of a wrapped text.
    column->addStretch(1);
    auto* animation = new LottieView(QStringLiteral("animations/empty_pipeline.json"), 260, content);
    column->addWidget(animation, 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(content);
    m_emptyText->setObjectName(QStringLiteral("PipelineEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(appFont(15, 500));
    m_emptyText->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    column->addWidget(m_emptyText);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Picks the text by m_body, so render() must set m_body before calling this. It is separate from
// retranslate() because the text also changes with the state, not just with the language.
void PipelineBoardScreen::retranslateEmptyText() {
    // A list emptied by a failed load shows that load's failure, never that no lead matches.
    m_emptyText->setText(m_body == Body::failed ? m_loadFailure.value_or(QString())
                                                : tr2("No leads match your criteria.", "لا توجد أهداف تطابق معايير البحث."));
}

void PipelineBoardScreen::retranslate() {
    retranslateEmptyText();
    m_bar->setTitle(tr2("Target Leads Pipeline", "مسار العملاء المستهدفين"));
    m_clearFilters->setToolTip(tr2("Clear Filters", "إعادة ضبط"));
    m_search->setPlaceholderText(tr2("Search facility, doctor, phone...", "ابحث عن منشأة، طبيب، هاتف..."));
    m_switch->setLabels({tr2("All", "الكل"), QStringLiteral("Kanban")});
    m_board->retranslate();
    // The lead rows are painted by a delegate rather than made of labels, so a repaint is what
    // brings them into the new language.
    m_list->viewport()->update();
    placeQuickActions();
}

void PipelineBoardScreen::setViewMode(ViewMode mode) {
    if (m_mode == mode) return;
    // Stored before the switch is moved: if that emits currentChanged, the handler comes back
    // here, finds the mode already set and returns at once instead of looping.
    m_mode = mode;
    m_switch->setCurrentIndex(mode == ViewMode::kanban ? 1 : 0);
    // The state has not changed, so no signal will come; the view is redrawn from the state the
    // controller holds.
    render(m_workspace->state());
}

// Derives everything visible from the given state and m_mode. The model is filled whichever page
// ends up showing, so switching the view needs no new load.
void PipelineBoardScreen::render(const MarketingWorkspaceState& state) {
    // The filters may be something other than an object, such as null; the button shows only when
    // at least one filter is set.
    m_clearFilters->setVisible(state.leadFilters.is_object() && !state.leadFilters.empty());
    m_model->setContent(state.leads, state.isLoadingMore);
    // Pull to refresh belongs to the list view.
    m_refresh->setVisible(m_mode == ViewMode::list);

    // Loading is tested before failure, so a retry after a failed load shows the skeleton rather
    // than the old error. Leads already present stay on screen during a reload.
    if (state.isLoading && state.leads.isEmpty()) {
        m_body = Body::skeleton;
    } else if (state.leads.isEmpty()) {
        // leadsFailed matters only when no leads are held: with 20 leads loaded, a failing reload
        // keeps them visible.
        m_body = state.leadsFailed ? Body::failed : Body::empty;
    } else {
        m_body = m_mode == ViewMode::kanban ? Body::board : Body::list;
    }
    QWidget* shown = m_skeleton;
    if (m_body == Body::list) shown = m_list;
    if (m_body == Body::board) shown = m_board;
    if (m_body == Body::empty || m_body == Body::failed) shown = m_empty;
    // Follows the choice of m_body, and precedes the page switch so that the empty page never
    // appears with an outdated text.
    retranslateEmptyText();
    m_stack->setCurrentWidget(shown);
}

void PipelineBoardScreen::onSearchChanged(const QString& text) {
    // The text is captured by value, because the call runs after the delay, when the reference is
    // no longer valid. An emptied field is sent too, as {"search": ""}.
    m_debounce->call([this, text] {
        m_messages->runLoad([this, text] { return m_workspace->applyLeadFilters(Json{{"search", text.toStdString()}}); });
    });
}

void PipelineBoardScreen::clearFilters() {
    {
        // Emptying the field here is part of the reset, not a new search.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    // A search still waiting in the debouncer would otherwise run after the reset and bring its
    // filter back.
    m_debounce->cancel();
    m_messages->runLoad([this] { return m_workspace->clearLeadFilters(); });
}

// The sheet works on the same controller, so filters applied there reach this screen through
// stateChanged.
void PipelineBoardScreen::openFilters() { LeadFiltersSheet::open(this, m_workspace); }

QCoro::Task<void> PipelineBoardScreen::refresh() {
    // On the board the refresh ends at once without loading, in keeping with the button being
    // hidden there.
    if (m_mode != ViewMode::list) co_return;
    // Lives in the coroutine's frame, so the load stays marked as this screen's own until the
    // awaited call has finished.
    const OwnedOperation owned = m_messages->ownLoad();
    co_await m_workspace->loadLeads();
}

void PipelineBoardScreen::openLead(const QString& id) {
    // The id is encoded so that one containing a slash remains a single path segment. Without a
    // router the tap has no effect.
    if (AppRouter* router = AppRouter::of(this)) router->push(QStringLiteral("/marketing/lead/") + encodePathSegment(id));
}

void PipelineBoardScreen::openConversion(const QString& id) {
    if (AppRouter* router = AppRouter::of(this))
        router->push(QStringLiteral("/marketing/convert/") + encodePathSegment(id));
}

void PipelineBoardScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The button is not in a layout, so its place has to be worked out again whenever the page
    // changes size.
    placeQuickActions();
}

void PipelineBoardScreen::placeQuickActions() {
    // buildLayout() creates the button last; a call arriving before that has nothing to place.
    if (!m_quickActions) return;
    placeInVisibleCorner(m_quickActions, 16);
}

TRELLON_ROUTE("/marketing/pipeline", [](const RouteArgs& args) {
    std::optional<QString> campaign;
    // Without the parameter campaign stays unset, and "?campaign=" gives an empty text; the
    // constructor treats both as no campaign and loads the leads under the current filters.
    if (args.query.hasQueryItem(QStringLiteral("campaign"))) campaign = args.queryValue(QStringLiteral("campaign"));
    return new PipelineBoardScreen({}, campaign);
})
