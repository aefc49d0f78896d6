// The flow-line dialog's OK: a chain of 10 works made into 20 sections by 20
// layers (4 000 works and their tying dummies), from the release of OK to the
// recalculated and laid-out plan. Each iteration builds a fresh chain outside
// the timing. Also a blank row opened and closed again on generated plans,
// checked against the whole passes before the timing.
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "dialogs/work/flow_line_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_flow_line";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Works 0 -> 1 -> ... -> n in row 0, all selected.
std::unique_ptr<Tpertgra> SelectedChain(int workCount)
{
    auto plan = std::make_unique<Tpertgra>();
    plan->SetViewKind(1);
    std::vector<Tvertex*> nodes;
    for (int i = 0; i <= workCount; ++i) nodes.push_back(plan->AddNode(std::make_unique<Tvertex>()));
    for (int i = 0; i < workCount; ++i) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(1 + i % 5);
        w->SetName("W" + std::to_string(i));
        Tedge* e = nodes[static_cast<std::size_t>(i)]->AppendWork(std::move(w));
        e->SetNodes(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(i) + 1]);
        nodes[static_cast<std::size_t>(i)]->SetOutDegree(1);
        nodes[static_cast<std::size_t>(i) + 1]->SetInDegree(1);
    }
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (Tedge* w : works) plan->AddToSelection(w);
    return plan;
}

void BM_FlowLine(benchmark::State& state)
{
    EnsureApp();
    const int size = static_cast<int>(state.range(0));
    // Sections and layers alike.
    std::size_t works = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = SelectedChain(10);
        TliushuisetfmCtr ctr(plan.get());
        const std::string digits = std::to_string(size);
        ctr.SectionsText = std::u16string(digits.begin(), digits.end());
        ctr.LayersText = ctr.SectionsText;
        state.ResumeTiming();
        if (!ctr.Ok()) state.SkipWithError("refused");
        state.PauseTiming();
        std::vector<Tedge*> all;
        plan->GetWorks(all);
        works = all.size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["works"] = static_cast<double>(works);
}
BENCHMARK(BM_FlowLine)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plan after a blank row opened, and after it closed again, against a
// copy recomputed and laid out by the whole passes (a copy is numbered and
// calculated anew): equal plans.
bool BlankRowMatchesWholePass(const Tpertgra& pristine, std::int32_t y)
{
    std::unique_ptr<Tpertgra> edited(pristine.Clone());
    edited->SetViewKind(pristine.GetViewKind());
    edited->Refresh(TPertDrawMode());
    for (bool open : {true, false}) {
        if (open) edited->InsertBlankRow(y);
        else if (edited->RemoveBlankRow(y) != 1) return false;
        std::unique_ptr<Tpertgra> whole(edited->Clone());
        whole->SetViewKind(edited->GetViewKind());
        whole->Refresh(TPertDrawMode());
        if (!whole->IsEqual(edited.get())) return false;
    }
    return true;
}

// One blank row opened under the middle of the plan and closed again.
void BM_BlankRow(benchmark::State& state)
{
    EnsureApp();
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    plan->SetViewKind(1);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    const auto y = static_cast<std::int32_t>(plan->GetChartTop() + plan->GetRowHeight() * 2.5);
    if (!BlankRowMatchesWholePass(*plan, y)) {
        state.SkipWithError("the blank row differs from the whole pass");
        return;
    }
    for (auto _ : state) {
        plan->InsertBlankRow(y);
        if (plan->RemoveBlankRow(y) != 1) state.SkipWithError("the blank row did not close");
    }
}
BENCHMARK(BM_BlankRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
