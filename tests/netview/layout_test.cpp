// Layouts of the network views on hand-built plans (spacing pass, row rules,
// placement, logical columns, refresh) and the fast passes against the plain
// pair-by-pair definitions on generated plans.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "model/work_kinds.h"
#include "netview/logical_layout.h"
#include "netview/plan_paint.h"
#include "plan/flat_schedule.h"
#include "plan/time_axis.h"
#include "tests/netview/failing_allocation.h"
#include "tests/plan/plan_builder.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <new>
#include <random>

namespace {

// The plan's nodes by number from the share `from` of the list up to the share `to`.
std::vector<Tvertex*> NodesByNumberBetween(const Tpertgra& plan, double from, double to)
{
    const std::vector<Tvertex*> list = plan.GetNodesByNumber();
    return std::vector<Tvertex*>(list.begin() + static_cast<std::ptrdiff_t>(from * list.size()),
                                 list.begin() + static_cast<std::ptrdiff_t>(to * list.size()));
}

void NetworkView(Tpertgra& plan, int kind = 1)
{
    plan.SetViewKind(kind);
    plan.showGrid = false;
    plan.SetOrigin(0.0, 0.0);
}

// 1 -> 2 and 1 -> 3 of 5 days, 2 -> 4 and 3 -> 4 of 5 days: nodes 2 and 3
// share time 5.
struct Diamond {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* w12;
    Tedge* w13;
    Tedge* w24;
    Tedge* w34;
    // Node 3 and the work leaving it on lowerRow, the work entering it on enteringRow.
    explicit Diamond(int lowerRow = 0, int enteringRow = 0)
    {
        b.Calendar();
        NetworkView(plan);
        b.Nodes(4);
        w12 = b.Work(0, 1, 5.0);
        w13 = b.Work(0, 2, 5.0);
        w24 = b.Work(1, 3, 5.0);
        w34 = b.Work(2, 3, 5.0);
        plan.RenumberAndRecalculate();
        w13->SetRow(enteringRow);
        w34->SetRow(lowerRow);
        b.n[2]->SetRow(lowerRow);
    }
};

TEST(SpacingPass, NodesSharingATimeOnCollidingRows)
{
    Diamond d(1);
    ASSERT_EQ(d.b.n[1]->GetTime(), 5.0);
    ASSERT_EQ(d.b.n[2]->GetTime(), 5.0);
    d.b.n[0]->SetXOffset(3.0); // the first node keeps its offset
    d.plan.ArrangeRows();
    d.plan.PlaceWorks(1.0);
    Tvertex* first = d.b.n[1]->GetNumber() < d.b.n[2]->GetNumber() ? d.b.n[1] : d.b.n[2];
    Tvertex* second = first == d.b.n[1] ? d.b.n[2] : d.b.n[1];
    EXPECT_EQ(d.b.n[0]->GetXOffset(), 3.0);
    EXPECT_EQ(first->GetXOffset(), 0.0);
    EXPECT_EQ(second->GetXOffset(), 28.0);
    ASSERT_EQ(d.plan.displacements.size(), 1u);
    EXPECT_EQ(d.plan.displacements[0]->time, 5.0);
    EXPECT_EQ(d.plan.displacements[0]->width, 28.0);
    EXPECT_DOUBLE_EQ(second->GetPosition().x, first->GetPosition().x + 28.0);
    // Every later time moves right by the record's width.
    EXPECT_DOUBLE_EQ(d.b.n[3]->GetPosition().x, 14.5 * 10 + 28.0);
    // Works ending at a node start or finish at its drawn x.
    const Tedge* into = second == d.b.n[1] ? d.w12 : d.w13;
    EXPECT_DOUBLE_EQ(into->GetLineEnd().x, second->GetPosition().x);
}

TEST(SpacingPass, FarApartNodesDoNotMove)
{
    Diamond d(5, 5); // rows 0 and 5: the spans do not meet and the sides stand apart
    d.plan.ArrangeRows();
    EXPECT_TRUE(d.plan.displacements.empty());
    for (Tvertex* v : d.b.n) EXPECT_EQ(v->GetXOffset(), 0.0);
}

TEST(SpacingPass, EmptyAndSingleNodePlans)
{
    Tpertgra plan;
    plan.AddDisplacement(3.0, 1.0, 1.0);
    plan.ArrangeRows();
    EXPECT_TRUE(plan.displacements.empty());
    PlanBuilder b(plan);
    b.Nodes(1);
    plan.RenumberAndRecalculate();
    plan.AddDisplacement(3.0, 1.0, 1.0);
    plan.ArrangeRows();
    EXPECT_TRUE(plan.displacements.empty());
}

TEST(RowRules, WhichNodesFollowAWork)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    NetworkView(plan);
    b.Nodes(5);
    Tedge* first = b.Work(0, 1, 2.0);  // 0 has no entering work and one leaving
    Tedge* second = b.Work(1, 2, 2.0); // 1 has one entering work
    Tedge* joint = b.Work(2, 3, 2.0);
    b.n[3]->SetSegmentJoint(1);
    Tedge* tail = b.Work(3, 4, 1.0);
    plan.RenumberAndRecalculate();
    EXPECT_TRUE(first->StartNodeFollowsRow(4, plan));
    EXPECT_FALSE(second->StartNodeFollowsRow(4, plan));
    EXPECT_FALSE(joint->EndNodeFollowsRow(4, plan)); // segment joint
    EXPECT_TRUE(first->EndNodeFollowsRow(4, plan));  // one entering work
    EXPECT_TRUE(tail->EndNodeFollowsRow(4, plan));   // no leaving work, latest finish
}

