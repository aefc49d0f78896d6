// The mouse tools' edits of a big plan from the gesture to the repainted
// window image, on generated plans of 10 000 and 100 000 works: a work edited
// by double-click (the edit tool with its dialog answered at once), a work
// deleted from the pop-up menu (its dialog answered at once), twenty copied
// works pasted below the network, twenty copied works put in place of a
// work by the replace tool, twenty copied works pasted after a row in the
// middle of a Gantt chart, and the work of a row there deleted from the
// pop-up menu of the Gantt chart. Each iteration edits a fresh copy of the plan,
// made outside the timing; before timing, the edited plan is checked against
// the same plan recomputed and laid out by the whole pass.
#include "gantt_plan_generator.h"
#include "plan_generator.h"

#include "bench_app.h"
#include "bench_edit_harness.h"

#include "commands/command_dialogs.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/import_cmd.h"
#include "core/draw_mode.h"
#include "dialogs/work/delete_ctr.h"
#include "dialogs/work/worktable_ctr.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>
#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where a work sits: its start node's index in the plan's node list and its
// place in that node's chain of works. A copy keeps both, so the same edit
// applies to every copy of the plan, and finding the work there is no part
// of the edit (a sort of all works by start would be).
struct TWorkPlace {
    std::size_t node = 0;
    int inChain = 0;
};

TWorkPlace PlaceOf(const Tpertgra& plan, const Tedge* work)
{
    TWorkPlace place;
    for (std::size_t i = 0; i < plan.nodes.size(); ++i)
        if (plan.nodes[i].get() == work->GetStartNode()) place.node = i;
    for (const Tedge* w = work->GetStartNode()->GetFirstWork(); w && w != work; w = w->GetNextWork()) ++place.inChain;
    return place;
}

Tedge* WorkAt(const Tpertgra& plan, const TWorkPlace& place)
{
    Tedge* w = plan.nodes[place.node]->GetFirstWork();
    for (int i = 0; i < place.inChain; ++i) w = w->GetNextWork();
    return w;
}

// What a tool acts on, so that the same edit applies to every copy of the plan.
using TToolEdit = std::function<bool(Tpertgra&, const TWorkPlace& work, const Tpertgra& copied, TPosition2D& at)>;

// A work in the middle of the plan whose line is long enough to grab.
std::size_t ChooseWork(const std::vector<Tedge*>& works)
{
    for (std::size_t i = works.size() / 2; i < works.size(); ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && p[2].x - p[1].x > 30) return i;
    }
    return works.size() / 2;
}

TPosition2D MiddleOf(const Tedge& work)
{
    const TPoint* p = work.GetDrawnPoints();
    return TPosition2D((p[1].x + p[2].x) / 2.0, p[1].y);
}

// Twenty works that follow one another by start from the chosen one, copied
// as the copy action copies them.
std::unique_ptr<Tpertgra> CopyOfTwentyWorks(const std::vector<Tedge*>& works, std::size_t from)
{
    from = std::min(from, works.size() - 20);
    return std::make_unique<Tpertgra>(std::vector<Tedge*>(works.begin() + from, works.begin() + from + 20));
}

bool EditByDoubleClick(Tpertgra& plan, const TWorkPlace& place, const Tpertgra&, TPosition2D& at)
{
    Tedge* work = WorkAt(plan, place);
    at = MiddleOf(*work);
    const std::u16string longer = platform::Utf8ToUtf16(std::to_string(static_cast<int>(work->GetDuration()) + 3));
    TScriptedCommandDialogs dialogs;
    dialogs.WorkDialog = [&](TWorktablefmCtr& ctr) {
        ctr.SetUpForm();
        ctr.Fields.UserSetDurationText(longer);
        return ctr.Ok().Closed;
    };
    TEditCmd command;
    command.SetCurPoint(at.x, at.y);
    return command.DblClick(&plan, TPertDrawMode()) == 1;
}

bool DeleteFromThePopup(Tpertgra& plan, const TWorkPlace& place, const Tpertgra&, TPosition2D& at)
{
    Tedge* work = WorkAt(plan, place);
    at = work->GetStartNode()->GetPosition();
    TScriptedCommandDialogs dialogs;
    dialogs.DeleteDialog = [](TDeletefmCtr& ctr) { return ctr.Ok(); };
    if (TDeleteCmd().DeleteWorks(&plan, {work}) != 1) return false;
    plan.RecalculateAndRefresh(TPertDrawMode());
    return true;
}

