// Plan services for views, printing and dialogs; plan utilities; node drags
// between rows; group setters.
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "gantt/gantt.h"
#include "model/workdata.h"
#include "plan/biaozhu.h"
#include "plan/plan_utilities.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PlanServices, ColoursByOutputKind)
{
    Tpertgra plan;
    plan.printMetrics.criticalColor = 0x111111;
    plan.screenMetrics.criticalColor = 0x222222;
    struct Case {
        int kind;
        bool ownScreen;
        TColor expected;
    };
    const Case cases[] = {{0, true, 0x222222}, {0, false, 0x111111}, {6, true, 0x111111},
                          {9, true, 0x111111}, {3, true, 0},         {1, true, 0}};
    for (const Case& c : cases) {
        plan.metrics.useScreenColors = c.ownScreen ? 1 : 0;
        TPertDrawMode mode;
        mode.OutputKind = c.kind;
        EXPECT_EQ(plan.GetCriticalWorkColor(mode), c.expected) << c.kind;
    }
    plan.SetViewKind(1);
    plan.metrics.backgroundColor = 0x123456;
    plan.GetGantt()->ganttSet.BackColor = 0x654321;
    EXPECT_EQ(plan.GetBackgroundColor(0), 0x123456);
    EXPECT_EQ(plan.GetBackgroundColor(8), 0xFFFFFF);
    plan.SetViewKind(0);
    EXPECT_EQ(plan.GetBackgroundColor(0), 0x654321);
    plan.SetViewKind(3); // entered from the Gantt chart
    EXPECT_EQ(plan.GetBackgroundColor(0), 0x654321);
}

TEST(PlanServices, PagesAndPrintZoom)
{
    struct Case {
        double drawingW, drawingH, printableW, printableH;
        int across, down;
    };
    const Case cases[] = {{400, 100, 277, 190, 2, 1},
                          {277, 190, 277, 190, 1, 1},
                          {400, 100, 0, 190, 0, 0},
                          {400, 100, 277, -5, 0, 0},
                          {0, 0, 277, 190, 0, 0}};
    for (const Case& c : cases) {
        std::int32_t across = -1, down = -1;
        Tpertgra::GetPageCounts(c.drawingW, c.drawingH, c.printableW, c.printableH, across, down);
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(down, c.down);
    }
    Tpertgra plan;
    plan.metrics.printZoomX = 2;
    plan.metrics.printZoomY = 100;
    plan.DecreasePrintZoom(2);
    EXPECT_EQ(plan.metrics.printZoomX, 2);
    plan.IncreasePrintZoom(2);
    EXPECT_EQ(plan.metrics.printZoomX, 4);
    EXPECT_EQ(plan.metrics.printZoomY, 102);
    plan.DecreasePrintZoom(2);
    EXPECT_EQ(plan.metrics.printZoomX, 2);
    // 960 pixels at 96 per inch and 100 % are 254 mm.
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(0.0, 0.0);
    plan.metrics.printZoomX = plan.metrics.printZoomY = 100;
    plan.metrics.chartMargin = 480; // an empty axis plus two side margins
    double w = 0, h = 0;
    plan.GetDrawingSizeMM(w, h, 0);
    EXPECT_NEAR(w, 254.0, 1e-9);
}

TEST(PlanUtilities, FinishDatesDaysAndTitles)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{3, 4}});
    const double start = SecondsToDateTime(kPlanStart);
    // Without nodes: one second before the start.
    EXPECT_EQ(plan.GetProjectFinishSeconds(), kPlanStart - 1);
    b.Nodes(2);
    b.Work(0, 1, 10.0);
    plan.RenumberAndRecalculate();
    // Ten working days with two rest days: the twelfth calendar day, 23:59:59.
    EXPECT_EQ(plan.GetProjectFinishSeconds(), kPlanStart + 12 * kDay - 1);
    struct Days {
        double a, b, expected;
    };
    for (const Days& d : {Days{0, 2, 2}, Days{2, 0, 0}, Days{2, 2, 0}, Days{0, 6, 4}})
        EXPECT_DOUBLE_EQ(plan.GetDaysBetween(start + d.a, start + d.b), d.expected);

    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    struct Title {
        const char* text;
        std::vector<std::u16string> lines;
        int heights;
    };
    const Title titles[] = {{"AB", {u"AB"}, 1}, {"A\\B\\C", {u"C", u"B", u"A"}, 4}, {"A\\", {u"", u"A"}, 3}};
    for (const Title& t : titles) {
        std::vector<UnicodeString> lines;
        const double h = SplitTextAtBackslashes(t.text, lines, mode);
        EXPECT_EQ(lines, t.lines) << t.text;
        EXPECT_DOUBLE_EQ(h, t.heights * canvas.TextHeight(u"A")) << t.text;
    }
}

