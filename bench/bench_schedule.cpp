// Full recalculation (topological order, numbering, forward and backward pass,
// critical marks) and cloning of generated plans of 1 000 to 100 000 works,
// plain and as undo snapshots are cloned.
#include "bench_growth.h"
#include "plan_generator.h"

#include "file/plan_file.h"
#include "plan/flat_schedule.h"
#include "platform/object_pool.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

// The same after each change of the network, as every edit meets it: a
// duration set to its own value stands for the change (the passes read the
// network afresh) and leaves every result as it was. Checked first against
// the plain passes.
static void BM_RecalculateAfterChange(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    std::unique_ptr<Tpertgra> plain(plan->Clone());
    flatschedule::SetEnabled(false);
    plain->SortTopologically();
    plain->CalculateTimes();
    flatschedule::SetEnabled(true);
    plan->SortTopologically();
    plan->CalculateTimes();
    if (!plan->IsEqual(plain.get())) {
        state.SkipWithError("the passes differ from the plain ones");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        Tedge* w = works[next++ % works.size()];
        w->SetDuration(w->GetDuration());
        plan->SortTopologically();
        plan->CalculateTimes();
        benchmark::DoNotOptimize(plan->GetMaxNodeEarliest());
    }
}
BENCHMARK(BM_RecalculateAfterChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Heap in use plus the cells the object pools gave out.
static std::size_t BytesInUse() { return mallinfo2().uordblks + TObjectPool::TotalBytesInUse(); }

// Clones the plan once an iteration; the counter is the heap one clone holds, per work.
static void CloneEachIteration(benchmark::State& state, const Tpertgra& plan)
{
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = BytesInUse();
        std::unique_ptr<Tpertgra> copy(plan.Clone());
        held = BytesInUse() - before;
        benchmark::DoNotOptimize(copy.get());
    }
    state.counters["bytes_per_work"] = static_cast<double>(held) / static_cast<double>(state.range(0));
}

static void BM_Clone(benchmark::State& state)
{
    CloneEachIteration(state, *GenerateLayeredPlan(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Clone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An undo snapshot handed out again: the clone that takes the snapshot's
// schedule, checked against the plain clone before it is timed.
static void BM_CloneSnapshot(benchmark::State& state)
{
    const std::unique_ptr<Tpertgra> snapshot(GenerateLayeredPlan(static_cast<int>(state.range(0)))->Clone());
    const std::unique_ptr<Tpertgra> plain(snapshot->Clone());
    const std::unique_ptr<Tpertgra> fast(snapshot->CloneScheduled());
    if (!fast->IsEqual(plain.get())) {
        state.SkipWithError("the scheduled clone differs from the plain one");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<Tpertgra> copy(snapshot->CloneScheduled());
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CloneSnapshot)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A plan as undo meets it: read from its file, whose every work stores its
// resource rows.
static void BM_CloneOpened(benchmark::State& state)
{
    const std::string path = "/tmp/pertplan-bench-clone-" + std::to_string(::getpid()) + ".prt";
    TPertHeader(GenerateLayeredPlan(static_cast<int>(state.range(0))).get()).SaveToFile(path);
    Tpertgra plan;
    const bool opened = TPertHeader(&plan).LoadFromFile(path);
    std::remove(path.c_str());
    if (!opened) {
        state.SkipWithError("open failed");
        return;
    }
    CloneEachIteration(state, plan);
}
BENCHMARK(BM_CloneOpened)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWithGrowthReport(argc, argv); }