TEST(RowRules, NodeRowsFromWorks)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    NetworkView(plan);
    b.Nodes(4);
    Tedge* real = b.Work(0, 1, 2.0);
    Tedge* milestone = b.Work(1, 2, 0.0, workkind::Milestone);
    Tedge* dummy = b.Work(1, 3, 0.0, workkind::Dummy);
    plan.RenumberAndRecalculate();
    real->SetRow(3);
    // One leaving work: the node takes its row; that step reports nothing.
    EXPECT_EQ(real->UpdateStartNodeRow(), 0);
    EXPECT_EQ(b.n[0]->GetRow(), 3);
    EXPECT_EQ(real->UpdateEndNodeRow(), 0); // the end node has leaving works
    for (Tedge* w : {milestone, dummy}) {
        w->SetRow(6);
        EXPECT_EQ(w->UpdateStartNodeRow(), 0);
        EXPECT_EQ(w->UpdateEndNodeRow(), 0);
    }
    EXPECT_FALSE(plan.UpdateNodeRowsOfWork(nullptr));
    // A node without entering works keeps its row in UpdateRow when it has no
    // ordinary leaving work to take one from.
    b.n[0]->SetRow(7);
    real->SetRow(7);
    b.n[0]->UpdateRow();
    EXPECT_EQ(b.n[0]->GetRow(), 7);
    Tvertex lonely;
    lonely.SetRow(4);
    lonely.UpdateRow(); // no works at all: the row stays
    EXPECT_EQ(lonely.GetRow(), 4);
    EXPECT_EQ(plan.GetMaxRow(), 7);
}

TEST(Placement, TimeScaledPolylineAndRowLine)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{3, 4}});
    NetworkView(plan);
    b.Nodes(3);
    Tedge* w = b.Work(0, 1, 5.0);
    Tedge* zero = b.Work(1, 2, 0.0, workkind::Dummy);
    plan.RenumberAndRecalculate();
    w->SetRow(2);
    plan.PlaceWorks(1.0);
    const TPoint* p = w->GetDrawnPoints();
    // Working day 5 lies behind the rest days 3 and 4: calendar day 7.
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 0);
    EXPECT_EQ(p[1].x, 0);
    EXPECT_EQ(p[1].y, 100);
    EXPECT_EQ(p[2].x, static_cast<int>(14.5 * 7));
    EXPECT_EQ(p[2].y, 100);
    EXPECT_EQ(p[3].y, 0);
    EXPECT_DOUBLE_EQ(w->GetLineStart().y, 100.0);
    EXPECT_DOUBLE_EQ(w->GetLineEnd().x, 14.5 * 7);
    EXPECT_EQ(zero->GetLineStart().x, zero->GetLineEnd().x);
    EXPECT_EQ(w->GetLineMidPoint().x, static_cast<int>(14.5 * 7) / 2);
    // Rows outside 0..10000 are taken as row 0.
    struct Case {
        int row;
        int placed;
    };
    for (Case c : {Case{-1, 0}, Case{10001, 0}, Case{10000, 10000}}) {
        w->SetRow(c.row);
        w->LayoutTimeScaled(plan, 1.0, plan.GetChartTop());
        EXPECT_EQ(w->GetRow(), c.placed) << c.row;
    }
    // The dummy sample of the legend follows the placed works.
    EXPECT_EQ(plan.GetGrid()->GetExplain()->Tuli.ShowDummy, 1);
    // At a scale of 2 the device points double, the row line stays in plan units.
    w->SetRow(2);
    plan.PlaceWorks(2.0);
    EXPECT_EQ(w->GetDrawnPoints()[2].x, static_cast<int>(2 * 14.5 * 7));
    EXPECT_DOUBLE_EQ(w->GetLineEnd().x, 14.5 * 7);
}

// Nodes and rows further out than an int reaches (a damaged file, a huge
// scale) give points at the edge of the int range on their own side, never
// wrapped round to the other; the line's middle is still halfway.
TEST(Placement, PointsBeyondTheIntRangeStayOnTheirSide)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Diamond d;
    d.plan.PlaceWorks(1.0);
    const struct {
        double from, to; // x of the start and end node
        double scale;
        int row;
        TPoint p0, p1, p2, p3;
        TPoint middle;
    } cases[] = {
        {-3e9, 3e9, 1.0, 0, {kMin, 0}, {kMin, 0}, {kMax, 0}, {kMax, 0}, {0, 0}},
        {3e9, 6e9, 1.0, 0, {kMax, 0}, {kMax, 0}, {kMax, 0}, {kMax, 0}, {kMax, 0}},
        {10.0, 20.0, 1e9, 2, {kMax, 0}, {kMax, kMax}, {kMax, kMax}, {kMax, 0}, {kMax, kMax}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at " << c.scale);
        d.b.n[0]->SetPosition(TPosition2D(c.from, 0.0));
        d.b.n[1]->SetPosition(TPosition2D(c.to, 0.0));
        d.w12->SetRow(c.row);
        d.w12->LayoutTimeScaled(d.plan, c.scale, d.plan.GetChartTop());
        const TPoint* p = d.w12->GetDrawnPoints();
        const TPoint expected[] = {c.p0, c.p1, c.p2, c.p3};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p[k].x, expected[k].x) << k;
            EXPECT_EQ(p[k].y, expected[k].y) << k;
        }
        EXPECT_EQ(d.w12->GetLineMidPoint().x, c.middle.x);
        EXPECT_EQ(d.w12->GetLineMidPoint().y, c.middle.y);
    }
}

// Chains of real works and a dummy in the logical view, over two rest days.
void ChainsAndADummy(Tpertgra& plan, PlanBuilder& b)
{
    b.Calendar({{1, 2}});
    NetworkView(plan, 2);
    b.Nodes(5);
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 3.0);
    b.Work(2, 3, 1.0);
    b.Work(1, 4, 1.0);
    b.Work(4, 3, 0.0, workkind::Dummy); // 4 in column 20 by the dummy from 4 (20)
    plan.RenumberAndRecalculate();
}

