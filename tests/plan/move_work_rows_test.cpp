// Moving a work to another row of the time-scaled network: the half-row
// threshold of a move by y, the row a y picks, freeing a taken row and
// closing the row left empty.
#include "plan_builder.h"

#include "core/draw_mode.h"

#include <gtest/gtest.h>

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

TEST(MoveWorkRows, AMoveByYNeedsHalfARow)
{
    const struct {
        double offset;
        int moved;
    } cases[] = {{24, 0}, {-24, 0}, {25, 1}, {-25, 1}, {0, 0}, {-150, 1}};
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

} // namespace
