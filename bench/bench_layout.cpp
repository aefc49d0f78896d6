// Layout of generated plans of 1 000 to 100 000 works: the refresh of the
// time-scaled view (spacing pass, placing every node and work, time axis) and
// the logical layout. Works get rows from a fixed random draw, so nodes of
// one time meet on rows and the spacing pass has work to do.
#include "plan_generator.h"

#include "bench/bench_growth.h"

#include "netview/logical_layout.h"

#include <benchmark/benchmark.h>

#include <random>

static std::unique_ptr<Tpertgra> PlanWithRows(int works, int viewKind)
{
    auto plan = GenerateLayeredPlan(works);
    std::mt19937 rng(3);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) w->SetRow(rng() % 40);
    plan->UpdateNodeRows();
    plan->SetViewKind(viewKind);
    return plan;
}

static void BM_TimeScaledRefresh(benchmark::State& state)
{
    auto plan = PlanWithRows(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        plan->ArrangeRows();
        plan->PlaceWorks(1.0);
        plan->UpdateTimeAxis();
        benchmark::DoNotOptimize(plan->displacements.size());
    }
    state.counters["records"] = static_cast<double>(plan->displacements.size());
}
BENCHMARK(BM_TimeScaledRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Placing the nodes and works alone, on a laid-out plan: the generated plan's
// works lie in memory in the order they were drawn at random, its clone's (as
// an undo step or an opened file has them) in the order of the node walk.
static void BM_PlaceWorks(benchmark::State& state, bool cloned)
{
    std::unique_ptr<Tpertgra> plan = PlanWithRows(static_cast<int>(state.range(0)), 1);
    if (cloned) {
        plan.reset(plan->Clone());
        plan->SetViewKind(1);
    }
    plan->ArrangeRows();
    for (auto _ : state) {
        plan->PlaceWorks(1.0);
        benchmark::DoNotOptimize(plan->nodes.front()->GetPosition());
    }
}
BENCHMARK_CAPTURE(BM_PlaceWorks, generated, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaceWorks, cloned, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The rows the nodes take from their works, as every refresh begins.
static void BM_NodeRows(benchmark::State& state, bool cloned)
{
    std::unique_ptr<Tpertgra> plan = PlanWithRows(static_cast<int>(state.range(0)), 1);
    if (cloned) plan.reset(plan->Clone());
    for (auto _ : state) {
        plan->UpdateNodeRows();
        benchmark::DoNotOptimize(plan->nodes.front()->GetRow());
    }
}
BENCHMARK_CAPTURE(BM_NodeRows, generated, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NodeRows, cloned, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LogicalLayout(benchmark::State& state)
{
    auto plan = PlanWithRows(static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        Tlogicpert(10).Arrange(*plan, 1.0);
        benchmark::DoNotOptimize(plan->displacements.size());
    }
    state.counters["records"] = static_cast<double>(plan->displacements.size());
}
BENCHMARK(BM_LogicalLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWithGrowthReport(argc, argv); }
