/*
 * Shows one controller's snapshot of field activity on three stacked views and reloads it when the
 * filter changes or a rescan is asked for. Picks, retries and the first showing all go through
 * joinRefresh, which waits on the timer and then starts the controller's load with the filters of
 * that moment. The controller answers by stateChanged, and render picks the view from its state
 * and has fillContent rebuild the figures. The constructor has to build all three views before
 * retranslate and render, because both write into their labels.
 */
#include "features/supervision/ui/territory_intelligence_screen.h"

#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/supervision/state/territory_intelligence_entry.h"
#include "features/supervision/ui/supervision_icons.h"
#include "features/supervision/ui/territory_heatmap.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_routes.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/visible_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same colours recur as literals in the style sheets below, so change both together:
// territoryRed is 0xD6, 0x3B, 0x3B, which is #D63B3B and also rgba(214,59,59).
const QColor territoryBlue{0x00, 0x88, 0xFE};
const QColor territoryRed{0xD6, 0x3B, 0x3B};
const QColor territoryOrange{0xFF, 0x98, 0x00};
const QColor territoryGreen{0x4C, 0xAF, 0x50};

// Indexes of the pages in m_views. They hold only as long as the constructor adds the scanning
// page first, the failure page second and buildContent adds the scroll area last.
enum TerritoryView { territoryScanning = 0, territoryFailure = 1, territoryContent = 2 };

// The colour goes into the label's palette rather than a style sheet. The text stays empty until
// the caller sets it.
QLabel* territoryLabel(QWidget* parent, int size, int weight, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Takes the first item until takeAt returns null, which it does on an empty layout, so clearing an
// empty layout does nothing. The layout itself stays and can be filled again.
void territoryClear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the screen at once, so nothing (a lookup, the accessibility tree) finds the old snapshot's
            // widgets while they wait to be deleted.
            widget->hide();
            // Without a parent the widget no longer turns up in findChildren of the screen;
            // deleteLater then frees it from the event loop, not in the middle of the current
            // call.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting a widget's item leaves the widget
        // alone, hence the separate deleteLater above.
        delete item;
    }
}

}  // namespace

TRELLON_ROUTE("/supervisor/intelligence", [](const RouteArgs&) { return new TerritoryIntelligenceScreen; });

