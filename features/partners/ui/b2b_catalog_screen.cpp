/*
 * Shows the wholesale catalog as cards with quantity steppers and sends the collected cart as a
 * purchase order. The catalog comes from the shared supplier workspace, whose state changes redraw
 * the list, while the cart belongs to this page and ends with it. Stepping changes the cart first
 * and then refreshes labels in place, so cards are rebuilt only for a different catalog or
 * language. Submitting runs as a coroutine that may outlast the page, so it holds what it needs
 * itself and checks that the page still exists before touching it.
 */
#include "features/partners/ui/b2b_catalog_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/app_localizations.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/card.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kCatalogPriceGreen(0x2E, 0x7D, 0x32);
const QColor kCatalogMinusRed(0xE5, 0x39, 0x35);

// The page's texts follow the text table in force: English exactly when the English table is active.
bool catalogInEnglish() { return AppLocalizations::of().isEnglish(); }

QString catalogText(const char* english, const char* arabic) {
    return catalogInEnglish() ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// The object name also chooses the accessible name: "CatalogPlus" reads as adding, any other name
// as removing.
QToolButton* catalogStepper(const QString& objectName, const QString& icon, const QColor& color) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(28, 28));
    button->setIcon(supplierIcon(icon, 28, color));
    if (objectName == QLatin1String("CatalogPlus"))
        nameIconButton(button, QStringLiteral("Add one"), QStringLiteral("إضافة واحد"));
    else
        nameIconButton(button, QStringLiteral("Remove one"), QStringLiteral("إزالة واحد"));
    return button;
}

// A promoted product's card: the plain card with a 2 px amber outline.
class CatalogPromotedCard : public Card {
protected:
    // The base card paints first, so the outline lies on top of it. A 2 px pen reaches 1 px to
    // each side of its path, so insetting the body by 1 puts the outer edge exactly on the card's
    // border. The radius of 14 has to match the one set in buildProductCard.
    void paintEvent(QPaintEvent* event) override {
        Card::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(material::amber, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bodyRect().adjusted(1, 1, -1, -1), 14, 14);
    }
};

// An undismissable dialog holding only a centred spinner.
class CatalogProgressContent : public QWidget {
public:
    CatalogProgressContent() {
        setObjectName(QStringLiteral("CatalogOrderProgress"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(new ProgressRing(40), 0, Qt::AlignCenter);
    }
};

}  // namespace

B2bCatalogScreen::B2bCatalogScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("B2bCatalogScreen"));
    // Holding the entry keeps the workspace controller shared and alive for as long as this page
    // lives.
    m_workspace = supplierWorkspaceEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    });
    layout->addWidget(m_bar);

    m_body = new QStackedWidget;
    // Added first, so the spinner is index 0 and the list index 1; renderCatalog and showsSpinner
    // depend on that order.
    m_body->addWidget(progressRingPage(QStringLiteral("CatalogSpinner")));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    // The deep bottom margin lets the last card scroll clear of the floating send button.
    listLayout->setContentsMargins(16, 16, 16, 88);
    auto* cards = new QWidget;
    // Cards get a layout of their own, so renderCatalog can empty it without removing the stretch
    // that keeps a short list at the top.
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(10);
    listLayout->addWidget(cards);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    m_send = new FloatingActionButton(this, kBrandBlue);
    m_send->setObjectName(QStringLiteral("CatalogSendOrder"));
    m_send->setIcon(supplierIcon(QStringLiteral("shopping_cart_checkout"), 20, Qt::white));
    connect(m_send, &QPushButton::clicked, this, &B2bCatalogScreen::submitOrder);

    // With this page as context, the connection ends when the page is destroyed, even if the
    // workspace lives on.
    connect(m_workspace.get(), &SupplierWorkspaceController::stateChanged, this, [this] { renderCatalog(); });
    // Comes last because it renders catalog and cart, which need the bar, the stack, the card
    // layout and the send button to exist.
    retranslate();
}

B2bCatalogScreen::~B2bCatalogScreen() = default;

