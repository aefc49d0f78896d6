// Moving works between rows of the time-scaled network: the half-row
// threshold of a move by y, the row a y picks, freeing a taken row, closing the
// row left empty, blank rows and the divider lines of the notes column.
#include "plan_builder.h"

#include "core/draw_mode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A(5) n0->n1 and B(5) n2->n3 side by side in time, C(2) n4->n5; rows 50 high.
struct Rows {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge *a, *bw, *c;
    Rows(int rowA, int rowB, int rowC)
    {
        b.Calendar();
        plan.SetViewKind(1);
        plan.metrics.rowHeight = 50;
        b.Nodes(6);
        a = b.Work(0, 1, 5);
        bw = b.Work(2, 3, 5);
        c = b.Work(4, 5, 2);
        b.Schedule();
        Place(a, rowA);
        Place(bw, rowB);
        Place(c, rowC);
        plan.PlaceWorks(1.0);
    }
    static void Place(Tedge* w, int row)
    {
        w->SetRow(row);
        w->GetStartNode()->SetRow(row);
        w->GetEndNode()->SetRow(row);
    }
    void UpdatePositions()
    {
        for (const auto& v : plan.nodes) v->UpdatePosition(plan);
        plan.PlaceWorks(1.0);
    }
};

int RowOf(const Tedge* w) { return static_cast<int>(w->GetRow()); }

// The greatest row a plan keeps follows every edit that moves it. Each case
// asks for it before the edit, so that a kept answer that missed the edit
// shows, and compares it with a walk over the plan afterwards.
TEST(KeptGreatestRow, FollowsEveryEditOfTheRows)
{
    struct Case {
        const char* name;
        int expected;
        // Edits the plan (A row 0, B row 1, C row 2) and hands back the plan
        // to look at, which may be another one.
        std::function<Tpertgra*(Rows&, std::unique_ptr<Tpertgra>&)> edit;
    };
    const Case cases[] = {
        {"work added in a new row", 4,
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             Tworkdata data;
             data.SetDuration(2);
             r.plan.AddWorkAfterNode(r.c->GetEndNode(), &data, r.plan.GetChartTop() + 3.5 * 50);
             return &r.plan;
         }},
        {"only work of the last row deleted", 1,
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             Tvertex* start = r.c->GetStartNode();
             Tvertex* end = r.c->GetEndNode();
             r.plan.DeleteWork(r.c);
             r.plan.RemoveNode(start);
             r.plan.RemoveNode(end);
             return &r.plan;
         }},
        {"work moved to a row below", 4,
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             r.plan.MoveNodeToRow(r.c, 5);
             return &r.plan;
         }},
        {"row of a node written", 6,
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             r.c->GetEndNode()->SetRow(6);
             return &r.plan;
         }},
        {"the copy an undo keeps, after the plan moved on", 2,
         [](Rows& r, std::unique_ptr<Tpertgra>& other) {
             other.reset(r.plan.Clone());
             EXPECT_EQ(other->GetMaxRow(), 2);
             r.c->SetRow(9);
             EXPECT_EQ(r.plan.GetMaxRow(), 9);
             return other.get();
         }},
        {"child plan of a work", 5,
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             Tpertgra* child = r.a->GetOrCreateSubNetwork(&r.plan);
             PlanBuilder cb(*child);
             cb.Calendar();
             cb.Nodes(2);
             Tedge* w = cb.Work(0, 1, 3);
             EXPECT_EQ(child->GetMaxRow(), 0);
             w->SetRow(5);
             EXPECT_EQ(r.plan.GetMaxRow(), 2) << "the parent's rows are its own";
             return child;
         }},
        {"plan pasted at a point", 4,
         [](Rows& r, std::unique_ptr<Tpertgra>& other) {
             other = std::make_unique<Tpertgra>();
             PlanBuilder sb(*other);
             sb.Calendar();
             sb.Nodes(2);
             sb.Work(0, 1, 2);
             other->RenumberAndRecalculate();
             EXPECT_EQ(r.plan.InsertPlanAtPoint(TPosition2D(40.0, r.plan.GetChartTop() + 4.5 * 50), other.get()), 1);
             return &r.plan;
         }},
        {"loaded plan adopted", 7,
         [](Rows&, std::unique_ptr<Tpertgra>& other) {
             auto loaded = std::make_unique<Tpertgra>();
             PlanBuilder lb(*loaded);
             lb.Calendar();
             lb.Nodes(2);
             lb.Work(0, 1, 2)->SetRow(7);
             other = std::make_unique<Tpertgra>();
             EXPECT_EQ(other->GetMaxRow(), 0);
             other->AdoptLoadedPlan(*loaded);
             return other.get();
         }},
    };
    for (const Case& c : cases) {
        Rows r(0, 1, 2);
        ASSERT_EQ(r.plan.GetMaxRow(), 2) << c.name;
        std::unique_ptr<Tpertgra> other;
        Tpertgra* shown = c.edit(r, other);
        EXPECT_EQ(shown->GetMaxRow(), shown->FindMaxRow()) << c.name;
        EXPECT_EQ(shown->GetMaxRow(), c.expected) << c.name;
    }
}

