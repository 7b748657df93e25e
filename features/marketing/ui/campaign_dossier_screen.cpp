/*
 * Shows one campaign's analytics on a page with figures, a stage funnel, agents, audience and
 * geography, plus a delete button and a jump to the pipeline. The data lives in the workspace
 * controller, which other dossiers use too, so the page compares the held id with its own before
 * it shows anything. Showing the page queues reload(), which asks the controller for the
 * analytics. Its state changes come back through render(), which picks spinner, failure or
 * analytics. render() calls buildAnalytics() when the data differs from what is on screen, and
 * arrange() then fits tiles and cards to the width.
 */
#include "features/marketing/ui/campaign_dossier_screen.h"

#include "shell/ui/material_colors.h"
#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_figures.h"
#include "features/marketing/ui/campaign_icons.h"
#include "features/marketing/ui/delete_campaign_dialog.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/card.h"
#include "shell/ui/chip.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/icons.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/value_ring.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An agent's conversion as a small green ring.
ValueRing* conversionRing(double share) {
    // The ring has no parent at first; it gets one when row() puts it into a layout.
    auto* ring = new ValueRing(36, 4);
    ring->setValue(share);
    ring->setColor(AppColors::successGreen);
    return ring;
}

using Json = nlohmann::ordered_json;
using namespace campaignfigures;

const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kGrey(0x75, 0x75, 0x75);

// A funnel bar: 12 px high with round ends, filled to its share.
class FunnelBar : public QWidget {
public:
    // Share and colour are kept as dynamic properties, which paintEvent() reads back. Changing one
    // later does not repaint the bar by itself, so call update() as well. The clamp keeps the fill
    // inside the track: a share of 1.3 is stored as 1.0.
    FunnelBar(double share, QColor color, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("FunnelBar"));
        setProperty("share", std::clamp(share, 0.0, 1.0));
        setProperty("barColor", color);
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = property("barColor").value<QColor>();
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(track, withOpacity(color, 0.12));
        const double share = property("share").toDouble();
        // A zero share ends here, leaving the pale track alone.
        if (share <= 0) return;
        // The fill is a fraction of the current width, so it follows a resize: 200 px at a share
        // of 0.25 gives 50 px.
        QRectF fill(0, 0, width() * share, height());
        // In a right-to-left layout the bar grows from the right edge instead.
        if (layoutDirection() == Qt::RightToLeft) fill.moveRight(width());
        QPainterPath filled;
        filled.addRoundedRect(fill, 6, 6);
        p.fillPath(filled, color);
    }
};

// color.name() writes #rrggbb without alpha, so a translucent colour would come out opaque here.
// Any later setStyleSheet() on the label replaces this one and has to name the text colour again.
QLabel* label(const QString& text, int size, int weight, const QColor& color, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setFont(appFont(size, weight));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

// The label is fixed to the icon's size; a caller that wants room around the icon has to set a
// larger size and centre it, as the agent avatars do.
QLabel* iconLabel(const char* body, const QColor& color, int size) {
    auto* l = new QLabel;
    l->setPixmap(strokeIconPixmap(body, color, size, 2.0));
    l->setFixedSize(size, size);
    return l;
}

// The new style sheet replaces the one set by label(), hence the repeated text colour. The
// background is written as HexArgb because the plain name would lose its 12 % opacity.
QLabel* countChip(const QString& text, const QColor& color) {
    auto* chip = label(text, 12, 700, color);
    chip->setObjectName(QStringLiteral("CountChip"));
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                            .arg(color.name(), withOpacity(color, 0.12).name(QColor::HexArgb)));
    return chip;
}

// A card of the dossier: its title, then the rows, or the grey note when there are none.
Card* sectionCard(const QString& title, const QString& emptyNote, bool empty) {
    auto* card = new Card;
    card->setPadding(20);
    card->setRadius(16);
    card->contentLayout()->setSpacing(16);
    card->contentLayout()->addWidget(label(title, 18, 700, appTheme().colors.onSurface));
    // The caller passes whether its list is empty and adds its rows afterwards. With an empty list
    // its loop adds none, so this note is all that stands under the title.
    if (empty) {
        auto* note = label(emptyNote, 14, 400, appTheme().colors.onSurfaceVariant);
        note->setObjectName(QStringLiteral("EmptyNote"));
        card->contentLayout()->addWidget(note);
    }
    return card;
}

