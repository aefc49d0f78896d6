// One edit of a big plan as the planner makes it: a new duration, a new start
// and a moved node, on generated plans and on a serial chain of 10 000 and
// 100 000 works. Each iteration makes one edit; the next iteration takes it
// back, so every iteration meets the same plan and pushes as far.
//
// And the structural edits of the mouse (a node dropped on a node, a work's
// end dropped on a node, a work moved to another row, a delete, a cut, a work
// added before, after or parallel to a work or at a node) from
// the release to the repainted window image (BM_EditToScreen): each iteration
// edits a fresh copy of the plan, made outside the timing. In the Gantt chart
// the same for rows dragged to another place and a selected row lowered one
// outline level (BM_GanttEditToScreen).
#include "gantt_plan_generator.h"
#include "plan_generator.h"

#include "commands/gantt_outline.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "platform/messagebox.h"

#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include "platform/qt/qt_canvas.h"

#include "bench_app.h"
#include "bench_edit_harness.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Works 0 -> 1 -> ... -> n, one to seven days each, and the same rest days as
// the generated plans.
std::unique_ptr<Tpertgra> GenerateSerialChain(int workCount)
{
    auto plan = std::make_unique<Tpertgra>();
    std::vector<Tvertex*> nodes;
    for (int i = 0; i <= workCount; ++i) nodes.push_back(plan->AddNode(std::make_unique<Tvertex>()));
    for (int i = 0; i < workCount; ++i) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(1 + i % 7);
        w->SetWorkNumber(i + 1);
        Tedge* e = nodes[static_cast<std::size_t>(i)]->AppendWork(std::move(w));
        e->SetNodes(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(i) + 1]);
        nodes[static_cast<std::size_t>(i)]->SetOutDegree(1);
        nodes[static_cast<std::size_t>(i) + 1]->SetInDegree(1);
    }
    TPertTime_out rest;
    for (int k = 0; k < 3; ++k) {
        const int start = plan->GetProjectStart() + (10 + 30 * k) * 86400;
        rest.Intervals.push_back(Ttimeintval(start, start + 2 * 86400 - 1));
    }
    plan->SetRestDays(rest);
    plan->RenumberAndRecalculate();
    plan->UpdateNodeTimes();
    return plan;
}

std::unique_ptr<Tpertgra> MakePlan(bool chain, int workCount)
{
    auto plan = chain ? GenerateSerialChain(workCount) : GenerateLayeredPlan(workCount);
    plan->UpdateNodeTimes();
    return plan;
}

// How many node times an edit moves.
template <typename Edit>
std::size_t NodesMoved(Tpertgra& plan, Edit edit)
{
    std::vector<double> before;
    for (const auto& v : plan.nodes) before.push_back(v->GetTime());
    edit();
    std::size_t moved = 0;
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) moved += plan.nodes[i]->GetTime() != before[i];
    return moved;
}

// The works of the kind wanted, in topological order of their start nodes:
// critical works, or works with at least a day of float.
std::vector<Tedge*> FirstWorks(const Tpertgra& plan, std::size_t count, bool critical)
{
    std::vector<Tedge*> works;
    for (std::size_t i = 0; i < plan.orderedNodes.size() && works.size() < count; ++i)
        for (Tedge* w = plan.orderedNodes[i]->GetFirstWork(); w && works.size() < count; w = w->GetNextWork())
            if (!w->IsDummy() && (critical ? w->IsCritical() : w->GetTotalFloat() >= 1.0)) works.push_back(w);
    return works;
}

// Of the candidates, the one whose edit moves the most node times; the edit is
// made and taken back for each.
template <typename T, typename Edit>
T* FarthestReaching(Tpertgra& plan, const std::vector<T*>& candidates, Edit edit)
{
    T* best = candidates.front();
    std::size_t most = 0;
    for (T* c : candidates) {
        const std::size_t moved = NodesMoved(plan, [&] { edit(c, true); });
        edit(c, false);
        if (moved > most) {
            most = moved;
            best = c;
        }
    }
    return best;
}

// Runs the edit and its undo by turns; counts the node times the edit moves.
template <typename Edit>
void Repeat(benchmark::State& state, Tpertgra& plan, Edit edit)
{
    state.counters["moved"] = static_cast<double>(NodesMoved(plan, [&] { edit(true); }));
    edit(false);
    bool forth = true;
    for (auto _ : state) {
        edit(forth);
        forth = !forth;
    }
    state.counters["nodes"] = static_cast<double>(plan.nodes.size());
}

void BM_DurationEdit(benchmark::State& state, bool chain)
{
    auto plan = MakePlan(chain, static_cast<int>(state.range(0)));
    auto edit = [&](Tedge* w, bool longer) {
        w->ChangeDuration(w->GetDuration() + (longer ? 3.0 : -3.0), plan.get(), false);
    };
    Tedge* w =
        chain ? plan->orderedNodes.front()->GetFirstWork() : FarthestReaching(*plan, FirstWorks(*plan, 4, true), edit);
    Repeat(state, *plan, [&](bool forth) { edit(w, forth); });
}

