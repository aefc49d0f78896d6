// The select commands replayed as event sequences on small laid-out plans:
// what each gesture returns, what it leaves in the plan and in the command,
// and the exclusive-or feedback it draws on a recording canvas.
#include "commands/command_factory.h"
#include "commands/select_cmd.h"
#include "core/text_layout.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Plays mouse gestures into TSelectCmd and TSelectGanttCmd and compares return values, press
// counts, selections, plan content and recorded canvas calls with what is expected. Most network
// gestures are rows of a table: Replay works out the point of an event from the plan as it then
// stands and passes it to the matching handler. The Gantt tests share a fixture that holds the
// plan, the canvas and the draw mode, and they call the handlers directly. In the table a release
// returns 1 where the plan itself changed and 0 where only the selection changed or nothing did.
constexpr std::int32_t L = kMouseLeft;
constexpr std::int32_t R = kMouseRight;
constexpr std::int32_t S = kMouseShift;
constexpr std::int32_t C = kMouseCtrl;

// A time-scaled network: 0 -> 1 -> 2 -> 4 and 1 -> 3 -> 4, work 1 -> 3 on row 1.
struct NetworkPlan {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* first = nullptr;
    Tedge* upper = nullptr;
    Tedge* lower = nullptr;

    NetworkPlan()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(5);
        first = b.Work(0, 1, 4.0);
        upper = b.Work(1, 2, 3.0);
        b.Work(2, 4, 2.0);
        lower = b.Work(1, 3, 6.0);
        b.Work(3, 4, 5.0);
        plan.RenumberAndRecalculate();
        // The row is set after the recalculation and before the Refresh, so the positions and
        // drawn lines the tests aim at belong to the layout with this work on row 1.
        lower->SetRow(1);
        plan.Refresh(TPertDrawMode());
    }
    TPosition2D At(int node) const { return b.n[static_cast<std::size_t>(node)]->GetPosition(); }
    // Whole row heights below the chart top: a node dropped at RowY(3) is expected to end in row
    // 3.
    double RowY(int row) const { return plan.GetChartTop() + row * plan.GetRowHeight(); }
    // Far from every node and work line.
    TPosition2D Empty() const { return {At(4).x + 200, RowY(6) + plan.GetRowHeight() / 2}; }
};

struct Event {
    char what; // 'd' press, 'm' move, 'u' release, 'c' double-click
    std::int32_t flags;
    // A function instead of a point, because the table is built before the plan of its case
    // exists.
    std::function<TPosition2D(const NetworkPlan&)> at;
    std::int32_t result;
};

struct NetworkCase {
    const char* name;
    // May be null, as may check; the loop tests both before calling them. The press count and the
    // finished flag are compared after the last event, before check runs.
    std::function<void(NetworkPlan&)> before;
    std::vector<Event> events;
    std::int32_t pressCount;
    bool finished;
    std::function<void(const NetworkPlan&)> check;
};

// A command that handles double-clicks, as the edit tools derived from the
// select command do.
class DoubleClickingSelect : public TSelectCmd {
public:
    // Sets the inherited mark that a double-click has happened. The next press is expected to find
    // it, end the gesture and clear it again.
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override
    {
        doubleClickSeen = true;
        return 0;
    }
};

auto Node(int i)
{
    return [i](const NetworkPlan& p) { return p.At(i); };
}
auto Empty()
{
    return [](const NetworkPlan& p) { return p.Empty(); };
}
auto EmptyFar()
{
    // Further right and further down than Empty, so a band between the two points stays off the
    // works while still counting as a movement.
    return [](const NetworkPlan& p) { return p.Empty() + TPosition2D(60, 30); };
}
auto RowUnder(int node, int row)
{
    return [node, row](const NetworkPlan& p) { return TPosition2D(p.At(node).x, p.RowY(row)); };
}
// A point on the back third of the line of the work 1 -> 2.
auto WorkBack()
{
    return [](const NetworkPlan& p) {
        // Needs at least three drawn points, which the Refresh in the constructor provides. The
        // result lies a sixth of the way back from point 2 towards point 1: with x at 60 and 120
        // it is 120 - 60 / 6 = 110, nearer the end node than the start node, so the drag takes
        // hold of the work's end.
        const TPoint* line = p.upper->GetDrawnPoints();
        return TPosition2D(line[2].x - (line[2].x - line[1].x) / 6.0, line[1].y);
    };
}
auto Corner(double dx, double dy)
{
    return [dx, dy](const NetworkPlan&) { return TPosition2D(dx, dy); };
}

