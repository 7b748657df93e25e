/*
 * Shows the one lead whose id the route gave, on either of two stacked pages: the lead itself or
 * an error text. The constructor builds both pages, then listens to the workspace and renders its
 * present state once. Each state change goes through render, which looks the lead up, keeps a copy
 * in m_lead and calls showLead only when that copy changes. Role changes, resizing and scrolling
 * work from the kept copy, not from the workspace. render does not clear the copy when the lead is
 * missing from a later state, so a page that has shown its lead does not fall back to the error
 * page.
 */
#include "features/marketing/ui/lead_detail_screen.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_detail_header.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/lead_timeline_entry.h"
#include "features/marketing/ui/month_goals_grid.h"
#include "features/marketing/ui/pipeline_stage.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/user_role.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/icons.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/value_ring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kWonGreen(0x16, 0xC6, 0x0C);

// The 22 px icon and 7 px padding on each side make 36 px, so the radius of 18 gives a round hover
// patch.
QToolButton* topBarButton(QWidget* parent, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 7px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,0.18); }"));
    return button;
}

}  // namespace

// Without a workspace the page takes the one from marketingWorkspaceEntry(), which is how the
// route at the end creates it. render and showLead write to widgets of both pages, so both have to
// be built before the first render.
LeadDetailScreen::LeadDetailScreen(QString leadId, std::shared_ptr<MarketingWorkspaceController> workspace,
                                   QWidget* parent)
    : Page(parent), m_id(std::move(leadId)), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("LeadDetailScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    buildErrorPage();
    buildLeadPage();
    retranslate();

    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // Gets the failed flag from before and after the change, and runs ahead of render,
                // which writes the error text anew.
                keepLoadFailure(m_loadFailure, previous.leadsFailed, current.leadsFailed, current.errorMessage);
                render(current);
            });
    // The role decides whether the deploy button shows, and a new role brings no workspace change,
    // so the lead is shown again from the kept copy.
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] {
        if (m_lead) showLead(*m_lead);
    });
    // The signal reports changes only; a lead that was already loaded when the page opened would
    // not appear without this call.
    render(m_workspace->state());
}

LeadDetailScreen::~LeadDetailScreen() = default;

// The lead list is searched before the route stops, so its entry wins when an id is in both. The
// result is a copy and stays valid when the lists are replaced; an unknown id gives nullopt.
std::optional<Lead> LeadDetailScreen::findLead(const MarketingWorkspaceState& state, const QString& id) {
    for (const Lead& lead : state.leads)
        if (lead.id == id) return lead;
    for (const Lead& lead : state.routeStops)
        if (lead.id == id) return lead;
    return std::nullopt;
}

QColor LeadDetailScreen::headerColorFor(const Lead& lead) {
    // Either sign is enough: a converted lead has the green header even if its stage is not "won".
    return lead.pipelineStage == QLatin1String("won") || lead.isConverted ? kWonGreen : appTheme().colors.primary;
}

// The role is read at each call and not kept, so the answer is right as soon as the role has
// changed.
bool LeadDetailScreen::mayDeploy() const { return UserRole::isManagementRole(currentRoleEntry().value()); }