// The stretch between the two groups pushes the end widgets to the far edge; with no end widgets
// it keeps the start ones packed together. The layout makes all of them children of the returned
// widget.
QWidget* row(std::initializer_list<QWidget*> start, std::initializer_list<QWidget*> end, int spacing = 12) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* child : start) h->addWidget(child);
    h->addStretch(1);
    for (QWidget* child : end) h->addWidget(child);
    return w;
}

// The fallback "0" keeps a tile from standing blank, and callers can add "$" or "%" around the
// result without a check.
QString figure(const Json& analytics, const char* key) {
    // Numbers and texts show as the server wrote them.
    return jsonio::text(analytics, key, QStringLiteral("0"));
}

}  // namespace

// Without a workspace argument the page takes the one from marketingWorkspaceEntry(). Only the bar
// and the three stack pages are made here; the analytics body is left to render(), as it needs
// data.
CampaignDossierScreen::CampaignDossierScreen(std::optional<qint64> campaignId,
                                             std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : Page(parent), m_id(campaignId), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("CampaignDossierScreen"));
    // Its texts are English in both languages, so it keeps their reading order too.
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    });
    m_delete = new QToolButton(m_bar);
    m_delete->setObjectName(QStringLiteral("DeleteCampaignButton"));
    m_delete->setIcon(strokeIcon(campaignicons::kDelete, QColor(0xFF, 0x8A, 0x80), 22));
    m_delete->setIconSize(QSize(22, 22));
    m_delete->setToolTip(QStringLiteral("Delete Campaign"));
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setAutoRaise(true);
    connect(m_delete, &QToolButton::clicked, this, [this] { askDelete(); });
    m_bar->addAction(m_delete);
    m_refresh = addRefreshAffordance(this, [this] { return reload(); });
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    // The dossier is English in both languages, its refresh tooltip included.
    bindRetranslate(m_refresh, [button = m_refresh] { button->setToolTip(QStringLiteral("Refresh")); });
    m_bar->addAction(m_refresh);
    layout->addWidget(m_bar);

    // The order in which pages are added is a contract: spinner, failure and analytics must match
    // the values of Content, since render() casts a Content to the index and content() casts it
    // back.
    m_stack = new QStackedWidget(this);
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new ProgressRing(40, spinnerPage), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);

    auto* failurePage = new QWidget;
    auto* failureLayout = new QVBoxLayout(failurePage);
    failureLayout->addStretch(1);
    m_failure = label(QString(), 15, 600, appTheme().colors.error, failurePage);
    m_failure->setObjectName(QStringLiteral("DossierFailureText"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    failureLayout->addWidget(m_failure);
    m_retry = new QPushButton(QStringLiteral("Retry"), failurePage);
    m_retry->setObjectName(QStringLiteral("DossierRetryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setFont(appFont(14, 700));
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                          "10px; padding: 10px 28px; }")
                               .arg(appTheme().colors.primary.name()));
    connect(m_retry, &QPushButton::clicked, this, [this] { reload(); });
    failureLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    failureLayout->addStretch(2);
    m_stack->addWidget(failurePage);

    // The body is resized to the viewport's width and cannot be scrolled sideways, so arrange()
    // has to make the content fit.
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_scroll);
    layout->addWidget(m_stack, 1);

    // With no id the failure is set before the first render, so the page opens on it and not on
    // the spinner. Retry is hidden because reload() returns at once without an id.
    if (!m_id) {
        m_failed = QStringLiteral("This campaign link is not valid.");
        m_retry->hide();
    }
    // The controller reports every state change, including those caused by other pages, so
    // render() has to cope with another campaign's analytics. With this page as the context
    // object, the connection ends when the page is destroyed.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    // Needs the bar, the failure label and the stack, so it comes after all of them are made.
    render(m_workspace->state());
    retranslate();
}

