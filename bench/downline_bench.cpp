// 5,000 downline agents flattened, filtered by a search and painted at 1280x800 by the command matrix's
// downline list, against a plain QListView over a QStandardItemModel and a proxy with the same rows; both report
// the resident memory afterwards.
#include "features/distribution/ui/downline_agent_filter.h"
#include "features/distribution/ui/matrix_downline_tab.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int downlineBenchAgents = 5000;

// A root with 50 regional agents, each with 99 below it in chains of three levels.
std::shared_ptr<const FranchiseAgentNode> downlineBenchTree() {
    qint64 id = 1;
    // The counter is captured by reference, so ids follow the order of creation and a parent's id
    // is lower than those of its children.
    auto agent = [&id](const char* prefix) {
        FranchiseAgentNode node;
        node.id = id;
        node.name = QString::fromLatin1(prefix) + QStringLiteral(" Agent ") + QString::number(id);
        node.phone = QStringLiteral("+96777") + QString::number(1000000 + id);
        node.territory = id % 2 ? QStringLiteral("Aden") : QStringLiteral("Sanaa");
        node.cutPercentage = 10 + double(id % 20);
        node.directSales = 1000.0 * double(id % 97);
        ++id;
        return node;
    };
    FranchiseAgentNode root = agent("Root");
    // A full pass adds 1 + 33 * 3 = 100 agents. The root takes id 1, so the fiftieth pass starts
    // at 4902 and would end at 5001; the checks in the inner loops stop it at 5000, one field
    // agent short.
    while (id <= downlineBenchAgents) {
        FranchiseAgentNode regional = agent("Regional");
        for (int i = 0; i < 33 && id <= downlineBenchAgents; ++i) {
            FranchiseAgentNode area = agent("Area");
            for (int j = 0; j < 2 && id <= downlineBenchAgents; ++j) area.children.push_back(agent("Field"));
            // Children are added before the node is moved into its parent, because the local node
            // is spent after the move. Moving also spares a copy of the whole subtree.
            regional.children.push_back(std::move(area));
        }
        root.children.push_back(std::move(regional));
    }
    return std::make_shared<const FranchiseAgentNode>(std::move(root));
}

double downlineBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    // Without a readable /proc the counter shows 0, which means no figure, not an empty process.
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void downlineBenchPaint(QWidget& widget, QListView* list) {
    // Painting first carries out any layout still pending, so the maximum read below belongs to
    // the rows now shown. The widget and its list are passed apart because the tab paints more
    // than its list; the plain view passes itself as both.
    QPixmap first = widget.grab();
    benchmark::DoNotOptimize(first);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QPixmap last = widget.grab();
    benchmark::DoNotOptimize(last);
}

void BM_DownlineAgentList(benchmark::State& state) {
    const auto tree = downlineBenchTree();
    for (auto _ : state) {
        MatrixDownlineTab tab({});
        tab.resize(1280, 800);
        tab.setTree(tree);
        tab.searchField()->setText(QStringLiteral("area"));
        tab.show();
        downlineBenchPaint(tab, tab.list());
        // An empty list would paint quickly and pass for a good time, so a search without matches
        // marks the run as failed.
        if (tab.filter()->rowCount() == 0) state.SkipWithError("no rows matched");
    }
    state.counters["resident_mb"] = downlineBenchResidentMb();
}

void BM_PlainListViewBaseline(benchmark::State& state) {
    const auto tree = downlineBenchTree();
    for (auto _ : state) {
        QStandardItemModel model;
        // The pointers lead into the shared tree, which stays alive and unchanged through the run.
        std::vector<const FranchiseAgentNode*> stack{tree.get()};
        while (!stack.empty()) {
            const FranchiseAgentNode* node = stack.back();
            stack.pop_back();
            model.appendRow(new QStandardItem(node->name + QStringLiteral(" • ") + node->territory));
            // Children go on the stack last to first, so the first one is popped next. Rows
            // therefore come out as a regional agent, its first area agent, that one's field
            // agents, then the next area agent.
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(&*it);
        }
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        // Only the area agents' names contain this word, so 50 * 33 = 1,650 of the 5,000 rows
        // remain.
        proxy.setFilterFixedString(QStringLiteral("area"));
        QListView list;
        list.setUniformItemSizes(true);
        list.setModel(&proxy);
        list.resize(1280, 800);
        list.show();
        downlineBenchPaint(list, &list);
        if (proxy.rowCount() == 0) state.SkipWithError("no rows matched");
    }
    // The reading is taken after the last view is gone but while the tree is still held, so it
    // includes the tree.
    state.counters["resident_mb"] = downlineBenchResidentMb();
}

}  // namespace

BENCHMARK(BM_DownlineAgentList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListViewBaseline)->Unit(benchmark::kMillisecond);