void Replay(CPertCommand& cmd, NetworkPlan& p, const std::vector<Event>& events, const char* name,
            const TPertDrawMode& mode)
{
    int step = 0;
    for (const Event& e : events) {
        // Worked out just before the event is sent, so it takes in layout changes made by earlier
        // events.
        const TPosition2D at = e.at(p);
        std::int32_t r = 0;
        switch (e.what) {
        case 'd': r = cmd.MouseDown(&p.plan, e.flags, at, mode); break;
        case 'm': r = cmd.MouseMove(&p.plan, e.flags, at, mode); break;
        case 'u': r = cmd.MouseUp(&p.plan, e.flags, at, mode); break;
        case 'c':
            // DblClick takes no position, so the point has to be stored in the command first.
            cmd.SetCurPoint(at.x, at.y);
            r = cmd.DblClick(&p.plan, mode);
            break;
        }
        // A mismatch does not stop the replay; the case name and the step, counted from 0, tell
        // which event went wrong.
        EXPECT_EQ(r, e.result) << name << ", event " << step << " '" << e.what << "'";
        ++step;
    }
}

TEST(SelectCmd, EventSequences)
{
    const NetworkCase cases[] = {
        {"a click without movement leaves the selection",
         [](NetworkPlan& p) { p.plan.SelectOnlyWork(p.first); },
         {{'m', 0, Empty(), 0}, {'d', L, Empty(), 0}, {'u', L, Empty(), 0}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_EQ(p.plan.GetSelectedWorks(), std::vector<Tedge*>{p.first}); }},
        {"a rubber band over no work empties the selection",
         [](NetworkPlan& p) { p.plan.SelectOnlyWork(p.first); },
         {{'m', 0, Empty(), 0}, {'d', L, Empty(), 0}, {'m', L, EmptyFar(), 0}, {'u', L, EmptyFar(), 0}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_TRUE(p.plan.GetSelectedWorks().empty()); }},
        {"a rubber band over the works selects them, no plan change",
         nullptr,
         {{'m', 0, Corner(1, 1), 0}, {'d', L, Corner(1, 1), 0}, {'m', L, Empty(), 0}, {'u', L, Empty(), 0}},
         0,
         true,
         [](const NetworkPlan& p) {
             // The band runs from (1, 1) to a point right of node 4 and below row 6, so it takes
             // in both the works on row 0 and the one on row 1.
             EXPECT_TRUE(p.plan.IsSelected(p.first));
             EXPECT_TRUE(p.plan.IsSelected(p.upper));
             EXPECT_TRUE(p.plan.IsSelected(p.lower));
         }},
        {"a node dragged to a free row moves there",
         nullptr,
         {{'m', 0, Node(4), 0}, {'d', L, Node(4), 0}, {'m', L, RowUnder(4, 3), 0}, {'u', L, RowUnder(4, 3), 1}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_EQ(p.b.n[4]->GetRow(), 3); }},
        {"a release with Shift ends the gesture without a change",
         nullptr,
         {{'m', 0, Node(4), 0}, {'d', L, Node(4), 0}, {'u', L | S, RowUnder(4, 3), 0}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_EQ(p.b.n[4]->GetRow(), 0); }},
        {"a node dropped on itself changes nothing",
         nullptr,
         {{'m', 0, Node(2), 0}, {'d', L, Node(2), 0}, {'u', L, Node(2), 0}},
         0,
         true,
         nullptr},
        {"a right press ends the gesture", nullptr, {{'d', L, Node(2), 0}, {'d', R, Node(2), 0}}, 0, true, nullptr},
        {"a Ctrl gesture waits for its second click",
         nullptr,
         {{'m', 0, Node(0), 0}, {'d', L | C, Node(0), 0}, {'u', L | C, Node(0), 0}},
         1,
         false,
         nullptr},
        {"the second click of a Ctrl gesture hands the drag to the plan",
         nullptr,
         {{'m', 0, Node(0), 0},
          {'d', L | C, Node(0), 0},
          {'u', L | C, Node(0), 0},
          {'m', 0, Node(3), 0},
          {'d', L, Node(3), 0},
          {'u', L, Node(3), 0}},
         0,
         true,
         // Node 0 leads to node 3: joining them would close a loop.
         [](const NetworkPlan& p) { EXPECT_EQ(p.plan.GetNodeCount(), 5); }},
        {"a node dropped on an unconnected node joins them",
         nullptr,
         {{'m', 0, Node(2), 0}, {'d', L, Node(2), 0}, {'m', L, Node(3), 0}, {'u', L, Node(3), 1}},
         0,
         true,
         [](const NetworkPlan& p) {
             // Joining leaves four of the five nodes. Node 3, the drop target, is the one that
             // stays, and the work 1 -> 2 now ends there.
             EXPECT_EQ(p.plan.GetNodeCount(), 4);
             EXPECT_EQ(p.upper->GetEndNode(), p.b.n[3]);
         }},
        {"a node dropped on a node after it is refused",
         nullptr,
         {{'m', 0, Node(1), 0}, {'d', L, Node(1), 0}, {'m', L, Node(4), 0}, {'u', L, Node(4), 0}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_EQ(p.plan.GetNodeCount(), 5); }},
        {"a work's end dropped on another node moves there",
         nullptr,
         {{'m', 0, WorkBack(), 0}, {'d', L, WorkBack(), 0}, {'m', L, Node(3), 0}, {'u', L, Node(3), 1}},
         0,
         true,
         [](const NetworkPlan& p) { EXPECT_EQ(p.upper->GetEndNode(), p.b.n[3]); }},
        {"a third press ends the gesture at the release",
         nullptr,
         {{'d', L, Empty(), 0}, {'d', L, Empty(), 0}, {'d', L, Empty(), 0}, {'u', L, Empty(), 0}},
         0,
         true,
         nullptr},
    };
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    for (const NetworkCase& c : cases) {
        // Plan and command are new for each case, so no selection or press count carries over. The
        // canvas is shared and keeps collecting calls, which is harmless because this test does
        // not read them.
        NetworkPlan p;
        TScriptedMessageBoxes boxes;
        if (c.before) c.before(p);
        TSelectCmd cmd;
        Replay(cmd, p, c.events, c.name, mode);
        EXPECT_EQ(cmd.GetPressCount(), c.pressCount) << c.name;
        EXPECT_EQ(cmd.IsFinished(), c.finished) << c.name;
        if (c.check) c.check(p);
    }
}