void CampaignDossierScreen::retranslate() {
    // English in both languages; the title follows the state.
    render(m_workspace->state());
}

// Laying out again on each show matters because availableWidth() trusts the viewport only while it
// is visible.
void CampaignDossierScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    arrange();
    if (m_firstShown) {
        // Back on top after another campaign's dossier took the workspace's analytics: this one loads again. A
        // load of this page still on its way is awaited, not asked for twice.
        if (m_id && !analyticsLoaded(m_workspace->state(), *m_id) && !m_failed && !m_loads.isWaiting())
            QTimer::singleShot(0, this, [self = QPointer(this)] {
                // Asked again when the timer fires, since a load may have started between the show
                // and this moment, for example from the refresh button.
                if (self && !self->m_loads.isWaiting()) self->reload();
            });
        return;
    }
    // The first show queues a load without looking at what the workspace holds. The zero timer
    // lets the show event finish first, and the QPointer covers a page destroyed before it fires.
    m_firstShown = true;
    if (m_id) QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->reload();
    });
}

void CampaignDossierScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    arrange();
}

// Read from the stack itself, so it cannot drift from what is on screen.
CampaignDossierScreen::Content CampaignDossierScreen::content() const {
    return static_cast<Content>(m_stack->currentIndex());
}

QString CampaignDossierScreen::title() const { return m_bar->title(); }
QString CampaignDossierScreen::failureText() const { return m_failure->text(); }

// Can run several times at once, from the refresh button, Retry and showEvent(). Each run takes
// its own ticket, and a run whose ticket is no longer accepted ends without touching the page.
QCoro::Task<void> CampaignDossierScreen::reload() {
    if (!m_id) co_return;
    QPointer<CampaignDossierScreen> self(this);
    const RequestTicket ticket = m_loads.issue();
    // The old failure is cleared and rendered before the request, so Retry leaves the failure page
    // at once. render() then shows the spinner, or the analytics if this campaign's are already
    // loaded.
    m_failed.reset();
    render(m_workspace->state());
    // A local copy keeps the controller alive across the wait, even if the page and its member are
    // gone by then.
    auto workspace = m_workspace;
    const Outcome loaded = co_await workspace->loadCampaignAnalytics(*m_id);
    // The page check has to stand first: m_loads is a member, and reading it after the page was
    // destroyed would touch freed memory.
    if (!self || !m_loads.accept(ticket)) co_return;
    // Replaced by another dossier's load: nothing failed, and this page loads again when it is shown.
    if (loaded.superseded) co_return;
    // The workspace keeps the analytics it held on a failure; this page says so instead of spinning on.
    const MarketingWorkspaceState& state = workspace->state();
    // Success is judged by the id the workspace now holds, not by the outcome. If campaign 7 was
    // asked for and 5 is held, the page fails with the outcome's message or the default text. If 7
    // is held from before, its figures stay although the new load failed.
    const auto heldId = jsonio::optInteger(state.campaignAnalytics, "id");
    if (!heldId || *heldId != *m_id) {
        m_failed = loaded.message.isEmpty() ? QStringLiteral("Failed to load campaign analytics") : loaded.message;
    }
    render(state);
}

// Loaded analytics win over a failure, and a failure shows only once the workspace has stopped
// loading; whatever is left gets the spinner. The spinner is thus also the answer when another
// campaign's analytics are held and no failure is set.
void CampaignDossierScreen::render(const MarketingWorkspaceState& state) {
    const bool loaded = m_id && analyticsLoaded(state, *m_id);
    if (loaded) {
        // The analytics may arrive through another caller's load, so an earlier failure of this
        // page is dropped here too.
        m_failed.reset();
        const QString name = jsonio::text(state.campaignAnalytics, "name");
        m_bar->setTitle(name.isEmpty() ? QStringLiteral("Campaign Dossier") : name);
        // State changes that leave the analytics equal keep the existing widgets, and with them
        // the scroll position. The body test covers the very first build.
        if (state.campaignAnalytics != m_shown || !m_body) buildAnalytics(state.campaignAnalytics);
        m_stack->setCurrentIndex(static_cast<int>(Content::analytics));
    } else if (m_failed && !state.isLoading) {
        m_bar->setTitle(QStringLiteral("Campaign Dossier"));
        m_failure->setText(*m_failed);
        m_stack->setCurrentIndex(static_cast<int>(Content::failure));
    } else {
        m_bar->setTitle(QStringLiteral("Loading..."));
        m_stack->setCurrentIndex(static_cast<int>(Content::spinner));
    }
}