// Builds the widgets from top to bottom: app bar, filter band, then the stack of views, which
// takes the remaining height. The timer is made before anything that can call scheduleRefresh.
TerritoryIntelligenceScreen::TerritoryIntelligenceScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("TerritoryIntelligenceScreen"));
    m_controller = territoryIntelligenceEntry();
    m_refresh = new Debouncer(std::chrono::milliseconds(kRefreshDelayMs), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
    // A press joins the filter picks into one load, as they wait for each other; the radar turns until it ends.
    m_rescan = addRefreshAffordance(this, [this] { return refreshUntil(joinRefresh()); });
    m_rescan->setObjectName(QStringLiteral("TerritoryRescan"));
    m_rescan->setIcon(shellIcon(QStringLiteral("radar"), 22, Qt::white));
    m_bar->addAction(m_rescan);
    layout->addWidget(m_bar);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("TerritoryFilterBand"));
    band->setAttribute(Qt::WA_StyledBackground, true);
    // The #TerritoryFilterBand selector keeps the background and border on the band itself; bare
    // declarations would reach the selector widgets inside it too.
    band->setStyleSheet(
        QStringLiteral("#TerritoryFilterBand { background: #EAF5FF; border-bottom: 1px solid "
                       "rgba(0,136,254,0.35); }"));
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(16, 10, 16, 10);
    // A pick at one level clears the levels below it, as they belonged to the former choice. With
    // governorate 3, region 7 and sub-region 9 chosen, a change to governorate 4 leaves only the 4
    // in the query. A callback without an id clears its own level as well.
    m_geography = new GeographySelector({.onGovernorateChanged =
                                             [this](std::optional<int> id) {
                                                 m_governorate = id;
                                                 m_region.reset();
                                                 m_subRegion.reset();
                                                 scheduleRefresh();
                                             },
                                         .onRegionChanged =
                                             [this](std::optional<int> id) {
                                                 m_region = id;
                                                 m_subRegion.reset();
                                                 scheduleRefresh();
                                             },
                                         .onSubRegionChanged =
                                             [this](std::optional<int> id) {
                                                 m_subRegion = id;
                                                 scheduleRefresh();
                                             }},
                                        {}, band);
    bandLayout->addWidget(m_geography);
    layout->addWidget(band);

    m_views = new QStackedWidget(this);
    layout->addWidget(m_views, 1);

    auto* scanning = new QWidget(m_views);
    auto* scanLayout = new QVBoxLayout(scanning);
    scanLayout->addStretch(1);
    m_scanAnimation = new LottieView(QStringLiteral("animations/satellite_searching.json"), 200, scanning);
    scanLayout->addWidget(m_scanAnimation, 0, Qt::AlignHCenter);
    scanLayout->addSpacing(16);
    m_scanText = territoryLabel(scanning, 15, 800, territoryBlue);
    // QLabel::font gives a copy, so the wider letter spacing only takes effect once the font is
    // set again.
    QFont scanFont = m_scanText->font();
    scanFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    m_scanText->setFont(scanFont);
    m_scanText->setAlignment(Qt::AlignCenter);
    scanLayout->addWidget(m_scanText);
    scanLayout->addStretch(1);
    m_views->addWidget(scanning);

    auto* failure = new QWidget(m_views);
    auto* failureLayout = new QVBoxLayout(failure);
    failureLayout->setContentsMargins(32, 32, 32, 32);
    failureLayout->addStretch(1);
    m_failureText = territoryLabel(failure, 14, 700, territoryRed);
    m_failureText->setObjectName(QStringLiteral("TerritoryFailureText"));
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    failureLayout->addWidget(m_failureText);
    failureLayout->addSpacing(16);
    m_retry = new QPushButton(failure);
    m_retry->setObjectName(QStringLiteral("TerritoryRetry"));
    m_retry->setIcon(shellIcon(QStringLiteral("radar"), 18, Qt::white));
    m_retry->setStyleSheet(
        QStringLiteral("QPushButton { background: #0088FE; color: white; border: none;"
                       " border-radius: 10px; padding: 10px 22px; font-weight: 700; }"));
    // A retry waits on the same timer as the filter picks, so several quick presses end in one
    // load. The failure view stays up until the controller reports a new state.
    connect(m_retry, &QPushButton::clicked, this, [this] { scheduleRefresh(); });
    failureLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    failureLayout->addStretch(1);
    m_views->addWidget(failure);

    // Adds the third page, which must come after the scanning and failure pages to get the index
    // territoryContent.
    buildContent();

    m_quickActions = new QuickActionsButton(this);
    keepInVisibleCorner(m_quickActions, 24);

    // The controller is shared and can outlive this screen; with the screen as context object the
    // connection ends when the screen is destroyed.
    connect(m_controller.get(), &TerritoryIntelligenceController::stateChanged, this, [this] { render(); });
    retranslate();
    // stateChanged only tells of later changes, so the present state is drawn here. A controller
    // that already holds a snapshot and is not loading shows its content before the first load of
    // this screen.
    render();
}

TerritoryIntelligenceScreen::~TerritoryIntelligenceScreen() = default;