void BM_StartMove(benchmark::State& state, bool chain)
{
    auto plan = MakePlan(chain, static_cast<int>(state.range(0)));
    auto edit = [&](Tedge* w, bool later) { w->SetStartOffset(w->GetStart() + (later ? 1.0 : -1.0), plan.get()); };
    // A serial chain has no float: its first work moves its source node, and
    // with it the whole plan.
    Tedge* w = chain ? plan->orderedNodes.front()->GetFirstWork()
                     : FarthestReaching(*plan, FirstWorks(*plan, 64, false), edit);
    Repeat(state, *plan, [&](bool forth) { edit(w, forth); });
}

void BM_NodeMove(benchmark::State& state, bool chain)
{
    auto plan = MakePlan(chain, static_cast<int>(state.range(0)));
    auto edit = [&](Tvertex* v, bool later) {
        plan->MoveNodeTime(v, static_cast<float>(v->GetTime() + (later ? 2.0 : -2.0)));
    };
    // The end node of an early critical work: its move carries what follows it.
    std::vector<Tvertex*> candidates;
    for (Tedge* w : FirstWorks(*plan, 4, true)) candidates.push_back(w->GetEndNode());
    Tvertex* v = chain ? plan->orderedNodes[1] : FarthestReaching(*plan, candidates, edit);
    Repeat(state, *plan, [&](bool forth) { edit(v, forth); });
}

} // namespace

BENCHMARK_CAPTURE(BM_DurationEdit, generated, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DurationEdit, chain, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartMove, generated, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartMove, chain, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NodeMove, generated, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NodeMove, chain, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {

std::vector<Tedge*> WorksOf(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return works;
}

// What an edit acts on, as indices into GetWorks and `nodes`, so that the same
// edit applies to every copy of the plan; chosen once, outside the timing.
struct TEditTarget {
    std::size_t work = 0;
    std::size_t node = 0;
};

// Answers where the edit happened; false when it changed nothing.
using TStructuralEdit = std::function<bool(Tpertgra&, const TEditTarget&, TPosition2D&)>;

// A work in the middle of the plan with a line long enough to grab, and a
// drawn node that no path joins to the work's end node (nor leads to its start).
TEditTarget ChooseTarget(const Tpertgra& plan)
{
    TEditTarget target;
    const std::vector<Tedge*> works = WorksOf(plan);
    target.work = works.size() / 2;
    for (std::size_t i = works.size() / 2; i < works.size(); ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && p[2].x - p[1].x > 30) {
            target.work = i;
            break;
        }
    }
    const Tedge* w = works[target.work];
    Tvertex* end = w->GetEndNode();
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
        Tvertex* v = plan.nodes[i].get();
        if (v == end || v == w->GetStartNode() || !v->IsDrawn() || plan.NodeAtPoint(v->GetPosition()) != v) continue;
        if (plan.PathExists(v, end) || plan.PathExists(end, v) || plan.PathExists(v, w->GetStartNode())) continue;
        target.node = i;
        break;
    }
    return target;
}

TStructuralEdit DropEdit(char what)
{
    return [what](Tpertgra& plan, const TEditTarget& target, TPosition2D& at) {
        const TPertDrawMode mode;
        Tedge* w = WorksOf(plan)[target.work];
        const TPoint* p = w->GetDrawnPoints();
        if (what == 'm') {
            at = TPosition2D((p[1].x + p[2].x) / 2.0, p[1].y);
            return plan.AddWorkAtPoints(w, at, {at.x, at.y + 3 * plan.GetRowHeight()}, mode) == 1;
        }
        at = plan.nodes[target.node]->GetPosition();
        if (what == 'n') return plan.AddWorkAtPoints(nullptr, w->GetEndNode()->GetPosition(), at, mode) == 1;
        return plan.AddWorkAtPoints(w, TPosition2D(p[2].x - (p[2].x - p[1].x) / 6.0, p[1].y), at, mode) == 1;
    };
}

TStructuralEdit DeleteEdit()
{
    return [](Tpertgra& plan, const TEditTarget& target, TPosition2D& at) {
        Tedge* w = WorksOf(plan)[target.work];
        at = w->GetStartNode()->GetPosition();
        plan.DeleteWork(w);
        plan.Refresh(TPertDrawMode());
        return true;
    };
}

// No edit: the repaint alone, what every edit above pays at least.
TStructuralEdit NoEdit()
{
    return [](Tpertgra& plan, const TEditTarget& target, TPosition2D& at) {
        at = WorksOf(plan)[target.work]->GetStartNode()->GetPosition();
        return true;
    };
}

TStructuralEdit CutEdit()
{
    return [](Tpertgra& plan, const TEditTarget& target, TPosition2D& at) {
        Tedge* w = WorksOf(plan)[target.work];
        at = w->GetStartNode()->GetPosition();
        const int before = plan.GetNodeCount();
        plan.CutPredecessorLinks(w);
        return plan.GetNodeCount() == before + 1;
    };
}

