/*
 * Builds the supplier's home page once in the constructor and refills it from the workspace
 * controller's state. Both a state change and a language change end in render(), which sets the
 * texts, picks the spinner or the list and builds the tiles and order cards afresh. The first show
 * event queues a single load of the dashboard, and the page redraws on whatever state changes
 * follow. The widgets of the frame stay for the page's life; only the tiles and cards are
 * replaced.
 */
#include "features/distribution/ui/supplier_dashboard_screen.h"

#include "core/l10n/app_localizations.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/supplier_dashboard_tiles.h"
#include "shell/home/page_scaffold.h"
#include "shell/router/app_routes.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/responsive_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {

// At this width the 16 pixel side margins leave 648, which two columns 12 apart share as 318 each.
constexpr int kSupplierDashboardMaxWidth = 680;

// Empties a layout but keeps the layout itself. A layout item does not own its widget, so the
// widget is deleted first and the item after it. The widgets go at once, not on a later turn of
// the event loop, so no pointer to one may be kept across a call.
void clearSupplierLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

SupplierDashboardScreen::SupplierDashboardScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("SupplierDashboardScreen"));
    // Fetched before the widgets are built, because the retranslate() at the end of the
    // constructor already reads its state through render().
    m_workspace = supplierWorkspaceEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);

    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("SupplierDashboardBody"));
    m_body->setStyleSheet(QStringLiteral("QStackedWidget#SupplierDashboardBody, QWidget#SupplierDashboardList "
                                         "{ background: #F0F7FF; }"));
    // The spinner must be added first and the scroll area second: render() and showsSpinner() rely
    // on index 0 being the spinner and 1 the list.
    m_body->addWidget(progressRingPage(QStringLiteral("SupplierDashboardSpinner")));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("SupplierDashboardList"));
    auto* centred = new QHBoxLayout(list);
    centred->setContentsMargins(0, 0, 0, 0);
    // The two-column tiles keep their 1.5 ratio; on a wide window the column stops growing so they stay tiles.
    auto* column = new QWidget;
    column->setMaximumWidth(kSupplierDashboardMaxWidth);
    centred->addStretch(1);
    // With stretches of 1, 100 and 1 the column takes nearly the whole width, about 500 of 510
    // pixels, until it meets its maximum; the outer stretches then share the rest evenly and
    // centre it.
    centred->addWidget(column, 100);
    centred->addStretch(1);
    auto* listLayout = new QVBoxLayout(column);
    listLayout->setContentsMargins(16, 16, 16, 88);
    listLayout->setSpacing(0);
    m_tilesHost = new QWidget;
    // The wide and narrow settings are the same, so there are two columns at any width.
    m_tiles = new ResponsiveGrid(m_tilesHost, {.breakpoint = 0, .wideColumns = 2, .wideRatio = 1.5,
                                               .narrowColumns = 2, .narrowRatio = 1.5, .spacing = 12});
    m_tiles->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_tilesHost);
    listLayout->addSpacing(24);
    m_recentTitle = new QLabel;
    m_recentTitle->setObjectName(QStringLiteral("RecentOrdersTitle"));
    m_recentTitle->setFont(appFont(18, 700));
    listLayout->addWidget(m_recentTitle);
    listLayout->addSpacing(12);
    auto* orders = new QWidget;
    m_orders = new QVBoxLayout(orders);
    m_orders->setContentsMargins(0, 0, 0, 0);
    m_orders->setSpacing(8);
    listLayout->addWidget(orders);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    m_scaffold->setContent(m_body);

    // With the page as context object the connection ends when the page is destroyed, even if the
    // shared controller lives on.
    connect(m_workspace.get(), &SupplierWorkspaceController::stateChanged, this, [this] { render(); });
    // The first fill, from whatever the controller already holds, so the page has its texts before
    // any load is asked for.
    retranslate();
}

SupplierDashboardScreen::~SupplierDashboardScreen() = default;

void SupplierDashboardScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Show events come again whenever the page is hidden and shown; only the first one loads.
    if (m_opened) return;
    m_opened = true;
    // The zero timer lets the show event finish before the load starts, and as it is tied to the
    // page it does not fire once the page is gone.
    QTimer::singleShot(0, this, [this] { m_workspace->loadDashboard(); });
}

bool SupplierDashboardScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

void SupplierDashboardScreen::retranslate() { render(); }

void SupplierDashboardScreen::render() {
    // The text table in force decides, not the locale: English exactly when the English table is active.
    const bool english = AppLocalizations::of().isEnglish();
    auto pick = [english](const char* en, const char* ar) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ar);
    };
    m_scaffold->setTitle(pick("B2B Supplier Command Center", "مركز قيادة الموردين"));
    m_recentTitle->setText(pick("Recent B2B Orders", "أحدث طلبات التوريد"));

    const SupplierWorkspaceState& state = m_workspace->state();
    m_body->setCurrentIndex(state.isLoading ? 0 : 1);
    // The state must hold a document here, even before a first load, since it is dereferenced
    // without a check.
    const Json& data = *state.data;
    const Json* kpisMember = jsonio::member(data, "kpis");
    // A missing or wrongly typed member becomes an empty object, so the tiles below fall back to 0
    // and $0 and need no checks of their own.
    const Json kpis = kpisMember && kpisMember->is_object() ? *kpisMember : Json::object();

    clearSupplierLayout(m_tiles);
    m_tiles->addWidget(buildSupplierKpiTile(pick("Pending Orders", "الطلبات المعلقة"),
                                            supplierKpiValue(kpis, "pending_orders"), material::orange,
                                            QStringLiteral("shopping_cart")));
    m_tiles->addWidget(buildSupplierKpiTile(pick("Total Revenue", "إجمالي الإيرادات"),
                                            supplierMoneyText(jsonio::member(kpis, "total_revenue")),
                                            material::green, QStringLiteral("money")));
    m_tiles->addWidget(buildSupplierKpiTile(pick("Live Prescriptions", "الوصفات الحية"),
                                            supplierKpiValue(kpis, "total_prescriptions"), material::blue,
                                            QStringLiteral("medical_services")));
    m_tiles->addWidget(buildSupplierKpiTile(pick("Catalog Items", "أصناف الكتالوج"),
                                            supplierKpiValue(kpis, "catalog_size"), material::purple,
                                            QStringLiteral("inventory")));

    clearSupplierLayout(m_orders);
    const Json* recent = jsonio::member(data, "recent_orders");
    // Without an array the title stays with no cards beneath it, and an entry that is not an
    // object is skipped while the others still show.
    if (recent && recent->is_array()) {
        for (const Json& order : *recent) {
            if (order.is_object()) m_orders->addWidget(buildRecentOrderCard(order, english));
        }
    }
}

TRELLON_ROUTE("/supplier/dashboard", [](const RouteArgs&) { return new SupplierDashboardScreen; });