// The stretches above and below centre the figure and its caption in the height that arrange()
// fixes for the tile.
QWidget* CampaignDossierScreen::buildKpiTile(const QString& value, const QString& labelText, const char* icon,
                                             const QColor& color) {
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("KpiTile"));
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(6);
    auto* valueLabel = label(value, 28, 800, color);
    valueLabel->setObjectName(QStringLiteral("KpiValue"));
    valueLabel->setMinimumWidth(0);
    // An ignored width hint stops a long figure from widening its grid column; it is cut off
    // instead.
    valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    v->addStretch(1);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(valueLabel, 1);
    line->addWidget(iconLabel(icon, withOpacity(color, 0.2), 40));
    v->addLayout(line);
    auto* caption = label(labelText, 12, 700, appTheme().colors.onSurfaceVariant);
    caption->setObjectName(QStringLiteral("KpiLabel"));
    v->addWidget(caption);
    v->addStretch(1);
    // The tile is ringed with its figure's colour at 30 %, drawn by the content over the card's own outline.
    inner->setAttribute(Qt::WA_StyledBackground);
    // The #KpiTile selector limits the border to this widget; a bare rule would be inherited by
    // the labels inside and frame them too.
    inner->setStyleSheet(QStringLiteral("#KpiTile { background: transparent; border: 1px solid %1; border-radius: 16px; }")
                             .arg(withOpacity(color, 0.30).name(QColor::HexArgb)));
    auto* tile = new HoverCard(inner, {}, HoverCard::Options{.margin = {}, .color = {}, .borderRadius = 16});
    tile->setProperty("kpiColor", color);
    return tile;
}