void LeadDetailScreen::buildErrorPage() {
    // Created without a parent: adding it to the stack at the end hands over the ownership, as the
    // layouts do for the widgets inside.
    m_errorPage = new QWidget;
    auto* column = new QVBoxLayout(m_errorPage);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("LeadErrorBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the bar's object name, so the red does not pass on to the buttons and
    // the title inside it.
    bar->setStyleSheet(QStringLiteral("#LeadErrorBar { background: #D63B3B; }"));
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    m_errorBack = topBarButton(bar, kitIcon(KitIcon::back, Qt::white));
    nameIconButton(m_errorBack, QStringLiteral("Back"), QStringLiteral("رجوع"));
    connect(m_errorBack, &QToolButton::clicked, this, [this] {
        // Without a router around the page there is nothing to close, and the click does nothing.
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    });
    m_errorTitle = new QLabel;
    m_errorTitle->setFont(appFont(20, 700));
    m_errorTitle->setStyleSheet(QStringLiteral("color: white;"));
    // The list the lead is looked up in loads again from here (F5 too) after its load failed.
    m_errorRefresh = topBarButton(bar, kitIcon(KitIcon::refresh, Qt::white));
    m_errorRefresh->setObjectName(QStringLiteral("LeadErrorRefresh"));
    bindRefreshButton(m_errorRefresh, this, [this] { return reloadLeads(); });
    row->addWidget(m_errorBack);
    // The stretch gives the title the free width and so keeps the refresh button at the far end.
    row->addWidget(m_errorTitle, 1);
    row->addWidget(m_errorRefresh);
    column->addWidget(bar);
    m_errorText = new QLabel;
    m_errorText->setObjectName(QStringLiteral("LeadErrorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_errorText->setFont(appFont(16, 700));
    column->addWidget(m_errorText, 1);
    m_pages->addWidget(m_errorPage);
}

// The top bar stands outside the scroll area and stays in place, while the header is the first
// thing inside it and scrolls away beneath the bar.
void LeadDetailScreen::buildLeadPage() {
    m_leadPage = new QWidget;
    auto* column = new QVBoxLayout(m_leadPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QWidget;
    m_topBar->setObjectName(QStringLiteral("LeadTopBar"));
    m_topBar->setAttribute(Qt::WA_StyledBackground);
    m_topBar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(8, 0, 8, 0);
    m_back = topBarButton(m_topBar, kitIcon(KitIcon::back, Qt::white));
    nameIconButton(m_back, QStringLiteral("Back"), QStringLiteral("رجوع"));
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    });
    m_delete = topBarButton(m_topBar, leadIcon(QStringLiteral("delete"), 22, Qt::white));
    m_delete->setObjectName(QStringLiteral("DeleteLead"));
    // English in both languages; screen readers read it as the button's name.
    m_delete->setToolTip(QStringLiteral("Delete Lead"));
    connect(m_delete, &QToolButton::clicked, this, &LeadDetailScreen::openDeleteLead);
    // confirmDelete holds this same guard for as long as its request runs.
    m_deleting.attach(m_delete);
    m_drawerButton = ShellDrawer::menuButton(this, Qt::white);
    // The header collapses into the bar as the page scrolls; once it has gone, the bar carries the lead's title.
    m_barTitle = new ElidedLabel(1, m_topBar);
    m_barTitle->setObjectName(QStringLiteral("LeadBarTitle"));
    m_barTitle->setFont(appFont(17, 800));
    m_barTitle->setColor(Qt::white);
    // Hidden for the open header; followScroll decides from then on.
    m_barTitle->hide();
    bar->addWidget(m_back);
    bar->addWidget(m_drawerButton);
    bar->addWidget(m_barTitle, 1, Qt::AlignVCenter);
    // A hidden title takes no room in the layout, so this spacer keeps the delete button at the
    // far end. Once the title shows, its stretch of 1 outweighs the spacer's 0 and it gets the
    // free width.
    bar->addStretch(0);
    bar->addWidget(m_delete);
    column->addWidget(m_topBar);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so texts wrap anew in a narrower window. With
    // the sideways bar switched off, anything that cannot get narrow enough would be cut.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("LeadDetailContent"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 24);
    body->setSpacing(0);
    m_header = new LeadDetailHeader;
    body->addWidget(m_header);

    m_goalsTitle = sectionTitle();
    m_timelineTitle = sectionTitle();
    m_timeline = new QWidget;
    m_timeline->setObjectName(QStringLiteral("LeadTimeline"));
    auto* timeline = new QVBoxLayout(m_timeline);
    timeline->setContentsMargins(0, 0, 0, 0);
    timeline->setSpacing(4);
    // The order here is the order on the page. The build calls within the braces run from left to
    // right, and the two titles and the timeline must exist before the list is filled.
    const std::vector<QWidget*> sections = {buildContactRow(), buildStageCard(), buildButtonRow(), m_goalsTitle,
                                            buildGoalsCard(),  m_timelineTitle,  m_timeline};
    // The sections enter one after another when the page first shows: each fades in while rising 50 px, 400 ms.
    StaggeredList::Entrance entrance;
    entrance.durationMs = kSectionEntranceMs;
    // The lambda keeps its own copy of the section pointers, so it does not depend on the local
    // vector after this method returns.
    m_sections = new StaggeredList(
        static_cast<int>(sections.size()), [sections](int i) { return sections[static_cast<size_t>(i)]; }, entrance);
    m_sections->setObjectName(QStringLiteral("LeadDetailSections"));
    body->addWidget(m_sections);
    body->addStretch(1);
    m_scroll->setWidget(content);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });
    column->addWidget(m_scroll, 1);
    m_pages->addWidget(m_leadPage);
}

