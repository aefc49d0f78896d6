// The Gantt view on generated plans (default columns, child plans, split works):
// the row rebuild with cell texts, wrapping and merged cells, and the look-up
// of the row under a point.
#include "bench/bench_growth.h"
#include "bench/gantt_plan_generator.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdlib>

namespace {

void BM_RebuildGanttRows(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    // The refresh after an edit: the texts were measured by the rebuild before.
    plan->RebuildGanttRows();
    for (auto _ : state) {
        plan->RebuildGanttRows();
        benchmark::DoNotOptimize(plan->GetGantt()->mergedCells.size());
    }
    state.counters["rows"] = plan->GetGantt()->rows.GetCount();
}
BENCHMARK(BM_RebuildGanttRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowAtY(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    plan->RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    const double top = plan->GetGantt()->GetChartTop();
    const double bottom = top + plan->GetGantt()->GetRowsHeight(0, rows.GetCount() - 1);
    rows.FindRowAtY(top); // the index is built once after a rebuild
    double y = top;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.FindRowAtY(y));
        y += 997.3;
        if (y > bottom) y = top + (y - bottom);
    }
}
BENCHMARK(BM_RowAtY)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

namespace {

// The bar under the mouse: the row by its running bottom, the bars of that row
// measured on a screen canvas.
void BM_HitTestBar(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    plan->RebuildGanttRows();
    const Tgantt& gantt = *plan->GetGantt();
    const int count = gantt.rows.GetCount();
    int i = 0;
    for (auto _ : state) {
        const TGanttEdgeRow& row = *gantt.rows.GetItem(i);
        const TPosition2D p(gantt.GetChartLeft() + 30, row.GetPosition().y + row.GetHeight() / 2);
        int index = -1;
        benchmark::DoNotOptimize(gantt.HitTestBar(*plan, p, index));
        i = (i + 7919) % count;
    }
}
BENCHMARK(BM_HitTestBar)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- painting the visible rows ----
#include "platform/qt/qt_canvas.h"

#include <QImage>

namespace {

// The whole Gantt view painted into a 1920 x 1080 screen image scrolled to a
// place in the chart (range 1 in percent; 0: the top, 50: the middle rows):
// frame, table, rows, bars, texts and title through the Qt canvas, with the
// relation lines when range 2 is 1 (a new plan has them off).
void BM_PaintVisibleRows(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    Tgantt& gantt = *plan->GetGantt();
    gantt.ganttSet.ShowLinkLines = static_cast<std::int32_t>(state.range(2));
    plan->RebuildGanttRowsAndHeader(0);
    plan->UpdateTimeAxis();
    QImage image(1920, 1080, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    const double content = plan->GetContentHeight(kOutputScreen);
    mode.OriginY = static_cast<double>(state.range(1)) / 100.0 * content;
    mode.ApplyZoomToCanvas();
    for (auto _ : state) {
        image.fill(Qt::black);
        gantt.Draw(mode, *plan);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = gantt.rows.GetCount();
}
BENCHMARK(BM_PaintVisibleRows)
    ->Args({1000, 50, 0})
    ->Args({10000, 50, 0})
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 50, 0})
    ->Args({1000, 50, 1})
    ->Args({10000, 50, 1})
    ->Args({100000, 50, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunWithGrowthReport(argc, argv); }