// Builds a whole new body and points m_body, m_pipeline, m_kpiTiles, m_kpis and both card layouts
// at its parts. The old body lives until setWidget(), so nothing may call arrange() in between,
// when the members are a mix of old and new. The copy in m_shown is what render() compares with
// next time.
void CampaignDossierScreen::buildAnalytics(const Json& analytics) {
    m_shown = analytics;
    const ColorScheme& colors = appTheme().colors;
    // Made in its place: moved there once built, the whole new body would be restyled a second time.
    m_body = new QWidget(m_scroll->viewport());
    m_body->setObjectName(QStringLiteral("DossierAnalytics"));
    auto* v = new QVBoxLayout(m_body);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(0);

    // Header: name over status and type; the pipeline jump at the end.
    const QString name = jsonio::text(analytics, "name");
    auto* nameLabel = label(name.isEmpty() ? QStringLiteral("Campaign Dossier") : name, 24, 800, colors.onSurface);
    nameLabel->setObjectName(QStringLiteral("DossierName"));
    // The name gives up its width hint, so a long one is cut off and does not push the pipeline
    // button out of the header.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString status = jsonio::text(analytics, "status");
    // Only the exact lower-case text "active" turns green; any other status, an empty one
    // included, is grey. The upper case is applied for display alone.
    const QColor statusColor = status == QStringLiteral("active") ? AppColors::successGreen : kGrey;
    auto* statusChip = label(status.toUpper(), 10, 700, statusColor);
    statusChip->setObjectName(QStringLiteral("DossierStatus"));
    statusChip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                                  .arg(statusColor.name(), withOpacity(statusColor, 0.10).name(QColor::HexArgb)));
    auto* type = label(jsonio::text(analytics, "campaign_type"), 12, 700, colors.onSurfaceVariant);
    auto* titleColumn = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleColumn);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    titleLayout->addWidget(nameLabel);
    titleLayout->addWidget(row({statusChip, type}, {}, 8));
    m_pipeline = new QPushButton(QStringLiteral("Query Pipeline"));
    m_pipeline->setObjectName(QStringLiteral("QueryPipelineButton"));
    m_pipeline->setIcon(strokeIcon(campaignicons::kArrowForward, Qt::white, 18));
    m_pipeline->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
    m_pipeline->setCursor(Qt::PointingHandCursor);
    m_pipeline->setFont(appFont(14, 700));
    m_pipeline->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                             "10px; padding: 10px 18px; }")
                                  .arg(colors.primary.name()));
    connect(m_pipeline, &QPushButton::clicked, this, &CampaignDossierScreen::queryPipeline);
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(titleColumn, 1);
    headerLayout->addWidget(m_pipeline, 0, Qt::AlignVCenter);
    v->addWidget(header);
    v->addSpacing(32);

    // Figures.
    m_kpiTiles = {
        buildKpiTile(figure(analytics, "total_leads"), QStringLiteral("Total Leads"), campaignicons::kPersonSearch, material::blue),
        buildKpiTile(figure(analytics, "conversion_rate") + QStringLiteral("%"), QStringLiteral("Conversion Rate"),
                     campaignicons::kCheckCircle, AppColors::successGreen),
        buildKpiTile(QStringLiteral("$") + figure(analytics, "actual_spent"), QStringLiteral("Budget Spent"),
                     campaignicons::kDollar, kOrange),
        buildKpiTile(figure(analytics, "actual_prescriptions"), QStringLiteral("Rx Output (ROI)"),
                     campaignicons::kMedicalCase, material::purple),
    };
    auto* kpiBox = new QWidget;
    // The grid stays empty here. Which cell a tile takes depends on the number of columns, so
    // arrange() adds the tiles at the end of the build.
    m_kpis = new QGridLayout(kpiBox);
    m_kpis->setContentsMargins(0, 0, 0, 0);
    m_kpis->setSpacing(16);
    v->addWidget(kpiBox);
    v->addSpacing(32);

    // Funnel.
    const qint64 total = jsonio::integer(analytics, "total_leads");
    const Json stages = listOf(analytics, "stage_distribution");
    Card* funnel = sectionCard(QStringLiteral("Pipeline Stage Funnel"), QStringLiteral("No leads in pipeline yet."),
                               stages.empty());
    for (const Json& stage : stages) {
        const QString key = jsonio::text(stage, "pipeline_stage");
        auto* stageLabel = label(key.toUpper(), 10, 700, colors.onSurfaceVariant);
        // The stage and count columns have fixed widths and the bar takes the rest, so all bars
        // start and end at the same place and their lengths can be compared across rows.
        stageLabel->setFixedWidth(90);
        // The stage is compared by its raw key, before the upper-casing done for the label.
        auto* bar = new FunnelBar(funnelShare(stage, total), key == QStringLiteral("won") ? AppColors::successGreen : colors.primary,
                                  nullptr);
        auto* count = label(QString::number(jsonio::integer(stage, "count")), 13, 700, colors.onSurface);
        count->setObjectName(QStringLiteral("FunnelCount"));
        count->setFixedWidth(30);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        h->addWidget(stageLabel);
        h->addWidget(bar, 1);
        h->addWidget(count);
        funnel->contentLayout()->addWidget(line);
    }

    // Agents.
    const Json agents = listOf(analytics, "rep_leaderboard");
    Card* agentCard = sectionCard(QStringLiteral("Agent Performance"), QStringLiteral("No agents assigned."), agents.empty());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const Json& agent = agents[i];
        // A divider goes before each agent but the first, so three agents get two dividers and
        // none trails at the end.
        if (i > 0) agentCard->contentLayout()->addWidget(new Divider);
        auto* avatar = iconLabel(campaignicons::kPerson, colors.primary, 22);
        // Widens the 22 px icon label to a 40 px square; the radius of 20 in its style then makes
        // the background a circle, with the icon centred at its own size.
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;")
                                  .arg(withOpacity(colors.primary, 0.12).name(QColor::HexArgb)));
        auto* text = new QWidget;
        auto* tv = new QVBoxLayout(text);
        tv->setContentsMargins(0, 0, 0, 0);
        tv->setSpacing(2);
        auto* agentName = label(campaignfigures::agentName(agent), 14, 700, colors.onSurface);
        agentName->setObjectName(QStringLiteral("AgentName"));
        tv->addWidget(agentName);
        tv->addWidget(label(QStringLiteral("Converted: %1 / %2")
                                .arg(jsonio::integer(agent, "converted"))
                                .arg(jsonio::integer(agent, "total")),
                            12, 400, colors.onSurfaceVariant));
        agentCard->contentLayout()->addWidget(row({avatar, text}, {conversionRing(agentShare(agent))}));
    }

    // Audience.
    const Json audience = listOf(analytics, "audience_breakdown");
    Card* audienceCard = sectionCard(QStringLiteral("Audience Demographics"), QStringLiteral("No data."), audience.empty());
    for (const Json& entry : audience) {
        audienceCard->contentLayout()->addWidget(
            row({iconLabel(campaignicons::kBuilding, colors.primary, 22),
                 label(jsonio::text(entry, "lead_type").toUpper(), 14, 700, colors.onSurface)},
                {countChip(QString::number(jsonio::integer(entry, "count")), colors.primary)}));
    }

    // Geography.
    const Json geo = listOf(analytics, "geo_coverage");
    Card* geoCard = sectionCard(QStringLiteral("Geographical Footprint"), QStringLiteral("No geography mapped."), geo.empty());
    for (const Json& entry : geo) {
        auto* place = label(governorateName(entry), 14, 700, colors.onSurface);
        place->setObjectName(QStringLiteral("GovernorateName"));
        geoCard->contentLayout()->addWidget(
            row({iconLabel(campaignicons::kPin, AppColors::errorRed, 22), place},
                {countChip(QString::number(jsonio::integer(entry, "count")) + QStringLiteral(" Leads"), AppColors::errorRed)}));
    }

    // Has to follow the loops above: the stretch must be the last item of each card to take up
    // spare height below the rows.
    for (Card* card : {funnel, agentCard, audienceCard, geoCard}) card->contentLayout()->addStretch(1);
    auto* topRow = new QWidget;
    // Both card rows start stacked; arrange() turns them side by side when the width allows.
    m_topCards = new QBoxLayout(QBoxLayout::TopToBottom, topRow);
    m_topCards->setContentsMargins(0, 0, 0, 0);
    m_topCards->setSpacing(24);
    // Side by side, the factors split the width 3 to 2: of 1224 px, 24 go to the gap and the rest
    // falls into about 720 and 480.
    m_topCards->addWidget(funnel, 3, Qt::AlignTop);
    m_topCards->addWidget(agentCard, 2, Qt::AlignTop);
    v->addWidget(topRow);
    v->addSpacing(24);
    auto* bottomRow = new QWidget;
    m_bottomCards = new QBoxLayout(QBoxLayout::TopToBottom, bottomRow);
    m_bottomCards->setContentsMargins(0, 0, 0, 0);
    m_bottomCards->setSpacing(24);
    m_bottomCards->addWidget(audienceCard, 1, Qt::AlignTop);
    m_bottomCards->addWidget(geoCard, 1, Qt::AlignTop);
    v->addWidget(bottomRow);
    v->addStretch(1);

    m_scroll->setWidget(m_body);  // deletes the previous body
    // No real layout has 0 columns, so arrange() cannot take its early return and has to place the
    // new tiles, even at an unchanged width.
    m_kpiColumns = 0;             // lay out afresh
    arrange();
}

