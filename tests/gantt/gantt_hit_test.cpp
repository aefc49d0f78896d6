#include "core/text_layout.h"
#include "gantt/gantt.h"
#include "platform/canvas.h"
#include "styles/row_style.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using gantttest::GanttPlan;

class GanttHit : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        g.plan->RebuildGanttRows();
        top = g.Gantt().GetChartTop();
        h = g.Gantt().rowHeight;
        left = g.Gantt().GetChartLeft();
        end = g.Gantt().GetAxisEndX(*g.plan);
        canvas = CreateScreenCanvas();
        screen.Canvas = canvas.get();
    }

    // The centre of a work's bar in its row, as the hit test measures it.
    TPosition2D BarCentre(Tedge* work)
    {
        const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
        TPosition2D p1, p2;
        work->GetBarRect(*g.plan, *row, left, row->GetSegmentSign(work), screen, p1, p2);
        return (p1 + p2) * 0.5;
    }

    GanttPlan g;
    double top = 0, h = 0, left = 0, end = 0;
    std::unique_ptr<TCanvas> canvas;
    TPertDrawMode screen;
};

TEST_F(GanttHit, RowAtPointCodes)
{
    const double x0 = g.Gantt().originX;
    const struct {
        double x, y;
        int row;
    } cases[] = {
        {x0 + 5, top - 10, -1}, // the band above the first row
        {x0 + 5, top, 0},       // on the first row's top
        {x0 + 5, top - 20, -2}, // exactly 20 above
        {x0 + 5, top - 200, -2},
        {x0 - 1, top - 10, -3}, // left of the table
        {x0 - 1, top + 5, -3},
        {end + 1, top + 5, -3}, // right of the time axis, inside a band
        {end, top + 5, 0},
        {x0 + 5, top + 3 * h, 2}, // the line between rows 2 and 3 belongs to the upper row
        {left + 1, top + 4.5 * h, 4},
        {x0 + 5, top + 6 * h, 5}, // the last row's bottom edge
        {x0 + 5, top + 6 * h + 0.1, -3},
    };
    for (const auto& c : cases) EXPECT_EQ(g.Gantt().RowAtPoint(*g.plan, {c.x, c.y}), c.row) << c.x << "," << c.y;
    EXPECT_EQ(g.Gantt().GetWorkAt(*g.plan, {x0 + 5, top + 3.5 * h}), g.c1);
    EXPECT_EQ(g.Gantt().GetWorkAt(*g.plan, {x0 + 5, top - 10}), nullptr);

    Tgantt empty;
    EXPECT_EQ(empty.RowAtPoint(*g.plan, {x0 + 5, top + 5}), -3);
    EXPECT_TRUE(empty.GetRowsInRect(*g.plan, {0, 0}, {1000, 1000}).empty());
}

TEST_F(GanttHit, BarsAtXAndUnderPoints)
{
    const TGanttEdgeRow& rowA = *g.Rows().GetItem(0);
    double x1 = 0, x2 = 0;
    g.a->GetBarXRange(*g.plan, rowA, left, x1, x2);
    EXPECT_DOUBLE_EQ(x1, g.Gantt().TimeToX(left, 0.0));
    EXPECT_DOUBLE_EQ(x2, g.Gantt().TimeToX(left, 3.0));
    EXPECT_EQ(g.Gantt().FindBarAtX(*g.plan, (x1 + x2) / 2, 0), g.a);
    EXPECT_EQ(g.Gantt().FindBarAtX(*g.plan, x2 + 0.1, 0), nullptr);
    EXPECT_EQ(g.Gantt().FindBarAtX(*g.plan, x1, -1), nullptr);

    // The split work's second segment is found in the first segment's row.
    double s1 = 0, s2 = 0;
    g.d2->GetBarXRange(*g.plan, *g.Rows().GetItem(5), left, s1, s2);
    EXPECT_EQ(g.Gantt().FindBarAtX(*g.plan, (s1 + s2) / 2, 5), g.d2);
    TPertHeader header(g.plan.get());
    EXPECT_EQ(header.FindBarAtX((s1 + s2) / 2, 5), g.d2);

    for (Tedge* w : {g.a, g.c1, g.d, g.d2}) {
        int row = -9;
        EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, BarCentre(w), row), w);
        EXPECT_EQ(row, g.Rows().IndexOfRow(g.Rows().FindRowOfWork(w)));
        EXPECT_EQ(header.HitTestGantt(BarCentre(w), row), w);
    }
    // The segments lie a quarter bar height above and below the row's middle.
    const double h0 = g.d->GetBarHeight(g.plan->GetPertgraSet());
    EXPECT_NEAR(BarCentre(g.d2).y - BarCentre(g.d).y, h0 / 2, 1e-9);

    int row = -9;
    const TPosition2D beside(BarCentre(g.a).x, top + 1);
    EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, beside, row), nullptr) << "in the row but above the bar";
    EXPECT_EQ(row, 0);
    EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, {left, top - 50}, row), nullptr);
    EXPECT_EQ(row, -2);
    EXPECT_EQ(TPertHeader(nullptr).HitTestGantt(beside, row), nullptr);
}