TEST(LogicalLayout, ColumnsChainsAndDummies)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    ChainsAndADummy(plan, b);
    std::vector<double> times;
    for (Tvertex* v : b.n) times.push_back(v->GetTime());
    const auto rest = plan.GetRestDays();
    Tlogicpert(10).Arrange(plan, 1.0);
    for (std::size_t i = 0; i < b.n.size(); ++i) EXPECT_EQ(b.n[i]->GetTime(), times[i]);
    ASSERT_EQ(plan.GetRestDays().size(), rest.size());
    EXPECT_EQ(plan.GetRestDays()[0].start, rest[0].start);
    // Columns 0, 10, 20, 30 and 20; nodes 2 and 4 share column 20 on row 0
    // and are pushed apart. The drawn x passes the columns through the
    // calendar like any time: the two rest days move every column after day 1.
    auto x = [&](int i) { return b.n[i]->GetPosition().x; };
    EXPECT_DOUBLE_EQ(x(0), 0.0);
    EXPECT_DOUBLE_EQ(x(1), 14.5 * 12);
    EXPECT_DOUBLE_EQ(std::min(x(2), x(4)), 14.5 * 22);
    EXPECT_DOUBLE_EQ(std::max(x(2), x(4)), 14.5 * 22 + 28.0);
    EXPECT_DOUBLE_EQ(x(3), 14.5 * 32 + 28.0);
    EXPECT_EQ(Tlogicpert::GetMaxX(plan), std::trunc(x(3)));
    // Works run from node to node.
    const Tedge* w = b.n[0]->GetFirstWork();
    EXPECT_DOUBLE_EQ(w->GetLineStart().x, x(0));
    EXPECT_DOUBLE_EQ(w->GetLineEnd().x, x(1));
}

// While it works, the logical layout borrows the node times as columns and sets
// the rest days aside. Made to stop at each of its allocations in turn, it
// gives every node its time and the plan its rest intervals and rest-day boxes
// back, as it does when it gets through.
TEST(LogicalLayout, GuardsGiveTimesAndRestDaysBackWhenItStopsEarly)
{
    auto build = [](Tpertgra& plan, PlanBuilder& b) {
        ChainsAndADummy(plan, b);
        TPertTime_out rest;
        rest.Intervals = plan.GetRestDays();
        rest.RestDayBoxes = {NormalizeRect(10, 20, 30, 40), NormalizeRect(50, 20, 70, 40)};
        plan.SetRestDays(rest);
        b.n[2]->GetFirstWork()->SetRow(1);
    };
    int stops = 0;
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 100000) << "the layout never got through";
        Tpertgra plan;
        PlanBuilder b(plan);
        build(plan, b);
        std::vector<double> times;
        for (Tvertex* v : b.n) times.push_back(v->GetTime());
        const std::vector<Ttimeintval> rest = plan.GetRestDays();
        const std::vector<_box2d> boxes = plan.GetRestDayBoxes();
        ASSERT_EQ(rest.size(), 1u);
        bool threw = false;
        testsupport::FailAllocationAfter(n);
        try {
            Tlogicpert(10).Arrange(plan, 1.0);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        // A failure may also be met and got round (a sort without its buffer).
        const bool failed = testsupport::StopFailingAllocations();
        SCOPED_TRACE(testing::Message() << "stopped at allocation " << n);
        for (std::size_t i = 0; i < b.n.size(); ++i) ASSERT_EQ(b.n[i]->GetTime(), times[i]) << "node " << i;
        const std::vector<Ttimeintval> restAfter = plan.GetRestDays();
        ASSERT_EQ(restAfter.size(), rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i) ASSERT_TRUE(restAfter[i].IsEqual(rest[i])) << i;
        const std::vector<_box2d> boxesAfter = plan.GetRestDayBoxes();
        ASSERT_EQ(boxesAfter.size(), boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            ASSERT_EQ(boxesAfter[i].p1, boxes[i].p1) << i;
            ASSERT_EQ(boxesAfter[i].p2, boxes[i].p2) << i;
        }
        if (!failed) break;
        stops += threw;
    }
    // The layout allocates while the columns stand and the rest days are away.
    EXPECT_GT(stops, 10);
}

TEST(LogicalLayout, ShortColumnsPushEndNodes)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    NetworkView(plan, 2);
    plan.SetRangeScale(-1.0, -1.0, 1.0); // one column step is 10 units, under the spacing
    b.Nodes(3);
    b.Work(0, 1, 1.0);
    b.Work(1, 2, 1.0, workkind::Milestone);
    plan.RenumberAndRecalculate();
    Tlogicpert(10).Arrange(plan, 1.0);
    EXPECT_DOUBLE_EQ(b.n[1]->GetPosition().x - b.n[0]->GetPosition().x, 28.0);
    // A milestone does not push its end node; the record at column 10 moves it.
    EXPECT_DOUBLE_EQ(b.n[2]->GetPosition().x, 20.0 + 18.0);
    ASSERT_EQ(plan.displacements.size(), 1u);
    EXPECT_EQ(plan.displacements[0]->time, 10.0);
    EXPECT_EQ(plan.displacements[0]->width, 18.0);
    Tpertgra empty;
    Tlogicpert(10).Arrange(empty, 1.0);
    EXPECT_EQ(Tlogicpert::GetMaxX(empty), 0.0);
}

TEST(Refresh, ByViewKind)
{
    testsupport::EnsureQtApp(); // the refresh rebuilds the Gantt rows, which measure their texts
    for (int kind : {1, 2, 3}) {
        Diamond d(1);
        NetworkView(d.plan, kind);
        for (Tvertex* v : d.b.n) v->SetPosition(TPosition2D(-5.0, -5.0));
        d.plan.Refresh(TPertDrawMode());
        const bool laidOut = kind != 3;
        EXPECT_EQ(d.b.n[3]->GetPosition().x > 0.0, laidOut) << kind;
    }
    Diamond keep(1);
    keep.b.n[2]->SetRow(4);
    keep.plan.RefreshKeepingRows();
    EXPECT_EQ(keep.b.n[2]->GetRow(), 4);
    EXPECT_TRUE(keep.plan.displacements.empty()); // no spacing pass after opening
}

// ---- the fast passes against the plain definitions ----

std::unique_ptr<Tpertgra> GeneratedWithRows(int works, unsigned seed, unsigned rows = 12)
{
    auto plan = GenerateLayeredPlan(works, seed);
    std::mt19937 rng(seed);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) w->SetRow(rng() % rows);
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    return plan;
}

