// The campaign grid of 2,000 cards (model, card delegate, 3 columns) built, painted and scrolled to its end,
// against a plain QListView of the same 2,000 names.
#include "core/models/campaign.h"
#include "features/marketing/ui/campaign_card_delegate.h"
#include "features/marketing/ui/campaign_list_model.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>

namespace {

constexpr int kCampaigns = 2000;

QList<Campaign> campaigns() {
    QList<Campaign> list;
    list.reserve(kCampaigns);
    for (int i = 0; i < kCampaigns; ++i) {
        Campaign c;
        c.id = i + 1;
        c.name = QStringLiteral("Campaign %1 Cardiology Push").arg(i);
        // Every fifth campaign, from index 0 on, is completed: 400 of the 2,000, so both statuses
        // are painted on each screen of cards.
        c.status = i % 5 ? QStringLiteral("active") : QStringLiteral("completed");
        c.description = QStringLiteral("Door-to-door detailing across Sana'a clinics, wave %1").arg(i);
        c.totalLeads = 30 + i % 70;
        // The total is at least 30 and the converted count at most 29, so no card shows more
        // conversions than leads.
        c.convertedLeads = i % 30;
        c.startDate = QStringLiteral("2026-03-01");
        list.push_back(c);
    }
    return list;
}

// The resident memory of the process in MiB (Linux), for the figures beside the times.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // The kernel writes the figure as padded text in kB; the first word after the label is the
    // number, and dividing by 1024 gives MiB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Paints the whole view once per screenful from the top to the end.
void paintToEnd(QListView& view) {
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    // The loop ends on the bar's position, not on the counter. With a step of 800 and a maximum of
    // 2000 the bar stands at 0, 800, 1600 and 2000; a list that fits has a maximum of 0 and is
    // painted once.
    for (int value = 0;; value += view.viewport()->height()) {
        bar->setValue(std::min(value, bar->maximum()));
        view.render(&frame);
        if (bar->value() >= bar->maximum()) break;
    }
}

void BM_CampaignGridPaint(benchmark::State& state) {
    const QList<Campaign> data = campaigns();
    for (auto _ : state) {
        // The view owns neither model nor delegate, so both are declared before it and outlive it.
        CampaignListModel model;
        CampaignCardDelegate delegate;
        QListView view;
        view.resize(1280, 800);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setSpacing(12);
        delegate.setColumns(3);
        // Three widths of 386 and four gaps of 12 make 1206, which fits the 1280 of the view; a
        // fourth card would not.
        delegate.setCellSize(QSize(386, 266));
        model.setCampaigns(data);
        view.show();
        // The layout is forced here because paintToEnd reads the scroll range, and a range not yet
        // worked out would end it after one paint.
        view.doItemsLayout();
        paintToEnd(view);
    }
    state.counters["rss_mib"] = residentMiB();
}

void BM_PlainCampaignListPaint(benchmark::State& state) {
    QStringList names;
    for (const Campaign& c : campaigns()) names << c.name;
    for (auto _ : state) {
        QStringListModel model(names);
        QListView view;
        view.resize(1280, 800);
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.show();
        view.doItemsLayout();
        paintToEnd(view);
    }
    state.counters["rss_mib"] = residentMiB();
}

}  // namespace

// Benchmarks run in the order they are registered, in one process, so the second memory figure
// includes whatever the first left behind.
BENCHMARK(BM_CampaignGridPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCampaignListPaint)->Unit(benchmark::kMillisecond);