// A work of five days added before (b), after (a) or parallel to (p) the
// target work, or at its start node (i), then the refresh its caller makes;
// the parallel add refreshes by itself.
TStructuralEdit AddEdit(char what)
{
    return [what](Tpertgra& plan, const TEditTarget& target, TPosition2D& at) {
        Tedge* w = WorksOf(plan)[target.work];
        at = w->GetStartNode()->GetPosition();
        Tworkdata data;
        data.SetDuration(5.0);
        switch (what) {
        case 'b':
            if (!plan.AddWorkBefore(w, &data)) return false;
            break;
        case 'a':
            if (!plan.AddWorkAfter(w, &data)) return false;
            break;
        case 'i':
            if (!plan.InsertWorkAtNode(w->GetStartNode(), &data)) return false;
            break;
        case 'p': return plan.AddParallelWork(w, &data) == 1;
        default: return false;
        }
        plan.RecalculateAndRefresh(TPertDrawMode());
        return true;
    };
}

void BM_EditToScreen(benchmark::State& state, const TStructuralEdit& edit)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const TEditTarget target = ChooseTarget(*pristine);
    bench::TimeEditToScreen(state, *pristine, [&](Tpertgra& plan, TPosition2D& at) { return edit(plan, target, at); });
}

} // namespace

BENCHMARK_CAPTURE(BM_EditToScreen, repaint, NoEdit())
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, node, DropEdit('n'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, end, DropEdit('b'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, row, DropEdit('m'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, delete, DeleteEdit())
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, cut, CutEdit())
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, before, AddEdit('b'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, after, AddEdit('a'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, parallel, AddEdit('p'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditToScreen, insert, AddEdit('i'))
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

namespace {

// A Gantt edit on the row in the middle of the chart: answers where it
// happened; false when it changed nothing.
using TGanttEdit = std::function<bool(Tpertgra&, int, TPosition2D&)>;

TPosition2D RowPoint(const Tgantt& gantt, int row)
{
    return {gantt.originX + 5.0, gantt.GetChartTop() + (row + 0.5) * gantt.rowHeight};
}

// The row (with the one below it) dropped 40 rows further down, as the row
// drag does: the move, the refresh, the moved rows selected again.
TGanttEdit RowDragEdit()
{
    return [](Tpertgra& plan, int row, TPosition2D& at) {
        Tgantt* gantt = plan.GetGantt();
        std::vector<Tedge*> moved;
        if (!gantt->MoveRowsTo(&plan, {row, row + 1}, row + 40, moved)) return false;
        plan.Refresh(TPertDrawMode());
        gantt = plan.GetGantt();
        std::vector<int> rows;
        for (const Tedge* w : moved) rows.push_back(gantt->IndexOfWork(w));
        gantt->SelectRows(rows, nullptr);
        at = RowPoint(*gantt, row + 40);
        return true;
    };
}

// The selected row lowered into the row above (the question about links
// answered yes), then what the window does after an outline move: renumber,
// recalculate and refresh.
TGanttEdit LowerEdit()
{
    return [](Tpertgra& plan, int row, TPosition2D& at) {
        plan.GetGantt()->SelectRows({row}, nullptr);
        TScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        TPertHeader header(&plan);
        if (!DownLevelSelectedRows(&header)) return false;
        plan.RenumberRecalculateAndRefresh(TPertDrawMode());
        at = RowPoint(*plan.GetGantt(), row);
        return true;
    };
}

std::unique_ptr<Tpertgra> GanttPlan(int works)
{
    auto plan = GenerateGanttPlan(works);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// A top-level row in the middle whose next row is top-level too and 40 rows on.
int MiddleRow(const Tpertgra& plan)
{
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    for (int i = rows.GetCount() / 2; i + 41 < rows.GetCount(); ++i) {
        bool plain = true;
        for (int k : {i, i + 1, i + 40, i + 41})
            plain = plain && rows.GetItem(k)->GetLevel() == 0 && !rows.GetItem(k)->GetWork()->GetSubNetwork();
        if (plain) return i;
    }
    return -1;
}

void BM_GanttEditToScreen(benchmark::State& state, const TGanttEdit& edit)
{
    bench::EnsureGuiApp();
    const auto pristine = GanttPlan(static_cast<int>(state.range(0)));
    const int row = MiddleRow(*pristine);
    if (row < 0) {
        state.SkipWithError("the edit does not apply to this plan");
        return;
    }
    bench::TimeEditToScreen(state, *pristine, [&](Tpertgra& plan, TPosition2D& at) { return edit(plan, row, at); });
}

} // namespace

BENCHMARK_CAPTURE(BM_GanttEditToScreen, rowdrag, RowDragEdit())
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GanttEditToScreen, lower, LowerEdit())
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