TEST(SelectCmd, PressAfterDoubleClickStartsNoDrag)
{
    NetworkPlan p;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    DoubleClickingSelect cmd;
    // The order the window delivers: down, up, double-click, down, up.
    Replay(
        cmd, p,
        {{'m', 0, Node(4), 0}, {'d', L, Node(4), 0}, {'u', L, Node(4), 0}, {'c', 0, Node(4), 0}, {'d', L, Node(4), 0}},
        "double-click", mode);
    // The last press closes the gesture instead of opening one: the count is 0, not 1, and the
    // double-click mark is gone.
    EXPECT_EQ(cmd.GetPressCount(), 0);
    EXPECT_TRUE(cmd.IsFinished());
    EXPECT_FALSE(cmd.HasSeenDoubleClick());
    // The release of the second click finds no gesture: a drag to another row does nothing.
    EXPECT_EQ(cmd.MouseUp(&p.plan, L, RowUnder(4, 3)(p), mode), 0);
    EXPECT_EQ(p.b.n[4]->GetRow(), 0);
}

TEST(SelectCmd, FirstPressSnapsToTheNodeAndForgetsTheLastGesture)
{
    NetworkPlan p;
    TPertDrawMode mode;
    TSelectCmd cmd;
    // Close enough to hit the node, yet off its centre, so the start point shows whether it was
    // snapped: without snapping, x would be 3 too large and y 2 too small.
    const TPosition2D nearNode = p.At(2) + TPosition2D(3, -2);
    cmd.MouseDown(&p.plan, L, nearNode, mode);
    double x = 0, y = 0;
    cmd.GetStartPoint(x, y);
    EXPECT_DOUBLE_EQ(x, p.At(2).x);
    EXPECT_DOUBLE_EQ(y, p.At(2).y);
    EXPECT_EQ(cmd.GetPressNode(), p.b.n[2]);
    cmd.MouseUp(&p.plan, L, nearNode, mode);
    // A new first press on empty ground has to clear the node found by the previous gesture, not
    // merely leave it unused.
    cmd.MouseDown(&p.plan, L, p.Empty(), mode);
    EXPECT_EQ(cmd.GetPressNode(), nullptr);
    EXPECT_EQ(cmd.GetPressWork(), nullptr);
}

