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
#include "model/vertex.h"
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

// Where a work stands in a plan: its start node's index and its place in that
// node's list of leaving works. A copy keeps its nodes and their lists in the
// same order, so the place finds the same work in every copy without sorting
// the copy's works again: the planner has picked the works before the edit,
// and finding them is no part of what is timed.
struct TWorkPlace {
    std::size_t node = 0;
    std::size_t position = 0;
};

Tedge* WorkAt(const Tpertgra& plan, const TWorkPlace& place)
{
    Tedge* w = plan.nodes[place.node]->GetFirstWork();
    for (std::size_t k = 0; k < place.position; ++k) w = w->GetNextWork();
    return w;
}

// Real works from the middle of the plan by start whose lines are long
// enough to grab, by their places.
std::vector<TWorkPlace> GrabbableWorks(const Tpertgra& plan, std::size_t count)
{
    const std::vector<Tedge*> works = plan.GetWorksByStart();
    std::vector<Tedge*> chosen;
    for (std::size_t i = works.size() / 2; i < works.size() && chosen.size() < count; ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && !works[i]->IsMilestone() && p[2].x - p[1].x > 30) chosen.push_back(works[i]);
    }
    std::vector<TWorkPlace> places(chosen.size());
    for (std::size_t n = 0; n < plan.nodes.size(); ++n) {
        std::size_t position = 0;
        for (const Tedge* w = plan.nodes[n]->GetFirstWork(); w; w = w->GetNextWork(), ++position)
            for (std::size_t c = 0; c < chosen.size(); ++c)
                if (chosen[c] == w) places[c] = {n, position};
    }
    return places;
}

void BM_SwapToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<TWorkPlace> pair = GrabbableWorks(*pristine, 2);
    if (pair.size() < 2) {
        state.SkipWithError("no two works to swap");
        return;
    }
    // What the tool does once the second work is picked and the question is
    // answered yes. The generated plans' works share one row and overlap, so
    // the picks themselves cannot reach two chosen works by their points.
    const auto swap = [&](Tpertgra& plan, TPosition2D& at) {
        Tedge* first = WorkAt(plan, pair[0]);
        Tedge* second = WorkAt(plan, pair[1]);
        at = MiddleOf(*second);
        if (!first->SwapWith(second, &plan)) return false;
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
    const std::vector<TWorkPlace> chosen = GrabbableWorks(*pristine, 20);
    const auto group = [&](Tpertgra& plan, TPosition2D& at) {
        plan.ClearSelection();
        for (const TWorkPlace& place : chosen) plan.AddToSelection(WorkAt(plan, place));
        at = MiddleOf(*WorkAt(plan, chosen.front()));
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