// Offsets, x and records to within rounding, or bit for bit where exact.
void ExpectSameLayout(const Tpertgra& a, const Tpertgra& b, bool exact = false)
{
    const double offsetNear = exact ? 0.0 : 1e-9;
    const double xNear = exact ? 0.0 : 1e-6;
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        ASSERT_EQ(a.nodes[i]->GetRow(), b.nodes[i]->GetRow()) << i;
        ASSERT_NEAR(a.nodes[i]->GetXOffset(), b.nodes[i]->GetXOffset(), offsetNear) << i;
        ASSERT_NEAR(a.nodes[i]->GetPosition().x, b.nodes[i]->GetPosition().x, xNear) << i;
        const Tedge* wa = a.nodes[i]->GetFirstWork();
        const Tedge* wb = b.nodes[i]->GetFirstWork();
        for (; wa && wb; wa = wa->GetNextWork(), wb = wb->GetNextWork()) {
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(wa->GetDrawnPoints()[k].x, wb->GetDrawnPoints()[k].x) << i;
                ASSERT_EQ(wa->GetDrawnPoints()[k].y, wb->GetDrawnPoints()[k].y) << i;
            }
            ASSERT_NEAR(wa->GetLineStart().x, wb->GetLineStart().x, xNear);
            ASSERT_NEAR(wa->GetLineEnd().x, wb->GetLineEnd().x, xNear);
        }
    }
    ASSERT_EQ(a.displacements.size(), b.displacements.size());
    for (std::size_t i = 0; i < a.displacements.size(); ++i) {
        EXPECT_EQ(a.displacements[i]->time, b.displacements[i]->time);
        EXPECT_NEAR(a.displacements[i]->width, b.displacements[i]->width, offsetNear);
        EXPECT_NEAR(a.displacements[i]->smallestOffset, b.displacements[i]->smallestOffset, offsetNear);
    }
}

TEST(FastPasses, NodesByNumberAreAStableSortOfThePlanOrder)
{
    // Numbers of a numbered plan, stale ones that repeat, ones below zero,
    // and ones so far apart that they are sorted rather than counted: equal
    // numbers keep the plan's order.
    const std::vector<std::vector<std::int32_t>> cases = {
        {},
        {1},
        {3, 1, 2, 5, 4},
        {2, 2, 1, 2, 1, 0},
        {-4, 7, -4, 0, 7, 3},
        {1, 2000000000, -2000000000, 5, 1},
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 9, 1},
    };
    for (const std::vector<std::int32_t>& numbers : cases) {
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Nodes(static_cast<int>(numbers.size()));
        for (std::size_t i = 0; i < numbers.size(); ++i) b.n[i]->SetNumber(numbers[i]);
        plan.orderedNodes = b.n;
        std::reverse(plan.orderedNodes.begin() + static_cast<std::ptrdiff_t>(numbers.size() / 2),
                     plan.orderedNodes.end());
        std::vector<Tvertex*> expected = plan.orderedNodes;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Tvertex* a, const Tvertex* b) { return a->GetNumber() < b->GetNumber(); });
        EXPECT_EQ(plan.GetNodesByNumber(), expected) << numbers.size();
    }
}

TEST(FastPasses, SpacingPassMatchesThePairByPairLoop)
{
    // Few rows: the nodes of one time nearly all meet and push one another in
    // a chain; many rows: most row spans of one time lie apart. Large plans
    // give hundreds of nodes to a time, and their dummies link nodes of one time.
    struct Case {
        int works;
        unsigned seed, rows;
    };
    for (const Case c :
         {Case{300, 11, 12}, Case{2000, 11, 12}, Case{2000, 4, 3}, Case{3000, 7, 200}, Case{4000, 2, 40}}) {
        auto fast = GeneratedWithRows(c.works, c.seed, c.rows);
        std::unique_ptr<Tpertgra> plain(fast->Clone());
        plain->SetViewKind(1);
        fast->ArrangeRows();
        fast->PlaceWorks(1.0);
        plain->ClearDisplacements();
        plain->SpreadNodesPairByPair(plain->GetNodesByNumber());
        plain->PlaceWorks(1.0);
        EXPECT_FALSE(fast->displacements.empty());
        SCOPED_TRACE(c.works);
        ExpectSameLayout(*fast, *plain);
    }
}

TEST(FastPasses, SpacingOfARunMatchesThePairByPairLoop)
{
    // A spread of part of the plan, as after an edit: the records of the
    // other times stand, those of the run's times are redone. The rows are
    // changed after the whole pass so that the run spreads anew.
    struct Case {
        int works;
        unsigned seed, rows;
        double from, to; // the run, as parts of the node list
    };
    for (const Case c : {Case{300, 3, 12, 0.0, 0.5}, Case{2000, 11, 12, 0.3, 0.7}, Case{2000, 4, 3, 0.5, 1.0},
                         Case{3000, 7, 200, 0.45, 0.55}, Case{4000, 2, 40, 0.0, 1.0}, Case{500, 9, 6, 0.5, 0.52}}) {
        auto fast = GeneratedWithRows(c.works, c.seed, c.rows);
        std::unique_ptr<Tpertgra> plain(fast->Clone());
        plain->SetViewKind(1);
        for (Tpertgra* plan : {fast.get(), plain.get()}) {
            plan->ArrangeRows();
            std::mt19937 rng(c.seed + 1);
            std::vector<Tedge*> all;
            plan->GetWorks(all);
            for (Tedge* w : all)
                if (rng() % 3 == 0) w->SetRow(rng() % c.rows);
            plan->UpdateNodeRows();
        }
        auto run = [&](const Tpertgra& plan) { return NodesByNumberBetween(plan, c.from, c.to); };
        fast->SpreadNodes(run(*fast));
        plain->SpreadNodesPairByPair(run(*plain));
        fast->PlaceWorks(1.0);
        plain->PlaceWorks(1.0);
        SCOPED_TRACE(c.works);
        ExpectSameLayout(*fast, *plain);
    }
}