// The bar hit tests measure on a canvas kept from one test to the next: after
// the bar-text font changes, they find the bar where a fresh canvas places it,
// just inside its top and bottom edges and not just outside them.
TEST_F(GanttHit, BarHitsFollowAChangedBarTextFont)
{
    TGanttRowStyleList styles = g.Gantt().ganttSet.RowStyles.Get();
    TGanttRowStyle& style = styles.front();
    for (TGanttgraStyle* st :
         {&style.CriticalStyle, &style.NormalStyle, &style.MilestoneStyle, &style.SuspendedStyle, &style.GapStyle}) {
        st->AboveTexts = {MakeWorkNameItem()};
        st->BelowTexts.clear();
    }
    std::set<long long> tops;
    for (int size : {5, 11, 8}) {
        SCOPED_TRACE(size);
        style.Font.GetFont().SetSize(size);
        g.Gantt().ganttSet.SetRowStyles(styles);
        g.plan->RebuildGanttRowsAndHeader(0);
        const TGanttEdgeRow& row = *g.Rows().GetItem(0);
        TPosition2D p1, p2;
        g.a->GetBarRect(*g.plan, row, left, 0, screen, p1, p2);
        tops.insert(std::llround(p1.y * 1e6));
        const double x = (p1.x + p2.x) / 2;
        ASSERT_GT(p1.y - 0.25, row.GetPosition().y) << "the bar stays inside its row";
        ASSERT_LT(p2.y + 0.25, row.GetPosition().y + row.GetHeight());
        int r = -9;
        EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, {x, p1.y + 0.25}, r), g.a);
        EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, {x, p2.y - 0.25}, r), g.a);
        EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, {x, p1.y - 0.25}, r), nullptr);
        EXPECT_EQ(g.Gantt().HitTestBar(*g.plan, {x, p2.y + 0.25}, r), nullptr);
    }
    EXPECT_EQ(tops.size(), 3u) << "each font places the bar differently";
}

TEST_F(GanttHit, ZeroWidthBarsAreHitWithinTwoUnits)
{
    g.b->SetDuration(0);
    g.plan->RenumberAndRecalculate();
    g.plan->RebuildGanttRows();
    double x1 = 0, x2 = 0;
    g.b->GetBarXRange(*g.plan, *g.Rows().GetItem(1), left, x1, x2);
    ASSERT_DOUBLE_EQ(x1, x2);
    for (const auto& [dx, hit] : {std::pair{0.0, true}, {2.0, true}, {-2.0, true}, {2.01, false}, {-2.01, false}})
        EXPECT_EQ(g.Gantt().FindBarAtX(*g.plan, x1 + dx, 1) == g.b, hit) << dx;
}

TEST_F(GanttHit, CellsAndExpandBoxes)
{
    const TShowDataList& columns = g.Gantt().columns.Get();
    int numberColumn = -1, nameColumn = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].GetKind() == 2 && numberColumn < 0) numberColumn = static_cast<int>(i);
        if (columns[i].GetKind() == 3 && nameColumn < 0) nameColumn = static_cast<int>(i);
    }
    const TGanttCell& number = *g.Rows().GetItem(3)->GetCell(numberColumn);
    const TPosition2D inNumber(number.Position.x + 2, number.Position.y + 2);
    EXPECT_EQ(g.Gantt().HitCellRow(*g.plan, 2, inNumber), 3);
    EXPECT_EQ(g.Gantt().HitCellRow(*g.plan, 2, {left + 5, inNumber.y}), -1) << "another column of the row";
    int row = -9;
    EXPECT_EQ(g.Gantt().GetCellAt(row, 2, *g.plan, inNumber), &number);
    EXPECT_EQ(row, 3);

    // The expand box of C (row 2) in the name cell.
    const TGanttCell& name = *g.Rows().GetItem(2)->GetCell(nameColumn);
    const TCellPrefix& prefix = name.Prefix;
    canvas->Font.Assign(prefix.Font.GetFont());
    const double buttonLeft = prefix.Position.x + prefix.GetWidth(screen) - prefix.ButtonSize;
    const TPosition2D onBox(buttonLeft + prefix.ButtonSize / 2, prefix.Position.y + prefix.Height / 2);
    EXPECT_EQ(g.Gantt().GetExpandBoxWorkAt(3, *g.plan, onBox, screen), g.c);
    EXPECT_EQ(g.Gantt().GetExpandBoxWorkAt(3, *g.plan, {name.Position.x + name.Width - 2, onBox.y}, screen), nullptr);
    const TPosition2D onA(onBox.x, onBox.y - 2 * h);
    EXPECT_EQ(g.Gantt().GetExpandBoxWorkAt(3, *g.plan, onA, screen), nullptr) << "a row without children";

    // With the number column hidden no cell of kind 2 is hit.
    TShowDataList hidden = columns;
    hidden[static_cast<std::size_t>(numberColumn)].Shown = false;
    g.Gantt().SetColumnList(hidden);
    g.plan->RebuildGanttRows();
    for (double x = g.Gantt().originX; x < left; x += 7)
        EXPECT_EQ(g.Gantt().HitCellRow(*g.plan, 2, {x, top + 3.5 * h}), -1) << x;
}

