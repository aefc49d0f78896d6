// The selection of works: by rectangle in the network views (row order,
// critical works first inside a row), select-only, add, deselect, clear, the
// selected time span, and the Gantt chart's rows with their segments.
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

// Five works in one node chain, each a straight line between its two bend
// points (x1 .. x2 at height y), in the order the chain lists them.
struct LineCase {
    int x1, x2, y, row;
    bool critical;
};
// A work's place in this table is its index in LinePlan::w and in the expected lists of kRects, so
// reordering the lines changes what those lists mean. Rows 0, 1 and 2 lie at heights 5, 15 and 25,
// and row 1 holds one plain line between two lines that don't overlap and are both critical.
constexpr std::array<LineCase, 5> kLines = {{
    {10, 50, 25, 2, false},  // W0
    {60, 100, 15, 1, false}, // W1
    {20, 40, 15, 1, true},   // W2
    {0, 30, 5, 0, false},    // W3
    {70, 90, 15, 1, true},   // W4
}};

// The works share one start node and one end node and are never scheduled: points, rows and
// critical flags are set by hand, so a test sees just what kLines says.
struct LinePlan {
    Tpertgra plan;
    std::vector<Tedge*> w;

    LinePlan()
    {
        plan.SetViewKind(1);
        Tvertex* from = plan.AddNode(std::make_unique<Tvertex>());
        Tvertex* to = plan.AddNode(std::make_unique<Tvertex>());
        for (const LineCase& s : kLines) {
            Tedge* work = from->AppendWork(std::make_unique<Tedge>());
            work->SetNodes(from, to);
            // Points 0 and 3 reach 5 beyond the bend points on either side. W0 ends at 50 with a
            // tail to 55, and W1 starts at 60 with a tail from 55; the rectangle from 51 to 59
            // crosses both tails and still expects nothing, so only the stretch between points 1
            // and 2 counts.
            work->SetDrawnPoint(0, TPoint{s.x1 - 5, s.y});
            work->SetDrawnPoint(1, TPoint{s.x1, s.y});
            work->SetDrawnPoint(2, TPoint{s.x2, s.y});
            work->SetDrawnPoint(3, TPoint{s.x2 + 5, s.y});
            work->SetRow(s.row);
            work->GetWorkdata()->critical = s.critical;
            w.push_back(work);
        }
    }
    // Turns table indices into this plan's own pointers. A new LinePlan has new works, so an
    // expected list must be built from the same plan that was searched.
    std::vector<Tedge*> Works(const std::vector<int>& indices) const
    {
        std::vector<Tedge*> out;
        for (int i : indices) out.push_back(w[static_cast<std::size_t>(i)]);
        return out;
    }
};

struct RectCase {
    const char* what;
    double x1, y1, x2, y2;
    std::vector<int> expected; // indices into kLines, in selection order
};

// In the first case the chain gives row 1 as W1, W2, W4. W2 goes before W1 as critical, then W4
// goes before W2, which leaves 4, 2, 1 between W3 of row 0 and W0 of row 2. The edges differ by
// direction: a line at height 15 is left out when the rectangle starts or ends at 15, while a line
// that merely touches x = 50 or x = 60 is taken.
const std::vector<RectCase> kRects = {
    {"everything: by row, critical first in a row, the last critical found in front", 0, 0, 100, 30, {3, 4, 2, 1, 0}},
    {"lines on the upper edge are left out", 0, 15, 100, 30, {0}},
    {"lines on the lower edge are left out", 0, 0, 100, 15, {3}},
    {"lines ending on the left or right edge are taken", 50, 0, 60, 30, {1, 0}},
    {"between two lines", 51, 0, 59, 30, {}},
    {"a critical line goes before a plain one of its row found earlier", 65, 10, 75, 20, {4, 1}},
};