// A hidden scroll area may not have its final size yet, so the page's own width stands in for it.
// The 48 are the body's left and right margins of 24: a width of 1248 leaves 1200.
int CampaignDossierScreen::availableWidth() const {
    const int w = m_scroll->viewport()->width() > 0 && m_scroll->isVisible() ? m_scroll->viewport()->width() : width();
    return w - 48;
}

void CampaignDossierScreen::arrange() {
    // The page is shown and resized before any analytics exist, when there is nothing to lay out.
    if (!m_body || !m_kpis) return;
    const int available = availableWidth();
    const int columns = kpiColumns(available);
    const bool wide = available > kWideAbove;
    const int tileWidth = (available - (columns - 1) * 16) / columns;
    // The height follows the tile's width at 1.4 to 1 and never drops below 90. Four columns in
    // 1200 px give (1200 - 48) / 4 = 288 px wide and 205 high. This stands before the early return
    // because the width changes with each resize, even when the number of columns does not.
    for (QWidget* tile : m_kpiTiles) tile->setFixedHeight(std::max(90, static_cast<int>(tileWidth / 1.4)));
    if (columns == m_kpiColumns && wide == m_wide) return;
    m_kpiColumns = columns;
    m_wide = wide;
    // Tiles leave their old cells before they are placed again, so none is held by the grid twice.
    // For tiles fresh from buildAnalytics() this does nothing.
    for (QWidget* tile : m_kpiTiles) m_kpis->removeWidget(tile);
    // Fills row by row: with two columns the tile at index 2 lands in row 1, column 0.
    for (int i = 0; i < m_kpiTiles.size(); ++i) m_kpis->addWidget(m_kpiTiles[i], i / columns, i % columns);
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    m_topCards->setDirection(direction);
    m_bottomCards->setDirection(direction);
}

