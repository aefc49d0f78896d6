// Full recalculation (topological order, numbering, forward and backward pass,
// critical marks) and cloning of generated plans of 1 000 to 100 000 works.
#include "plan_generator.h"

#include <benchmark/benchmark.h>

static void BM_Recalculate(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plan->SortTopologically();
        plan->CalculateTimes();
        benchmark::DoNotOptimize(plan->GetMaxNodeEarliest());
    }
    state.counters["end"] = plan->GetMaxNodeEarliest();
}
BENCHMARK(BM_Recalculate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_Clone(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<Tpertgra> copy(plan->Clone());
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_Clone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