TEST(FastPasses, SpacingOutOfTimeOrderMatchesThePairByPairLoop)
{
    // After an edit the numbers stay while times move: the list is in number
    // order but not in time order. A few nodes moved far, many moved a
    // little, and every node anywhere.
    struct Case {
        int works;
        unsigned seed, rows;
        int swaps, reach; // swaps of nodes at most reach places apart; 0 = any
    };
    for (const Case c : {Case{300, 3, 12, 5, 0}, Case{2000, 11, 12, 400, 6}, Case{2000, 4, 3, 40, 0},
                         Case{3000, 7, 200, 300, 30}, Case{500, 9, 6, 2000, 0}}) {
        auto fast = GeneratedWithRows(c.works, c.seed, c.rows);
        std::unique_ptr<Tpertgra> plain(fast->Clone());
        plain->SetViewKind(1);
        auto shuffled = [&](const Tpertgra& plan) {
            std::vector<Tvertex*> list = plan.GetNodesByNumber();
            std::mt19937 rng(c.seed);
            const std::size_t n = list.size();
            for (int k = 0; k < c.swaps; ++k) {
                const std::size_t a = rng() % n;
                const std::size_t b = c.reach ? std::min(n - 1, a + 1 + rng() % c.reach) : rng() % n;
                std::swap(list[a], list[b]);
            }
            return list;
        };
        fast->ClearDisplacements();
        plain->ClearDisplacements();
        fast->SpreadNodes(shuffled(*fast));
        plain->SpreadNodesPairByPair(shuffled(*plain));
        fast->PlaceWorks(1.0);
        plain->PlaceWorks(1.0);
        EXPECT_FALSE(fast->displacements.empty());
        SCOPED_TRACE(c.works);
        ExpectSameLayout(*fast, *plain);
    }
}

TEST(FastPasses, SpacingOfCrowdedTimesMatchesThePairByPairLoop)
{
    // Hundreds to thousands of nodes share a time: every node at time 0, as
    // in a plan read before its times are calculated, or times gathered into
    // a few wide steps (the order of times stays the order of numbers). In
    // one row every node of a time pushes every later one. Without node
    // spacing every node of a time stands close to every other and each pair
    // moves one, with the record of the time told of each. In the Gantt view
    // no record counts, so the nodes pushed to later times pile up. With tens
    // to hundreds of rows nearly every node of a time has a span of its own,
    // and spans that overlap without holding the other's row are judged in
    // full; rows scattered over a range far wider than a time's nodes are
    // ranked by a sort. Some plans have rest days in their calendar.
    // Offsets, x and records come out bit for bit.
    struct Case {
        int works;
        unsigned seed, rows;
        double step;           // 0: every node at time 0
        double spacing = -1.0; // below 0: the plan's own
        int view = 1;
        double from = 0.0, to = 1.0; // a part: that run spread again after the whole pass
        bool restDays = false;       // two rest days in every week
    };
    for (const Case c : {Case{1500, 5, 12, 0.0},
                         Case{1500, 6, 3, 0.0},
                         Case{3000, 8, 200, 0.0},
                         Case{3000, 9, 40, 7.0},
                         Case{2000, 10, 8, 3.0},
                         Case{3000, 12, 1, 0.0},
                         Case{2000, 13, 2, 0.0},
                         Case{2500, 14, 5, 2.0},
                         Case{3000, 12, 1, 0.0, 0.0},
                         Case{2000, 15, 4, 0.0, 0.0},
                         Case{2000, 16, 12, 5.0, 0.0},
                         Case{2000, 17, 1, 0.0, -1.0, 0},
                         Case{2000, 18, 3, 4.0, -1.0, 0},
                         Case{2000, 19, 2, 0.0, 0.0, 0},
                         Case{2500, 20, 1, 9.0, 7.0},
                         Case{2500, 21, 2, 0.0, 3.0, 0},
                         Case{2000, 22, 1, 0.0, -1.0, 1, 0.3, 0.8},
                         Case{2000, 23, 2, 0.0, 0.0, 1, 0.5, 1.0},
                         Case{2000, 24, 1, 6.0, -1.0, 0, 0.2, 0.6},
                         Case{3000, 31, 40, 0.0},
                         Case{4000, 32, 40, 3.0},
                         Case{3000, 33, 200, 2.0, 7.0},
                         Case{3000, 34, 40, 0.0, 0.0},
                         Case{3000, 35, 24, 4.0, -1.0, 0},
                         Case{3000, 36, 40, 3.0, -1.0, 1, 0.4, 0.9},
                         Case{4000, 37, 40, 1.0, -1.0, 1, 0.0, 1.0, true},
                         Case{3000, 38, 60, 2.0, 3.0, 0, 0.1, 0.7, true},
                         Case{3000, 39, 100000, 0.0},
                         Case{4000, 40, 5000, 3.0, -1.0, 1, 0.2, 0.9, true}}) {
        auto crowded = [&] {
            auto plan = GeneratedWithRows(c.works, c.seed, c.rows);
            if (c.restDays) {
                plan->SetProjectStart(TZkTime(kPlanStart));
                TPertTime_out rest;
                for (int week = 0; week < 200; ++week)
                    rest.Intervals.push_back(
                        Ttimeintval(kPlanStart + (7 * week + 5) * kDay, kPlanStart + (7 * week + 7) * kDay));
                plan->SetRestDays(rest);
            }
            for (const auto& v : plan->nodes)
                v->SetTimeValue(c.step > 0 ? std::floor(v->GetTime() / c.step) * c.step : 0.0);
            if (c.spacing >= 0) plan->metrics.nodeSpacing = static_cast<std::int32_t>(c.spacing);
            plan->SetViewKind(c.view);
            return plan;
        };
        auto fast = crowded();
        auto plain = crowded();
        fast->ArrangeRows();
        plain->ClearDisplacements();
        plain->SpreadNodesPairByPair(plain->GetNodesByNumber());
        if (c.to - c.from < 1.0) {
            // The first node of the run keeps the offset the whole pass gave it.
            auto run = [&](const Tpertgra& plan) { return NodesByNumberBetween(plan, c.from, c.to); };
            fast->SpreadNodes(run(*fast));
            plain->SpreadNodesPairByPair(run(*plain));
        }
        fast->PlaceWorks(1.0);
        plain->PlaceWorks(1.0);
        EXPECT_EQ(fast->displacements.empty(), c.spacing == 0); // no offset above 0, no record
        SCOPED_TRACE(c.works);
        ExpectSameLayout(*fast, *plain, true);
    }
}