TEST(Selection, RectangleTakesCrossingLinesInRowOrder)
{
    for (int kind : {1, 2})
        for (const RectCase& c : kRects) {
            // Every way of dragging the same rectangle selects the same works.
            const std::array<std::pair<TPosition2D, TPosition2D>, 4> drags = {{
                {TPosition2D(c.x1, c.y1), TPosition2D(c.x2, c.y2)},
                {TPosition2D(c.x2, c.y1), TPosition2D(c.x1, c.y2)},
                {TPosition2D(c.x1, c.y2), TPosition2D(c.x2, c.y1)},
                {TPosition2D(c.x2, c.y2), TPosition2D(c.x1, c.y1)},
            }};
            for (const auto& [a, b] : drags) {
                LinePlan p;
                p.plan.SetViewKind(kind);
                // W2 is selected beforehand so that the rectangle has something to replace. The
                // case that expects an empty list would fail if the old selection were kept or
                // added to.
                p.plan.SelectOnlyWork(p.w[2]);
                p.plan.SelectWorksInRect(a, b);
                EXPECT_EQ(p.plan.selection, p.Works(c.expected)) << c.what << ", view kind " << kind;
                EXPECT_EQ(p.plan.GetSelectedWorks(), p.plan.selection) << c.what;
            }
        }
}

TEST(Selection, RectangleChangesNothingInGanttAndResourceViews)
{
    for (int kind : {0, 3}) {
        LinePlan p;
        // The work is selected while the plan still has view kind 1, and only then is the view
        // switched. The rectangle would cover all five lines, so a list still holding just W1
        // shows that the call did nothing.
        p.plan.SelectOnlyWork(p.w[1]);
        p.plan.SetViewKind(kind);
        p.plan.SelectWorksInRect(TPosition2D(0, 0), TPosition2D(100, 30));
        EXPECT_EQ(p.plan.selection, p.Works({1})) << "view kind " << kind;
    }
}

TEST(Selection, SelectOnlyAddAndDeselectFirstOccurrence)
{
    LinePlan p;
    Tpertgra& plan = p.plan;
    plan.SelectOnlyWork(p.w[0]);
    plan.SelectOnlyWork(nullptr);
    EXPECT_EQ(plan.selection, p.Works({0})) << "a null work keeps the selection";
    plan.AddToSelection(p.w[1]);
    plan.AddToSelection(p.w[0]);
    plan.AddToSelection(p.w[2]);
    EXPECT_EQ(plan.selection, p.Works({0, 1, 0, 2})) << "a work added twice is listed twice";
    EXPECT_TRUE(plan.IsSelected(p.w[2]));
    EXPECT_FALSE(plan.IsSelected(p.w[3]));

    // From 0, 1, 0, 2 only the first W0 goes, which leaves 1, 0, 2. W3 is not in the list and is
    // passed over. W0 therefore still counts as selected until a second call removes its other
    // entry.
    plan.DeselectWorks({p.w[0], p.w[3]});
    EXPECT_EQ(plan.selection, p.Works({1, 0, 2}));
    EXPECT_TRUE(plan.IsSelected(p.w[0]));
    plan.DeselectWorks({p.w[0]});
    EXPECT_EQ(plan.selection, p.Works({1, 2}));

    plan.SelectOnlyWork(p.w[4]);
    EXPECT_EQ(plan.selection, p.Works({4}));
    plan.ClearSelection();
    EXPECT_TRUE(plan.selection.empty());
    EXPECT_TRUE(plan.GetSelectedWorks().empty());
}

TEST(Selection, TimeSpanOfSelectedWorks)
{
    struct Case {
        std::vector<std::pair<double, double>> works; // start, duration
        double start, finish;
    };
    // The span runs from the smallest start to the largest start plus duration, whatever the order
    // of the works. In the second case the finishes are 6, 2 and 12, giving 1 to 12; in the third
    // the first work ends at 10, after the later starter's 5. A case can hold at most five works,
    // as many as LinePlan has.
    const std::vector<Case> cases = {
        {{{4, 2}}, 4, 6},
        {{{4, 2}, {1, 1}, {3, 9}}, 1, 12},
        {{{0, 10}, {2, 3}}, 0, 10},
        {{{5, 0}, {5, 0}}, 5, 5},
    };
    for (const Case& c : cases) {
        LinePlan p;
        for (std::size_t i = 0; i < c.works.size(); ++i) {
            p.w[i]->SetStart(c.works[i].first);
            p.w[i]->SetDuration(c.works[i].second);
            p.plan.AddToSelection(p.w[i]);
        }
        double start = -7, finish = -7;
        ASSERT_TRUE(p.plan.GetSelectedTimeSpan(start, finish));
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(finish, c.finish);
    }

    // With nothing selected the call returns false and leaves both arguments as they were. The two
    // different starting values would also show one being written over the other.
    LinePlan empty;
    double start = -7, finish = -8;
    EXPECT_FALSE(empty.plan.GetSelectedTimeSpan(start, finish));
    EXPECT_EQ(start, -7);
    EXPECT_EQ(finish, -8);
}

