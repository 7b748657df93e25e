/*
 * Builds a dark page with a visit ring, an onboarding bar and two badges, and keeps it in step
 * with the marketing controller. The constructor creates the widgets without their texts, connects
 * to stateChanged and ends with retranslate(), which sets the wording and calls render(). From
 * then on render() derives fresh figures from the controller's state and pushes them into the
 * existing widgets, so nothing is rebuilt. The refresh button only asks the controller to load;
 * the result comes back through stateChanged.
 */
#include "features/marketing/ui/performance_hud_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/achievement_badge_tile.h"
#include "shell/home/drawer_reach.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/value_bar.h"
#include "shell/ui/value_ring.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

const QColor kPage(0x0B, 0x12, 0x20);
const QColor kCard(0x15, 0x1F, 0x32);
const QColor kAccent(0x44, 0x8A, 0xFF);
const QColor kGreenPerformanceHudScreen(0x00, 0xE6, 0x76);
const QColor kOrange(0xFF, 0x91, 0x00);
// Bare path elements without an svg element around them; strokeIconPixmap() is given the colour,
// size and stroke width separately.
const char* const kRocket =
    R"(<path d="M5 15c-1.5 1.3-2 5-2 5s3.7-.5 5-2c.7-.8.7-2.1-.1-2.9a2.1 2.1 0 0 0-2.9-.1z"/><path d="M12 15l-3-3a22 22 0 0 1 2-3.9A12.9 12.9 0 0 1 22 2c0 2.7-.8 7.5-6 11a22.4 22.4 0 0 1-4 2z"/><path d="M9 12H4s.6-3 2-4c1.6-1.1 5 0 5 0M12 15v5s3-.6 4-2c1.1-1.6 0-5 0-5"/>)";

QToolButton* barButtonPerformanceHudScreen(QWidget* parent, const QIcon& icon, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(40, 40);
    // The radius is half of the fixed 40 px side, which makes the hover highlight a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,0.12); }"));
    return button;
}

}  // namespace

