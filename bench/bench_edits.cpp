// One edit of a big plan as the planner makes it: a new duration, a new start
// and a moved node, on generated plans and on a serial chain of 10 000 and
// 100 000 works. Each iteration makes one edit; the next iteration takes it
// back, so every iteration meets the same plan and pushes as far.
#include "plan_generator.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>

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
