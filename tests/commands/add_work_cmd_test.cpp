// The add tool before adding works by mouse is built: the hint it gives the
// planner of an empty plan at every move while no gesture runs, in the network
// views and the Gantt chart, and never over a plan with nodes or in a drag.
#include "commands/command_factory.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const UnicodeString kHint = u"按下鼠标左键拖拉(或双击)即可添加工作";

// The hint's calls: the light rounded box as large as the text and 5 pixels
// more all round, then the text in blue at (50, 50) over it. Empty when no
// hint was drawn.
std::vector<const TCanvasCall*> HintCalls(const TRecordingCanvas& canvas)
{
    std::vector<const TCanvasCall*> calls;
    for (const TCanvasCall& c : canvas.Calls)
        if (c.Op == "RoundRect" || (c.Op == "TextOut" && c.Text == kHint)) calls.push_back(&c);
    return calls;
}

void ExpectHint(const TRecordingCanvas& canvas, int times)
{
    TRecordingCanvas measure;
    measure.Font.SetSize(18);
    const int w = measure.TextWidth(kHint), h = measure.TextHeight(kHint);
    const std::vector<const TCanvasCall*> calls = HintCalls(canvas);
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(2 * times));
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        const TCanvasCall& box = *calls[i];
        const TCanvasCall& text = *calls[i + 1];
        EXPECT_EQ(box.Op, "RoundRect");
        EXPECT_EQ(box.Args, (std::vector<int>{45, 45, 55 + w, 55 + h, 15, 15}));
        EXPECT_EQ(box.Pen.Style, psClear);
        EXPECT_EQ(box.Pen.Mode, pmCopy);
        EXPECT_EQ(box.Brush.Style, bsSolid);
        EXPECT_EQ(box.Brush.Color, RGBColor(240, 248, 255));
        EXPECT_EQ(text.Op, "TextOut");
        EXPECT_EQ(text.Args, (std::vector<int>{50, 50}));
        EXPECT_EQ(text.Font.Color, clBlue);
        EXPECT_EQ(text.Font.Size(), 18);
    }
}

// The add tool of a view over a plan of one work or of none, drawing on the
// recording canvas.
struct AddTool {
    Tpertgra plan;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    std::unique_ptr<CPertCommand> add;

    AddTool(int view, bool oneWork)
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(view);
        if (oneWork) {
            b.Nodes(2);
            b.Work(0, 1, 3.0);
            plan.RenumberAndRecalculate();
        }
        plan.Refresh(TPertDrawMode());
        mode.Canvas = &canvas;
        add = TSetpertCommand::CreateAddCommand(&plan);
    }
    void Move(std::int32_t flags, double x, double y) { add->MouseMove(&plan, flags, TPosition2D(x, y), mode); }
};

} // namespace

TEST(AddWorkCmd, EmptyPlanHintAtEveryIdleMoveInEachView)
{
    for (int view : {1, 2, 0}) {
        SCOPED_TRACE(view);
        AddTool t(view, false);
        ASSERT_NE(t.add, nullptr);
        t.Move(0, 300, 200);
        ExpectHint(t.canvas, 1);
        // Drawn again at the next move: a redraw in between takes it away.
        t.Move(0, 320, 210);
        ExpectHint(t.canvas, 2);
        // Not while a drag runs.
        t.canvas.Clear();
        t.add->MouseDown(&t.plan, kMouseLeft, TPosition2D(320, 210), t.mode);
        t.Move(kMouseLeft, 400, 260);
        EXPECT_TRUE(HintCalls(t.canvas).empty());
        t.add->MouseUp(&t.plan, kMouseLeft, TPosition2D(400, 260), t.mode);
    }
}

TEST(AddWorkCmd, NoHintOverAPlanWithNodes)
{
    for (int view : {1, 0}) {
        SCOPED_TRACE(view);
        AddTool t(view, true);
        ASSERT_NE(t.add, nullptr);
        t.Move(0, 300, 200);
        EXPECT_TRUE(HintCalls(t.canvas).empty());
    }
}

// ---- drawing and double-clicking works ----

#include "commands/add_work_cmd.h"
#include "commands/command_dialogs.h"
#include "dialogs/work/worktable_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"

namespace {

constexpr std::int32_t L = kMouseLeft;
constexpr std::int32_t C = kMouseCtrl;

// A laid-out network 0 -> 1 -> 2 (4 and 3 days) and a milestone 2 -> 3, with
// the add tool of its view and a script that records each dialog and answers
// it with OK after typing a name and a duration.
struct Drawing {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* first = nullptr;
    Tedge* second = nullptr;
    Tedge* milestone = nullptr;
    TPertDrawMode mode;
    std::unique_ptr<CPertCommand> add;
    TScriptedCommandDialogs dialogs;
    struct Opened {
        int mode;
        Tedge* work;
        Tvertex* node;
        TPosition2D start, end;
    };
    std::vector<Opened> opened;
    bool answerOk = true;

