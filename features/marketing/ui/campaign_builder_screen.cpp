/*
 * Lets the user narrow an audience by type, class, specialty and place, see how many targets
 * match, and assign them to a campaign. A filter change is stored in a member and starts a delayed
 * preview; the reply updates the counts and, through render, the execute button. Submitting sends
 * the same filters with the chosen campaign and closes the page on success. Both requests are
 * coroutines that can outlive the page, so they hold the workspace themselves and check a QPointer
 * before touching members again. Workspace state arrives by signal and is drawn by render.
 */
#include "features/marketing/ui/campaign_builder_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_icons.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/card.h"
#include "shell/ui/chip.h"
#include "shell/ui/choice_box.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/icons.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// The key goes into the filters as it stands, and an empty key adds no filter. That entry has to
// stay first, since fill falls back to index 0.
const BuilderChoice kAudiences[] = {
    {"", "All Audiences", "جميع الجماهير"},         {"CLINIC", "Clinics & Doctors", "العيادات والأطباء"},
    {"PHARMACY", "Pharmacies", "الصيدليات"},        {"HOSPITAL", "Hospitals", "المستشفيات"},
    {"LABORATORY", "Laboratory", "مختبر مرجعي"},   {"RADIOLOGY", "Radiology Centers", "مراكز الأشعة"},
};

const BuilderChoice kClasses[] = {
    {"", "All Classes", "جميع الفئات"},
    {"A", "Class A (VIP)", "فئة A (كبار العملاء)"},
    {"B", "Class B (Medium)", "فئة B (متوسط)"},
    {"C", "Class C (Standard)", "فئة C (عادي)"},
};

const QColor kIndigo(0x3F, 0x51, 0xB5);

// Refills a box in the current language and keeps the user's choice, which is found again by key
// because the texts change. N is taken from the table, so a new entry needs no change here.
template <std::size_t N>
void fill(QComboBox* box, const BuilderChoice (&choices)[N]) {
    // On the first fill the box is empty, so this is an empty string and matches the "all" entry.
    const QString current = box->currentData().toString();
    box->blockSignals(true);
    box->clear();
    for (const BuilderChoice& choice : choices)
        box->addItem(tr2(choice.english, choice.arabic), QString::fromLatin1(choice.key));
    // findData gives -1 for a key no longer in the table; max turns that into the first entry
    // rather than an empty box.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    box->blockSignals(false);
}

QLabel* fieldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(appFont(12, 600));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    return l;
}

QLabel* heading(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(appFont(16, 700));
    return l;
}

}  // namespace

// The empty key and thirteen specialties. The bound has to match the entries: a larger one would
// leave rows whose texts are null pointers.
const BuilderChoice CampaignBuilderSpecialties[14] = {
    {"", "🧠 All Specialties", "🧠 جميع التخصصات"},
    {"family_medicine", "Family Medicine / GP", "طب الأسرة والممارس العام"},
    {"internal_medicine", "Internal Medicine", "طب الباطنة العامة"},
    {"pediatrics", "Pediatrics", "طب الأطفال وحديثي الولادة"},
    {"cardiology", "Cardiology", "أمراض وجراحة القلب"},
    {"dermatology", "Dermatology", "الأمراض الجلدية والتجميل"},
    {"gastroenterology", "Gastroenterology", "أمراض الجهاز الهضمي والكبد"},
    {"neurology", "Neurology", "طب وجراحة المخ والأعصاب"},
    {"orthopedics", "Orthopedics", "جراحة العظام والمفاصل"},
    {"obgyn", "OB/GYN", "طب النساء والتوليد والعقم"},
    {"ophthalmology", "Ophthalmology", "طب وجراحة العيون"},
    {"ent_otolaryngology", "ENT", "أمراض الأنف والأذن والحنجرة"},
    {"urology", "Urology", "جراحة المسالك البولية والعقم"},
    {"dentistry_orthodontics", "Dentistry", "طب وجراحة وتجميل الأسنان"},
};

