// The procurement grid with 10,000 purchase orders: rows mapped from the reply into its model, two columns
// filtered and the grid painted at 1280x800, against a QStandardItemModel behind a plain proxy and QTableView
// with the same rows and filter.
#include "features/distribution/ui/procurement_filter_proxy.h"
#include "features/distribution/ui/procurement_grid_model.h"
#include "features/distribution/ui/procurement_grid_view.h"
#include "features/distribution/ui/procurement_row.h"

#include <QFile>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// Both benchmarks build the reply once outside the timed loop, then in each iteration create a
// grid, fill it, filter it by clinic and status and paint it into an image. The first goes through
// the grid view's own model and proxy; the second chains two standard proxies over item objects.
// The column constants are shared, so the baseline's items must keep the column order those
// constants name.
constexpr int kProcurementBenchOrders = 10000;

nlohmann::ordered_json procurementBenchReply() {
    static const char* const buyers[] = {"Al-Noor Clinic", "Al-Amal Hospital", "Ibn Sina Clinic", "مستشفى الثورة",
                                         "Saba Children's Clinic"};
    nlohmann::ordered_json orders = nlohmann::ordered_json::array();
    for (int i = 0; i < kProcurementBenchOrders; ++i) {
        // Order 3 becomes PO-100003 for the Arabic-named buyer, dated 2026-12-13 and fulfilled.
        // Days run from 10 to 27, so they need no zero padding and stay valid in December.
        orders.push_back({{"po_number", "PO-" + std::to_string(100000 + i)},
                          {"clinic_name", buyers[i % 5]},
                          {"date", "2026-12-" + std::to_string(10 + i % 18)},
                          {"status", i % 4 == 3 ? "fulfilled" : "pending"}});
    }
    // The outer braces make an object with one key; a single pair of braces would give a
    // two-element array.
    return {{"pending_purchase_orders", orders}};
}

double procurementBenchResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // The figure is in kB, so 153600 is returned as 150.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

void BM_ProcurementGrid(benchmark::State& state) {
    const nlohmann::ordered_json reply = procurementBenchReply();
    for (auto _ : state) {
        ProcurementGridView grid;
        grid.resize(1280, 800);
        grid.setFilterRowVisible(true);
        // Rows go in before the filters are set, so the filters work on a full grid rather than an
        // empty one.
        grid.gridModel()->setRows(pendingPurchaseOrderRows(reply));
        grid.proxy()->setColumnFilter(clinicColumn, QStringLiteral("clinic"));
        grid.proxy()->setColumnFilter(statusColumn, QStringLiteral("pend"));
        grid.show();
        QImage frame(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&frame);
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
    state.counters["rss_mib"] = procurementBenchResidentMiB();
}

void BM_PlainTableViewBaseline(benchmark::State& state) {
    const nlohmann::ordered_json reply = procurementBenchReply();
    for (auto _ : state) {
        QStandardItemModel model(0, 5);
        model.setHorizontalHeaderLabels({"PO Number", "Clinic / Hospital", "Date Issued", "Status", "Actions"});
        for (const auto& order : reply["pending_purchase_orders"]) {
            const bool fulfilled = order["status"] == "fulfilled";
            // The model takes ownership of the items and deletes them when it goes out of scope,
            // so their release is timed too.
            model.appendRow({new QStandardItem(QString::fromStdString(order["po_number"].get<std::string>())),
                             new QStandardItem(QString::fromStdString(order["clinic_name"].get<std::string>())),
                             new QStandardItem(QString::fromStdString(order["date"].get<std::string>())),
                             new QStandardItem(fulfilled ? QStringLiteral("FULFILLED") : QStringLiteral("PENDING")),
                             new QStandardItem(fulfilled ? QStringLiteral("✅ Completed") : QStringLiteral("Fulfill"))});
        }
        // Two columns filtered: the clinic as the first pass, the status over its result.
        QSortFilterProxyModel byClinic;
        // Declared after its source, as each later stage is, so the chain is torn down from the
        // view back to the model.
        byClinic.setSourceModel(&model);
        byClinic.setFilterCaseSensitivity(Qt::CaseInsensitive);
        byClinic.setFilterKeyColumn(clinicColumn);
        byClinic.setFilterFixedString(QStringLiteral("clinic"));
        // A standard proxy filters on one key column, hence a second one for the status. The first
        // drops rows only, so column numbers still hold here.
        QSortFilterProxyModel byStatus;
        byStatus.setSourceModel(&byClinic);
        byStatus.setFilterCaseSensitivity(Qt::CaseInsensitive);
        byStatus.setFilterKeyColumn(statusColumn);
        // Three of five buyers contain "clinic" and three of four orders are pending, so 10,000 ×
        // 3/5 × 3/4 leaves 4,500 rows.
        byStatus.setFilterFixedString(QStringLiteral("pend"));
        QTableView view;
        view.resize(1280, 800);
        view.setModel(&byStatus);
        view.show();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&frame);
        benchmark::DoNotOptimize(byStatus.rowCount());
    }
    // Taken once the last iteration's items, proxies and view are destroyed, with the reply still
    // held.
    state.counters["rss_mib"] = procurementBenchResidentMiB();
}

}  // namespace

BENCHMARK(BM_ProcurementGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableViewBaseline)->Unit(benchmark::kMillisecond);
