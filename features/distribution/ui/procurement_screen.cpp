/*
 * Shows the procurement page: a spinner while the orders load, then the grid. Data comes one way,
 * from the controller's stateChanged through onStateChanged and showRows into the grid's model.
 * Requests go the other way: a click on the button or Enter on the action cell ends in fulfill,
 * and runFulfill awaits the controller. m_fulfilling holds the orders under way and is copied to
 * the delegate after each change.
 */
#include "features/distribution/ui/procurement_screen.h"

#include "core/async/disposable_entry.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_grid_model.h"
#include "features/distribution/ui/procurement_grid_view.h"
#include "shell/home/page_scaffold.h"
#include "shell/router/app_routes.h"
#include "shell/ui/progress_ring.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

ProcurementScreen::ProcurementScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("ProcurementScreen"));
    // The first read makes the controller and starts its load.
    m_controller = procurementEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(PageScaffold::Options{.bell = false, .quickActions = false}, this);
    layout->addWidget(m_scaffold);

    // Page 0 is the spinner and page 1 the grid; showRows and showsSpinner rely on that order.
    m_body = new QStackedWidget;
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    auto* spinner = new ProgressRing(40);
    spinner->setObjectName(QStringLiteral("ProcurementSpinner"));
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    spinnerLayout->addStretch(1);
    m_body->addWidget(spinnerPage);

    auto* gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(16, 16, 16, 16);
    m_grid = new ProcurementGridView;
    gridLayout->addWidget(m_grid);
    m_body->addWidget(gridPage);
    m_scaffold->setContent(m_body);

    connect(m_grid->actionDelegate(), &ProcurementActionDelegate::fulfillRequested, this,
            [this](const QString& poNumber) { fulfill(poNumber); });
    // Enter on an order's action cell fulfils it as a click does: the keyboard and screen readers reach the button.
    connect(m_grid, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // The index is the proxy's, so the order is read by role: with a filter on, its row number
        // may not be the row in the model.
        if (index.column() == actionsColumn && !index.data(ProcurementGridModel::FulfilledRole).toBool())
            fulfill(index.data(ProcurementGridModel::PoNumberRole).toString());
    });
    m_messages.emplace(this, m_controller.get(), HolderUse::thisPage,
                       [c = operationRef(m_controller)] { c->clearMessages(); });
    connect(m_controller.get(), &ProcurementController::stateChanged, this, &ProcurementScreen::onStateChanged);

    retranslate();
    showRows(m_controller->state());
}

ProcurementScreen::~ProcurementScreen() = default;

void ProcurementScreen::retranslate() {
    // English in both languages, as the grid is.
    m_scaffold->setTitle(QStringLiteral("B2B Procurement Orders"));
}

void ProcurementScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    // Queued, so the load starts after this show event; with the page as context the timer does
    // nothing once the page is gone.
    QTimer::singleShot(0, this, [this] { m_messages->runLoad([this] { return m_controller->load(); }); });
}

bool ProcurementScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

void ProcurementScreen::showRows(const ProcurementState& state) {
    if (state.isLoading) {
        m_body->setCurrentIndex(0);
        return;
    }
    m_grid->gridModel()->setRows(pendingPurchaseOrderRows(*state.data));
    m_body->setCurrentIndex(1);
    // The filter row comes with the first rows the grid has shown.
    m_grid->setFilterRowVisible(true);
}

void ProcurementScreen::onStateChanged(const ProcurementState& previous, const ProcurementState& current) {
    // A change of messages alone leaves the rows as they are, without a reset of the grid's model.
    if (current.isLoading != previous.isLoading || current.data != previous.data) showRows(current);
    m_messages->show({previous.successMessage, current.successMessage}, {previous.error, current.error});
}

void ProcurementScreen::fulfill(const QString& poNumber) { runFulfill(poNumber); }

// Takes the number by value, as the caller's string may be gone once the coroutine suspends.
QCoro::Task<void> ProcurementScreen::runFulfill(QString poNumber) {
    // Enter does not ask the delegate whether the order is pending, so a repeat is stopped here.
    if (m_fulfilling.contains(poNumber)) co_return;
    QPointer<ProcurementScreen> self(this);
    auto controller = operationRef(m_controller);
    m_fulfilling.insert(poNumber);
    m_grid->actionDelegate()->setPending(m_fulfilling);
    m_grid->viewport()->update();
    // Told where the user is when it ends, also after Back or another tab.
    co_await m_messages->telling([&] { return controller->fulfillOrder(poNumber); });
    // The page may have been destroyed during the wait, and its members must not be touched then.
    if (!self) co_return;
    m_fulfilling.remove(poNumber);
    m_grid->actionDelegate()->setPending(m_fulfilling);
    m_grid->viewport()->update();
}

TRELLON_ROUTE("/supplier/procurement", [](const RouteArgs&) { return new ProcurementScreen; });
