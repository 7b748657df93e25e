/*
 * Shows the supplier's field representatives and starts hiring, suspending and activating them.
 * Each state change of the team controller goes through onStateChanged(), which redraws first and
 * then shows messages. A click on a card's switch runs through toggleRep() into runToggle(), which
 * marks the id as in progress, waits for the answer and lifts the mark once the reload behind it
 * is done. The marks live in the page and not in the cards, so they survive a rebuild of the list.
 */
#include "features/distribution/ui/supplier_team_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/hire_rep_dialog.h"
#include "features/distribution/ui/supplier_icons.h"
#include "features/distribution/ui/supplier_rep_card.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_routes.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/style_color.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

SupplierTeamScreen::SupplierTeamScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("SupplierTeamScreen"));
    // The first read makes the controller and starts its load.
    m_team = supplierTeamEntry();
    // Emplaced here because the watch needs the controller fetched just above.
    m_messages.emplace(this, m_team.get(), HolderUse::thisPage, [t = operationRef(m_team)] { t->clearMessages(); });
    // A hire's dialog holds this page while its reply, with the only copy of the new password, is on its way.

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(PageScaffold::Options{.bell = false, .quickActions = false}, this);
    m_scaffold->appBar()->addAction(addRefreshAffordance(this, [this] { return m_team->load(); }));
    layout->addWidget(m_scaffold);

    // The pages must be added in the order of the Body values, since render() and shownBody() cast
    // directly between the enum and the page index.
    m_body = new QStackedWidget;
    m_body->addWidget(progressRingPage(QStringLiteral("SupplierTeamSpinner")));

    auto* emptyPage = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(32, 32, 32, 32);
    emptyLayout->addStretch(1);
    auto* groupIcon = new QLabel;
    groupIcon->setPixmap(supplierPixmap(QStringLiteral("groups"), 64, QColor(0x9E, 0x9E, 0x9E)));
    groupIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(groupIcon);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setObjectName(QStringLiteral("SupplierTeamEmptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setFont(appFont(17, 700));
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyHint = new QLabel;
    m_emptyHint->setObjectName(QStringLiteral("SupplierTeamEmptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setFont(appFont(14));
    m_emptyHint->setStyleSheet(QStringLiteral("color: #757575;"));
    emptyLayout->addWidget(m_emptyHint);
    emptyLayout->addStretch(1);
    m_body->addWidget(emptyPage);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    // Room at the end so the floating button never covers the last row.
    listLayout->setContentsMargins(16, 16, 16, 88);
    listLayout->setSpacing(0);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    listLayout->addWidget(rows);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    m_scaffold->setContent(m_body);

    m_hire = new FloatingActionButton(this, kBrandBlue);
    m_hire->setObjectName(QStringLiteral("HireRepresentative"));
    m_hire->setIcon(supplierIcon(QStringLiteral("person_add"), 20, Qt::white));
    connect(m_hire, &QPushButton::clicked, this, &SupplierTeamScreen::openHireDialog);

    connect(m_team.get(), &SupplierTeamController::stateChanged, this, &SupplierTeamScreen::onStateChanged);
    // Runs after the connection is made and reads the state as it stands, so a change made before
    // the connection is still drawn.
    retranslate();
}

SupplierTeamScreen::~SupplierTeamScreen() = default;

void SupplierTeamScreen::retranslate() {
    m_scaffold->setTitle(tr2("My Dedicated Field Team", "فريق التسويق والمبيعات الميداني"));
    m_emptyTitle->setText(tr2("No sales representatives hired yet.", "لم تقم بتوظيف أي مندوب تسويق حتى الآن."));
    m_emptyHint->setText(tr2("Recruit medical reps to cover clinics and target leads.",
                             "ابدأ بتوظيف مناديب دعاية لتغطية المستشفيات والعيادات."));
    m_hire->setLabel(tr2("Hire Representative", "توظيف مندوب جديد"));
    // The cards fix their language when they are built, so a switch needs a redraw; render()
    // notices the new language and builds them again.
    render();
}

SupplierTeamScreen::Body SupplierTeamScreen::shownBody() const { return static_cast<Body>(m_body->currentIndex()); }

// Returns the cards from top to bottom. Each row is a HoverCard around the real card, hence the
// search among its children.
QList<SupplierRepCard*> SupplierTeamScreen::repCards() const {
    QList<SupplierRepCard*> cards;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget* widget = m_rows->itemAt(i)->widget()) {
            if (auto* card = widget->findChild<SupplierRepCard*>()) cards.append(card);
        }
    }
    return cards;
}

void SupplierTeamScreen::render() {
    const SupplierTeamState& state = m_team->state();
    // The spinner appears only when there is nothing to show yet; with no representatives and no
    // load running, the empty page takes its place.
    if (!state.hasReps()) {
        m_body->setCurrentIndex(static_cast<int>(state.isLoading ? Body::spinner : Body::empty));
    } else {
        // A reload over a list keeps the list on screen.
        m_body->setCurrentIndex(static_cast<int>(Body::list));
    }
    const bool english = !isArabic();
    // If the list and the language are the ones already drawn, only the buttons are updated. This
    // keeps the cards alive, which matters when a click leads here: a rebuild would delete the
    // button while its signal is still being handled.
    if (state.reps == m_shownReps && english == m_shownEnglish) {
        // The id is tested first because it may be absent, and only then read.
        for (SupplierRepCard* card : repCards()) card->setBusy(card->rep().id && m_toggling.contains(*card->rep().id));
        return;
    }
    m_shownReps = state.reps;
    m_shownEnglish = english;
    // Deleting a row's HoverCard takes the card inside with it.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& json : *state.reps) {
        if (!json.is_object()) continue;
        auto* card = new SupplierRepCard(SupplierRep::fromJson(json), english, [this](qint64 id) { toggleRep(id); });
        // A list that arrives during a toggle brings new cards with enabled buttons, so the mark
        // has to be put on them again.
        card->setBusy(card->rep().id && m_toggling.contains(*card->rep().id));
        // The bottom margin of 12 is the gap between rows, as the layout's own spacing is 0.
        auto* hover = new HoverCard(card, {}, HoverCard::Options{.margin = QMargins(0, 0, 0, 12)});
        m_rows->addWidget(hover);
    }
}

