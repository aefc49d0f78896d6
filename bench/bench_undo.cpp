// Undo history on generated plans of 10 000 and 100 000 works: recording a
// change (the copy an edit waits for, and with it the work left for later)
// and stepping back (a fresh clone of the snapshot), without painting.
#include "app/undo_history.h"
#include "bench/plan_generator.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>

static void BM_UndoPush(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    TUndoHistory history;
    for (auto _ : state) history.Push(*plan);
    state.SetLabel(std::to_string(state.range(0)) + " works");
}
BENCHMARK(BM_UndoPush)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The push and what it leaves for the window's idle moment (the snapshot's
// numbering and recalculation, the oldest snapshot destroyed): the whole work
// of recording a change, with the history full.
static void BM_UndoPushAndFinish(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    TUndoHistory history;
    while (history.Count() <= TUndoHistory::kMaxEarlier) history.Push(*plan);
    history.FinishPending();
    for (auto _ : state) {
        history.Push(*plan);
        history.FinishPending();
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
}
BENCHMARK(BM_UndoPushAndFinish)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_UndoStep(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    TUndoHistory history;
    history.Push(*plan);
    history.Push(*plan);
    // The step hands out the snapshot with its schedule copied; it must be the
    // plan a plain clone, numbered and recalculated afresh, gives.
    {
        const std::unique_ptr<Tpertgra> stepped = history.Undo(*plan);
        const std::unique_ptr<Tpertgra> plain(history.Snapshot(history.Position())->Clone());
        plain->SetViewKind(stepped->GetViewKind());
        plain->SetDocumentState(stepped->GetDocumentState());
        if (!stepped->IsEqual(plain.get())) {
            state.SkipWithError("the step differs from a plain clone of its snapshot");
            return;
        }
        (void)history.Redo(*plan);
    }
    bool back = true;
    for (auto _ : state) {
        // The window swaps the clone in and destroys the plan it replaced.
        std::unique_ptr<Tpertgra> installed = back ? history.Undo(*plan) : history.Redo(*plan);
        plan.reset(installed.release());
        back = !back;
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
}
BENCHMARK(BM_UndoStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