// Without a controller passed in, the screen works on the shared workspace of
// marketingWorkspaceEntry. The member is a shared pointer, so a running request can take its own
// hold on it.
CampaignBuilderScreen::CampaignBuilderScreen(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : Page(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("CampaignBuilderScreen"));
    const ColorScheme& colors = appTheme().colors;
    m_debounce = new Debouncer(std::chrono::milliseconds(kPreviewDelayMs), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    });
    auto* menu = new QPushButton(m_bar);
    menu->setFlat(true);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setIcon(kitIcon(KitIcon::menu, Qt::white));
    menu->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 8px; }"));
    nameIconButton(menu, QStringLiteral("Menu"), QStringLiteral("القائمة"));
    connect(menu, &QPushButton::clicked, this, [this] { ShellDrawer::open(this); });
    m_bar->addAction(menu);
    layout->addWidget(m_bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(14);

    // Match card.
    auto* match = new QWidget(body);
    match->setObjectName(QStringLiteral("MatchCard"));
    match->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the gradient and the rounded corners don't spread to the
    // labels inside it.
    match->setStyleSheet(QStringLiteral("#MatchCard { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                                        "stop:1 %2); border-radius: 20px; }")
                             .arg(kIndigo.name(), colors.primary.name()));
    auto* matchRow = new QHBoxLayout(match);
    matchRow->setContentsMargins(24, 20, 24, 20);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(6);
    m_matchLabel = new QLabel(match);
    m_matchLabel->setObjectName(QStringLiteral("MatchCountLabel"));
    m_matchLabel->setFont(appFont(26, 800));
    m_matchLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_matchLabel->setWordWrap(true);
    figures->addWidget(m_matchLabel);
    auto* hotRow = new QHBoxLayout;
    auto* flame = new QLabel(match);
    flame->setPixmap(strokeIconPixmap(campaignicons::kFlame, QColor(0xFF, 0xB7, 0x4D), 18, 2.0));
    hotRow->addWidget(flame, 0, Qt::AlignTop);
    m_hotLabel = new QLabel(match);
    m_hotLabel->setObjectName(QStringLiteral("HotCountLabel"));
    m_hotLabel->setFont(appFont(13, 600));
    m_hotLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.9);"));
    m_hotLabel->setWordWrap(true);
    // Two lines of text plus 4 pixels of slack; a longer translation can't push the card any
    // taller.
    m_hotLabel->setMaximumHeight(QFontMetrics(m_hotLabel->font()).lineSpacing() * 2 + 4);
    hotRow->addWidget(m_hotLabel, 1);
    figures->addLayout(hotRow);
    matchRow->addLayout(figures, 1);
    // The pages are picked by number in showCounts: 0 is the still icon, 1 the animation. The
    // order in which they are added matters.
    m_matchIcon = new QStackedWidget(match);
    m_matchIcon->setFixedSize(60, 60);
    auto* still = new QLabel;
    still->setPixmap(strokeIconPixmap(campaignicons::kAnalytics, QColor(255, 255, 255, 200), 48, 2.0));
    still->setAlignment(Qt::AlignCenter);
    m_matchIcon->addWidget(still);
    m_searching = new LottieView(QStringLiteral("assets/animations/satellite_searching.json"), 60);
    m_searching->setObjectName(QStringLiteral("SatelliteSearching"));
    m_matchIcon->addWidget(m_searching);
    matchRow->addWidget(m_matchIcon, 0, Qt::AlignVCenter);
    v->addWidget(match);
    v->addSpacing(8);

    // Target campaign.
    m_campaignLabel = fieldLabel(body);
    v->addWidget(m_campaignLabel);
    m_campaigns = new QComboBox(body);
    m_campaigns->setObjectName(QStringLiteral("TargetCampaignBox"));
    nameControl(m_campaigns, QStringLiteral("Target campaign"), QStringLiteral("الحملة المستهدفة"));
    // activated fires for a choice made by the user and not for changes made in code, so clearing
    // and refilling the box in render leaves m_campaignId alone.
    connect(m_campaigns, &QComboBox::activated, this, [this](int index) {
        // The campaign is where matches go, not a filter: no preview.
        if (index >= 0) m_campaignId = m_campaigns->itemData(index).toLongLong();
        render(m_workspace->state());
    });
    v->addWidget(m_campaigns);
    v->addSpacing(8);

    // Audience.
    m_audienceHeading = heading(body);
    v->addWidget(m_audienceHeading);
    v->addWidget(new Divider(Qt::Horizontal, body));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(16);
    // Builds a caption over a box and stores both in the members passed by reference. The layout
    // it returns has no parent yet and must be added to one.
    auto column = [&](QLabel*& caption, QComboBox*& box, const char* name) {
        auto* c = new QVBoxLayout;
        c->setSpacing(6);
        caption = fieldLabel(body);
        box = new QComboBox(body);
        box->setObjectName(QString::fromLatin1(name));
        // Sizes the box by a minimum of 8 characters instead of its longest entry, so long texts
        // don't force the page wider and the two columns can share the width equally.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        c->addWidget(caption);
        c->addWidget(box);
        return c;
    };
    pair->addLayout(column(m_audienceLabel, m_audience, "AudienceTypeBox"), 1);
    pair->addLayout(column(m_classLabel, m_class, "PriorityClassBox"), 1);
    v->addLayout(pair);
    m_specialtyLabel = fieldLabel(body);
    v->addWidget(m_specialtyLabel);
    m_specialty = new QComboBox(body);
    m_specialty->setObjectName(QStringLiteral("SpecialtyBox"));
    v->addWidget(m_specialty);
    fillChoices();
    // The key is copied into a member, and targetingFilters reads the members rather than the
    // boxes. A refill for another language therefore can't alter the filters.
    connect(m_audience, &QComboBox::activated, this, [this](int) {
        m_audienceKey = m_audience->currentData().toString();
        filterChanged();
    });
    connect(m_class, &QComboBox::activated, this, [this](int) {
        m_classKey = m_class->currentData().toString();
        filterChanged();
    });
    connect(m_specialty, &QComboBox::activated, this, [this](int) {
        m_specialtyKey = m_specialty->currentData().toString();
        filterChanged();
    });
    v->addSpacing(8);

    // Geography: a new level above empties the levels below through the selector's own callbacks.
    m_geoHeading = heading(body);
    v->addWidget(m_geoHeading);
    v->addWidget(new Divider(Qt::Horizontal, body));
    // One change high up can set off several of these callbacks as the lower levels are emptied.
    // Each stores its own level, and the pause in filterChanged keeps them from starting a preview
    // each.
    m_geography = new GeographySelector({.onGovernorateChanged =
                                             [this](std::optional<int> id) {
                                                 m_governorate = id;
                                                 filterChanged();
                                             },
                                         .onRegionChanged =
                                             [this](std::optional<int> id) {
                                                 m_region = id;
                                                 filterChanged();
                                             },
                                         .onSubRegionChanged =
                                             [this](std::optional<int> id) {
                                                 m_subRegion = id;
                                                 filterChanged();
                                             }},
                                        {}, body);
    v->addWidget(m_geography);
    v->addSpacing(16);

    m_execute = new QPushButton(body);
    m_execute->setObjectName(QStringLiteral("ExecuteImportButton"));
    // Its text gives way to a spinner while the import runs; the name stays.
    nameControl(m_execute, QStringLiteral("Execute association and assign"), QStringLiteral("تنفيذ الربط والاعتماد"));
    m_execute->setFixedHeight(60);
    m_execute->setCursor(Qt::PointingHandCursor);
    m_execute->setIconSize(QSize(22, 22));
    m_execute->setFont(appFont(15, 800));
    m_execute->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                            "14px; }"
                                            "QPushButton:disabled { background: #B9C3D0; color: #F1F5F9; }")
                                 .arg(kIndigo.name()));
    // The spinner sits in a layout inside the button, over its centre. render removes the text and
    // the icon while it shows, so they don't overlap.
    m_executeSpinner = new ProgressRing(26, m_execute);
    m_executeSpinner->setColor(Qt::white);
    m_executeSpinner->hide();
    auto* face = new QHBoxLayout(m_execute);
    face->addWidget(m_executeSpinner, 0, Qt::AlignCenter);
    // The returned task is dropped: a QCoro coroutine starts at once and runs on without it.
    connect(m_execute, &QPushButton::clicked, this, [this] { submit(); });
    v->addWidget(m_execute);
    v->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    // With this page as the context object, the connection ends when the page is destroyed.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    // The signal reports changes only, so the state already there has to be drawn once by hand.
    render(m_workspace->state());
    retranslate();
}

