// The network checks of the document window on generated plans of 1 000 to
// 100 000 works: start and end nodes, the overlap search (every work of a
// row against the others) and the redundant dummy works (a path search per
// dummy work). Works get rows from a fixed random draw spread wide enough
// that most do not overlap, so the search walks the whole plan.
#include "plan_generator.h"

#include <benchmark/benchmark.h>

#include <random>

static std::unique_ptr<Tpertgra> PlanWithRows(int works)
{
    auto plan = GenerateLayeredPlan(works);
    std::mt19937 rng(5);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) w->SetRow(static_cast<double>(rng() % static_cast<unsigned>(works)));
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    return plan;
}

static void BM_StartAndEndNodes(benchmark::State& state)
{
    auto plan = PlanWithRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plan->GetStartNodes().size());
        benchmark::DoNotOptimize(plan->GetEndNodes().size());
    }
}
BENCHMARK(BM_StartAndEndNodes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_FindOverlappingWorkLine(benchmark::State& state)
{
    auto plan = PlanWithRows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(plan->FindOverlappingWorkLine());
}
BENCHMARK(BM_FindOverlappingWorkLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_FindRedundantDummyWorks(benchmark::State& state)
{
    auto plan = PlanWithRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto list = plan->FindRedundantDummyWorks();
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["found"] = static_cast<double>(plan->FindRedundantDummyWorks().size());
}
BENCHMARK(BM_FindRedundantDummyWorks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
