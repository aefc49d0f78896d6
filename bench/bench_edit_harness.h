// The editing benchmarks' frame: an edit timed from a laid-out plan to the
// repainted window picture, after one run of it is checked against the whole
// pass.
#pragma once

#include "bench_app.h"
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>
#include <QImage>

#include <cmath>
#include <memory>

namespace bench {

// The generated layered plan, scheduled as a saved plan is (its node times
// those of the pass), laid out in the time-scaled view.
inline std::unique_ptr<Tpertgra> LaidOutPlan(int works)
{
    auto plan = GenerateLayeredPlan(works);
    plan->UpdateNodeTimes();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The edited plan against the same plan recomputed and laid out by the whole
// pass: equal plans, equal pictures. A clone numbers its nodes anew; with
// keepNumbers the copy first takes the edited plan's numbers, those kept and
// those drawn (its nodes are in the same order), for edits of a work's data,
// which leave the numbers as they were.
inline bool MatchesWholePass(Tpertgra& edited, const TPosition2D& at, bool keepNumbers = false)
{
    std::unique_ptr<Tpertgra> whole(edited.Clone());
    if (keepNumbers)
        for (std::size_t i = 0; i < edited.nodes.size(); ++i) {
            whole->nodes[i]->SetNumber(edited.nodes[i]->GetNumber());
            whole->nodes[i]->SetDisplayNumber(edited.nodes[i]->GetDisplayNumber());
        }
    whole->SetViewKind(edited.GetViewKind());
    whole->Refresh(TPertDrawMode());
    QImage a(1920, 1080, QImage::Format_RGB32), b(1920, 1080, QImage::Format_RGB32);
    RepaintAround(edited, a, at);
    RepaintAround(*whole, b, at);
    // A spread of the nodes near an edit sums the same record widths as the
    // whole spread but in another order, so a node's x offset may differ in
    // its last bits (far below a pixel: the pictures are compared above).
    // Offsets that agree to 1e-6 count as equal; the rest compares exactly.
    for (std::size_t i = 0; i < edited.nodes.size() && i < whole->nodes.size(); ++i) {
        const double mine = edited.nodes[i]->GetXOffset();
        if (std::fabs(whole->nodes[i]->GetXOffset() - mine) <= 1e-6) whole->nodes[i]->SetXOffset(mine);
    }
    return whole->IsEqual(&edited) && a == b;
}

struct TEditTiming {
    int viewKind = -1;        // the view each copy is laid out in; -1: the copy's own
    bool keepNumbers = false; // see MatchesWholePass
};

// apply(plan, at) edits the plan, sets the place to repaint around and
// answers whether the edit applied. Each iteration edits a fresh laid-out
// copy of pristine; making and dropping the copy is not timed.
template <class Apply>
void TimeEditToScreen(benchmark::State& state, const Tpertgra& pristine, Apply apply, TEditTiming timing = {})
{
    auto freshCopy = [&] {
        std::unique_ptr<Tpertgra> plan(pristine.Clone());
        if (timing.viewKind >= 0) plan->SetViewKind(timing.viewKind);
        plan->Refresh(TPertDrawMode());
        return plan;
    };
    {
        std::unique_ptr<Tpertgra> check = freshCopy();
        TPosition2D at;
        if (!apply(*check, at)) {
            state.SkipWithError("the edit does not apply to this plan");
            return;
        }
        if (!MatchesWholePass(*check, at, timing.keepNumbers)) {
            state.SkipWithError("the edit differs from the whole pass");
            return;
        }
    }
    QImage image = WindowPicture();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Tpertgra> plan = freshCopy();
        state.ResumeTiming();
        TPosition2D at;
        apply(*plan, at);
        RepaintAround(*plan, image, at);
        benchmark::ClobberMemory();
        state.PauseTiming();
        plan.reset();
        state.ResumeTiming();
    }
}

} // namespace bench