// The highest-numbered node a plan keeps follows every edit that renumbers,
// makes or destroys nodes. Each case asks for it before the edit and compares
// it afterwards with a walk over the plan; every edit changes the answer, so
// an answer kept from before shows.
TEST(KeptHighestNumberedNode, FollowsEveryRenumbering)
{
    struct Case {
        const char* name;
        std::function<Tpertgra*(Rows&, std::unique_ptr<Tpertgra>&)> edit;
    };
    const Case cases[] = {
        {"number written",
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             r.c->GetStartNode()->SetNumber(100);
             return &r.plan;
         }},
        {"plan renumbered after a duration changed",
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             r.c->SetDuration(9);
             r.plan.RenumberAndRecalculate();
             EXPECT_EQ(r.plan.GetHighestNumberedNode(), r.c->GetEndNode());
             return &r.plan;
         }},
        {"work added after the last node",
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             Tworkdata data;
             data.SetDuration(2);
             r.plan.AddWorkAfterNode(r.plan.GetHighestNumberedNode(), &data, r.plan.GetChartTop() + 3.5 * 50);
             r.plan.RenumberAndRecalculate();
             return &r.plan;
         }},
        {"work to the last node deleted",
         [](Rows& r, std::unique_ptr<Tpertgra>&) {
             const Tvertex* last = r.plan.GetHighestNumberedNode();
             Tedge* w = r.a->GetEndNode() == last ? r.a : r.bw;
             Tvertex* start = w->GetStartNode();
             Tvertex* end = w->GetEndNode();
             r.plan.DeleteWork(w);
             r.plan.RemoveNode(start);
             r.plan.RemoveNode(end);
             return &r.plan;
         }},
        {"the copy an undo keeps, after the plan moved on",
         [](Rows& r, std::unique_ptr<Tpertgra>& other) {
             other.reset(r.plan.Clone());
             EXPECT_NE(other->GetHighestNumberedNode(), nullptr);
             r.c->GetStartNode()->SetNumber(100);
             EXPECT_EQ(r.plan.GetHighestNumberedNode(), r.c->GetStartNode());
             return other.get();
         }},
        {"loaded plan adopted",
         [](Rows&, std::unique_ptr<Tpertgra>& other) {
             Tpertgra loaded;
             PlanBuilder lb(loaded);
             lb.Calendar();
             lb.Nodes(2);
             lb.Work(0, 1, 2);
             loaded.RenumberAndRecalculate();
             other = std::make_unique<Tpertgra>();
             EXPECT_EQ(other->GetHighestNumberedNode(), nullptr);
             other->AdoptLoadedPlan(loaded);
             return other.get();
         }},
    };
    for (const Case& c : cases) {
        Rows r(0, 1, 2);
        r.plan.RenumberAndRecalculate();
        const Tvertex* before = r.plan.GetHighestNumberedNode();
        ASSERT_NE(before, nullptr) << c.name;
        std::unique_ptr<Tpertgra> other;
        Tpertgra* shown = c.edit(r, other);
        const Tvertex* after = shown->GetHighestNumberedNode();
        EXPECT_EQ(after, shown->FindHighestNumberedNode()) << c.name;
        EXPECT_NE(after, nullptr) << c.name;
        EXPECT_NE(after, before) << c.name;
    }
}

