// The pipeline board over 10,000 leads: the screen built with its list and its six stage columns, the list
// painted at its top and again scrolled to its end, and the columns painted, against a plain QListView of the same
// 10,000 titles painted the same way. Both report the resident memory afterwards.
#include "core/models/lead.h"
#include "core/network/api_client.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/pipeline_board_screen.h"
#include "features/marketing/ui/pipeline_board_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int pipelineBenchLeads = 10000;

const char* const pipelineBenchStages[] = {"new", "contacted", "demo", "negotiating", "won", "lost"};

const QList<Lead>& pipelineBenchLeadList() {
    static const QList<Lead> leads = [] {
        QList<Lead> list;
        list.reserve(pipelineBenchLeads);
        for (int i = 0; i < pipelineBenchLeads; ++i) {
            Lead lead;
            lead.id = QString::number(i + 1);
            lead.facilityName = QStringLiteral("Al-Noor Family Clinic %1").arg(i);
            lead.phyName = QStringLiteral("Dr. Ahmed Saleh %1").arg(i);
            lead.phoneNumber = QStringLiteral("+96777%1").arg(1000000 + i);
            lead.pipelineStage = QString::fromLatin1(pipelineBenchStages[i % 6]);
            lead.classification = QString(QLatin1Char("ABC"[i % 3]));
            lead.leadScore = i % 101;
            lead.specialtyCategory = QStringLiteral("cardiology");
            list.push_back(std::move(lead));
        }
        return list;
    }();
    return leads;
}

double pipelineBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The first screenful, then the list scrolled to its end and painted there.
void pipelineBenchPaintToEnd(QListView& view, QImage& frame) {
    view.render(&frame);
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->maximum());
    view.render(&frame);
}

void BM_PipelineBoardPaint(benchmark::State& state) {
    // The screen never sends: the loads it starts after its first frame are not reached without an event loop.
    auto repository = std::make_shared<MarketingRepository>(
        std::make_shared<ApiClient>(ApiClientOptions{.serverOrigin = QStringLiteral("http://127.0.0.1:9")}));
    MarketingWorkspaceState initial;
    initial.leads = pipelineBenchLeadList();
    for (auto _ : state) {
        auto workspace = std::make_shared<MarketingWorkspaceController>(repository, initial);
        PipelineBoardScreen screen(workspace);
        screen.resize(1280, 800);
        screen.show();
        QImage frame(screen.size(), QImage::Format_ARGB32_Premultiplied);
        pipelineBenchPaintToEnd(*screen.listView(), frame);
        screen.setViewMode(PipelineBoardScreen::ViewMode::kanban);
        // The screen's own render() draws a workspace state; this is the widget's painting.
        static_cast<QWidget&>(screen).render(&frame);
        if (screen.leadModel()->rowCount() != pipelineBenchLeads) state.SkipWithError("the leads did not arrive");
        benchmark::DoNotOptimize(frame);
    }
    state.counters["resident_mb"] = pipelineBenchResidentMb();
}

void BM_PlainLeadListPaint(benchmark::State& state) {
    QStringList titles;
    titles.reserve(pipelineBenchLeads);
    for (const Lead& lead : pipelineBenchLeadList()) titles << lead.facilityName;
    for (auto _ : state) {
        QStringListModel model(titles);
        QListView view;
        view.setModel(&model);
        view.resize(1280, 800);
        view.show();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        pipelineBenchPaintToEnd(view, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["resident_mb"] = pipelineBenchResidentMb();
}

BENCHMARK(BM_PipelineBoardPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLeadListPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