// Builds the lasting frame of the content view. What depends on a snapshot is left open: the tiles
// row, the force holder, the heatmap's rows and the visibility of the stale error and the empty
// notice are set by render and fillContent.
void TerritoryIntelligenceScreen::buildContent() {
    m_scroll = new QScrollArea(m_views);
    m_scroll->setObjectName(QStringLiteral("TerritoryContent"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // With the bar always present, the column keeps its width when the content grows or shrinks
    // between snapshots.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent; setWidget at the end of this method passes it to the scroll area,
    // which then owns it.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);

    // Sits above the figures because it shows together with them: render makes it visible when the
    // state holds both a snapshot and an error.
    m_staleError = territoryLabel(column, 13, 700, territoryRed);
    m_staleError->setObjectName(QStringLiteral("TerritoryStaleError"));
    m_staleError->setWordWrap(true);
    layout->addWidget(m_staleError);

    auto* tiles = new QWidget(column);
    m_tiles = new QHBoxLayout(tiles);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setSpacing(12);
    layout->addWidget(tiles);

    layout->addSpacing(32);
    m_forceHeading = territoryLabel(column, 14, 800, QColor(0x1A, 0x1C, 0x1E));
    layout->addWidget(m_forceHeading);
    layout->addSpacing(16);
    // The holder stays in the column for good and only the contents of its layout are swapped, so
    // the section keeps its place between the two headings.
    m_forceHolder = new QWidget(column);
    auto* forceLayout = new QVBoxLayout(m_forceHolder);
    forceLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_forceHolder);

    layout->addSpacing(40);
    m_heatmapHeading = territoryLabel(column, 14, 800, QColor(0x1A, 0x1C, 0x1E));
    layout->addWidget(m_heatmapHeading);
    layout->addSpacing(16);
    m_heatmap = new TerritoryHeatmap(column);
    layout->addWidget(m_heatmap);
    // Takes the heatmap's place when the snapshot has no territories; fillContent shows exactly
    // one of the two.
    m_noRows = territoryLabel(column, 13, 400, QColor(0x8A, 0x8D, 0x91));
    m_noRows->setObjectName(QStringLiteral("TerritoryNoRows"));
    m_noRows->setAlignment(Qt::AlignCenter);
    m_noRows->setContentsMargins(0, 40, 0, 40);
    layout->addWidget(m_noRows);
    layout->addStretch(1);

    m_scroll->setWidget(column);
    m_views->addWidget(m_scroll);
}

// Dropping the future cancels nothing: the timer and the promise do not depend on it, and the load
// runs all the same.
void TerritoryIntelligenceScreen::scheduleRefresh() { joinRefresh(); }

// Calls made while the timer runs share one promise. With calls at 0, 200 and 400 ms the timer
// fires at 900 ms, and all three futures finish when that one load ends. A call at 950 ms finds
// m_joined empty and starts a new promise with a load of its own. If the screen is destroyed while
// the timer still runs, the promise goes with it and QPromise cancels the waiting futures.
QFuture<void> TerritoryIntelligenceScreen::joinRefresh() {
    if (!m_joined) {
        m_joined = std::make_shared<QPromise<void>>();
        m_joined->start();
    }
    // Taken before the timer is set, because its callback empties m_joined.
    QFuture<void> ends = m_joined->future();
    m_refresh->call([this] {
        // The controller stays alive for the load; the screen need not.
        startDetached([](QCoro::Task<void> load, std::shared_ptr<QPromise<void>> joined) -> QCoro::Task<void> {
            // The load and the promise come in as parameters, which the coroutine's frame keeps.
            // Captures would belong to the lambda object, a temporary that is gone before the load
            // ends.
            co_await std::move(load);
            // Finishes every future handed out for this load. Should the load throw instead, the
            // last reference to the promise is dropped and its destructor cancels them, so nobody
            // waits for ever.
            joined->finish();
        }(m_controller->load(filters()), std::exchange(m_joined, nullptr)));
    });
    return ends;
}

// Levels that are not chosen are left out rather than sent as null. Governorate 4 with region 12
// gives {"governorate":4,"region":12}. Starting from object() makes the unfiltered query {} and
// not null.
nlohmann::ordered_json TerritoryIntelligenceScreen::filters() const {
    nlohmann::ordered_json query = nlohmann::ordered_json::object();
    if (m_governorate) query["governorate"] = *m_governorate;
    if (m_region) query["region"] = *m_region;
    if (m_subRegion) query["sub_region"] = *m_subRegion;
    return query;
}

QString TerritoryIntelligenceScreen::shownView() const {
    switch (m_views->currentIndex()) {
        case territoryFailure:
            return QStringLiteral("failure");
        case territoryContent:
            return QStringLiteral("content");
        default:
            return QStringLiteral("scanning");
    }
}

// Loading comes first, so a rescan covers even a snapshot already on screen with the scanning
// view. Without a snapshot the error decides between failure and scanning. With a snapshot an
// error does not take the figures away: they stay, with the message above them.
void TerritoryIntelligenceScreen::render() {
    const TerritoryIntelligenceState& state = m_controller->state();
    if (state.isLoading) {
        m_views->setCurrentIndex(territoryScanning);
    } else if (!state.intelligence) {
        // A first load that failed says so and offers another try instead of scanning for ever.
        m_views->setCurrentIndex(state.errorMessage ? territoryFailure : territoryScanning);
        m_failureText->setText(state.errorMessage.value_or(QString()));
    } else {
        fillContent(*state.intelligence);
        m_staleError->setText(state.errorMessage.value_or(QString()));
        m_staleError->setVisible(state.errorMessage.has_value());
        m_views->setCurrentIndex(territoryContent);
    }
}

// Runs at every render that has a snapshot. Tiles and rep cards are thrown away and made anew,
// while the heatmap widget stays and only receives new rows.
void TerritoryIntelligenceScreen::fillContent(const TerritoryIntelligence& snapshot) {
    territoryClear(m_tiles);
    m_tiles->addWidget(
        statTile(tr2("HOT LEADS", "العملاء الساخنون"), snapshot.totalHotLeads, territoryOrange, QStringLiteral("local_fire_department")),
        1);
    m_tiles->addWidget(statTile(tr2("VISITS TODAY", "زيارات اليوم الفعّالة"), snapshot.totalFieldDeploymentsToday,
                                territoryGreen, QStringLiteral("satellite_alt")),
                       1);

    QLayout* force = m_forceHolder->layout();
    territoryClear(force);
    if (snapshot.activeRepsToday.empty()) {
        auto* box =
            new QLabel(tr2("No active reps detected in the field today.", "لا يوجد مناديب متصلين في الميدان اليوم."),
                       m_forceHolder);
        box->setObjectName(QStringLiteral("TerritoryNoReps"));
        box->setAlignment(Qt::AlignCenter);
        box->setWordWrap(true);
        box->setFont(appFont(13, 700));
        box->setStyleSheet(
            QStringLiteral("#TerritoryNoReps { color: #D63B3B; background: rgba(214,59,59,0.05);"
                           " border: 1px solid rgba(214,59,59,0.2); border-radius: 16px;"
                           " padding: 20px; }"));
        force->addWidget(box);
    } else {
        auto* strip = new QScrollArea(m_forceHolder);
        strip->setObjectName(QStringLiteral("TerritoryFieldForce"));
        strip->setFrameShape(QFrame::NoFrame);
        // 120 is the fixed height of a fieldRepCard and has to follow it; the other 14 pixels
        // leave room below the cards for the horizontal bar.
        strip->setFixedHeight(120 + 14);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(16);
        for (const LiveFieldRep& rep : snapshot.activeRepsToday) rowLayout->addWidget(fieldRepCard(rep));
        // Takes up the spare width, so a few cards stay together at the leading edge. Five cards
        // need 5 × 260 + 4 × 16 = 1364 pixels, and a narrower strip scrolls.
        rowLayout->addStretch(1);
        strip->setWidget(row);
        strip->setWidgetResizable(true);
        force->addWidget(strip);
    }

    // The heatmap gets its own copy of the rows, because the snapshot belongs to the controller's
    // state and the next load may replace it.
    m_heatmap->setTerritories(std::make_shared<const std::vector<TerritoryMetrics>>(snapshot.territories));
    m_heatmap->setVisible(!snapshot.territories.empty());
    m_noRows->setVisible(snapshot.territories.empty());
}

// The tile has no parent yet; the caller must put it into a layout, which gives it one. The icon
// name also decides which icon set is asked for the picture.
QWidget* TerritoryIntelligenceScreen::statTile(const QString& label, qint64 value, const QColor& color,
                                               const QString& icon) {
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("TerritoryStatTile"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    // HexArgb writes the colour as #AARRGGBB, which keeps the 0.3 opacity of the border; the plain
    // name() would drop it.
    tile->setStyleSheet(QStringLiteral("#TerritoryStatTile { background: white; border-radius: 16px;"
                                       " border: 1px solid %1; }")
                            .arg(withOpacity(color, 0.3).name(QColor::HexArgb)));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* head = new QHBoxLayout;
    auto* iconLabel = new QLabel(tile);
    // The flame is one of the leads' icons; the satellite is the supervisors' own.
    iconLabel->setPixmap(icon == QLatin1String("local_fire_department") ? leadIconPixmap(icon, 20, color)
                                                                         : supervisionIconPixmap(icon, 20, color));
    head->addWidget(iconLabel);
    auto* caption = territoryLabel(tile, 12, 800, color);
    caption->setText(label);
    head->addWidget(caption, 1);
    layout->addLayout(head);
    auto* number = territoryLabel(tile, 30, 900, QColor(0x1A, 0x1C, 0x1E));
    number->setObjectName(QStringLiteral("TerritoryStatValue"));
    number->setText(ltr(QString::number(value)));
    layout->addWidget(number);
    return tile;
}

// Returns a card without a parent, as statTile does. Its fixed size of 260 by 120 is relied on by
// the height of the strip and by the width given to the name.
QWidget* TerritoryIntelligenceScreen::fieldRepCard(const LiveFieldRep& rep) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("TerritoryRepCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setFixedSize(260, 120);
    card->setStyleSheet(
        QStringLiteral("#TerritoryRepCard { background: white; border-radius: 16px;"
                       " border: 1px solid #E3E6EA; }"));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* avatar = new QLabel(card);
    avatar->setFixedSize(48, 48);
    avatar->setAlignment(Qt::AlignCenter);
    // A radius of 24 is half the 48 pixel side, which makes the square label a circle.
    avatar->setStyleSheet(QStringLiteral("background: rgba(0,136,254,0.12); border-radius: 24px; border: none;"));
    avatar->setPixmap(shellIconPixmap(QStringLiteral("person"), 24, territoryBlue));
    layout->addWidget(avatar);
    auto* text = new QVBoxLayout;
    text->addStretch(1);
    auto* name = territoryLabel(card, 14, 700, QColor(0x1A, 0x1C, 0x1E));
    name->setObjectName(QStringLiteral("TerritoryRepName"));
    const QString full = rep.firstName + QLatin1Char(' ') + rep.lastName;
    // The width left for the name is 260 − 32 for the margins − 48 for the avatar − 12 for the
    // spacing = 168 pixels. The font is already set on the label, so the measure fits what is
    // drawn; the tooltip keeps the full name.
    name->setText(name->fontMetrics().elidedText(full, Qt::ElideRight, 260 - 16 * 2 - 48 - 12));
    name->setToolTip(full);
    text->addWidget(name);
    auto* visits = territoryLabel(card, 12, 700, territoryGreen);
    visits->setObjectName(QStringLiteral("TerritoryRepVisits"));
    visits->setText(tr2("Visits Today: ", "زيارات اليوم: ") + ltr(QString::number(rep.visitsToday)));
    text->addWidget(visits);
    text->addStretch(1);
    layout->addLayout(text, 1);
    return card;
}

void TerritoryIntelligenceScreen::heatmapRow(QPainter& painter, const QRect& card, const TerritoryMetrics& row) {
    TerritoryHeatmap::paintRow(painter, card, row, isArabic(), isArabic() ? Qt::RightToLeft : Qt::LeftToRight);
}

// Sets the texts of the lasting widgets. The constructor calls it once for the first texts, so it
// may touch only widgets that exist by then.
void TerritoryIntelligenceScreen::retranslate() {
    m_bar->setTitle(tr2("LIVE TERRITORY INTELLIGENCE", "الاستخبارات الإقليمية المباشرة"));
    m_rescan->setToolTip(tr2("Rescan Territory Grid", "إعادة الفحص الميداني"));
    m_retry->setText(tr2("Rescan Territory Grid", "إعادة الفحص الميداني"));
    m_scanText->setText(tr2("SCANNING TERRITORIES...", "جاري فحص المناطق الميدانية..."));
    m_forceHeading->setText(tr2("📡 LIVE FIELD FORCE DETECTED", "📡 رصد المناديب النشطين في الميدان"));
    m_heatmapHeading->setText(
        tr2("🗺️ CONVERSION HEATMAP", "🗺️ خريطة معدل التحويل ونسب الاختراق"));
    m_noRows->setText(tr2("No territory metrics available.", "لا توجد بيانات متاحة لهذا النطاق."));
    // Tiles and cards carry texts of their own language; build them again.
    if (m_controller->state().intelligence && !m_controller->state().isLoading) render();
}

// The button is placed at every showing, but only the first showing starts a load; coming back to
// the screen keeps the figures it had.
void TerritoryIntelligenceScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    placeQuickActions();
    if (m_firstShown) return;
    m_firstShown = true;
    // After the first frame: a second load with the filters of that moment follows 500 ms later.
    QTimer::singleShot(0, this, [this] { scheduleRefresh(); });
}

void TerritoryIntelligenceScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    placeQuickActions();
}

void TerritoryIntelligenceScreen::placeQuickActions() {
    // The pointer is null until near the end of the constructor, so a resize that comes earlier is
    // passed over.
    if (!m_quickActions) return;
    placeInVisibleCorner(m_quickActions, 24);
}