TEST(MoveWorkRows, AMoveByYNeedsHalfARow)
{
    const struct {
        double offset;
        int moved;
    } cases[] = {{24, 0},
                 {-24, 0},
                 {25, 1},
                 // Half a row up picks the work's own row, where it has nothing to do.
                 {-25, 0},
                 {0, 0},
                 {-150, 1}};
    for (const auto& c : cases) {
        Rows r(0, 2, 4);
        r.UpdatePositions();
        const double line = r.bw->GetDrawnPoints()[1].y;
        ASSERT_DOUBLE_EQ(line, r.plan.GetChartTop() + 2 * 50) << "the line runs on its row";
        EXPECT_EQ(r.plan.MoveNodeToY(r.bw, 0, 0, line + c.offset), c.moved) << c.offset;
        if (!c.moved) {
            EXPECT_EQ(RowOf(r.bw) * 10 + RowOf(r.c), 24) << "nothing moved at " << c.offset;
        }
    }
}

TEST(MoveWorkRows, TheRowAYPicks)
{
    Rows r(2, 5, 8); // A lies in row 2 over the span of B
    r.UpdatePositions();
    r.plan.metrics.firstRow = 1;
    const double top = r.plan.GetChartTop();
    auto at = [&](double rows) { return static_cast<std::int32_t>(top + rows * 50); };
    const struct {
        const char* name;
        std::int32_t reference, y;
        const Tedge* work;
        int row;
    } cases[] = {
        {"at or above the top: the first row", 0, at(0), r.bw, 1},
        {"far from the reference, past half a row: the row below", 0, at(2.6), r.bw, 3},
        {"far from the reference, a work in the way: the row below", 0, at(2.2), r.bw, 3},
        {"far from the reference, a free row: that row", 0, at(3.2), r.bw, 3},
        {"near the reference, a work in the way: that row", at(2.2) + 10, at(2.2), r.bw, 2},
        {"near the reference, a free row: the row below", at(3.2) - 10, at(3.2), r.bw, 4},
        {"the work itself is no obstacle", 0, at(2.2), r.a, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(r.plan.ChooseRowAtY(c.work, c.reference, c.y), c.row) << c.name;
}

TEST(MoveWorkRows, ATakenRowIsFreedFirst)
{
    // B moves into row 0, where A runs over the same days.
    Rows r(0, 1, 2);
    r.UpdatePositions();
    r.plan.MoveNodeToRow(r.bw, 0);
    EXPECT_EQ(RowOf(r.bw), 0);
    EXPECT_EQ(r.bw->GetStartNode()->GetRow(), 0);
    EXPECT_EQ(r.bw->GetEndNode()->GetRow(), 0);
    EXPECT_EQ(RowOf(r.a), 1) << "A and everything below moved down by one";
    EXPECT_EQ(RowOf(r.c), 2) << "and the row B left closed again";
}

TEST(MoveWorkRows, TheRowLeftEmptyCloses)
{
    // B follows A in time, so both fit in row 0; C below moves up.
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.metrics.rowHeight = 50;
    b.Nodes(5);
    Tedge* a = b.Work(0, 1, 2);
    Tedge* bw = b.Work(1, 2, 3);
    Tedge* c = b.Work(3, 4, 2);
    b.Schedule();
    Rows::Place(a, 0);
    Rows::Place(bw, 1);
    b.n[1]->SetRow(0);
    Rows::Place(c, 2);
    for (const auto& v : plan.nodes) v->UpdatePosition(plan);
    plan.PlaceWorks(1.0);
    plan.MoveNodeToRow(bw, 0);
    EXPECT_EQ(RowOf(bw), 0);
    EXPECT_EQ(RowOf(a), 0);
    EXPECT_EQ(RowOf(c), 1);
    EXPECT_EQ(b.n[4]->GetRow(), 1);
}

// The rows of the works A, B and C.
struct RowsOfPlan {
    int a, b, c;
    bool operator==(const RowsOfPlan&) const = default;
};

RowsOfPlan RowsNow(const Rows& r) { return {RowOf(r.a), RowOf(r.bw), RowOf(r.c)}; }

std::ostream& operator<<(std::ostream& os, const RowsOfPlan& p)
{
    return os << "A " << p.a << ", B " << p.b << ", C " << p.c;
}

// Every node lies in the row of the work that leaves or reaches it.
void ExpectNodesWithTheirWorks(const Rows& r, const char* name)
{
    for (const Tedge* w : {r.a, r.bw, r.c}) {
        EXPECT_EQ(w->GetStartNode()->GetRow(), RowOf(w)) << name;
        EXPECT_EQ(w->GetEndNode()->GetRow(), RowOf(w)) << name;
    }
}

TEST(BlankRows, InsertingMovesEverythingFromTheRowDown)
{
    // Works in rows 0, 2 and 4; rows 50 high. The row at y is the one below the
    // row line above y; at or above the chart top the first row of the metrics.
    const struct {
        const char* name;
        double rowsBelowTop; // y as rows below the chart top
        int firstRow;
        RowsOfPlan after;
    } cases[] = {
        {"inside row 0: row 1 opens", 0.6, 0, {0, 3, 5}},
        {"on the line of row 1: row 2 opens", 1.0, 0, {0, 3, 5}},
        {"inside row 2: row 3 opens", 2.98, 0, {0, 2, 5}},
        {"on the chart top: the first row opens", 0.0, 0, {1, 3, 5}},
        {"above the chart top: the first row opens", -3.0, 0, {1, 3, 5}},
        {"above the chart top, first row 2", -1.0, 2, {0, 3, 5}},
        {"below every work: nothing moves", 7.5, 0, {0, 2, 4}},
    };
    for (const auto& c : cases) {
        Rows r(0, 2, 4);
        r.UpdatePositions();
        r.plan.metrics.firstRow = c.firstRow;
        const auto y = static_cast<std::int32_t>(r.plan.GetChartTop() + c.rowsBelowTop * 50);
        EXPECT_EQ(r.plan.InsertBlankRow(y), 1) << c.name;
        EXPECT_EQ(RowsNow(r), c.after) << c.name;
        ExpectNodesWithTheirWorks(r, c.name);
        // The refresh placed the works on their new rows.
        EXPECT_DOUBLE_EQ(r.c->GetDrawnPoints()[1].y, r.plan.GetChartTop() + c.after.c * 50.0) << c.name;
    }
}

TEST(BlankRows, TheRowAtYComesFromWholeUnits)
{
    Rows r(0, 2, 4);
    r.plan.metrics.firstRow = 3;
    const auto top = static_cast<std::int32_t>(r.plan.GetChartTop());
    const struct {
        std::int32_t y;
        std::int32_t row;
    } cases[] = {{top - 1, 3}, {top, 3}, {top + 1, 1}, {top + 49, 1}, {top + 50, 2}, {top + 130, 3}};
    for (const auto& c : cases) EXPECT_EQ(r.plan.GetBlankRowAtY(c.y), c.row) << c.y - top;
    r.plan.metrics.rowHeight = 0; // a damaged height divides as 1
    EXPECT_EQ(r.plan.GetBlankRowAtY(top + 7), 8);
}

TEST(BlankRows, RemovingClosesAnEmptyRowOrTheOneAbove)
{
    const struct {
        const char* name;
        RowsOfPlan before;
        double rowsBelowTop;
        int firstRow;
        int result;
        RowsOfPlan after;
    } cases[] = {
        {"an empty row closes", {0, 2, 4}, 0.6, 0, 1, {0, 1, 3}},
        {"a taken row: the empty row above closes", {0, 2, 4}, 1.6, 0, 1, {0, 1, 3}},
        {"the lower empty row", {0, 2, 4}, 2.6, 0, 1, {0, 2, 3}},
        {"a taken row under a taken row: refused", {0, 1, 2}, 0.6, 0, 0, {0, 1, 2}},
        {"the first row taken: refused", {0, 1, 2}, -1.0, 0, 0, {0, 1, 2}},
        {"a taken first row with an empty row above it: refused", {1, 2, 4}, -1.0, 1, 0, {1, 2, 4}},
        {"the empty row above the chart's first row closes", {1, 2, 4}, -1.0, 0, 1, {0, 1, 3}},
        {"a row below every work", {0, 2, 4}, 6.2, 0, 1, {0, 2, 4}},
    };
    for (const auto& c : cases) {
        Rows r(c.before.a, c.before.b, c.before.c);
        r.UpdatePositions();
        r.plan.metrics.firstRow = c.firstRow;
        const auto y = static_cast<std::int32_t>(r.plan.GetChartTop() + c.rowsBelowTop * 50);
        EXPECT_EQ(r.plan.RemoveBlankRow(y), c.result) << c.name;
        EXPECT_EQ(RowsNow(r), c.after) << c.name;
        ExpectNodesWithTheirWorks(r, c.name);
    }
}

TEST(BlankRows, InsertingThenRemovingGivesThePlanBack)
{
    for (double at : {0.5, 1.5, 2.5, 3.5}) {
        Rows r(0, 2, 4);
        r.UpdatePositions();
        const auto y = static_cast<std::int32_t>(r.plan.GetChartTop() + at * 50);
        r.plan.InsertBlankRow(y);
        EXPECT_EQ(r.plan.RemoveBlankRow(y), 1) << at;
        EXPECT_EQ(RowsNow(r), (RowsOfPlan{0, 2, 4})) << at;
    }
}

// Notes cells of the column beside the chart; the first ends on row line 2.
struct Notes : Rows {
    Notes(int rowA, int rowB, int rowC) : Rows(rowA, rowB, rowC)
    {
        UpdatePositions();
        plan.groups.columnWidth = 80;
        Tfenzu first;
        first.height = plan.GetChartTop() + 2 * 50 - plan.groups.position.y;
        plan.groups.AddCell(first);
        plan.groups.AddCell(Tfenzu());
        plan.groups.LayoutCells();
    }
    double LineY(int i) const { return plan.groups.GetItem(i).position.y + plan.groups.GetItem(i).height; }
    TPosition2D InColumn(double y) const { return TPosition2D(plan.groups.position.x + 10, y); }
};

TEST(BlankRows, ADividerLineMovesOntoARowLine)
{
    const struct {
        const char* name;
        RowsOfPlan before;
        double fromOffset; // from the first cell's line
        double toRows;     // target y as rows below the chart top
        int result;
        RowsOfPlan after;
        int lineRow; // row line the first cell ends on
    } cases[] = {
        {"down onto a taken row: it opens", {0, 2, 4}, 1, 3.2, 1, {0, 2, 5}, 4},
        {"down onto a free row", {0, 2, 5}, -2, 3.2, 1, {0, 2, 5}, 4},
        {"the empty row left closes", {0, 3, 4}, 2, 3.2, 1, {0, 2, 4}, 3},
        {"up: the empty row left closes below the target", {0, 3, 4}, 0, 0.7, 1, {0, 2, 3}, 1},
        {"up onto a taken row: it opens", {0, 2, 4}, 0, 0.0, 1, {1, 3, 5}, 0},
        {"no line under the point", {0, 2, 4}, 20, 3.2, 0, {0, 2, 4}, 2},
    };
    for (const auto& c : cases) {
        Notes r(c.before.a, c.before.b, c.before.c);
        const double top = r.plan.GetChartTop();
        ASSERT_DOUBLE_EQ(r.LineY(0), top + 100);
        const double secondHeight = r.plan.groups.GetItem(1).height;
        EXPECT_EQ(r.plan.MoveGroupLine(r.InColumn(r.LineY(0) + c.fromOffset), r.InColumn(top + c.toRows * 50)),
                  c.result)
            << c.name;
        EXPECT_EQ(RowsNow(r), c.after) << c.name;
        EXPECT_DOUBLE_EQ(r.LineY(0), top + c.lineRow * 50.0) << c.name;
        EXPECT_DOUBLE_EQ(r.plan.groups.GetItem(1).height, secondHeight) << c.name << ": the other cell stays";
    }
}

TEST(BlankRows, ADividerLineDoesNotLeaveTheDrawing)
{
    Notes r(0, 2, 4);
    const double bottom = r.plan.GetImageHeight(TPertDrawMode());
    EXPECT_EQ(r.plan.MoveGroupLine(r.InColumn(r.LineY(0)), r.InColumn(bottom + 1)), 0);
    EXPECT_EQ(RowsNow(r), (RowsOfPlan{0, 2, 4}));
    EXPECT_DOUBLE_EQ(r.LineY(0), r.plan.GetChartTop() + 100);
    EXPECT_EQ(r.plan.MoveGroupLine(r.InColumn(r.LineY(0)), r.InColumn(bottom)), 1) << "the bottom itself is inside";
}

} // namespace