// The rubber band is drawn by exclusive-or: each move erases the frame of the
// last move and draws the new one, except after a redraw of the screen image,
// which has already wiped the old frame.
TEST(SelectCmd, RubberBandFeedbackErasedUnlessRepainted)
{
    NetworkPlan p;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    TSelectCmd cmd;
    const TPosition2D start = p.Empty();
    cmd.MouseMove(&p.plan, 0, start, mode);
    cmd.MouseDown(&p.plan, L, start, mode);
    // Drops what the first move and the press drew, so the recording starts with the erasing done
    // by the move to p1.
    canvas.Clear();
    const TPosition2D p1 = start + TPosition2D(20, 10), p2 = start + TPosition2D(40, 30),
                      p3 = start + TPosition2D(50, 35);
    cmd.MouseMove(&p.plan, L, p1, mode);
    cmd.MouseMove(&p.plan, L, p2, mode);
    // Stands in for a redraw of the screen image. The move to p3 then skips erasing the frame to
    // p2; without this line six frames would be drawn instead of five.
    ++PaintCounter;
    cmd.MouseMove(&p.plan, L, p3, mode);
    // Coordinates are cut to whole numbers as in the recorded calls. The points go right and down
    // from the start, so the corners are already in left, top, right, bottom order.
    auto rect = [](TPosition2D a, TPosition2D b) {
        return std::vector<int>{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                                static_cast<int>(b.y)};
    };
    // The press leaves a frame of no size, which the first move erases before drawing p1. The
    // second move erases p1 and draws p2, and the third only draws p3.
    const std::vector<std::vector<int>> expected = {rect(start, start), rect(start, p1), rect(start, p1),
                                                    rect(start, p2), rect(start, p3)};
    std::vector<std::vector<int>> drawn;
    for (const TCanvasCall* call : canvas.Find("DrawFocusRect")) drawn.push_back(call->Args);
    EXPECT_EQ(drawn, expected);
}

