// The split dialog's OK on generated plans of 10 000 and 100 000 works: a work
// near the middle split after one day, and the two segments merged back, by
// turns, each from the release of OK to the recalculated and laid-out plan,
// and to the repainted picture of the window around the work.
//
// Before the timing, the plan after a split and after the merge that follows
// is compared with a copy of it recomputed and laid out by the whole passes
// (a copy is numbered and calculated anew): equal plans, equal pictures.
#include "plan_generator.h"

#include "bench_app.h"
#include "core/draw_mode.h"
#include "dialogs/work/split_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>
#include <QImage>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<Tpertgra> LaidOutPlan(int works)
{
    auto plan = GenerateLayeredPlan(works);
    plan->SetViewKind(1);
    plan->RenumberAndRecalculate();
    plan->UpdateNodeTimes();
    plan->Refresh(TPertDrawMode());
    return plan;
}

Tedge* WorkAt(const Tpertgra& plan, std::size_t index)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return index < works.size() ? works[index] : nullptr;
}

// The index (in GetWorks order) of a work of two days or more near the middle
// of the plan; the size of the plan's works when there is none.
std::size_t ChooseWork(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (std::size_t i = works.size() / 2; i < works.size(); ++i)
        if (!works[i]->IsDummy() && works[i]->GetDuration() >= 2.0) return i;
    return works.size();
}

// The dialog's OK: the work split after one day, or merged with its next
// segment. False when the dialog refused.
bool SplitOrMerge(Tpertgra& plan, Tedge* work, bool split)
{
    if (split) {
        TFenduanfmCtr ctr(0, 0, work, &plan);
        ctr.ScrollPos = 1;
        ctr.Hour = 0;
        ctr.Change();
        return ctr.Ok();
    }
    TFenduanfmCtr ctr(work, &plan);
    ctr.Selected = TFenduanfmCtr::Choice::Merge;
    return ctr.Ok();
}

TPosition2D Around(const Tedge* w) { return w->GetStartNode()->GetPosition(); }

// The plan after each OK against a copy recomputed and laid out by the whole
// passes: equal plans, equal pictures.
bool MatchesWholePass(const Tpertgra& pristine, std::size_t index)
{
    std::unique_ptr<Tpertgra> edited(pristine.Clone());
    edited->SetViewKind(pristine.GetViewKind());
    edited->Refresh(TPertDrawMode());
    Tedge* work = WorkAt(*edited, index);
    for (bool split : {true, false}) {
        if (!SplitOrMerge(*edited, work, split)) return false;
        std::unique_ptr<Tpertgra> whole(edited->Clone());
        whole->SetViewKind(edited->GetViewKind());
        whole->Refresh(TPertDrawMode());
        QImage a(1920, 1080, QImage::Format_RGB32), b(1920, 1080, QImage::Format_RGB32);
        bench::RepaintAround(*edited, a, Around(work));
        bench::RepaintAround(*whole, b, Around(work));
        if (!whole->IsEqual(edited.get()) || a != b) return false;
    }
    return true;
}

void SplitAndMerge(benchmark::State& state, bool toScreen)
{
    bench::EnsureGuiApp();
    const auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const std::size_t index = ChooseWork(*plan);
    Tedge* work = WorkAt(*plan, index);
    if (!work) {
        state.SkipWithError("no work of two days");
        return;
    }
    if (!MatchesWholePass(*plan, index)) {
        state.SkipWithError("the split or the merge differs from the whole pass");
        return;
    }
    QImage image = bench::WindowPicture();
    bool split = true;
    for (auto _ : state) {
        if (!SplitOrMerge(*plan, work, split)) state.SkipWithError("refused");
        if (toScreen) bench::RepaintAround(*plan, image, Around(work));
        benchmark::ClobberMemory();
        split = !split;
    }
    state.counters["works"] = static_cast<double>(state.range(0));
}

void BM_SplitAndMerge(benchmark::State& state) { SplitAndMerge(state, false); }
void BM_SplitAndMergeToScreen(benchmark::State& state) { SplitAndMerge(state, true); }

} // namespace

BENCHMARK(BM_SplitAndMerge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndMergeToScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
