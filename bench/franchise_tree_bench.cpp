// The franchise tree of 5,000 agents: the view built over the downline, a query that about 1 % of the agents
// match, every branch opened and the whole painted at 1280 x 800; against a QStandardItemModel of the same
// agents in a QTreeView behind a recursive QSortFilterProxyModel doing the same. Both report resident memory.
#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/ui/franchise_tree_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int franchiseBenchAgents = 5000;
// Every hundredth agent works the territory the query names.
const QString franchiseBenchQuery = QStringLiteral("marib");

// Five children a node, breadth first, so the downline is about six levels deep.
std::shared_ptr<const FranchiseAgentNode> franchiseBenchTree() {
    static const std::shared_ptr<const FranchiseAgentNode> root = [] {
        std::vector<FranchiseAgentNode> nodes(franchiseBenchAgents);
        for (int i = 0; i < franchiseBenchAgents; ++i) {
            FranchiseAgentNode& node = nodes[static_cast<size_t>(i)];
            node.id = i + 1;
            node.name = QStringLiteral("Agent %1 Al-Hakimi").arg(i);
            node.phone = QStringLiteral("+96777%1").arg(1000000 + i);
            node.territory = i % 100 == 7 ? QStringLiteral("Marib") : QStringLiteral("Sanaa District %1").arg(i % 40);
            node.isActive = i % 9 != 0;
            node.cutPercentage = 5 + i % 20;
            node.directSales = 1000.0 * (i % 50);
            node.teamSales = 2500.0 * (i % 30);
        }
        // Children are filled from the last node up, so each is complete before its parent takes it.
        for (int i = franchiseBenchAgents - 1; i > 0; --i) {
            const int parent = (i - 1) / 5;
            auto& siblings = nodes[static_cast<size_t>(parent)].children;
            siblings.insert(siblings.begin(), std::move(nodes[static_cast<size_t>(i)]));
        }
        return std::make_shared<const FranchiseAgentNode>(std::move(nodes.front()));
    }();
    return root;
}

double franchiseBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

void BM_FranchiseTreeView(benchmark::State& state) {
    const auto root = franchiseBenchTree();
    for (auto _ : state) {
        FranchiseTreeView view;
        view.resize(1280, 800);
        view.setRoot(root);
        view.setQueryText(franchiseBenchQuery);
        view.expandAllNodes();
        view.show();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&frame);
        if (view.shownIds().isEmpty()) state.SkipWithError("the query matched nothing");
        benchmark::DoNotOptimize(frame);
    }
    state.counters["resident_mb"] = franchiseBenchResidentMb();
}

void BM_PlainTreeViewBaseline(benchmark::State& state) {
    const auto root = franchiseBenchTree();
    const std::function<QStandardItem*(const FranchiseAgentNode&)> itemOf = [&](const FranchiseAgentNode& node) {
        auto* item = new QStandardItem(node.name);
        // What the search looks through, as the franchise tree's own filter does.
        item->setData(node.name + QLatin1Char(' ') + node.phone + QLatin1Char(' ') + node.territory, Qt::UserRole);
        for (const FranchiseAgentNode& child : node.children) item->appendRow(itemOf(child));
        return item;
    };
    for (auto _ : state) {
        QStandardItemModel model;
        model.appendRow(itemOf(*root));
        QSortFilterProxyModel filter;
        filter.setRecursiveFilteringEnabled(true);
        filter.setFilterRole(Qt::UserRole);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        filter.setSourceModel(&model);
        filter.setFilterFixedString(franchiseBenchQuery);
        QTreeView view;
        view.setModel(&filter);
        view.resize(1280, 800);
        view.expandAll();
        view.show();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&frame);
        if (filter.rowCount() == 0) state.SkipWithError("the query matched nothing");
        benchmark::DoNotOptimize(frame);
    }
    state.counters["resident_mb"] = franchiseBenchResidentMb();
}

BENCHMARK(BM_FranchiseTreeView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTreeViewBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