void SupplierTeamScreen::onStateChanged(const SupplierTeamState& previous, const SupplierTeamState& current) {
    render();
    // Old and new texts are passed in pairs so that the watch can tell a new message from one
    // still standing in the state.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.error, current.error});
}

void SupplierTeamScreen::openHireDialog() { HireRepDialog::open(this, m_team); }

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without being
// awaited, so the card's callback can stay a plain function.
void SupplierTeamScreen::toggleRep(qint64 id) { runToggle(id); }

QCoro::Task<void> SupplierTeamScreen::runToggle(qint64 id) {
    // A second request for the same representative is ignored while the first runs; different ones
    // can be toggled side by side.
    if (m_toggling.contains(id)) co_return;
    // The page may be closed during the wait. The guarded pointer and the controller reference
    // live in the coroutine frame, so both can be used afterwards without touching a member of the
    // page.
    QPointer<SupplierTeamScreen> self(this);
    auto team = operationRef(m_team);
    m_toggling.insert(id);
    // Disables the button at once. The list has not changed at this point, so the clicked card is
    // kept.
    render();
    const Outcome toggled = co_await m_messages->telling([&] { return team->toggleRep(id); });
    // Must come before any use of a member after the wait.
    if (!self) co_return;
    // The switch stays off until the list behind the answer has reloaded: it then shows the rep as they are.
    auto ready = [self, id](const QString&) {
        if (!self) return;
        self->m_toggling.remove(id);
        self->render();
    };
    // With no reload to wait for, the mark is lifted immediately; otherwise the button would stay
    // disabled for as long as the page lives.
    if (toggled.followUp) toggled.followUp->whenDone(ready);
    else ready({});
}

TRELLON_ROUTE("/supplier/team", [](const RouteArgs&) { return new SupplierTeamScreen; });
