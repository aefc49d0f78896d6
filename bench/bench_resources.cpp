// The resource usage table and the workbooks on a generated plan of 10 000
// works using 300 resources over three years: the table by day and by month,
// the by-day table written as an .xlsx file, and the Gantt table of 10 000
// rows written as a workbook.
#include "gantt_plan_generator.h"
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/usage_table.h"
#include "resources/work_resources.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Times building and saving usage tables, and saving a Gantt table. The usage benchmarks share one
// plan, made on first use and kept for the whole run, so none of them may change it; the Gantt
// benchmark generates its own. Setup and the row and column counts stay outside the timed loops.
constexpr int kWorks = 10000;
constexpr int kResources = 300;
constexpr double kThreeYears = 3 * 365.0;

void EnsureApp()
{
    // QGuiApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "bench_resources";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // Must run before the constructor, which picks the platform plugin. The last argument 0
        // keeps a value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Every work but the dummies uses one to three of the resources, by total or per day.
Tpertgra& ResourcePlan()
{
    // Built once, on the first call. Each usage benchmark makes that call before its loop, so
    // generation is not timed.
    static std::unique_ptr<Tpertgra> plan = [] {
        auto p = GenerateLayeredPlan(kWorks);
        // The fixed seed gives the same draws on every run, so timings stay comparable. Adding or
        // reordering rng() calls changes the whole plan.
        std::mt19937 rng(7);
        std::vector<Tedge*> works;
        p->GetWorks(works);
        TPertHeader header(p.get());
        for (Tedge* work : works) {
            if (work->IsDummy()) continue;
            std::vector<TWorkRes> rows;
            // The remainder is 0 to 2, so a work gets one to three rows.
            const int count = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < count; ++i) {
                TWorkRes row;
                // Names run from R0 to R299. Rows are drawn independently, so one work may name
                // the same resource twice.
                row.GetRecSource().NameSpec = "R" + std::to_string(rng() % kResources);
                row.GetRecSource().Unit = "t";
                row.GetRecSource().Amount = 1 + rng() % 50;
                row.SetMeasureMode(static_cast<std::int32_t>(rng() % 2));
                rows.push_back(row);
            }
            TWorkReslist list;
            list.SetItems(rows);
            header.SetWorkResources(work->GetWorkdata(), list);
        }
        return p;
    }();
    return *plan;
}

TUsageOptions ThreeYears(int mode)
{
    // The range starts with the project and ends 3 * 365 = 1095 days later, with no leap day
    // counted.
    const TDateTime start = ResourcePlan().GetProjectStartDate();
    return {mode, start, start + kThreeYears, true, true};
}

void BM_UsageTableByDay(benchmark::State& state)
{
    Tpertgra& plan = ResourcePlan();
    for (auto _ : state) benchmark::DoNotOptimize(BuildUsageTable(plan, ThreeYears(kUsageByDay)));
    // Built once more after the loop, untimed, just to read its size for the counters.
    const TUsageTable table = BuildUsageTable(plan, ThreeYears(kUsageByDay));
    state.counters["rows"] = static_cast<double>(table.Body.size());
    state.counters["columns"] = table.ColumnCount();
}
BENCHMARK(BM_UsageTableByDay)->Unit(benchmark::kMillisecond);

void BM_UsageTableByMonth(benchmark::State& state)
{
    Tpertgra& plan = ResourcePlan();
    for (auto _ : state) benchmark::DoNotOptimize(BuildUsageTable(plan, ThreeYears(kUsageByMonth)));
}
BENCHMARK(BM_UsageTableByMonth)->Unit(benchmark::kMillisecond);

void BM_UsageWorkbookByDay(benchmark::State& state)
{
    // Built before the loop, so only the writing is timed.
    const TUsageTable table = BuildUsageTable(ResourcePlan(), ThreeYears(kUsageByDay));
    const std::string path = (std::filesystem::temp_directory_path() / "bench_resources_usage.xlsx").string();
    for (auto _ : state)
        if (!SaveUsageTable(table, path)) state.SkipWithError("the workbook was not written");
    std::filesystem::remove(path);
}
BENCHMARK(BM_UsageWorkbookByDay)->Unit(benchmark::kMillisecond);

void BM_GanttTableWorkbook(benchmark::State& state)
{
    // Comes before the plan is laid out, since Qt's font classes need an application object.
    EnsureApp();
    auto plan = GenerateGanttPlan(kWorks);
    plan->SetViewKind(0);
    plan->Refresh(TPertDrawMode());
    // Refers into the plan, which must stay alive until the last save.
    const Tgantt& gantt = *plan->GetGantt();
    const std::string path = (std::filesystem::temp_directory_path() / "bench_resources_gantt.xlsx").string();
    for (auto _ : state)
        if (!gantt.SaveTableWorkbook(path)) state.SkipWithError("the workbook was not written");
    state.counters["rows"] = gantt.rows.GetCount();
    std::filesystem::remove(path);
}
BENCHMARK(BM_GanttTableWorkbook)->Unit(benchmark::kMillisecond);

} // namespace