void LeadDetailScreen::followScroll() {
    // The raw scroll value may exceed the header's height; setCollapse limits it to that.
    m_header->setCollapse(m_scroll->verticalScrollBar()->value());
    // The title appears once the part of the header left in view is no taller than the bar: with a
    // 200 px header and the 56 px bar, from 144 on. The minimum of 1 keeps it hidden at the very
    // top, even if the header is lower than the bar.
    const bool collapsed = m_scroll->verticalScrollBar()->value() >= std::max(1, m_header->height() - m_topBar->height());
    // The text is set on each call, not just when the title appears, because showLead also comes
    // through here to bring in a changed title.
    m_barTitle->setText(m_lead ? leadTitle(*m_lead) : QString());
    m_barTitle->setVisible(collapsed);
}

QLabel* LeadDetailScreen::sectionTitle() {
    auto* title = new QLabel;
    title->setFont(appFont(17, 800));
    title->setContentsMargins(4, 8, 4, 0);
    return title;
}

QCoro::Task<void> LeadDetailScreen::reloadLeads() {
    // A reload empties the list until its reply: on a lead's page it would put the error page in its place.
    if (m_lead) co_return;
    co_await m_workspace->loadLeads();
}

void LeadDetailScreen::render(const MarketingWorkspaceState& state) {
    // While a deletion runs, a page without a kept lead stays as it is. One that has its lead goes
    // on and keeps showing it, even when the new state no longer holds it.
    if (m_deleting.isBusy() && !m_lead) return;
    if (std::optional<Lead> found = findLead(state, m_id)) {
        // showLead rebuilds the whole timeline, so a state change that leaves this lead equal to
        // the kept copy skips it.
        if (!m_lead || !(*m_lead == *found)) {
            // Stored before showLead, because followScroll, which it calls, reads the title from
            // m_lead.
            m_lead = std::move(found);
            showLead(*m_lead);
        }
    }
    // A lead that has been shown stays, also while a reload has emptied the list.
    m_leadsFailed = state.leadsFailed;
    retranslateErrorText();
    // The kept lead alone decides: until the id has been found once, the error page shows, also
    // while the first load is still running.
    m_pages->setCurrentWidget(m_lead ? m_leadPage : m_errorPage);
    // The wheel pulled past the top refreshes only while the error page shows.
    m_errorRefresh->setEnabled(!m_lead);
}

