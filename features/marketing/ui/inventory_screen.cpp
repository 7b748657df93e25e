/*
 * Shows stock and sample requests in two tabs, with a floating button that opens the request
 * dialog. loadStock asks the controller to load, its stateChanged signal leads to render, and
 * render picks the spinner, list or empty-text page and refills the card models. m_stockLoad
 * records separately how loading went, so that a press on an empty stock can be answered with the
 * reason. Texts are set in retranslate, which also forces the cards to be rebuilt.
 */
#include "features/marketing/ui/inventory_screen.h"
#include "features/marketing/ui/back_bar_column.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/field_icons.h"
#include "features/marketing/ui/inventory_cards.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list owns neither the model nor the delegate; both are children of the screen and have to
// outlive their use here.
QListView* inventoryList(QAbstractItemModel* model, QAbstractItemDelegate* delegate, const char* name) {
    auto* list = new QListView;
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setItemDelegate(delegate);
    // Lets the view measure one row and reuse the result, which holds because the delegate's row
    // height is fixed.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->viewport()->setAutoFillBackground(false);
    // Room under the last card for the floating button.
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; padding-bottom: 72px; }"));
    return list;
}

QLabel* inventoryEmptyLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #757575;"));
    return label;
}

}  // namespace

InventoryScreen::InventoryScreen(std::shared_ptr<MarketingWorkspaceController> controller, QWidget* parent)
    : Page(parent), m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("InventoryScreen"));
    const BackBarColumn frame = backBarColumn(this);
    QVBoxLayout* outer = frame.outer;
    m_bar = frame.bar;
    m_refresh = addRefreshAffordance(this, [this] { return loadStock(); });
    // White on the blue bar, as on every other marketing page.
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_bar->addAction(m_refresh);

    m_body = new QStackedWidget(this);
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new ProgressRing(40, spinnerPage), 0, Qt::AlignCenter);
    // The spinner is page 0 and the tabs are page 1; render and showsSpinner count on this order.
    m_body->addWidget(spinnerPage);

    auto* tabsPage = new QWidget;
    auto* tabsColumn = new QVBoxLayout(tabsPage);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(0);
    m_tabs = new QTabBar(tabsPage);
    m_tabs->setObjectName(QStringLiteral("InventoryTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    // Added without text, since retranslate labels the tabs by index. The tab order must match the
    // order of the pages in m_pages, because currentChanged hands its index straight to that
    // stack.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    tabsColumn->addWidget(m_tabs);

    m_delegate = new InventoryCardDelegate(this);
    m_stockModel = new InventoryCardModel(this);
    m_requestModel = new InventoryCardModel(this);
    m_pages = new QStackedWidget(tabsPage);
    m_stockPage = new QStackedWidget;
    m_stockEmpty = inventoryEmptyLabel("StockEmpty");
    m_stockList = inventoryList(m_stockModel, m_delegate, "StockList");
    // The empty text goes in first as page 0 and the list second as page 1, in both tabs, as
    // render expects.
    m_stockPage->addWidget(m_stockEmpty);
    m_stockPage->addWidget(m_stockList);
    m_requestPage = new QStackedWidget;
    m_requestEmpty = inventoryEmptyLabel("RequestsEmpty");
    m_requestList = inventoryList(m_requestModel, m_delegate, "RequestList");
    m_requestPage->addWidget(m_requestEmpty);
    m_requestPage->addWidget(m_requestList);
    m_pages->addWidget(m_stockPage);
    m_pages->addWidget(m_requestPage);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    tabsColumn->addWidget(m_pages, 1);
    m_body->addWidget(tabsPage);
    outer->addWidget(m_body, 1);

    // A child of the screen but in no layout, so it can float over the body; placeRequestButton
    // sets its size and position.
    m_request = new QPushButton(this);
    m_request->setObjectName(QStringLiteral("RequestSamples"));
    m_request->setCursor(Qt::PointingHandCursor);
    m_request->setIcon(fieldIcon(QStringLiteral("cart"), 20, Qt::white));
    m_request->setIconSize(QSize(20, 20));
    m_request->setFont(appFont(14, 800));
    m_request->setFixedHeight(52);
    m_request->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                            " border-radius: 16px; padding: 0 20px; }")
                                 .arg(kBrandBlue.name()));
    connect(m_request, &QPushButton::clicked, this, [this] { openRequestDialog(); });

    // The callback holds its own shared pointer to the controller, so it does not depend on this
    // screen being alive. loadStock uses m_messages, so this has to be set before the first load.
    m_messages.emplace(this, m_controller.get(), HolderUse::shared, [c = m_controller] { c->clearMessages(); });
    connect(m_controller.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                render();
                showMessages(previous, current);
            });
    // Gives the widgets their first texts and cards, so it has to follow the creation of every
    // widget and model it touches.
    retranslate();
    // The load starts from the event loop, after the constructor has returned, and is dropped if
    // the screen is destroyed before then.
    QTimer::singleShot(0, this, [this] { loadStock(); });
}

void InventoryScreen::retranslate() {
    m_bar->setTitle(tr2("My Car Inventory & Samples", "مخزون سيارتي والعينات"));
    m_tabs->setTabText(0, tr2("Current Stock", "المخزون الحالي"));
    m_tabs->setTabText(1, tr2("My Requests", "طلباتي"));
    m_stockEmpty->setText(tr2("No inventory items found.", "لا يوجد أصناف في المخزون."));
    m_requestEmpty->setText(tr2("No sample requests made.", "لم يتم تقديم أي طلبات عينات."));
    m_request->setText(tr2("Request Samples", "طلب عينات"));
    // The cards carry translated text, so they are rebuilt even when the lists behind them are
    // unchanged.
    render(true);
    // A new label changes the button's size hint, and with it the width and position.
    placeRequestButton();
}