TEST(Selection, TopSelectedRowAndMousePoints)
{
    LinePlan p;
    EXPECT_EQ(p.plan.GetTopSelectedRowY(), 0.0);
    // The lower row is added first, so the answer has to come from comparing rows and not from
    // taking the first work in the selection.
    p.plan.AddToSelection(p.w[0]); // row 2
    p.plan.AddToSelection(p.w[1]); // row 1
    EXPECT_EQ(p.plan.GetTopSelectedRowY(), p.plan.GetWorkRowY(p.w[1]));
    EXPECT_LT(p.plan.GetWorkRowY(p.w[1]), p.plan.GetWorkRowY(p.w[0]));

    p.plan.SetMousePoint(1, 2);
    // Pressing sets the press point and the last point together but leaves the mouse point at 1,
    // 2. The later move changes the mouse point and must not disturb the press point.
    p.plan.SetMouseDownPoint(-3, 40);
    EXPECT_EQ(p.plan.pressPoint.x, -3);
    EXPECT_EQ(p.plan.pressPoint.y, 40);
    EXPECT_EQ(p.plan.lastPoint.x, -3);
    EXPECT_EQ(p.plan.lastPoint.y, 40);
    EXPECT_EQ(p.plan.mousePoint.x, 1);
    EXPECT_EQ(p.plan.mousePoint.y, 2);
    p.plan.SetMousePoint(5, 6);
    EXPECT_EQ(p.plan.mousePoint.x, 5);
    EXPECT_EQ(p.plan.pressPoint.x, -3);
}

// The Gantt chart's rows give their works with all later segments; the
// network list is not consulted there, and clearing or deselecting through the
// document reaches both halves.
TEST(Selection, GanttRowsGiveEverySegmentAndDocumentClearsBoth)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    Tpertgra& plan = *g.plan;
    Tedge* d3 = nullptr;
    ASSERT_EQ(g.d2->SplitAt(1, &plan), 1);
    d3 = g.d2->GetNextSegment();
    ASSERT_NE(d3, nullptr);
    // The cut adds d3, so the plan is recalculated and its rows rebuilt before the row indices are
    // looked up.
    plan.RenumberAndRecalculate();
    plan.RebuildGanttRows();
    Tgantt& gantt = g.Gantt();
    const int rowD = gantt.IndexOfWork(g.d);
    const int rowA = gantt.IndexOfWork(g.a);
    ASSERT_GE(rowD, 0);
    ASSERT_GE(rowA, 0);

    plan.SetViewKind(0);
    // This puts b in the network list only. With view kind 0 the selected works come from the
    // chart's rows, so b must not appear among them.
    plan.SelectOnlyWork(g.b);
    gantt.SelectRows({rowD, rowA}, nullptr);
    EXPECT_EQ(plan.GetSelectedWorks(), (std::vector<Tedge*>{g.d, g.d2, d3, g.a}));
    double start = 0, finish = 0;
    ASSERT_TRUE(plan.GetSelectedTimeSpan(start, finish));
    EXPECT_DOUBLE_EQ(start, g.a->GetStart());
    // The span ends with d3, the last segment of its row, so the later segments count towards the
    // time as well as towards the list.
    EXPECT_DOUBLE_EQ(finish, d3->GetFinish());

    plan.SetViewKind(1);
    EXPECT_EQ(plan.GetSelectedWorks(), (std::vector<Tedge*>{g.b})) << "the network views keep their own list";

    TPertHeader document(&plan);
    // Now a is in the network list and its row is selected in the chart. One call through the
    // document has to take it out of both, leaving b in the list and rowD in the chart.
    plan.AddToSelection(g.a);
    document.DeselectWorks({g.a});
    EXPECT_EQ(plan.selection, (std::vector<Tedge*>{g.b}));
    EXPECT_EQ(gantt.GetSelectedRowIndices(), (std::vector<int>{rowD}));

    document.ClearSelection();
    EXPECT_TRUE(plan.selection.empty());
    EXPECT_TRUE(gantt.GetSelectedRowIndices().empty());
    plan.SetViewKind(0);
    EXPECT_TRUE(plan.GetSelectedWorks().empty());
}

} // namespace
