// The layout an edit leaves (the close nodes spread around the edited place,
// the refresh after it) against the whole pass over the edited plan: the
// mouse's structural edits, a delete and a cut on generated plans give an equal plan, equal node
// offsets, displacement records and work lines, and the same picture.
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

std::vector<Tedge*> WorksOf(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return works;
}

std::unique_ptr<Tpertgra> LaidOutPlan(int works, unsigned seed, unsigned rows)
{
    auto plan = GenerateLayeredPlan(works, seed);
    std::mt19937 rng(seed);
    for (Tedge* w : WorksOf(*plan)) w->SetRow(rng() % rows);
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

QImage Paint(Tpertgra& plan, const TPosition2D& around)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas canvas(&image);
    canvas.SetViewportOrg(-static_cast<int>(around.x) + image.width() / 2,
                          -static_cast<int>(around.y) + image.height() / 2);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    plan.Draw(mode);
    return image;
}

// A work from `from` on with a line long enough to grab, and a drawn node that
// no path joins to the work's end node (nor leads to its start), as indices.
struct Target {
    std::size_t work = 0;
    std::size_t node = 0;
};

Target ChooseTarget(const Tpertgra& plan, double from)
{
    Target t;
    const std::vector<Tedge*> works = WorksOf(plan);
    t.work = static_cast<std::size_t>(from * works.size());
    for (std::size_t i = t.work; i < works.size(); ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && p[2].x - p[1].x > 30) {
            t.work = i;
            break;
        }
    }
    const Tedge* w = works[t.work];
    Tvertex* end = w->GetEndNode();
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
        Tvertex* v = plan.nodes[i].get();
        if (v == end || v == w->GetStartNode() || !v->IsDrawn() || plan.NodeAtPoint(v->GetPosition()) != v) continue;
        if (plan.PathExists(v, end) || plan.PathExists(end, v) || plan.PathExists(v, w->GetStartNode())) continue;
        t.node = i;
        break;
    }
    return t;
}

// Answers where the edit happened; false when it changed nothing.
using Edit = std::function<bool(Tpertgra&, const Target&, TPosition2D&)>;

Edit Drop(char what)
{
    return [what](Tpertgra& plan, const Target& t, TPosition2D& at) {
        const TPertDrawMode mode;
        Tedge* w = WorksOf(plan)[t.work];
        const TPoint* p = w->GetDrawnPoints();
        if (what == 'd' || what == 'c') {
            at = w->GetStartNode()->GetPosition();
            const int before = plan.GetNodeCount();
            if (what == 'c') {
                plan.CutPredecessorLinks(w);
                return plan.GetNodeCount() == before + 1;
            }
            plan.DeleteWork(w);
            plan.Refresh(mode);
            return true;
        }
        if (what == 'm') {
            at = TPosition2D((p[1].x + p[2].x) / 2.0, p[1].y);
            return plan.AddWorkAtPoints(w, at, {at.x, at.y + 3 * plan.GetRowHeight()}, mode) == 1;
        }
        at = plan.nodes[t.node]->GetPosition();
        if (what == 'n') return plan.AddWorkAtPoints(nullptr, w->GetEndNode()->GetPosition(), at, mode) == 1;
        return plan.AddWorkAtPoints(w, TPosition2D(p[2].x - (p[2].x - p[1].x) / 6.0, p[1].y), at, mode) == 1;
    };
}

void ExpectSameLayout(const Tpertgra& a, const Tpertgra& b)
{
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        ASSERT_EQ(a.nodes[i]->GetRow(), b.nodes[i]->GetRow()) << i;
        ASSERT_NEAR(a.nodes[i]->GetXOffset(), b.nodes[i]->GetXOffset(), 1e-9) << i;
        ASSERT_NEAR(a.nodes[i]->GetPosition().x, b.nodes[i]->GetPosition().x, 1e-6) << i;
        const Tedge* wa = a.nodes[i]->GetFirstWork();
        const Tedge* wb = b.nodes[i]->GetFirstWork();
        for (; wa && wb; wa = wa->GetNextWork(), wb = wb->GetNextWork())
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(wa->GetDrawnPoints()[k].x, wb->GetDrawnPoints()[k].x) << i;
                ASSERT_EQ(wa->GetDrawnPoints()[k].y, wb->GetDrawnPoints()[k].y) << i;
            }
    }
    // The records by time: a spread of part of the plan lists those it redid last.
    auto records = [](const Tpertgra& plan) {
        std::vector<std::pair<double, double>> r;
        for (const auto& d : plan.displacements) r.emplace_back(d->time, d->width);
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(records(a), records(b));
}

TEST(EditRefresh, EachDropLeavesWhatTheWholePassGives)
{
    testsupport::EnsureQtApp();
    struct Case {
        char edit;
        int works;
        unsigned seed, rows;
        double from;
    };
    const Case cases[] = {
        {'n', 600, 1, 12, 0.5}, {'n', 2000, 4, 40, 0.3}, {'b', 600, 1, 12, 0.5}, {'b', 2000, 3, 12, 0.6},
        {'m', 600, 1, 12, 0.5}, {'m', 2000, 4, 40, 0.3}, {'m', 2000, 7, 3, 0.7}, {'m', 300, 2, 200, 0.2},
        {'d', 600, 1, 12, 0.5}, {'d', 2000, 4, 40, 0.3}, {'c', 600, 1, 12, 0.5}, {'c', 2000, 7, 3, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.edit) + " " + std::to_string(c.works) + " " + std::to_string(c.seed));
        auto plan = LaidOutPlan(c.works, c.seed, c.rows);
        const Target target = ChooseTarget(*plan, c.from);
        TPosition2D at;
        ASSERT_TRUE(Drop(c.edit)(*plan, target, at));
        std::unique_ptr<Tpertgra> whole(plan->Clone());
        whole->SetViewKind(plan->GetViewKind());
        whole->Refresh(TPertDrawMode());
        EXPECT_TRUE(whole->IsEqual(plan.get()));
        ExpectSameLayout(*plan, *whole);
        EXPECT_TRUE(Paint(*plan, at) == Paint(*whole, at));
    }
}

} // namespace