TEST(FastPasses, SpacingAfterTimesMoveMatchesThePairByPairLoop)
{
    // An edit moves the times of many nodes and keeps every number, as a swap
    // of two works does: nodes after a moved one by number stand before it by
    // time, and near it in x. A real swap in the middle of the plan, and runs
    // of the number list moved later or earlier by some days; one row, where
    // nearly every near pair pushes, and many rows; times gathered into
    // crowded steps; rest days; the Gantt view, where no record counts; and a
    // part of the list spread again after the whole pass; a wide node spacing
    // brings several earlier times within reach. Offsets, x and
    // records come out as the pair-by-pair loop's to within rounding: a push
    // across times reads x from the running sums of the records.
    struct Case {
        int works;
        unsigned seed, rows;
        double from, to, shift; // the nodes of that part of the number list move by shift days; 0: a swap
        double step = 0.0;      // above 0: times gathered into steps of that many days
        int view = 1;
        bool restDays = false;
        bool again = false;    // a part of the list spread again
        double spacing = -1.0; // below 0: the plan's own; wide, many earlier times stand within it
    };
    for (const Case c :
         {Case{3000, 41, 1, 0.0, 0.0, 0.0}, Case{3000, 42, 12, 0.0, 0.0, 0.0, 0.0, 0}, Case{3000, 43, 1, 0.4, 0.6, 9.0},
          Case{3000, 44, 3, 0.2, 0.9, -6.0}, Case{2000, 45, 40, 0.3, 0.5, 25.0}, Case{3000, 46, 2, 0.4, 0.7, 5.0, 3.0},
          Case{3000, 47, 1, 0.5, 0.8, 7.0, 0.0, 0}, Case{3000, 48, 4, 0.1, 0.6, 4.0, 2.0, 0},
          Case{3000, 49, 2, 0.3, 0.7, 6.0, 0.0, 1, true}, Case{3000, 50, 12, 0.0, 0.0, 0.0, 0.0, 1, true},
          Case{3000, 51, 1, 0.4, 0.9, 8.0, 0.0, 1, false, true}, Case{3000, 52, 6, 0.2, 0.5, -3.0, 1.0, 0, true, true},
          Case{3000, 54, 3, 0.0, 0.0, 0.0, 0.0, 1, true, true, 400.0},
          Case{3000, 55, 2, 0.2, 0.6, 5.0, 0.0, 0, false, false, 300.0}}) {
        SCOPED_TRACE(c.seed);
        auto moved = GeneratedWithRows(c.works, c.seed, c.rows);
        if (c.restDays) {
            moved->SetProjectStart(TZkTime(kPlanStart));
            TPertTime_out rest;
            for (int week = 0; week < 200; ++week)
                rest.Intervals.push_back(
                    Ttimeintval(kPlanStart + (7 * week + 5) * kDay, kPlanStart + (7 * week + 7) * kDay));
            moved->SetRestDays(rest);
        }
        moved->SetViewKind(c.view);
        if (c.spacing >= 0) moved->metrics.nodeSpacing = static_cast<std::int32_t>(c.spacing);
        if (c.shift == 0.0) {
            const std::vector<Tedge*> works = moved->GetWorksByStart();
            std::vector<Tedge*> pair;
            for (std::size_t i = works.size() / 2; i < works.size() && pair.size() < 2; ++i)
                if (!works[i]->IsDummy() && !works[i]->IsMilestone() &&
                    (pair.empty() || works[i]->GetDuration() != pair[0]->GetDuration()))
                    pair.push_back(works[i]);
            ASSERT_EQ(pair.size(), 2u);
            ASSERT_TRUE(pair[0]->SwapWith(pair[1], moved.get()));
            moved->Refresh(TPertDrawMode());
        } else {
            for (Tvertex* v : NodesByNumberBetween(*moved, c.from, c.to)) v->SetTimeValue(v->GetTime() + c.shift);
        }
        if (c.step > 0)
            for (const auto& v : moved->nodes) v->SetTimeValue(std::floor(v->GetTime() / c.step) * c.step);
        // A clone numbers its nodes anew: the copies take the edited numbers.
        std::unique_ptr<Tpertgra> fast(moved->Clone());
        std::unique_ptr<Tpertgra> plain(moved->Clone());
        for (Tpertgra* plan : {fast.get(), plain.get()}) {
            for (std::size_t i = 0; i < moved->nodes.size(); ++i)
                plan->nodes[i]->SetNumber(moved->nodes[i]->GetNumber());
            plan->SetViewKind(c.view);
            plan->ClearDisplacements();
        }
        const std::vector<Tvertex*> list = fast->GetNodesByNumber();
        ASSERT_FALSE(std::is_sorted(list.begin(), list.end(),
                                    [](const Tvertex* a, const Tvertex* b) { return a->GetTime() < b->GetTime(); }));
        fast->SpreadNodes(list);
        plain->SpreadNodesPairByPair(plain->GetNodesByNumber());
        if (c.again) {
            auto run = [&](const Tpertgra& plan) { return NodesByNumberBetween(plan, 0.3, 0.8); };
            fast->SpreadNodes(run(*fast));
            plain->SpreadNodesPairByPair(run(*plain));
        }
        fast->PlaceWorks(1.0);
        plain->PlaceWorks(1.0);
        EXPECT_FALSE(fast->displacements.empty());
        ExpectSameLayout(*fast, *plain);
    }
}