TEST(SelectCmd, WorkLineFeedbackIsExclusiveOrAqua)
{
    NetworkPlan p;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    TSelectCmd cmd;
    // A move without a button sets the mode from what lies under the pointer. It has to come
    // before the press, since the feedback checked below depends on that mode.
    cmd.MouseMove(&p.plan, 0, p.At(4), mode);
    ASSERT_EQ(cmd.GetMode(), 'e');
    cmd.MouseDown(&p.plan, L, p.At(4), mode);
    canvas.Clear();
    // Far to the right of the node on its own row: a level line with its head.
    cmd.MouseMove(&p.plan, L, p.At(4) + TPosition2D(100, 3), mode);
    const auto polygons = canvas.Find("Polygon");
    // One polygon means that the first move after the press erases no earlier arrow head. The
    // check must stop the test on failure, because element 0 is read next.
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->Pen.Mode, pmXor);
    EXPECT_EQ(polygons[0]->Pen.Color, clAqua);
    // The tip follows the pointer in x but keeps the node's y, although the pointer is 3 lower.
    // The head reaches 10 back and 5 to either side: a tip at (400, 80) has its other corners at
    // (390, 85) and (390, 75).
    const int tipX = static_cast<int>(p.At(4).x + 100);
    const int y = static_cast<int>(p.At(4).y);
    EXPECT_EQ(polygons[0]->Args, (std::vector<int>{tipX, y, tipX - 10, y + 5, tipX - 10, y - 5}));
}

TEST(SelectCmd, KindsAndFactory)
{
    EXPECT_EQ(TSelectCmd().GetKind(), 22);
    EXPECT_EQ(TSelectGanttCmd().GetKind(), 35);
    // Without a plan there is no view kind to choose by, and the factory answers with null instead
    // of failing.
    EXPECT_EQ(TSetpertCommand::CreateEditCommand(nullptr), nullptr);
    EXPECT_EQ(TSetpertCommand::CreateAddCommand(nullptr), nullptr);
    // Per view kind, the kinds the factory makes (-1: none).
    const struct {
        int viewKind;
        int select, edit, del, timedic, add;
    } cases[] = {{0, 35, 37, 38, 39, 36}, {1, 22, 24, 25, 26, 23}, {2, 22, 24, 25, 26, 23}, {3, -1, -1, -1, -1, -1}};
    // Turns a null command into -1, so view kind 3, for which nothing is made, fits the same
    // table.
    auto kind = [](const std::unique_ptr<CPertCommand>& cmd) { return cmd ? cmd->GetKind() : -1; };
    for (const auto& c : cases) {
        // An empty plan is enough: the choice needs the view kind but no nodes, calendar or
        // layout.
        Tpertgra plan;
        plan.SetViewKind(c.viewKind);
        EXPECT_EQ(kind(TSetpertCommand::CreateSelectCommand(&plan)), c.select) << "view kind " << c.viewKind;
        EXPECT_EQ(kind(TSetpertCommand::CreateEditCommand(&plan)), c.edit) << "view kind " << c.viewKind;
        EXPECT_EQ(kind(TSetpertCommand::CreateDeleteCommand(&plan)), c.del) << "view kind " << c.viewKind;
        EXPECT_EQ(kind(TSetpertCommand::CreateTimedicCommand(&plan)), c.timedic) << "view kind " << c.viewKind;
        EXPECT_EQ(kind(TSetpertCommand::CreateAddCommand(&plan)), c.add) << "view kind " << c.viewKind;
    }
}

// ---- the Gantt chart ----