    explicit Drawing(int view = 1)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(view);
        b.Nodes(4);
        first = b.Work(0, 1, 4.0);
        second = b.Work(1, 2, 3.0);
        milestone = b.Work(2, 3, 0.0, workkind::Milestone);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        add = TSetpertCommand::CreateAddCommand(&plan);
        dialogs.WorkDialog = [this](TWorktablefmCtr& ctr) {
            opened.push_back({ctr.Mode, ctr.ContextWork, ctr.ContextNode, ctr.DragStart, ctr.DragEnd});
            if (!answerOk) return false;
            ctr.SetUpForm();
            ctr.Fields.Name = u"新工作";
            return ctr.Ok().Closed;
        };
    }
    TPosition2D At(int node) const { return b.n[static_cast<std::size_t>(node)]->GetPosition(); }
    TPosition2D Empty(double dx, int rows = 3) const { return {At(1).x + dx, At(1).y + rows * plan.GetRowHeight()}; }
    TPosition2D OnWork(const Tedge* w, double share) const
    {
        const TPosition2D a = w->GetLineStart(), c = w->GetLineEnd();
        return {a.x + (c.x - a.x) * share, w->GetRowY(plan)};
    }
    std::int32_t Drag(const TPosition2D& from, const TPosition2D& to, std::int32_t flags = L)
    {
        add->MouseDown(&plan, flags, from, mode);
        add->MouseMove(&plan, flags & ~kMouseCtrl, TPosition2D((from.x + to.x) / 2, (from.y + to.y) / 2), mode);
        add->MouseMove(&plan, flags & ~kMouseCtrl, to, mode);
        return add->MouseUp(&plan, flags, to, mode);
    }
    // The window's order for a double-click: down, up, double-click, down, up.
    std::int32_t DoubleClick(const TPosition2D& at)
    {
        add->MouseDown(&plan, L, at, mode);
        add->MouseUp(&plan, L, at, mode);
        const std::int32_t result = add->DblClick(&plan, mode);
        add->MouseDown(&plan, L, at, mode);
        add->MouseUp(&plan, L, at, mode);
        return result;
    }
    std::size_t WorkCount() const
    {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        return works.size();
    }
};

} // namespace

TEST(AddWorkCmd, DragsOpenTheDialogInModeOne)
{
    struct Case {
        const char* what;
        std::function<TPosition2D(const Drawing&)> from, to;
        std::int32_t result; // what the release answers with the dialog's OK
        bool dialog;
        std::size_t added;
    };
    const Case cases[] = {
        {"space to space", [](const Drawing& d) { return d.Empty(20); }, [](const Drawing& d) { return d.Empty(140); },
         1, true, 1},
        {"node to node", [](const Drawing& d) { return d.At(0); }, [](const Drawing& d) { return d.At(2); }, 1, true,
         1},
        {"node to a point on its right", [](const Drawing& d) { return d.At(1); },
         [](const Drawing& d) { return d.Empty(140); }, 1, true, 1},
        {"point to a node on its right", [](const Drawing& d) { return d.Empty(-200); },
         [](const Drawing& d) { return d.At(1); }, 1, true, 1},
        {"node to a point on its left", [](const Drawing& d) { return d.At(2); },
         [](const Drawing& d) { return d.Empty(-100); }, -1, false, 0},
        {"a short drag", [](const Drawing& d) { return d.Empty(20); }, [](const Drawing& d) { return d.Empty(26); }, 0,
         false, 0},
    };
    for (const Case& c : cases) {
        Drawing d;
        const std::size_t works = d.WorkCount();
        EXPECT_EQ(d.Drag(c.from(d), c.to(d)), c.result) << c.what;
        ASSERT_EQ(d.opened.size(), c.dialog ? 1u : 0u) << c.what;
        if (c.dialog) {
            EXPECT_EQ(d.opened[0].mode, 1) << c.what;
        }
        EXPECT_EQ(d.WorkCount(), works + c.added) << c.what;
    }
}

TEST(AddWorkCmd, ADragThatClosesALoopIsRefused)
{
    Drawing d;
    std::unique_ptr<Tpertgra> clone(d.plan.Clone());
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(d.Drag(d.At(2), d.At(0)), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"网络图不能有回路！"});
    EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
    EXPECT_TRUE(d.opened.empty());
    EXPECT_TRUE(d.plan.IsEqual(clone.get()));
}