TEST(PlanUtilities, NodeSearchesAndGroups)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    b.n[0]->SetTimeValue(3.0);
    b.n[1]->SetTimeValue(1.0);
    b.n[2]->SetTimeValue(1.0);
    EXPECT_EQ(FindEarliestVertex(b.n), b.n[1]);
    EXPECT_EQ(FindLatestVertex(b.n), b.n[0]);
    EXPECT_EQ(FindEarliestVertex({}), nullptr);
    Tedge* w = b.Work(1, 0, 2.0);
    Tedge* v = b.Work(2, 0, 2.0);
    w->GetWorkdata()->groupName = std::string("ab");
    v->GetWorkdata()->groupName = std::string("abc");
    SetWorksGroupNumber({w, v}, u"ab", 7);
    EXPECT_EQ(w->GetWorkdata()->groupNumber, 7);
    EXPECT_EQ(v->GetWorkdata()->groupNumber, 0);
    ReplaceWorksGroupName({w, v}, u"abc", u"x");
    EXPECT_EQ(v->GetGroupName(), "x");
    w->SetGroup(3, "g", true);
    EXPECT_EQ(w->GetWorkdata()->groupNumber, 3);
    EXPECT_EQ(w->GetGroupName(), "g");
    w->SetGroupByCustomInfo(0, {u"nothing"}, false); // no equal value: unchanged
    EXPECT_EQ(w->GetWorkdata()->groupNumber, 3);
    w->MoveTimeDataLabel(4, -2);
    w->MoveTimeDataLabel(1, 1);
    EXPECT_EQ(w->GetLabelOffsetX(), 5);
    EXPECT_EQ(w->GetLabelOffsetY(), -1);
    // An annotation goes to the list of the current view; the resource view's is the plan's.
    plan.SetViewKind(3);
    plan.AddAnnotation(std::make_unique<TBiaoZhu>());
    plan.SetViewKind(0);
    plan.AddAnnotation(std::make_unique<TBiaoZhu>());
    EXPECT_EQ(plan.annotations.size(), 1u);
    EXPECT_EQ(plan.GetGantt()->annotations.size(), 1u);
}

// Row height 50, chart top 100, a node on row 2 at x 200.
struct DragFixture {
    Tpertgra plan;
    PlanBuilder b{plan};
    DragFixture()
    {
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0.0, 100.0);
        b.Nodes(4);
        b.Work(0, 1, 10.0)->SetRow(2);
        b.Work(2, 3, 30.0)->SetRow(4); // runs across x 200 on row 4
        plan.RenumberAndRecalculate();
        b.n[1]->SetTimeValue(10.0);
        b.n[3]->SetTimeValue(30.0);
        b.n[0]->SetRow(2);
        b.n[1]->SetRow(2);
        b.n[2]->SetRow(4);
        b.n[3]->SetRow(4);
        plan.PlaceWorks(1.0);
    }
};

TEST(NodeDrag, RowAtPoint)
{
    DragFixture f;
    Tvertex* node = f.b.n[1];
    const double x = node->GetPosition().x;
    struct Case {
        double dx, y;
        int row;
    };
    const Case cases[] = {
        {0, 154, 1},  {0, 195, 2 /* own row */},
        {0, 125, -1}, {9, 154, -1},
        {0, 200, -1}, {0, 80, 0}, // 20 above the chart top
        {0, 40, -1},              // 60 above: below row 0, refused
        {0, -60, -1}, {0, 351, 5},
    };
    for (const Case& c : cases) {
        const int expected = c.row == 2 ? -1 : c.row;
        EXPECT_EQ(node->GetRowAtPoint(TPosition2D(x + c.dx, c.y), f.plan), expected) << c.y;
    }
}