void InventoryScreen::render(bool relabel) {
    const MarketingWorkspaceState& state = m_controller->state();
    m_body->setCurrentIndex(state.isLoading ? 0 : 1);
    // Items in the state count as loaded whoever fetched them. With an empty list m_stockLoad
    // keeps what loadStock last set.
    if (!state.inventory.isEmpty()) m_stockLoad = StockLoad::loaded;
    // The cards are rebuilt only when their list is another one (or the language changed): a publish about
    // something else must not reset a list the user has scrolled.
    if (relabel || state.inventory.constData() != m_shownInventory.constData() ||
        state.inventory.size() != m_shownInventory.size()) {
        // QList is implicitly shared, so this keeps the same data block rather than a deep copy.
        // While it is held, that block cannot be freed and its address reused, and a change made
        // in the state detaches to a new block. An equal pointer and size therefore mean the same
        // list.
        m_shownInventory = state.inventory;
        QList<InventoryCard> stock;
        for (const InventoryItem& item : state.inventory) stock << stockCard(item);
        m_stockModel->setCards(std::move(stock));
    }
    if (relabel || state.sampleRequests.constData() != m_shownRequests.constData() ||
        state.sampleRequests.size() != m_shownRequests.size()) {
        m_shownRequests = state.sampleRequests;
        QList<InventoryCard> requests;
        for (const SampleRequest& request : state.sampleRequests) requests << requestCard(request);
        m_requestModel->setCards(std::move(requests));
    }
    m_stockPage->setCurrentIndex(state.inventory.isEmpty() ? 0 : 1);
    m_requestPage->setCurrentIndex(state.sampleRequests.isEmpty() ? 0 : 1);
}

bool InventoryScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

void InventoryScreen::showMessages(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
    // Both texts of one publish are shown, the success first, one after the other.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.errorMessage, current.errorMessage});
}

// Returns without waiting for the user, as open() does not block; a null result means that only a
// message was shown.
SampleRequestDialog* InventoryScreen::openRequestDialog() {
    // A snapshot of the list at the moment of the press; sharing makes the copy cheap.
    const QList<InventoryItem> stock = m_controller->state().inventory;
    if (stock.isEmpty()) {
        // The answer to the press joins the window's queue, so it never takes away a message still on screen; an
        // empty list says why it is empty, so that a failed load never looks like a button that does nothing.
        SnackBar::showError(this, emptyStockReason());
        return nullptr;
    }
    auto* dialog = new SampleRequestDialog(this, stock, m_controller);
    dialog->open();
    return dialog;
}

// Meant for an empty list only. The switch has no default, so a compiler can warn about a new
// StockLoad value; loaded falls through to the last text, for a load that brought nothing.
QString InventoryScreen::emptyStockReason() const {
    switch (m_stockLoad) {
    case StockLoad::failed:
        return tr2("Your stock could not be loaded, so there is nothing to request from yet. Refresh (F5) to try again.",
                   "تعذر تحميل المخزون، لذا لا توجد أصناف لطلبها بعد. حدّث الصفحة (F5) للمحاولة مجدداً.");
    case StockLoad::loading:
        return tr2("Your stock is still loading. Try again in a moment.",
                   "لا يزال المخزون قيد التحميل. حاول مجدداً بعد لحظات.");
    case StockLoad::loaded:
        break;
    }
    return tr2("No catalog items available to request.", "لا تتوفر أصناف في الكتالوج لطلبها.");
}

QCoro::Task<void> InventoryScreen::loadStock() {
    // The screen can be closed while the request runs, so no member may be touched after the await
    // until this pointer has been checked.
    QPointer<InventoryScreen> self(this);
    // Set before the await, so that a press in the meantime is told that the stock is still
    // loading.
    m_stockLoad = StockLoad::loading;
    // A named local, so that it lasts across the await and not just for this statement.
    const OwnedOperation owned = m_messages->ownLoad();
    const Outcome outcome = co_await m_controller->loadInventory();
    if (!self) co_return;
    // A load replaced by a newer one says nothing about the stock; the newer one's list shows what came.
    if (outcome.superseded) {
        // A value settled while this load was running, such as failed, is left as it is.
        if (m_stockLoad == StockLoad::loading) m_stockLoad = StockLoad::loaded;
        co_return;
    }
    // A successful load with no items ends as loaded, which is how an empty stock is told apart
    // from a failed request.
    m_stockLoad = outcome ? StockLoad::loaded : StockLoad::failed;
}

void InventoryScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    placeRequestButton();
}

void InventoryScreen::changeEvent(QEvent* event) {
    Page::changeEvent(event);
    // A change of direction need not resize the screen, so the button is moved to the other corner
    // here as well.
    if (event->type() == QEvent::LayoutDirectionChange) placeRequestButton();
}

void InventoryScreen::placeRequestButton() {
    // Events can get here before the constructor has created the button.
    if (!m_request) return;
    m_request->resize(m_request->sizeHint().width() + 24, 52);
    // In a 400 px wide screen a 180 px button goes to x = 400 - 180 - 16 = 204, or to x = 16 when
    // the layout runs right to left.
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - m_request->width() - 16;
    // Created after the body, it stays above it; it is not raised here, so an open dialog keeps it covered.
    m_request->move(x, height() - m_request->height() - 16);
}

// Builds the screen without a controller, so the constructor takes the one from
// marketingWorkspaceEntry(); the route arguments are ignored.
TRELLON_ROUTE("/marketing/inventory", [](const RouteArgs&) { return new InventoryScreen; });