CampaignBuilderScreen::~CampaignBuilderScreen() {
    // A preview still waiting for its pause is dropped with the page.
    m_debounce->cancel();
}

void CampaignBuilderScreen::fillChoices() {
    fill(m_audience, kAudiences);
    fill(m_class, kClasses);
    fill(m_specialty, CampaignBuilderSpecialties);
}

// Sets the texts that depend on the language. The boxes, counts and button mix translated words
// with data, so they are rebuilt by their own methods from the stored values.
void CampaignBuilderScreen::retranslate() {
    m_bar->setTitle(tr2("Intelligent Campaign Builder", "منشئ الحملات الذكي"));
    m_campaignLabel->setText(tr2("Target Campaign *", "الحملة المستهدفة *"));
    m_audienceHeading->setText(tr2("Target Audience", "الجمهور المستهدف"));
    m_audienceLabel->setText(tr2("Audience Type", "نوع الجمهور"));
    m_classLabel->setText(tr2("Priority Class", "فئة الأولوية"));
    m_specialtyLabel->setText(tr2("Clinical Specialty", "التخصص الطبي السريري"));
    m_geoHeading->setText(tr2("Geofence Targeting", "الاستهداف الجغرافي (Geofence)"));
    fillChoices();
    showCounts();
    render(m_workspace->state());
}

void CampaignBuilderScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Loading belongs to the first showing; coming back to the page later keeps the counts and
    // asks for nothing.
    if (m_firstShown) return;
    m_firstShown = true;
    // Waits for the next turn of the event loop, so the requests start after the show event has
    // been handled. The page may be gone by then, hence the guarded pointer.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (!self) return;
        self->m_workspace->loadCampaigns();
        self->refreshMatchCount();
    });
}

// Only the filters in use get a key. Pharmacies of class A in governorate 3 give
// {"lead_type":"PHARMACY","classification":"A","governorate":3}, and no choice at all gives an
// empty object. The preview and the submit both build their filters here, so they describe the
// same audience.
Json CampaignBuilderScreen::targetingFilters() const {
    Json filters = Json::object();
    if (!m_audienceKey.isEmpty()) filters["lead_type"] = m_audienceKey.toStdString();
    if (!m_classKey.isEmpty()) filters["classification"] = m_classKey.toStdString();
    if (!m_specialtyKey.isEmpty()) filters["specialty_category"] = m_specialtyKey.toStdString();
    if (m_governorate) filters["governorate"] = *m_governorate;
    if (m_region) filters["region"] = *m_region;
    if (m_subRegion) filters["sub_region"] = *m_subRegion;
    return filters;
}

// The filters aren't captured here: refreshMatchCount reads them when the pause is over, so it
// sees the latest choices.
void CampaignBuilderScreen::filterChanged() {
    m_debounce->call([self = QPointer(this)] {
        if (self) self->refreshMatchCount();
    });
}

bool CampaignBuilderScreen::isPreviewPending() const { return m_debounce->isPending(); }

// Asks for the counts of the current filters. Several runs can overlap, and each takes a ticket
// before it suspends so that only the newest may write its result.
QCoro::Task<void> CampaignBuilderScreen::refreshMatchCount() {
    QPointer<CampaignBuilderScreen> self(this);
    const RequestTicket ticket = m_previews.issue();
    m_counting = true;
    showCounts();
    // A local hold on the controller: after the wait the page, and m_workspace with it, may no
    // longer exist.
    auto workspace = m_workspace;
    // The filters are read before the coroutine suspends, so changes made during the wait don't
    // affect this request.
    const Json preview = co_await workspace->previewMatchCount(targetingFilters());
    // Only the latest preview speaks: an older reply that comes late would show counts of other filters.
    if (!self || !m_previews.accept(ticket)) co_return;
    // A run that was overtaken returns above without clearing m_counting, because the newer
    // preview is still under way and clears it when it is accepted.
    m_matchCount = jsonio::integer(preview, "count");
    m_hotCount = jsonio::integer(preview, "hot_leads_count");
    m_counting = false;
    showCounts();
    // The button depends on the match count, so it has to be refreshed along with the figures.
    render(workspace->state());
}

// A count of exactly 0 leaves nothing to assign and disables the button. A missing campaign
// doesn't: submit answers that with a message telling the user what to choose.
bool CampaignBuilderScreen::canExecute() const {
    return !m_workspace->state().isLoading && m_matchCount != 0 && !m_submitting;
}

