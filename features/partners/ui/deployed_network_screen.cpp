/*
 * Shows the partner's deployed facilities as a grid of cards below two deploy buttons, drawn from
 * the turnkey controller's state. The constructor builds three stacked pages and renders what the
 * state already holds; the first show then queues a load of the network. Each later state change
 * arrives in onStateChanged, which renders again and then passes the success and error texts to
 * the message watch. Taps only push a route. The column count follows the window's width and is
 * checked on show and on resize.
 */
#include "features/partners/ui/deployed_network_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/deployed_tenant_card.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/skeleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

TRELLON_ROUTE("/b2b/network", [](const RouteArgs&) { return new DeployedNetworkScreen; });

namespace {

// The pause between one grid step (a row or a column further) and the next in the cards' entrance.
constexpr int deployedNetworkStaggerMs = 60;

}  // namespace

DeployedNetworkScreen::DeployedNetworkScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("DeployedNetworkScreen"));
    // The member shares ownership of the controller, which keeps it alive for the raw pointers
    // taken from it below.
    m_turnkey = turnkeyEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar carries only the refresh button: no bell here.
    m_scaffold = new PageScaffold({.bell = false}, this);
    layout->addWidget(m_scaffold);
    // Must be in place before the refresh action, the state connection and the first load can run,
    // since all three dereference this optional.
    m_messages.emplace(this, m_turnkey.get(), HolderUse::shared, [t = operationRef(m_turnkey)] { t->clearMessages(); });
    m_scaffold->appBar()->addAction(addRefreshAffordance(
        this, [this] { return m_messages->loading([this] { return m_turnkey->loadNetwork(); }); }));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* band = new QHBoxLayout;
    band->setContentsMargins(16, 16, 16, 8);
    band->setSpacing(12);
    m_deployClinic = turnkey_look::filledButton(QStringLiteral("DeployClinicButton"), QStringLiteral("medical_services"),
                                                AppColors::successGreen, 48);
    m_deployHospital = turnkey_look::filledButton(QStringLiteral("DeployHospitalButton"),
                                                  QStringLiteral("local_hospital"), turnkey_look::kHospitalBlue, 48);
    connect(m_deployClinic, &QPushButton::clicked, this, [this] { open(QStringLiteral("/b2b/deploy/clinic")); });
    connect(m_deployHospital, &QPushButton::clicked, this, [this] { open(QStringLiteral("/b2b/deploy/hospital")); });
    m_deployClinic->setFixedHeight(48);
    m_deployHospital->setFixedHeight(48);
    band->addWidget(m_deployClinic, 1);
    band->addWidget(m_deployHospital, 1);
    column->addLayout(band);

    // Pages go in by the order of the Body enum: skeleton 0, empty 1, grid 2. body() and render()
    // cast straight between index and enum, so a change to one order needs the same change in the
    // other.
    m_body = new QStackedWidget;
    auto* skeleton = new SkeletonList(6);
    // The placeholder may be cut by a short window; it never squeezes the buttons above it.
    skeleton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_body->addWidget(skeleton);
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("NetworkEmpty"));
    // A stacked widget sizes itself by all its pages, not just the visible one; ignoring this
    // page's height hint keeps it from claiming room while hidden.
    empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(32, 32, 32, 32);
    // One part of stretch above and two below set the message higher than the middle: of 300 spare
    // pixels, 100 go above it and 200 below.
    emptyLayout->addStretch(1);
    auto* hub = new QLabel;
    hub->setPixmap(turnkeyPixmap(QStringLiteral("hub"), 72, appTheme().colors.outline));
    hub->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(hub);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setFont(appFont(18, 700));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyText = new QLabel;
    m_emptyText->setFont(appFont(14));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(2);
    m_body->addWidget(empty);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("NetworkScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* scrolled = new QWidget;
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(16, 8, 16, 96);
    m_gridHost = new QWidget;
    // No real width gets past a breakpoint of INT_MAX, so the narrow settings stay in force and
    // applyGridShape has only those two to change. The starting values equal the smallest shape of
    // gridShapeFor.
    m_grid = new ResponsiveGrid(m_gridHost, {.breakpoint = INT_MAX, .narrowColumns = 1, .narrowRatio = 2.2, .spacing = 16});
    scrolledLayout->addWidget(m_gridHost);
    scrolledLayout->addStretch(1);
    scroll->setWidget(scrolled);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    m_scaffold->setContent(content);

    // Connected once all widgets exist, because the slot renders into them. The first render below
    // picks up a state that was filled before this screen opened.
    connect(m_turnkey.get(), &TurnkeyController::stateChanged, this, &DeployedNetworkScreen::onStateChanged);
    retranslate();
    render();
}

DeployedNetworkScreen::~DeployedNetworkScreen() = default;

// Both limits belong to the smaller shape: 950 still gives two columns and 951 gives three, 600
// gives one and 601 gives two.
DeployedNetworkScreen::GridShape DeployedNetworkScreen::gridShapeFor(int windowWidth) {
    if (windowWidth > 950) return {3, 2.5};
    if (windowWidth > 600) return {2, 2.3};
    return {1, 2.2};
}