class SelectGantt : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        // Lays the plan out before a test asks for row positions or bar rectangles.
        g.plan->Refresh(TPertDrawMode());
        mode.Canvas = &canvas;
    }
    TPosition2D RowMid(int row, double x) const
    {
        const TGanttEdgeRow* r = g.Rows().GetItem(row);
        // Only y comes from the row: one at 40 with a height of 20 gives 50. The caller picks x
        // and so decides between table and bars.
        return {x, r->GetPosition().y + r->GetHeight() / 2};
    }
    // The centre of a work's bar, as the hit test measures it on the screen.
    TPosition2D BarCentre(Tedge* work) const
    {
        // The work must have a row, since the result is dereferenced without a check.
        const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
        // Owns the canvas that the draw mode below only points to, so it has to live until the bar
        // has been measured.
        std::unique_ptr<TCanvas> screenCanvas = CreateScreenCanvas();
        TPertDrawMode screen;
        screen.Canvas = screenCanvas.get();
        TPosition2D p1, p2;
        work->GetBarRect(*g.plan, *row, g.Gantt().GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
        return (p1 + p2) * 0.5;
    }
    std::vector<Tedge*> Click(TSelectGanttCmd& cmd, const TPosition2D& at)
    {
        // Press and release share one point, so no band arises. Both return 0 even though the
        // selection changes.
        EXPECT_EQ(cmd.MouseDown(g.plan.get(), L, at, mode), 0);
        EXPECT_EQ(cmd.MouseUp(g.plan.get(), L, at, mode), 0);
        return g.plan->GetSelectedWorks();
    }

    gantttest::GanttPlan g;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
};

TEST_F(SelectGantt, ClickSelectsTheRowAndTheBarUnderIt)
{
    TSelectGanttCmd cmd;
    const int rowB = g.Gantt().IndexOfWork(g.b);
    // Checked before BarCentre, which relies on the work having a row.
    ASSERT_GE(rowB, 0);
    EXPECT_EQ(Click(cmd, BarCentre(g.b)), std::vector<Tedge*>{g.b});
    EXPECT_EQ(g.Gantt().currentWork, g.b);
    EXPECT_EQ(cmd.GetPressCount(), 0);
    EXPECT_TRUE(cmd.IsFinished());
    // Between the bars (in the table) the row is selected without a current work.
    const int rowA = g.Gantt().IndexOfWork(g.a);
    // The first click left a current work behind, so the null below shows that a click in the
    // table clears it.
    EXPECT_EQ(Click(cmd, RowMid(rowA, g.Gantt().originX + 5)), std::vector<Tedge*>{g.a});
    EXPECT_EQ(g.Gantt().currentWork, nullptr);
}

TEST_F(SelectGantt, RubberBandSelectsEveryRowItCovers)
{
    TSelectGanttCmd cmd;
    const double x = g.Gantt().originX + 5;
    cmd.MouseDown(g.plan.get(), L, RowMid(0, x), mode);
    // The band goes from the middle of row 0 to the middle of row 1. It covers only half of each,
    // and that is enough to select both.
    cmd.MouseMove(g.plan.get(), L, RowMid(1, x + 20), mode);
    cmd.MouseUp(g.plan.get(), L, RowMid(1, x + 20), mode);
    EXPECT_EQ(g.Gantt().GetSelectedRowIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(g.Gantt().currentWork, nullptr);
    // One move after the press: the (empty) first frame is erased, the new one drawn.
    EXPECT_EQ(canvas.Find("DrawFocusRect").size(), 2u);
}

TEST_F(SelectGantt, FirstPressForgetsTheLastGesturesWorkAndNode)
{
    // A network gesture leaves a press node; in the Gantt chart a first press
    // must not keep it for a later double-click.
    struct GanttCmd : TSelectGanttCmd {
        // Opens the base class step to the test. The qualified name makes sure the network version
        // runs, whatever the Gantt command does at a press.
        void StartNetworkGesture(Tpertgra* plan, const TPosition2D& point) { TSelectCmd::StartGestureAt(plan, point); }
    };
    NetworkPlan p;
    GanttCmd cmd;
    cmd.StartNetworkGesture(&p.plan, p.At(2));
    // Without a node to forget, the checks after the next press would prove nothing.
    ASSERT_EQ(cmd.GetPressNode(), p.b.n[2]);
    // The same command now gets a different plan, to which the remembered node does not belong.
    cmd.MouseDown(g.plan.get(), L, RowMid(0, g.Gantt().originX + 5), mode);
    EXPECT_EQ(cmd.GetPressNode(), nullptr);
    EXPECT_EQ(cmd.GetPressWork(), nullptr);
}

} // namespace
