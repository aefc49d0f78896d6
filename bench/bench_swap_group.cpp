// Two mouse tools' edits of a big plan from the gesture to the repainted
// window image, on generated plans of 10 000 and 100 000 works: two works in
// the middle of the time-scaled view exchanged by the swap tool, and twenty selected works put into a new group by the
// group tool (its dialog answered with a new group at once). Each iteration edits a fresh copy of the plan, made
// outside the timing; before timing, the edited plan is checked against the same plan recomputed and laid out by the
// whole pass.
#include "plan_generator.h"

#include "commands/command_dialogs.h"
#include "commands/group_cmd.h"
#include "core/draw_mode.h"
#include "dialogs/work/work_group_ctr.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include "bench_app.h"
#include "bench_edit_harness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

TPosition2D MiddleOf(const Tedge& work)
{
    const TPoint* p = work.GetDrawnPoints();
    return TPosition2D((p[1].x + p[2].x) / 2.0, p[1].y);
}

// Real works from the middle of the plan by start whose lines are long
// enough to grab, as indices into GetWorksByStart.
std::vector<std::size_t> GrabbableWorks(const Tpertgra& plan, std::size_t count)
{
    const std::vector<Tedge*> works = plan.GetWorksByStart();
    std::vector<std::size_t> chosen;
    for (std::size_t i = works.size() / 2; i < works.size() && chosen.size() < count; ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && !works[i]->IsMilestone() && p[2].x - p[1].x > 30) chosen.push_back(i);
    }
    return chosen;
}

void BM_SwapToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<std::size_t> pair = GrabbableWorks(*pristine, 2);
    if (pair.size() < 2) {
        state.SkipWithError("no two works to swap");
        return;
    }
    // What the tool does once the second work is picked and the question is
    // answered yes. The generated plans' works share one row and overlap, so
    // the picks themselves cannot reach two chosen works by their points.
    const auto swap = [&](Tpertgra& plan, TPosition2D& at) {
        const std::vector<Tedge*> works = plan.GetWorksByStart();
        at = MiddleOf(*works[pair[1]]);
        if (!works[pair[0]]->SwapWith(works[pair[1]], &plan)) return false;
        plan.SetModified(true);
        plan.Refresh(TPertDrawMode());
        return true;
    };
    // Swapping exchanges the works' data: the node numbers stay.
    bench::TimeEditToScreen(state, *pristine, swap, {.keepNumbers = true});
}

void BM_GroupToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<std::size_t> chosen = GrabbableWorks(*pristine, 20);
    const auto group = [&](Tpertgra& plan, TPosition2D& at) {
        const std::vector<Tedge*> works = plan.GetWorksByStart();
        plan.ClearSelection();
        for (std::size_t i : chosen) plan.AddToSelection(works[i]);
        at = MiddleOf(*works[chosen.front()]);
        TScriptedCommandDialogs dialogs;
        dialogs.GroupDialog = [](Tpertgra& p) {
            TWorkfenzufmCtr ctr(&p);
            ctr.Load();
            ctr.NewGroup();
            return ctr.SetCurrentGroupName(u"甲") && ctr.Ok(0);
        };
        TFenLeiCmd tool;
        return tool.DblClick(&plan, TPertDrawMode()) == 1;
    };
    // Grouping numbers the works anew; the node numbers stay.
    bench::TimeEditToScreen(state, *pristine, group, {.keepNumbers = true});
}

} // namespace

BENCHMARK(BM_SwapToScreen)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupToScreen)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