void LeadDetailScreen::showLead(const Lead& lead) {
    const QColor color = headerColorFor(lead);
    const QColor stage = pipelineStageColor(lead.pipelineStage);
    m_topBar->setStyleSheet(QStringLiteral("#LeadTopBar { background: %1; }").arg(color.name()));
    m_header->setLead(lead, color);
    // The bar's title otherwise changes only on scrolling, so a page already scrolled down would
    // keep the old one.
    followScroll();
    // A converted lead has no delete button, so openDeleteLead cannot be reached from the bar for
    // it.
    m_delete->setVisible(!lead.isConverted);

    QColor ring = stage;
    ring.setAlphaF(0.5f);
    m_stageFrame->setStyleSheet(QStringLiteral("#StageFrame { border: 2px solid rgba(%1,%2,%3,0.5); border-radius: 16px;"
                                               " background: white; }")
                                    .arg(stage.red())
                                    .arg(stage.green())
                                    .arg(stage.blue()));
    m_stageText->setText(lead.pipelineStage.toUpper());
    m_stageText->setStyleSheet(QStringLiteral("color: %1;").arg(stage.name()));
    // Only an exact "A" gets the red chip; other classes, and an empty one, get the amber one.
    const bool classA = lead.classification == QLatin1String("A");
    m_classChip->setStyleSheet(classA ? QStringLiteral("QLabel { color: #F44336; background: rgba(244,67,54,0.1);"
                                                       " border-radius: 8px; padding: 3px 10px; font-weight: 700; }")
                                      : QStringLiteral("QLabel { color: #FF8F00; background: rgba(255,193,7,0.1);"
                                                       " border-radius: 8px; padding: 3px 10px; font-weight: 700; }"));
    // The ring takes a share of one: a score of 75 sets it to 0.75, while the text beside it shows
    // the plain 75.
    m_ring->setValue(static_cast<double>(lead.leadScore) / 100.0);
    m_ring->setColor(stage);
    m_scoreText->setText(QString::number(lead.leadScore));
    m_scoreText->setStyleSheet(QStringLiteral("color: %1;").arg(stage.name()));
    // The same condition as for the button on the list's cards: the lead is not converted and the
    // role may deploy.
    m_deploy->setVisible(!lead.isConverted && mayDeploy());
    m_goals->setTargets(lead.monthlyTargets);
    fillTimeline(lead);
    retranslate();
}

// Builds the timeline from nothing each time; entries are not matched with earlier ones, so no
// pointer to an entry may be kept across a call.
void LeadDetailScreen::fillTimeline(const Lead& lead) {
    QLayout* layout = m_timeline->layout();
    // takeAt hands the item over, and a layout item does not own its widget, so both are deleted.
    // The loop ends when takeAt returns null for the empty layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (lead.activities.empty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 24, 0, 24);
        auto* icon = new QLabel;
        icon->setPixmap(leadIconPixmap(QStringLiteral("history"), 40, QColor(0xBD, 0xBD, 0xBD)));
        auto* text = new QLabel(tr2("No CRM activities logged yet.", "لم يتم تسجيل أي نشاطات CRM بعد."));
        text->setObjectName(QStringLiteral("TimelineEmpty"));
        text->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(text, 0, Qt::AlignHCenter);
        layout->addWidget(empty);
        return;
    }
    // The entries' callbacks hold this guarded pointer and not the page itself, so a late call
    // finds null and does nothing.
    QPointer<LeadDetailScreen> self(this);
    for (size_t i = 0; i < lead.activities.size(); ++i) {
        // The second argument marks the last entry: of three activities only the one at i = 2 gets
        // true. The callback hands the entry's id on to confirmDeleteVisit, which asks before it
        // deletes.
        layout->addWidget(new LeadTimelineEntry(lead.activities[i], i + 1 == lead.activities.size(), [self](qint64 id) {
            if (self) self->confirmDeleteVisit(id);
        }));
    }
}

void LeadDetailScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // Six month columns on a screen wider than 600 px.
    m_goals->setColumns(width() > 600 ? 6 : 4);
    // The header cuts the title to the width it has when setLead is called, so the lead is set
    // again after a resize. Without this a widened page would keep the shorter title.
    if (m_lead) m_header->setLead(*m_lead, headerColorFor(*m_lead));
}

// The ":id" part of the path becomes the lead's id. It is not checked here: an id that matches no
// lead ends on the error page.
TRELLON_ROUTE("/marketing/lead/:id", [](const RouteArgs& args) { return new LeadDetailScreen(args.param("id")); })
