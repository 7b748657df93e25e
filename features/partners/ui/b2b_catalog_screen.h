#pragma once

#include "features/partners/ui/b2b_catalog_cart.h"
#include "features/partners/ui/b2b_catalog_product.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <memory>

class FloatingActionButton;
class PrimaryAppBar;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SupplierWorkspaceController;

// The B2B wholesale marketplace: the suppliers' medications with a quantity stepper each, and one purchase
// order made of the cart. The cart lives with the page; the catalog comes from the supplier workspace.
class B2bCatalogScreen : public Page {
    Q_OBJECT
public:
    explicit B2bCatalogScreen(QWidget* parent = nullptr);
    ~B2bCatalogScreen() override;

    QWidget* buildProductCard(const B2bCatalogProduct& product);
    // Sends the cart as one order behind a progress dialog; an empty cart, or an order under way, does nothing.
    void submitOrder();

    const B2bCatalogCart& cart() const { return m_cart; }
    void stepUp(qint64 productId);
    void stepDown(qint64 productId);
    bool showsSpinner() const;
    // The ids of the products on screen, in list order.
    QList<qint64> shownProducts() const;
    FloatingActionButton* sendButton() const { return m_send; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void renderCatalog();
    void renderCart();
    QCoro::Task<void> runSubmit();

    std::shared_ptr<SupplierWorkspaceController> m_workspace;
    PrimaryAppBar* m_bar;
    QStackedWidget* m_body;
    QVBoxLayout* m_cards;
    FloatingActionButton* m_send;
    B2bCatalogCart m_cart;
    // Each card's figure, in the cards' order: entries that repeat an id each keep their own label, and all of
    // them show that product's count.
    QList<std::pair<qint64, QLabel*>> m_quantityLabels;
    QList<qint64> m_shown;
    std::shared_ptr<const nlohmann::ordered_json> m_shownCatalog;
    bool m_shownEnglish = true;
    bool m_submitting = false;
    bool m_opened = false;
};