bool PasteBelow(Tpertgra& plan, const TWorkPlace& place, const Tpertgra& copied, TPosition2D& at)
{
    double bottom = 0;
    for (const auto& v : plan.nodes) bottom = std::max(bottom, v->GetPosition().y);
    at = TPosition2D(MiddleOf(*WorkAt(plan, place)).x, bottom + 2 * plan.GetRowHeight());
    return TimportCmd::Paste(&plan, plan.WorkAtPoint(at), at, &plan, &copied) == 1;
}

bool ReplaceByDoubleClick(Tpertgra& plan, const TWorkPlace& place, const Tpertgra& copied, TPosition2D& at)
{
    Tedge* work = WorkAt(plan, place);
    at = MiddleOf(*work);
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    TimportCmd command([&copied] { return &copied; });
    command.MouseDown(&plan, kMouseLeft, at, TPertDrawMode());
    command.MouseUp(&plan, kMouseLeft, at, TPertDrawMode());
    return command.DblClick(&plan, TPertDrawMode()) == 1;
}

void BM_ToolToScreen(benchmark::State& state, const TToolEdit& edit)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<Tedge*> works = pristine->GetWorksByStart();
    const std::size_t index = ChooseWork(works);
    const std::unique_ptr<Tpertgra> copied = CopyOfTwentyWorks(works, index);
    const TWorkPlace place = PlaceOf(*pristine, works[index]);
    // An edit of a work's data leaves the node numbers as they were.
    bench::TimeEditToScreen(state, *pristine,
                            [&](Tpertgra& plan, TPosition2D& at) { return edit(plan, place, *copied, at); },
                            {.keepNumbers = true});
}

// The pop-up paste in the Gantt chart: twenty copied works land after the
// row in the middle of the chart, and the chart is repainted there.
void BM_GanttPasteToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> pristine = GenerateGanttPlan(static_cast<int>(state.range(0)));
    pristine->SetViewKind(0);
    pristine->Refresh(TPertDrawMode());
    const std::vector<Tedge*> works = pristine->GetWorksByStart();
    const std::unique_ptr<Tpertgra> copied = CopyOfTwentyWorks(works, works.size() / 2);
    const auto paste = [&copied](Tpertgra& plan, TPosition2D& at) {
        const Tgantt& gantt = *plan.GetGantt();
        const TGanttEdgeRow& row = *gantt.rows.GetItem(gantt.rows.GetCount() / 2);
        at = TPosition2D(gantt.originX + 5, row.GetPosition().y + row.GetHeight() / 2);
        return TimportCmd::Paste(plan.PlanAtPoint(at), plan.WorkAtPoint(at), at, &plan, copied.get()) == 1;
    };
    bench::TimeEditToScreen(state, *pristine, paste, {.viewKind = 0, .keepNumbers = true});
}

// The pop-up delete in the Gantt chart: the work of the row in the middle of
// the chart deleted through its dialog (answered at once), then what the
// window does after it: renumber, recalculate and refresh.
void BM_GanttDeleteToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    std::unique_ptr<Tpertgra> pristine = GenerateGanttPlan(static_cast<int>(state.range(0)));
    pristine->SetViewKind(0);
    pristine->Refresh(TPertDrawMode());
    const auto remove = [](Tpertgra& plan, TPosition2D& at) {
        const Tgantt& gantt = *plan.GetGantt();
        const TGanttEdgeRow& row = *gantt.rows.GetItem(gantt.rows.GetCount() / 2);
        at = TPosition2D(gantt.originX + 5, row.GetPosition().y + row.GetHeight() / 2);
        TScriptedCommandDialogs dialogs;
        dialogs.DeleteDialog = [](TDeletefmCtr& ctr) { return ctr.Ok(); };
        TPertHeader header(&plan);
        if (!TDelGanttCmd().ShowDeleteDialog(&header, at)) return false;
        plan.RenumberRecalculateAndRefresh(TPertDrawMode());
        return true;
    };
    bench::TimeEditToScreen(state, *pristine, remove, {.viewKind = 0});
}

} // namespace

BENCHMARK(BM_GanttPasteToScreen)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GanttDeleteToScreen)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Only 10 000 works for now: the relayout after this edit spreads the nodes
// of a row pair by pair, and at 100 000 works one iteration takes minutes.
BENCHMARK_CAPTURE(BM_ToolToScreen, edit, TToolEdit(EditByDoubleClick))
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolToScreen, delete, TToolEdit(DeleteFromThePopup))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolToScreen, paste, TToolEdit(PasteBelow))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolToScreen, replace, TToolEdit(ReplaceByDoubleClick))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