TEST(FastPasses, SpacingAfterAnEditOfWorksMatchesThePairByPairLoop)
{
    // The spacing pass keeps what it read of each node's works from one
    // refresh to the next. After the whole pass, an edit of the works (their
    // rows, the nodes they end in, the node they leave) and the pass again
    // must come out as the pair-by-pair loop on the edited plan. Times are
    // gathered into steps so that many nodes of one time meet and link.
    enum class Edit { rows, endNodes, startNodes };
    for (const Edit edit : {Edit::rows, Edit::endNodes, Edit::startNodes}) {
        SCOPED_TRACE(static_cast<int>(edit));
        auto stepped = [] {
            auto plan = GeneratedWithRows(2000, 61, 6);
            for (const auto& v : plan->nodes) v->SetTimeValue(std::floor(v->GetTime() / 4.0) * 4.0);
            return plan;
        };
        auto fast = stepped();
        auto plain = stepped();
        // The fast plan's pass last, so that what it keeps is the fast plan's.
        for (Tpertgra* plan : {plain.get(), fast.get()}) plan->ArrangeRows();
        for (Tpertgra* plan : {fast.get(), plain.get()}) {
            const std::vector<Tvertex*> list = plan->GetNodesByNumber();
            // A later node of the same time, near in the list.
            auto sameTimeAfter = [&](std::size_t p) -> Tvertex* {
                for (std::size_t q = p + 1; q < list.size() && q <= p + 6; ++q)
                    if (list[q]->GetTime() == list[p]->GetTime()) return list[q];
                return nullptr;
            };
            for (std::size_t p = 0; p < list.size(); p += 3) {
                Tedge* first = list[p]->GetFirstWork();
                if (!first) continue;
                Tedge* second = first->GetNextWork();
                if (edit == Edit::rows) first->SetRow(static_cast<double>((static_cast<int>(first->GetRow()) + 5) % 9));
                if (edit == Edit::endNodes)
                    if (Tvertex* to = sameTimeAfter(p)) first->SetEndNode(to);
                if (edit == Edit::startNodes && second)
                    if (Tvertex* to = sameTimeAfter(p)) to->AppendWork(list[p]->DetachWork(second));
            }
        }
        fast->ArrangeRows();
        plain->ClearDisplacements();
        plain->SpreadNodesPairByPair(plain->GetNodesByNumber());
        fast->PlaceWorks(1.0);
        plain->PlaceWorks(1.0);
        ExpectSameLayout(*fast, *plain, true);
    }
}

TEST(FastPasses, BackNodePairsMatchThePlainSearch)
{
    // Each node's partner is the first later node within the spacing whose
    // rows meet its own, as the search through every work finds it; crowded
    // times and few rows make partners common, many rows rare.
    struct Case {
        int works;
        unsigned seed, rows;
        double step; // node times gathered into steps of this width
    };
    for (const Case c : {Case{400, 3, 1, 4.0}, Case{600, 4, 3, 2.0}, Case{600, 5, 40, 1.0}, Case{300, 6, 12, 0.0}}) {
        SCOPED_TRACE(c.seed);
        auto plan = GeneratedWithRows(c.works, c.seed, c.rows);
        for (const auto& v : plan->nodes)
            v->SetTimeValue(c.step > 0 ? std::floor(v->GetTime() / c.step) * c.step : 0.0);
        const std::vector<Tvertex*> order = plan->NumberNodesInOrder(plan->GetOrderedNodes());
        plan->ClearDisplacements();
        Tpertgra::SetNodeOffsets(order, 0.0);
        const std::vector<TNodebacknode> pairs = plan->BuildBackNodes(order);
        ASSERT_EQ(pairs.size(), order.size());
        int found = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(pairs[i].node, order[i]);
            EXPECT_EQ(pairs[i].backNode, plan->FindBackNode(order, order[i])) << "node " << i + 1;
            found += pairs[i].backNode != nullptr;
        }
        EXPECT_GT(found, 0);
    }
}

// Every field placing a node and a work writes, in the plan's walk order, and
// the legend samples the works turn on.
std::vector<double> PlacedFields(const Tpertgra& plan)
{
    std::vector<double> f;
    for (const Tvertex* v : plan.GetNodes()) {
        f.insert(f.end(), {v->GetPosition().x, v->GetPosition().y, static_cast<double>(v->GetRow())});
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            for (int k = 0; k < 4; ++k)
                f.insert(f.end(), {1.0 * w->GetDrawnPoints()[k].x, 1.0 * w->GetDrawnPoints()[k].y});
            f.insert(f.end(), {1.0 * w->GetLineStartDevice().x, 1.0 * w->GetLineStartDevice().y,
                               1.0 * w->GetLineEndDevice().x, 1.0 * w->GetLineEndDevice().y, w->GetLineStart().x,
                               w->GetLineStart().y, w->GetLineEnd().x, w->GetLineEnd().y, w->GetRow()});
        }
    }
    const auto& legend = plan.GetGrid()->GetExplain()->Tuli;
    f.insert(f.end(), {1.0 * legend.ShowDummy, 1.0 * legend.ShowAuxiliary, 1.0 * legend.ShowSuspended});
    return f;
}

// Over two rest days and two more: a work delayed within its float, one ending
// before its end node, works starting and ending where rest days begin, a
// milestone, a dummy, an auxiliary and a suspended work, a work cut in two, a
// work with a child plan, and rows out of range.
std::unique_ptr<Tpertgra> EveryKindOfWork()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{2, 3}, {9, 10}});
    NetworkView(*plan);
    b.Nodes(7);
    b.Work(0, 1, 2.0);
    Tedge* delayed = b.Work(0, 2, 3.0, workkind::Auxiliary);
    b.Work(1, 2, 0.0, workkind::Dummy);
    b.Work(1, 3, 0.0, workkind::Milestone);
    b.Work(2, 3, 2.0, workkind::Suspended);
    Tedge* cut = b.Work(3, 4, 8.0);
    b.Work(2, 4, 1.0)->SetSubNetwork(std::make_unique<Tpertgra>());
    b.Work(4, 5, 5.0);
    b.Work(4, 6, 7.0);
    b.Work(5, 6, 2.0);
    plan->RenumberAndRecalculate();
    cut->SplitAt(3.0, plan.get());
    plan->RenumberAndRecalculate();
    delayed->SetStart(delayed->GetStart() + 1.0);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (std::size_t i = 0; i < works.size(); ++i) works[i]->SetRow(static_cast<double>(i % 4));
    works[1]->SetRow(-3.0);
    works[2]->SetRow(10001.0);
    plan->UpdateNodeRows();
    return plan;
}

// Works one after another, each a day longer than the one before: more
// distinct times than a placement pass keeps at hand for a plan this small.
std::unique_ptr<Tpertgra> LongChain(int works)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{5, 6}, {40, 44}, {300, 301}});
    NetworkView(*plan);
    b.Nodes(works + 1);
    for (int i = 0; i < works; ++i) b.Work(i, i + 1, 1.0 + i % 17 + 0.25 * (i % 3))->SetRow(i % 5);
    plan->RenumberAndRecalculate();
    plan->UpdateNodeRows();
    return plan;
}