TEST(AddWorkCmd, CtrlClickPairs)
{
    Drawing d;
    // A Ctrl click on a node waits; a click on empty space then adds nothing.
    d.add->MouseDown(&d.plan, L | C, d.At(0), d.mode);
    EXPECT_EQ(d.add->MouseUp(&d.plan, L | C, d.At(0), d.mode), 0);
    d.add->MouseDown(&d.plan, L, d.Empty(100), d.mode);
    EXPECT_EQ(d.add->MouseUp(&d.plan, L, d.Empty(100), d.mode), 0);
    EXPECT_TRUE(d.opened.empty());
    // Followed by a click on another node it opens the dialog.
    d.add->MouseDown(&d.plan, L | C, d.At(0), d.mode);
    d.add->MouseUp(&d.plan, L | C, d.At(0), d.mode);
    d.add->MouseDown(&d.plan, L, d.At(2), d.mode);
    d.add->MouseUp(&d.plan, L, d.At(2), d.mode);
    ASSERT_EQ(d.opened.size(), 1u);
    EXPECT_EQ(d.opened[0].mode, 1);
}

TEST(AddWorkCmd, DoubleClicksChooseTheMode)
{
    struct Case {
        const char* what;
        std::function<TPosition2D(const Drawing&)> at;
        int mode; // -2: no dialog
    };
    const Case cases[] = {
        {"node", [](const Drawing& d) { return d.At(1); }, 5},
        {"front third", [](const Drawing& d) { return d.OnWork(d.second, 0.2); }, 2},
        {"middle third", [](const Drawing& d) { return d.OnWork(d.second, 0.5); }, 4},
        {"back third", [](const Drawing& d) { return d.OnWork(d.second, 0.8); }, 3},
        {"empty space", [](const Drawing& d) { return d.Empty(100); }, 0},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.answerOk = false;
        EXPECT_EQ(d.DoubleClick(c.at(d)), 0) << c.what; // cancelled
        ASSERT_EQ(d.opened.size(), 1u) << c.what;
        EXPECT_EQ(d.opened[0].mode, c.mode) << c.what;
    }
    // A node that joins two segments of a split work opens nothing.
    Drawing d;
    d.b.n[1]->SetSegmentJoint(1);
    EXPECT_EQ(d.DoubleClick(d.At(1)), 0);
    EXPECT_TRUE(d.opened.empty());
}

TEST(AddWorkCmd, DoubleClickOnEmptySpaceAddsAWork)
{
    Tpertgra plan;
    PlanBuilder(plan).Calendar();
    plan.SetViewKind(1);
    plan.Refresh(TPertDrawMode());
    TScriptedCommandDialogs dialogs;
    dialogs.WorkDialog = [](TWorktablefmCtr& ctr) {
        ctr.SetUpForm();
        return ctr.Ok().Closed;
    };
    TAddWorkCmd add;
    TPertDrawMode mode;
    add.MouseDown(&plan, L, TPosition2D(200, 200), mode);
    add.MouseUp(&plan, L, TPosition2D(200, 200), mode);
    EXPECT_EQ(add.DblClick(&plan, mode), 1);
    EXPECT_FALSE(plan.IsEmpty());
    EXPECT_TRUE(plan.IsModified());
}

TEST(AddWorkCmd, GanttDragAlongTheTimeAxisAndDoubleClick)
{
    Drawing d(0);
    ASSERT_EQ(d.add->GetKind(), 36);
    d.answerOk = false;
    const TPosition2D from(d.plan.GetChartLeft() + 40, d.plan.GetChartTop() + 100);
    const TPosition2D to(from.x + 120, from.y);
    EXPECT_EQ(d.Drag(from, to), 0);
    ASSERT_EQ(d.opened.size(), 1u);
    EXPECT_EQ(d.opened[0].mode, 1);
    EXPECT_EQ(d.DoubleClick(from), 0);
    ASSERT_EQ(d.opened.size(), 2u);
    EXPECT_EQ(d.opened[1].mode, 0);
}

TEST(AddWorkCmd, DateBoxDuringADrag)
{
    Drawing d;
    TRecordingCanvas canvas;
    d.mode.Canvas = &canvas;
    d.add->MouseDown(&d.plan, L, d.Empty(20), d.mode);
    d.add->MouseMove(&d.plan, L, d.Empty(80), d.mode);
    d.add->MouseMove(&d.plan, L, d.Empty(120), d.mode);
    int headings = 0, frames = 0;
    for (const TCanvasCall& c : canvas.Calls) {
        if (c.Op == "TextOut" && c.Text == u"开始时间") ++headings;
        if (c.Op == "Rectangle" && c.Args.size() == 4 && c.Args[2] - c.Args[0] == 222) ++frames;
    }
    // The frame and headings once per drag, the values at every move.
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(static_cast<TAddWorkCmd*>(d.add.get())->IsDateBoxDrawn());
    // Near the top of the chart the box stays inside: its y is 0.
    canvas.Clear();
    TAddWorkCmd top;
    top.DrawDateBox(&d.plan, TPosition2D(d.At(0).x, 5), d.Empty(80), true, d.mode);
    bool atTop = false;
    for (const TCanvasCall& c : canvas.Calls)
        if (c.Op == "Rectangle" && c.Args.size() == 4 && c.Args[2] - c.Args[0] == 222) atTop = c.Args[1] == 0;
    EXPECT_TRUE(atTop);
}