PerformanceHudScreen::PerformanceHudScreen(std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent)
    : Page(parent), m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("PerformanceHudScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 12, 8);
    m_back = barButtonPerformanceHudScreen(this, QIcon(), "HudBack");
    connect(m_back, &QToolButton::clicked, this, [this] {
        // Outside a router there is nothing to close the page, so the click does nothing.
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    });
    // Reached from the drawer the page is alone on the stack: the shell puts its menu in the arrow's place.
    markBackButton(m_back);
    nameIconButton(m_back, QStringLiteral("Back"), QStringLiteral("رجوع"));
    bar->addWidget(m_back);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("HudTitle"));
    m_title->setFont(appFont(18, 700));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    bar->addWidget(m_title, 1);
    m_refresh = barButtonPerformanceHudScreen(this, kitIcon(KitIcon::refresh, Qt::white), "HudRefresh");
    nameIconButton(m_refresh, QStringLiteral("Refresh"), QStringLiteral("تحديث"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_controller->loadDashboard(); });
    bar->addWidget(m_refresh);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    auto* spinner = new ProgressRing(40, spinnerPage);
    spinner->setColor(kAccent);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The spinner has to be the first page added: render() and showsSpinner() refer to it as index
    // 0, and to the figures as index 1.
    m_stack->addWidget(spinnerPage);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport stays unfilled so that the dark colour drawn by paintEvent() shows through
    // behind the content.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 32);
    column->setSpacing(0);
    // Wide windows keep the quota in a readable column.
    body->setMaximumWidth(720);
    auto* centring = new QWidget;
    auto* centringLayout = new QHBoxLayout(centring);
    centringLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area stretches this wrapper to the full width, and the layout centres the body
    // inside it once the body has reached its maximum. A viewport of 1000 px leaves 140 px on
    // either side of the 720.
    centringLayout->addWidget(body);

    m_heading = new QLabel(body);
    m_heading->setObjectName(QStringLiteral("HudHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(appFont(14, 800));

    column->addWidget(m_heading);
    column->addSpacing(24);

    m_ring = new ValueRing(kRingDiameter, kRingStroke, body);
    m_ring->setTrackColor(QColor(255, 255, 255, 25));
    // The layout sits on the ring itself, so the two labels lie over it; the equal stretches above
    // and below keep them vertically centred.
    auto* ringText = new QVBoxLayout(m_ring);
    ringText->setSpacing(0);
    ringText->addStretch(1);
    m_ringValue = new QLabel(m_ring);
    m_ringValue->setObjectName(QStringLiteral("HudVisitsDone"));
    m_ringValue->setAlignment(Qt::AlignCenter);
    m_ringValue->setFont(appFont(48, 700));
    m_ringValue->setStyleSheet(QStringLiteral("color: white;"));
    ringText->addWidget(m_ringValue);
    m_ringCaption = new QLabel(m_ring);
    m_ringCaption->setObjectName(QStringLiteral("HudVisitsCaption"));
    m_ringCaption->setAlignment(Qt::AlignCenter);
    m_ringCaption->setFont(appFont(13, 600));
    m_ringCaption->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7);"));
    ringText->addWidget(m_ringCaption);
    ringText->addStretch(1);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addSpacing(32);

    auto* card = new QWidget(body);
    card->setObjectName(QStringLiteral("HudOnboardingCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector confines the border and the rounding to the card. An unqualified rule would
    // also be inherited by the labels inside it.
    card->setStyleSheet(QStringLiteral("#HudOnboardingCard { background: %1; border: 1px solid rgba(255,255,255,0.08);"
                                       " border-radius: 20px; }")
                            .arg(kCard.name()));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 18, 20, 18);
    cardLayout->setSpacing(12);
    auto* cardTop = new QHBoxLayout;
    cardTop->setSpacing(10);
    auto* rocket = new QLabel(card);
    rocket->setPixmap(strokeIconPixmap(kRocket, kAccent, 22, 2.0));
    cardTop->addWidget(rocket);
    m_cardHeading = new QLabel(card);
    m_cardHeading->setFont(appFont(15, 700));
    m_cardHeading->setStyleSheet(QStringLiteral("color: white;"));
    cardTop->addWidget(m_cardHeading, 1);
    m_onboardingCount = new QLabel(card);
    m_onboardingCount->setObjectName(QStringLiteral("HudOnboardingCount"));
    m_onboardingCount->setFont(appFont(15, 800));
    m_onboardingCount->setStyleSheet(QStringLiteral("color: white;"));
    cardTop->addWidget(m_onboardingCount);
    cardLayout->addLayout(cardTop);
    m_bar = new ValueBar(kBarHeight, card);
    m_bar->setObjectName(QStringLiteral("HudOnboardingBar"));
    m_bar->setColor(kGreenPerformanceHudScreen);
    m_bar->setTrackColor(QColor(255, 255, 255, 26));
    cardLayout->addWidget(m_bar);
    m_encouragement = new QLabel(card);
    m_encouragement->setObjectName(QStringLiteral("HudEncouragement"));
    m_encouragement->setWordWrap(true);
    m_encouragement->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.75); border: none;"));
    cardLayout->addWidget(m_encouragement);
    column->addWidget(card);
    column->addSpacing(24);

    auto* badges = new QHBoxLayout;
    badges->setSpacing(16);
    // Both tiles start locked and without a label; retranslate() names them and render() decides
    // whether they are unlocked.
    m_hotStreak = new AchievementBadgeTile(QStringLiteral("fire"), QString(), false, kOrange, body);
    m_dealMaker = new AchievementBadgeTile(QStringLiteral("handshake"), QString(), false, kGreenPerformanceHudScreen, body);
    badges->addWidget(m_hotStreak, 1);
    badges->addWidget(m_dealMaker, 1);
    column->addLayout(badges);
    column->addStretch(1);
    scroll->setWidget(centring);
    // This must follow setWidget(), which switches the widget's background filling on; done
    // earlier, it would be undone and the dark page would be covered.
    centring->setAutoFillBackground(false);
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);

    // Passing this as the context ends the connection with the page, since the controller may be
    // held elsewhere and live longer.
    connect(m_controller.get(), &MarketingWorkspaceController::stateChanged, this, [this] { render(); });
    // Comes last because it touches the title, buttons, tiles and stack created above, and through
    // render() gives them their first values.
    retranslate();
}