TEST(NodeDrag, MovesOpensAndClosesRows)
{
    {
        DragFixture f; // onto row 4, which a work crosses: row 4 opens
        Tvertex* end = f.b.n[1];
        ASSERT_TRUE(end->IsCrossedInRow(4, &f.plan));
        EXPECT_FALSE(end->IsCrossedInRow(3, &f.plan));
        EXPECT_TRUE(end->MoveToRowAtPoint(TPosition2D(end->GetPosition().x, 100.0 + 4 * 50.0), f.plan));
        // The old row 2 still holds the work, so nothing closes; the crossing work moved down.
        EXPECT_EQ(end->GetRow(), 4);
        EXPECT_EQ(f.b.n[2]->GetFirstWork()->GetRow(), 5);
        EXPECT_EQ(f.b.n[0]->GetFirstWork()->GetRow(), 2);
    }
    {
        DragFixture f; // the node of the crossing work moves to row 1; its old row keeps the work
        Tvertex* n = f.b.n[2];
        EXPECT_FALSE(n->IsCrossedInRow(4, &f.plan)); // its own work never counts
        EXPECT_FALSE(n->MoveToRowAtPoint(TPosition2D(n->GetPosition().x + 20.0, 150.0), f.plan));
    }
    {
        DragFixture f; // a row left with no work closes: rows below move up
        f.b.n[2]->GetFirstWork()->SetRow(3);
        f.b.n[2]->SetRow(3);
        f.b.n[3]->SetRow(3);
        Tvertex* n = f.b.n[3];
        n->SetRow(6);
        n->MoveToRow(1, f.plan);
        EXPECT_EQ(n->GetRow(), 1);
        EXPECT_EQ(f.b.n[2]->GetFirstWork()->GetRow(), 3);
    }
    Tpertgra empty;
    Tvertex lone;
    EXPECT_FALSE(lone.IsCrossedInRow(0, &empty));
}

} // namespace

namespace {

TEST(NodeDrawing, EllipseNumberAndSegmentJoint)
{
    Tpertgra plan;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    Tvertex node;
    node.SetPosition(TPosition2D(100.0, 100.0));
    node.SetDisplayNumber(12);
    node.SetCritical(true);
    node.Draw(mode, plan);
    ASSERT_EQ(canvas.Calls.size(), 2u);
    EXPECT_EQ(canvas.Calls[0].Op, "Ellipse");
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{91, 91, 109, 109}));
    EXPECT_EQ(canvas.Calls[0].Pen.Color, plan.metrics.criticalColor);
    EXPECT_EQ(canvas.Calls[1].Op, "TextOut");
    EXPECT_EQ(canvas.Calls[1].Text, u"12");
    canvas.Calls.clear();
    node.SetSegmentJoint(1);
    node.Draw(mode, plan);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Rectangle");
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{95, 97, 104, 102}));
}

// A node further out than an int reaches is drawn at the edge of the int range
// on its own side, its number beside it, never wrapped round to the other side.
TEST(NodeDrawing, BeyondTheIntRangeAtTheEdgeOfItsOwnSide)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Tpertgra plan;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    Tvertex node;
    node.SetPosition(TPosition2D(3e9, -3e9));
    node.SetDisplayNumber(7);
    node.Draw(mode, plan);
    ASSERT_EQ(canvas.Calls.size(), 2u);
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{kMax - 9, kMin, kMax, kMin + 9}));
    EXPECT_GT(canvas.Calls[1].Args[0], kMax - 20);
    EXPECT_EQ(canvas.Calls[1].Args[1], kMin);
    canvas.Clear();
    node.SetPosition(TPosition2D(10.0, -10.0));
    mode.ScaleX = mode.ScaleY = 1e9;
    node.Draw(mode, plan);
    ASSERT_EQ(canvas.Calls.size(), 2u);
    EXPECT_EQ(canvas.Calls[0].Args[2], kMax);
    EXPECT_EQ(canvas.Calls[0].Args[1], kMin);
}

} // namespace