TEST_F(GanttHit, RubberBandRows)
{
    const double x0 = g.Gantt().originX;
    using V = std::vector<int>;
    const struct {
        TPosition2D a, b;
        V rows;
    } cases[] = {
        {{x0 + 5, top + 2.5 * h}, {left + 20, top + 5.5 * h}, V{2, 3, 4, 5}},
        {{left + 20, top + 5.5 * h}, {x0 + 5, top + 2.5 * h}, V{2, 3, 4, 5}},
        {{x0 + 5, top + 1.5 * h}, {end + 500, top + 2.5 * h}, V{1, 2}}, // past the axis end
        {{x0 + 5, top - 100}, {left, top - 50}, V{}},                   // above the rows
        {{x0 + 5, top + 10 * h}, {left, top + 12 * h}, V{}},            // below the rows
        {{x0 + 5, top + 3.5 * h}, {x0 + 5, top + 3.5 * h}, V{3}},       // a click
        {{x0 - 50, top + 1.5 * h}, {x0 - 10, top + 2.5 * h}, V{}},      // left of the table
        {{x0 - 50, top - 30}, {x0 + 5, top + 1.5 * h}, V{0, 1}},        // clamped to the rows
    };
    for (const auto& c : cases) EXPECT_EQ(g.Gantt().GetRowsInRect(*g.plan, c.a, c.b), c.rows) << c.a.x << "," << c.a.y;
}

TEST_F(GanttHit, PlanOfTheRowUnderAPoint)
{
    const double x0 = g.Gantt().originX + 5;
    EXPECT_EQ(g.Gantt().GetRowPlanAt(g.plan.get(), {x0, top + 3.5 * h}), g.c->GetSubNetwork());
    EXPECT_EQ(g.Gantt().GetRowPlanAt(g.plan.get(), {x0, top + 2.5 * h}), g.plan.get());
    EXPECT_EQ(g.Gantt().GetRowPlanAt(g.plan.get(), {x0, top - 100}), g.plan.get());
}

TEST_F(GanttHit, ContentHeightOfTheDrawnRows)
{
    EXPECT_DOUBLE_EQ(g.plan->GetContentHeight(kOutputScreen), 6 * h);
    g.Gantt().SetPrintRange(1, 2, 4);
    EXPECT_DOUBLE_EQ(g.plan->GetContentHeight(kOutputPrinter), 3 * h);
    EXPECT_DOUBLE_EQ(g.plan->GetContentHeight(kOutputScreen), 6 * h);
    g.Gantt().SetPrintRange(1, 4, 2);
    EXPECT_DOUBLE_EQ(g.plan->GetContentHeight(kOutputPrinter), 0.0);
}

// The hit tests keep the plan's length with the rows: a rebuild after the plan
// grows moves the axis end the points are tested against.
TEST_F(GanttHit, AxisEndFollowsThePlanLengthAfterARebuild)
{
    const double x0 = g.Gantt().originX + 5;
    const double y = top + 0.5 * h;
    double previous = end;
    for (const int duration : {13, 23}) {
        g.a->SetDuration(duration);
        g.plan->RenumberAndRecalculate();
        g.plan->RebuildGanttRows();
        const double expected = g.Gantt().TimeToX(left, g.plan->GetCalendarLength());
        EXPECT_DOUBLE_EQ(g.Gantt().GetAxisEndX(*g.plan), expected) << duration;
        EXPECT_GT(expected, previous) << duration;
        EXPECT_EQ(g.Gantt().RowAtPoint(*g.plan, {expected, y}), 0) << duration;
        EXPECT_EQ(g.Gantt().RowAtPoint(*g.plan, {expected + 1, y}), -3) << duration;
        // Between the ends before and after: beside the axis before the rebuild.
        const double between = (expected + previous) / 2;
        EXPECT_EQ(g.Gantt().RowAtPoint(*g.plan, {between, y}), 0) << duration;
        EXPECT_EQ(g.Gantt().GetRowsInRect(*g.plan, {x0, y}, {between, y}), std::vector<int>{0}) << duration;
        previous = expected;
    }
}
