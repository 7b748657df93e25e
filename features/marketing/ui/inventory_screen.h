#pragma once

#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/sample_request.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class InventoryCardDelegate;
class InventoryCardModel;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class PrimaryAppBar;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class SampleRequestDialog;

// "My Car Inventory & Samples" at "/marketing/inventory": the car's stock and the representative's sample
// requests in two tabs, and the request dialog. It shows every new success and error text of the workspace.
class InventoryScreen : public Page {
    Q_OBJECT
public:
    explicit InventoryScreen(std::shared_ptr<MarketingWorkspaceController> controller = {},
                             QWidget* parent = nullptr);

    // Opens the request dialog, or the red notice when there is no stock to request from, saying why: the load
    // failed, is still running, or brought no items.
    SampleRequestDialog* openRequestDialog();
    // Loads the stock and the requests, and keeps how that load ended for the notice above.
    QCoro::Task<void> loadStock();

    bool showsSpinner() const;
    QTabBar* tabs() const { return m_tabs; }
    QListView* stockList() const { return m_stockList; }
    QListView* requestList() const { return m_requestList; }
    InventoryCardModel* stockModel() const { return m_stockModel; }
    InventoryCardModel* requestModel() const { return m_requestModel; }
    QLabel* stockEmpty() const { return m_stockEmpty; }
    QLabel* requestEmpty() const { return m_requestEmpty; }
    QPushButton* requestButton() const { return m_request; }
    QToolButton* refreshButton() const { return m_refresh; }

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class StockLoad { loading, loaded, failed };

    void render(bool relabel = false);
    QString emptyStockReason() const;
    void showMessages(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current);
    void placeRequestButton();

    std::shared_ptr<MarketingWorkspaceController> m_controller;
    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_stockPage = nullptr;
    QStackedWidget* m_requestPage = nullptr;
    QListView* m_stockList = nullptr;
    QListView* m_requestList = nullptr;
    InventoryCardModel* m_stockModel = nullptr;
    InventoryCardModel* m_requestModel = nullptr;
    InventoryCardDelegate* m_delegate = nullptr;
    QLabel* m_stockEmpty = nullptr;
    QLabel* m_requestEmpty = nullptr;
    QPushButton* m_request = nullptr;
    StockLoad m_stockLoad = StockLoad::loading;
    QList<InventoryItem> m_shownInventory;
    QList<SampleRequest> m_shownRequests;
    std::optional<StateMessageWatch> m_messages;
};