// Sets the fixed wording again for the current language, then calls render(), because the ring
// caption and the encouragement mix translated words with figures and are composed there.
void PerformanceHudScreen::retranslate() {
    m_title->setText(tr2("My Performance HUD", "شاشة متابعة الأداء"));
    m_refresh->setToolTip(tr2("Refresh", "تحديث"));
    m_heading->setText(tr2("CURRENT QUOTA", "الحصة الحالية"));
    // Spaced capitals in English; Arabic letters must stay joined, and Cairo has no Arabic italics.
    m_heading->setStyleSheet(isArabic() ? QStringLiteral("color: rgba(255,255,255,0.6);")
                                        : QStringLiteral("color: rgba(255,255,255,0.6); letter-spacing: 2px;"));
    // A new font is made each time, so switching language both sets and removes the italics.
    QFont encouragement = appFont(13);
    encouragement.setItalic(!isArabic());
    m_encouragement->setFont(encouragement);
    m_cardHeading->setText(tr2("OS Onboarding Goals", "أهداف التسجيل بالمنظومة"));
    m_hotStreak->setLabel(tr2("Hot Streak", "أداء متصاعد"));
    m_dealMaker->setLabel(tr2("Deal Maker", "صانع صفقات"));
    QPixmap arrow = kitPixmap(KitIcon::back, Qt::white, 24);
    // The back arrow points the other way in right-to-left reading. Either the layout direction or
    // the language is enough to flip it, and scale(-1, 1) mirrors it horizontally only.
    if (layoutDirection() == Qt::RightToLeft || isArabic()) arrow = arrow.transformed(QTransform().scale(-1, 1));
    arrow.setDevicePixelRatio(2.0);
    m_back->setIcon(QIcon(arrow));
    render();
}

bool PerformanceHudScreen::showsSpinner() const { return m_stack->currentIndex() == 0; }

// Brings the widgets in line with the controller's present state without starting a load. It runs
// on stateChanged, after a language change and when the page is shown, so it has to be repeatable
// with the same state.
void PerformanceHudScreen::render() {
    const auto& state = m_controller->state();
    m_figures = PerformanceFigures::from(state.dashboard);
    const PerformanceFigures& f = m_figures;
    // The spinner appears only while there is nothing to show: a reload over figures already held
    // leaves them visible. With no figures and no load running, the defaults are shown, 0 visits
    // of 100 and 0 onboardings of 5.
    m_stack->setCurrentIndex(state.isLoading && !f.hasFigures ? 0 : 1);

    m_ring->setValue(f.visitProgress);
    // Progress is clamped to 1, so 100 of 100 and 130 of 100 both draw a full green ring, while 99
    // of 100 keeps the accent colour.
    m_ring->setColor(f.visitProgress >= 1.0 ? kGreenPerformanceHudScreen : kAccent);
    m_ringValue->setText(performanceNumber(f.visitsDone));
    m_ringCaption->setText(tr2("Visits Done", "الزيارات المنجزة") + QStringLiteral(" / ") +
                           ltr(performanceNumber(f.targetVisits)));
    // The whole fraction goes through ltr() in one piece, because in right-to-left text a bare "3
    // / 5" would be displayed with the 5 first.
    m_onboardingCount->setText(
        ltr(performanceNumber(f.conversions) + QStringLiteral(" / ") + performanceNumber(f.targetConversions)));
    m_bar->setValue(f.onboardingProgress);
    if (f.onboardingProgress >= 1.0) {
        m_encouragement->setText(tr2("🎉 Quota Achieved! Outstanding work.", "🎉 تم تحقيق الحصة! عمل رائع."));
    } else {
        // With 3 of 5 done the progress is 0.6 and the sentence asks for 2 more. The number is
        // wrapped separately, as the words around it follow the language.
        m_encouragement->setText(tr2("Keep pushing! You need ", "استمر في العمل! تحتاج إلى ") +
                                 ltr(QString::number(f.onboardingsNeeded)) +
                                 tr2(" more onboardings to hit target.", " تسجيلات إضافية للوصول للهدف."));
    }
    // The flags are recomputed on each render, so a badge locks again if newer figures fall back:
    // 51 visits of 100 unlock the first one, 50 do not.
    m_hotStreak->setUnlocked(f.hotStreak);
    m_dealMaker->setUnlocked(f.dealMaker);
}

void PerformanceHudScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Whether there is a page to go back to is known only once the router shows this one.
    render();
}

// Fills the whole page, which the transparent scroll area relies on for its background.
void PerformanceHudScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPage);
}

// The route arguments are ignored, and the page is made without a controller, so the constructor's
// fallback supplies it.
TRELLON_ROUTE("/marketing/performance", [](const RouteArgs&) { return new PerformanceHudScreen; });