// Assigns the matching targets to the chosen campaign. It gives false at once when a submit is
// already running or no campaign is chosen, and otherwise the outcome of the mapping.
QCoro::Task<bool> CampaignBuilderScreen::submit() {
    if (m_submitting) co_return false;
    if (!m_campaignId) {
        SnackBar::showError(this, tr2("Please select a Target Campaign.", "يرجى اختيار الحملة المستهدفة أولاً."));
        co_return false;
    }
    QPointer<CampaignBuilderScreen> self(this);
    auto workspace = m_workspace;
    // Set before the first suspension, so a second click finds it and returns. The render that
    // follows disables the button right away, without waiting for the workspace to report that it
    // is loading.
    m_submitting = true;
    render(workspace->state());
    // Told where the user is when the mapping answers; nowhere after a sign-out.
    const Outcome mapped = co_await tellingOutcome(
        this, workspace.get(),
        [&] {
            // The coroutine takes its values as parameters, which are kept in its own frame.
            // Captures would live in the lambda object, which is destroyed at the end of this
            // statement while the coroutine may still be suspended.
            return [](std::shared_ptr<MarketingWorkspaceController> workspace, qint64 campaign,
                      Json filters) -> QCoro::Task<Outcome> {
                Outcome mapped = co_await workspace->mapTargetsToCampaign(campaign, std::move(filters));
                if (mapped) {
                    mapped.message = QStringLiteral("Targets automatically mapped and assigned!");
                } else if (mapped.message.isEmpty()) {
                    // A failure that brings its own message keeps it; this general text is only
                    // for one without.
                    mapped.message = tr2("Error", "خطأ");
                }
                co_return mapped;
            }(workspace, *m_campaignId, targetingFilters());
        },
        // The confirmation's own green, brighter than the app's usual success colour.
        [](SnackBar& bar, const Outcome& mapped) {
            if (mapped) bar.setBackground(QColor(0x4C, 0xAF, 0x50));
        });
    // The page was closed during the wait, so its members are gone; the result is still returned
    // from the local copy.
    if (!self) co_return mapped.ok;
    m_submitting = false;
    render(workspace->state());
    // After a failure the page stays open with the filters and the campaign as they were, so the
    // user can try again.
    if (mapped) {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    }
    co_return mapped.ok;
}

// While a preview runs, the previous numbers stay visible and just the icon changes to the
// animation.
void CampaignBuilderScreen::showCounts() {
    m_matchLabel->setText(ltr(QString::number(m_matchCount)) + QLatin1Char(' ') +
                          tr2("Targets Matched", "الأهداف المطابقة"));
    m_hotLabel->setText(ltr(QString::number(m_hotCount)) + QLatin1Char(' ') +
                        tr2("High Score / Hot Leads detected.", "تم رصد عملاء بتقييم عالي / ساخن."));
    m_matchIcon->setCurrentIndex(m_counting ? 1 : 0);
}

// Brings the campaign box and the button in line with the state. It can be called at any time and
// as often as needed, and it leaves the filters and counts untouched.
void CampaignBuilderScreen::render(const MarketingWorkspaceState& state) {
    // The box is rebuilt only when the list differs. Otherwise every change of state, such as the
    // loading flag, would clear it under the user's hand.
    if (state.campaigns != m_shownCampaigns) {
        m_shownCampaigns = state.campaigns;
        m_campaigns->clear();
        for (const Campaign& campaign : state.campaigns)
            m_campaigns->addItem(campaign.name, QVariant::fromValue<qint64>(campaign.id));
        // Clearing lost the selection, so the remembered id is applied again once the items are
        // back.
        showChosenId(m_campaigns, m_campaignId);
    }
    // The spinner follows the workspace's loading flag and not m_submitting, so other work that
    // sets this flag shows it too.
    const bool busy = state.isLoading;
    m_execute->setEnabled(canExecute());
    // "&&": a lone ampersand would mark a shortcut letter instead of showing.
    m_execute->setText(busy ? QString() : tr2("EXECUTE ASSOCIATION && ASSIGN", "تنفيذ الربط والاعتماد"));
    m_execute->setIcon(busy ? QIcon() : strokeIcon(campaignicons::kWand, Qt::white, 22));
    m_executeSpinner->setVisible(busy);
}

// The route takes no arguments and passes no controller, so a page opened this way uses the shared
// workspace.
TRELLON_ROUTE("/marketing/import-wizard", [](const RouteArgs&) { return new CampaignBuilderScreen; });
