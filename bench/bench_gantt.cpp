// The Gantt view on generated plans (default columns, child plans, split works):
// the row rebuild with cell texts, wrapping and merged cells, and the look-up
// of the row under a point.
#include "bench/gantt_plan_generator.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Text is measured with the screen's fonts, which need the application object.
void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "bench_gantt";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

void BM_RebuildGanttRows(benchmark::State& state)
{
    EnsureGuiApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    // The refresh after an edit: the texts were measured by the rebuild before.
    plan->RebuildGanttRows();
    for (auto _ : state) {
        plan->RebuildGanttRows();
        benchmark::DoNotOptimize(plan->GetGantt()->mergedCells.data());
    }
    state.counters["rows"] = plan->GetGantt()->rows.GetCount();
}
BENCHMARK(BM_RebuildGanttRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowAtY(benchmark::State& state)
{
    EnsureGuiApp();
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
BENCHMARK(BM_RowAtY)->Arg(100000);

} // namespace