// Returns null, and opens nothing, while a deletion is running or when the page has no id. The
// deletion itself starts only when the dialog emits confirmed.
DeleteCampaignDialog* CampaignDossierScreen::askDelete() {
    if (m_deleting || !m_id) return nullptr;
    auto* dialog = new DeleteCampaignDialog;
    connect(dialog, &DeleteCampaignDialog::confirmed, this, [this, dialog] { confirmDelete(dialog); });
    ModalDialog::open(this, dialog);
    return dialog;
}

QCoro::Task<void> CampaignDossierScreen::confirmDelete(QWidget* dialogContent) {
    if (auto* dialog = ModalDialog::of(dialogContent)) dialog->close();
    // Checked again because askDelete() tests this only on opening: a second confirmation may
    // arrive once a deletion is already under way.
    if (m_deleting || !m_id) co_return;
    QPointer<CampaignDossierScreen> self(this);
    // Set before the first wait, so no second deletion can slip in while this one is pending; the
    // disabled button shows the same state to the user.
    m_deleting = true;
    m_delete->setEnabled(false);
    auto workspace = m_workspace;
    // A refusal leaves the page as it was and says why, also in the window once the page was left; a deletion
    // shows by the page closing.
    const Outcome deleted = co_await tellingOutcome(this, workspace.get(), [&] {
        // The inner lambda captures nothing and takes its values as parameters, because a
        // coroutine copies parameters into its own frame. Captures would stay in the lambda
        // object, which is gone once the call returns, while the coroutine still waits.
        return [](std::shared_ptr<MarketingWorkspaceController> workspace, qint64 id) -> QCoro::Task<Outcome> {
            Outcome deleted = co_await workspace->deleteCampaign(id);
            // Clearing the message leaves tellingOutcome() no text to show for a success, while a
            // refusal keeps its own.
            if (deleted) deleted.message.clear();
            co_return deleted;
        }(workspace, *m_id);
    });
    // The page may have been destroyed during the wait; its members are off limits then.
    if (!self) co_return;
    m_deleting = false;
    m_delete->setEnabled(true);
    // Closing the page comes last, so no member is touched after it. After a refusal the page
    // stays open with the delete button usable again.
    if (deleted) {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    }
}

// Hands the campaign over in the query: id 42 opens /marketing/pipeline?campaign=42. Outside a
// router the click does nothing.
void CampaignDossierScreen::queryPipeline() {
    if (!m_id) return;
    if (auto* router = AppRouter::of(this))
        router->push(QStringLiteral("/marketing/pipeline?campaign=") + QString::number(*m_id));
}

// The id goes on as the optional it is; an empty one leads to the invalid-link text in the
// constructor. No workspace is passed, so the page uses the one from marketingWorkspaceEntry().
TRELLON_ROUTE("/marketing/campaigns/:id", [](const RouteArgs& a) {
    return new CampaignDossierScreen(a.intParam(QStringLiteral("id")));
});