TEST(FastPasses, PlacementMatchesThePlainWalk)
{
    // The pass places works out of the walk's order and keeps the axis's
    // answers by time; each node placed alone and each work after it in the
    // walk, as a picture for output does, must give the same bits.
    struct Case {
        const char* plan;
        std::function<std::unique_ptr<Tpertgra>()> make;
    };
    const Case cases[] = {
        {"every kind of work", EveryKindOfWork},
        {"long chain", [] { return LongChain(300); }},
        {"generated", [] { return GeneratedWithRows(2000, 7, 12); }},
        {"generated, crowded", [] { return GeneratedWithRows(3000, 4, 3); }},
    };
    for (const Case& c : cases) {
        for (const double scale : {1.0, 2.0, 0.6}) {
            SCOPED_TRACE(testing::Message() << c.plan << " at " << scale);
            auto plan = c.make();
            plan->ArrangeRows();
            for (Tvertex* v : plan->GetNodes()) v->UpdatePosition(*plan);
            LayoutPlanForOutput(*plan, scale);
            const std::vector<double> plain = PlacedFields(*plan);
            // Stale places and legend, so that a node or work left out shows.
            for (Tvertex* v : plan->GetNodes()) {
                v->SetPosition(TPosition2D(-7.0, -7.0));
                for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                    for (int k = 0; k < 4; ++k) w->SetDrawnPoint(k, TPoint{-7, -7});
                    w->SetLineStartX(-7.0, 1.0);
                    w->SetLineEndX(-7.0, 1.0);
                    w->SetLineStartY(-7.0, 1.0);
                    w->SetLineEndY(-7.0, 1.0);
                }
            }
            plan->SetLegendShowsDummy(false);
            plan->SetLegendShowsAuxiliary(true);
            plan->SetLegendShowsSuspended(false);
            plan->PlaceWorks(scale);
            const std::vector<double> fast = PlacedFields(*plan);
            ASSERT_EQ(fast.size(), plain.size());
            for (std::size_t i = 0; i < fast.size(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(fast[i]), std::bit_cast<std::uint64_t>(plain[i]))
                    << "field " << i << ": " << fast[i] << " against " << plain[i];
        }
    }
}

TEST(FastPasses, LogicalLayoutMatchesThePlainReads)
{
    for (int works : {300, 2000}) {
        auto fast = GeneratedWithRows(works, 5);
        fast->SetViewKind(2);
        fast->SetRangeScale(-1.0, -1.0, 2.0);
        std::unique_ptr<Tpertgra> plain(fast->Clone());
        plain->SetViewKind(2);
        Tlogicpert(10).Arrange(*fast, 1.0);
        UseColumnTable(false);
        Tlogicpert(10).Arrange(*plain, 1.0);
        UseColumnTable(true);
        EXPECT_FALSE(fast->displacements.empty());
        ExpectSameLayout(*fast, *plain);
    }
}

// Everything the logical layout leaves, by the nodes' places in the plan's
// list: what placing writes, each node's time, numbers and offset, its back
// node, and the records.
std::vector<double> LogicalLayoutFields(const Tpertgra& plan)
{
    std::vector<double> f = PlacedFields(plan);
    auto placeOf = [&](const Tvertex* v) {
        for (std::size_t i = 0; i < plan.nodes.size(); ++i)
            if (plan.nodes[i].get() == v) return static_cast<double>(i);
        return -1.0;
    };
    for (const auto& v : plan.nodes)
        f.insert(f.end(), {v->GetTime(), 1.0 * v->GetNumber(), 1.0 * v->GetDisplayNumber(), v->GetXOffset()});
    for (const TNodebacknode& pair : plan.nodeBackLinks)
        f.insert(f.end(), {placeOf(pair.node), placeOf(pair.backNode)});
    for (const auto& d : plan.displacements) f.insert(f.end(), {d->time, d->width, d->smallestOffset});
    return f;
}

TEST(FastPasses, LogicalLayoutTablesMatchTheNodeWalk)
{
    // The layout on its tables leaves every field as its walk through the
    // nodes and works does, bit for bit: crowded columns, dummies and
    // milestones, rows out of range (of works, of nodes with works and of
    // nodes without), and a view without the spacing.
    struct Case {
        const char* plan;
        std::function<std::unique_ptr<Tpertgra>()> make;
        int view;
    };
    auto withStrayRows = [](std::unique_ptr<Tpertgra> plan) {
        PlanBuilder b(*plan);
        b.Nodes(3);
        b.n[0]->SetRow(-3);
        b.n[1]->SetRow(-1);
        plan->nodes[1]->SetRow(-2);
        plan->nodes[plan->nodes.size() / 2]->SetRow(-1);
        plan->RenumberAndRecalculate();
        return plan;
    };
    const Case cases[] = {
        {"generated", [] { return GeneratedWithRows(2000, 7, 12); }, 2},
        {"generated, crowded", [] { return GeneratedWithRows(3000, 4, 3); }, 2},
        {"generated, one row", [] { return GeneratedWithRows(1500, 5, 1); }, 1},
        {"stray rows", [&] { return withStrayRows(GeneratedWithRows(800, 3, 4)); }, 2},
        {"every kind of work", EveryKindOfWork, 2},
        {"no network view", [] { return GeneratedWithRows(600, 6, 3); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        auto fast = c.make();
        std::unique_ptr<Tpertgra> plain(fast->Clone());
        for (Tpertgra* plan : {fast.get(), plain.get()}) {
            plan->SetViewKind(c.view);
            plan->SetRangeScale(-1.0, -1.0, 2.0);
        }
        plain->SortTopologically();
        UseLayoutTables(false);
        Tlogicpert(10).Arrange(*plain, 1.0);
        UseLayoutTables(true);
        // The tables are read from the network gathered for the schedule.
        fast->SortTopologically();
        ASSERT_TRUE(flatschedule::Holds(*fast));
        Tlogicpert(10).Arrange(*fast, 1.0);
        const std::vector<double> a = LogicalLayoutFields(*fast);
        const std::vector<double> b = LogicalLayoutFields(*plain);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i]))
                << "field " << i << ": " << a[i] << " against " << b[i];
        EXPECT_EQ(fast->displacements.empty(), c.view == 0);
    }
}

} // namespace