void B2bCatalogScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A page can be shown again, for instance after being covered; only the first time loads the
    // catalog.
    if (m_opened) return;
    m_opened = true;
    // Deferred to the event loop, so the state changes of the load don't redraw the page from
    // inside its own show event. The timer is bound to the page and does nothing once the page is
    // gone.
    QTimer::singleShot(0, this, [this] { m_workspace->loadCatalog(); });
}

// The cart follows the catalog, because the rebuild may have replaced the quantity labels it
// writes to.
void B2bCatalogScreen::retranslate() {
    m_bar->setTitle(catalogText("B2B Wholesale Marketplace", "سوق الجملة (B2B)"));
    renderCatalog();
    renderCart();
}

bool B2bCatalogScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

QList<qint64> B2bCatalogScreen::shownProducts() const { return m_shown; }

QWidget* B2bCatalogScreen::buildProductCard(const B2bCatalogProduct& product) {
    // Promotion changes only the outline and the badge; everything below treats both kinds alike.
    Card* card = product.isPromoted ? new CatalogPromotedCard : new Card;
    card->setObjectName(QStringLiteral("CatalogProductCard"));
    card->setProperty("productId", product.id);
    card->setProperty("promoted", product.isPromoted);
    card->setRadius(14);
    card->setPadding(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    card->contentLayout()->addLayout(row);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    if (product.isPromoted) {
        auto* promoted = new QLabel(QStringLiteral("⭐ ") + catalogText("PROMOTED", "مميز"));
        promoted->setObjectName(QStringLiteral("CatalogPromoted"));
        promoted->setFont(appFont(12, 800));
        promoted->setStyleSheet(QStringLiteral("color: %1;").arg(material::amber.darker(135).name()));
        texts->addWidget(promoted);
    }
    auto* title = new ElidedLabel(2);
    title->setObjectName(QStringLiteral("CatalogProductTitle"));
    title->setText(product.title);
    title->setFont(appFont(15, 700));
    texts->addWidget(title);
    auto* details = new ElidedLabel;
    details->setObjectName(QStringLiteral("CatalogProductDetails"));
    details->setText(product.details);
    details->setFont(appFont(13));
    details->setColor(QColor(0x75, 0x75, 0x75));
    texts->addWidget(details);
    // Placed by the layout direction, not by the price's own left-to-right text.
    auto* price = new ElidedLabel;
    price->setObjectName(QStringLiteral("CatalogProductPrice"));
    price->setText(product.price);
    price->setFont(appFont(15, 700));
    price->setColor(kCatalogPriceGreen);
    texts->addWidget(price);
    row->addLayout(texts, 1);

    auto* minus = catalogStepper(QStringLiteral("CatalogMinus"), QStringLiteral("remove_circle_outline"), kCatalogMinusRed);
    // Starts from the cart and not from 0, so quantities survive a rebuild of the cards.
    auto* quantity = new QLabel(QString::number(m_cart.quantity(product.id)));
    quantity->setObjectName(QStringLiteral("CatalogQuantity"));
    quantity->setFont(appFont(16, 800));
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(28);
    auto* plus = catalogStepper(QStringLiteral("CatalogPlus"), QStringLiteral("add_circle_outline"), kCatalogPriceGreen);
    // The handlers copy the id, since the product is a local of the loop in renderCatalog and is
    // gone before the first click.
    const qint64 id = product.id;
    connect(minus, &QToolButton::clicked, this, [this, id] { stepDown(id); });
    connect(plus, &QToolButton::clicked, this, [this, id] { stepUp(id); });
    row->addWidget(minus);
    row->addWidget(quantity);
    row->addWidget(plus);
    // Remembered so that renderCart can update the number without building the card again.
    m_quantityLabels.append({id, quantity});
    return card;
}

void B2bCatalogScreen::renderCatalog() {
    const SupplierWorkspaceState& state = m_workspace->state();
    // Set before the early return below, so the spinner comes and goes even when the catalog
    // itself stays the same.
    m_body->setCurrentIndex(state.isLoading ? 0 : 1);
    const bool english = catalogInEnglish();
    // Language counts too, because the badge text is fixed when a card is built. Skipping the
    // rebuild otherwise spares the work and keeps the existing widgets in place.
    if (state.catalog == m_shownCatalog && english == m_shownEnglish) return;
    m_shownCatalog = state.catalog;
    m_shownEnglish = english;
    // takeAt hands back the layout item but does not delete its widget, so both have to be deleted
    // here.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The labels were deleted with their cards, so these pointers must go before renderCart can
    // use them.
    m_quantityLabels.clear();
    m_shown.clear();
    for (const auto& entry : *state.catalog) {
        const std::optional<B2bCatalogProduct> product = B2bCatalogProduct::fromJson(entry);
        // An entry without a usable id is passed over, so shownProducts lists exactly the cards on
        // the page.
        if (!product) continue;
        m_cards->addWidget(buildProductCard(*product));
        m_shown.append(product->id);
    }
}

void B2bCatalogScreen::renderCart() {
    for (const auto& [id, label] : m_quantityLabels) {
        label->setText(QString::number(m_cart.quantity(id)));
    }
    // The number counts products, not units: three of one and one of another read as "Send Order
    // (2)".
    m_send->setLabel(catalogText("Send Order", "إرسال الطلب") + QStringLiteral(" (") + QString::number(m_cart.size()) +
                     QLatin1Char(')'));
    m_send->setVisible(!m_cart.isEmpty());
}

void B2bCatalogScreen::stepUp(qint64 productId) {
    m_cart.increment(productId);
    renderCart();
}

void B2bCatalogScreen::stepDown(qint64 productId) {
    m_cart.decrement(productId);
    renderCart();
}

// The click only starts the coroutine; its task is not kept, and the work carries on without it.
void B2bCatalogScreen::submitOrder() { runSubmit(); }

QCoro::Task<void> B2bCatalogScreen::runSubmit() {
    // A second click while an order is out ends here, so the same cart isn't sent twice.
    if (m_cart.isEmpty() || m_submitting) co_return;
    m_submitting = true;
    QPointer<B2bCatalogScreen> self(this);
    // A copy of its own keeps the controller alive through the wait, even if the page and its
    // member are destroyed meanwhile.
    auto workspace = m_workspace;
    // Taken before the wait, so the order is the cart as it stood at the click.
    const nlohmann::ordered_json items = m_cart.items();
    auto* progressContent = new CatalogProgressContent;
    auto* progress = new ModalDialog(this, ModalDialog::Options{.dismissible = false, .maxWidth = 120});
    progress->setObjectName(QStringLiteral("CatalogProgressDialog"));
    progress->body()->addWidget(progressContent);
    progress->open();
    // The dialog has the page as parent and may be destroyed with it, so it is watched as well.
    QPointer<ModalDialog> progressGuard(progress);
    // Both texts are fixed before the wait, because the page may be gone when one of them is
    // needed.
    const QString placedText =
        QStringLiteral("✅ ") + catalogText("Purchase Order submitted successfully!", "تم إرسال طلب الشراء بنجاح!");
    const QString failedText = QStringLiteral("❌ ") + catalogText("Failed to submit order.", "فشل إرسال الطلب.");
    // Told where the user is when it ends, also once this page has gone, and nowhere after a sign-out.
    const Outcome placed = co_await tellingOutcome(this, workspace.get(), [&] {
        // The lambda captures nothing and takes everything as parameters by value: those are
        // stored in the coroutine's own frame, while captures would vanish with the temporary
        // lambda at its first suspension.
        return [](std::shared_ptr<SupplierWorkspaceController> workspace, nlohmann::ordered_json items, QString done,
                  QString failed) -> QCoro::Task<Outcome> {
            const bool accepted = co_await workspace->placeOrder(std::move(items));
            co_return accepted ? Outcome::success(std::move(done)) : Outcome::failure(std::move(failed));
        }(workspace, items, placedText, failedText);
    });
    // The page went while the order was out: the cart went with it.
    if (!self) co_return;
    if (progressGuard) progressGuard->close();
    // Reset after success and failure alike, so a failed order can be sent again.
    m_submitting = false;
    // Only an accepted order empties the cart; after a failure the quantities stay for another
    // try.
    if (placed) {
        m_cart.clear();
        renderCart();
    }
}

// The page needs no route arguments, and each opening starts with an empty cart.
TRELLON_ROUTE("/b2b/catalog", [](const RouteArgs&) { return new B2bCatalogScreen; });