void DeployedNetworkScreen::retranslate() {
    m_scaffold->setTitle(tr2("MY DEPLOYED SAAS NETWORK", "شبكة العيادات والمستشفيات المنشورة"));
    m_deployClinic->setText(tr2("DEPLOY SOLO CLINIC", "نشر عيادة طبيب مستقلة"));
    m_deployHospital->setText(tr2("DEPLOY HOSPITAL", "نشر مستشفى متكامل"));
    m_emptyTitle->setText(tr2("Your deployed network is currently empty.", "لا يوجد أي منشآت طبية نشطة في شبكتك حالياً"));
    m_emptyText->setText(tr2("Deploy and initialize cloud servers for doctors & hospitals to begin.",
                             "ابدأ بنشر وتهيئة السيرفرات السحابية للأطباء والمستشفيات."));
    // Cards built later fill in their own texts on construction, so this loop only has to reach
    // those already on the grid.
    for (DeployedTenantCard* card : m_cards) card->retranslate();
}

void DeployedNetworkScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Runs on each show, since the page may not have been inside its final window when it was
    // constructed. The load below runs on the first show only.
    applyGridShape();
    if (m_opened) return;
    m_opened = true;
    // After the first frame, and only while the screen is still open.
    QTimer::singleShot(0, this, [this] { m_messages->runLoad([this] { return m_turnkey->loadNetwork(); }); });
}

void DeployedNetworkScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    applyGridShape();
}

void DeployedNetworkScreen::applyGridShape() {
    // Measures the whole window rather than this page, so anything that takes width beside the
    // page does not lower the column count.
    const int windowWidth = window() ? window()->width() : width();
    const GridShape shape = gridShapeFor(windowWidth);
    ResponsiveGrid::Options options = m_grid->options();
    // Comparing columns is enough because gridShapeFor ties one ratio to each count. Dragging a
    // window from 700 to 900 stays at two columns and touches nothing; a second ratio for the same
    // count would be missed here.
    if (options.narrowColumns == shape.columns) return;
    options.narrowColumns = shape.columns;
    options.narrowRatio = shape.ratio;
    m_grid->setOptions(options);
}

DeployedNetworkScreen::Body DeployedNetworkScreen::body() const { return static_cast<Body>(m_body->currentIndex()); }

int DeployedNetworkScreen::columns() const { return m_grid->options().narrowColumns; }

void DeployedNetworkScreen::render() {
    const TurnkeyState& s = m_turnkey->state();
    // Rebuilds only when the list differs, so a change of the loading flag or a message keeps the
    // present cards. It comes before the entrance loop so that the loop runs over the new cards.
    if (s.network != m_shown) rebuildGrid(s.network);
    // Loading wins over content: a refresh covers a filled grid with the skeleton, and the grid
    // then enters again.
    const Body body = s.isLoading ? Body::skeleton : s.network.isEmpty() ? Body::empty : Body::grid;
    // this->body() reads the page still on screen, so this has to be worked out before the index
    // changes.
    const bool entering = body == Body::grid && this->body() != Body::grid;
    m_body->setCurrentIndex(static_cast<int>(body));
    if (entering) {
        const int columns = std::max(1, this->columns());
        for (int i = 0; i < m_cards.size(); ++i) {
            // Row plus column gives the step, so cards on one diagonal start together. With three
            // columns, card 4 sits in row 1, column 1 and waits (1 + 1) * 60 = 120 ms, the same as
            // card 2 in row 0, column 2.
            m_cards[i]->startEntrance((i / columns + i % columns) * deployedNetworkStaggerMs);
        }
    }
}

void DeployedNetworkScreen::rebuildGrid(const QList<DeployedFacility>& network) {
    for (DeployedTenantCard* card : m_cards) {
        m_grid->removeWidget(card);
        // Deletion waits for the event loop, so a card whose own event is still being handled is
        // not destroyed in the middle of it.
        card->deleteLater();
    }
    m_cards.clear();
    for (const DeployedFacility& facility : network) {
        DeployedTenantCard* card = buildTenantCard(facility);
        m_grid->addWidget(card);
        m_cards.append(card);
    }
    // Remembers what the cards stand for; render() compares the next state with this copy.
    m_shown = network;
}

DeployedTenantCard* DeployedNetworkScreen::buildTenantCard(const DeployedFacility& facility) {
    // The tap comes long after this call, when the facility reference may be gone, so the callback
    // keeps its own copy of the id.
    const QString id = facility.id;
    return new DeployedTenantCard(facility, [this, id] { open(QStringLiteral("/b2b/proxy/") + encodePathSegment(id)); },
                                  m_gridHost);
}

void DeployedNetworkScreen::open(const QString& location) {
    // Without a router above this page the tap does nothing.
    if (AppRouter* router = AppRouter::of(this)) router->push(location);
}

void DeployedNetworkScreen::onStateChanged(const TurnkeyState& previous, const TurnkeyState& current) {
    render();
    // The proxy and the forms above show their own outcomes; their loads' texts stay theirs.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.error, current.error});
}
