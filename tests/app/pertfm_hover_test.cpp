// The hover commands in an offscreen document window: the window lets the
// chooser pick a command on every move, hands the gesture to it and records
// one undo step for a change. Bars are linked by a drag in the Gantt chart,
// a notes divider and a time label are dragged in the time-scaled view, a
// double-click in the notes column adds a row through the note row dialog,
// and a dialog opened by a hover command's handler never loses that command.
#include "app/pertfm.h"
#include "commands/bar_link_cmd.h"
#include "commands/chart_furniture_drag.h"
#include "commands/command_dialogs.h"
#include "commands/edit_cmd.h"
#include "core/messages.h"
#include "core/text_layout.h"
#include "dialogs/work/note_row_ctr.h"
#include "dialogs/work/worktable_ctr.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

template <class Tool>
struct ToolHost : TDocumentHost {
    Tool tool;
    CPertCommand* GetToolCommand() override { return &tool; }
};

void Move(Tpertfm& w, const TPosition2D& p, Qt::MouseButtons held = Qt::NoButton)
{
    w.PaintBoxMouseMove(held, Qt::NoModifier, static_cast<int>(p.x), static_cast<int>(p.y));
}
void Press(Tpertfm& w, const TPosition2D& p)
{
    w.PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, static_cast<int>(p.x), static_cast<int>(p.y));
}
void Release(Tpertfm& w, const TPosition2D& p)
{
    w.PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, static_cast<int>(p.x), static_cast<int>(p.y));
}
// Hover, press, drag with the button held, release.
void Drag(Tpertfm& w, const TPosition2D& from, const TPosition2D& to)
{
    Move(w, from);
    Press(w, from);
    Move(w, (from + to) * 0.5, Qt::LeftButton);
    Move(w, to, Qt::LeftButton);
    Release(w, to);
}

int KindOf(const CPertCommand* c) { return c ? c->GetKind() : -1; }

// The centre of a work's bar, as the hit test measures it on the screen.
TPosition2D BarCentre(const Tpertgra& plan, Tedge* work)
{
    const Tgantt& gantt = *plan.GetGantt();
    const TGanttEdgeRow* row = gantt.rows.FindRowOfWork(work);
    std::unique_ptr<TCanvas> screenCanvas = CreateScreenCanvas();
    TPertDrawMode screen;
    screen.Canvas = screenCanvas.get();
    TPosition2D p1, p2;
    work->GetBarRect(plan, *row, gantt.GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
    return (p1 + p2) * 0.5;
}

// A time-scaled chain with a notes column of one cell 100 high at (50, 100).
std::unique_ptr<Tpertgra> NotesChain()
{
    auto plan = TimeScaledChain({3.0, 4.0});
    plan->showGrid = true;
    plan->SetOrigin(50.0, 100.0);
    plan->SetGroupColumnWidth(80.0);
    plan->AddGroupCell(Tfenzu());
    plan->Refresh(TPertDrawMode());
    return plan;
}

} // namespace

TEST(DocumentWindowHover, LinkingBarsByADragIsOneUndoStepAndRefusedTheSecondTime)
{
    testsupport::EnsureQtApp();
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(0);
    b.Nodes(4);
    Tedge* first = b.Named(b.Work(0, 1, 3.0), "A");
    Tedge* second = b.Named(b.Work(2, 3, 2.0), "B");
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());

    ToolHost<TEditGanttCmd> host;
    Tpertfm w(std::move(plan), &host);
    w.resize(900, 600);
    w.show();
    w.RecomputeAndRedraw();
    w.StartHistory();
    const int steps = w.GetUndoHistory().Count();
    TScriptedMessageBoxes boxes;

    const TPosition2D from = BarCentre(*w.GetPlan(), first);
    const TPosition2D to = BarCentre(*w.GetPlan(), second);
    Move(w, from);
    EXPECT_EQ(KindOf(w.GetHoverCommand()), 42) << "a bar under the edit tool";
    Drag(w, from, to);
    EXPECT_TRUE(first->PrecedesWork(second));
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);
    EXPECT_TRUE(boxes.Texts().empty());

    // The same link again: refused, nothing recorded.
    Drag(w, BarCentre(*w.GetPlan(), first), BarCentre(*w.GetPlan(), second));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::LinkExists)});
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);

    // Away from the bars the link command goes.
    Move(w, {-300, -300});
    EXPECT_EQ(w.GetHoverCommand(), nullptr);

    w.Undo();
    EXPECT_EQ(w.GetPlan()->GetNodeCount(), 4) << "the link is undone";
}

TEST(DocumentWindowHover, ADialogOpenedByAHoverCommandKeepsThatCommand)
{
    testsupport::EnsureQtApp();
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(0);
    b.Nodes(2);
    Tedge* work = b.Named(b.Work(0, 1, 3.0), "A");
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    ToolHost<TEditGanttCmd> host;
    Tpertfm w(std::move(plan), &host);
    w.resize(900, 600);
    w.show();
    w.RecomputeAndRedraw();

    const TPosition2D at = BarCentre(*w.GetPlan(), work);
    Move(w, at);
    CPertCommand* link = w.GetHoverCommand();
    ASSERT_EQ(KindOf(link), 42);
    // The work dialog of a double-click on the bar runs while the pointer
    // moves away (a nested event loop): the running command stays.
    TScriptedCommandDialogs dialogs;
    bool kept = false;
    dialogs.WorkDialog = [&](TWorktablefmCtr&) {
        Move(w, {-300, -300});
        kept = w.GetHoverCommand() == link;
        return false;
    };
    Press(w, at);
    Release(w, at);
    w.PaintBoxDoubleClick();
    EXPECT_EQ(dialogs.WorkDialogCount, 1);
    EXPECT_TRUE(kept);
    Release(w, at);
    Move(w, {-300, -300});
    EXPECT_EQ(w.GetHoverCommand(), nullptr) << "once the handler returned, the next move drops it";
}

TEST(DocumentWindowHover, DraggingANotesDividerMovesItOntoARowBoundary)
{
    testsupport::EnsureQtApp();
    ToolHost<TEditCmd> host;
    Tpertfm w(NotesChain(), &host);
    w.resize(900, 700);
    w.show();
    w.RecomputeAndRedraw();
    w.StartHistory();
    const int steps = w.GetUndoHistory().Count();
    Tpertgra& plan = *w.GetPlan();
    const double rowHeight = plan.GetRowHeight();
    const double top = plan.GetChartTop();
    const double bottom = plan.GetGroupCell(0).position.y + plan.GetGroupCell(0).height;
    const TPosition2D onLine(90, bottom);
    Move(w, onLine);
    EXPECT_EQ(KindOf(w.GetHoverCommand()), 18);
    // One and a half rows further down: the divider lands on the boundary
    // below, two rows under the chart top.
    const TPosition2D target(90, bottom + 1.5 * rowHeight);
    Drag(w, onLine, target);
    const Tfenzu& cell = w.GetPlan()->GetGroupCell(0);
    const double rows = (cell.position.y + cell.height - top) / rowHeight;
    EXPECT_DOUBLE_EQ(rows, 2.0) << "on a row boundary";
    EXPECT_GT(cell.height, 100.0);
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);
}

TEST(DocumentWindowHover, DraggingATimeLabelMovesItsOffset)
{
    testsupport::EnsureQtApp();
    ToolHost<TEditCmd> host;
    auto plan = TimeScaledChain({10.0, 6.0});
    plan->showWorkTimeData = 1;
    Tedge* work = plan->GetNodes()[0]->GetFirstWork();
    work->SetLabelOffset(0, 80);
    Tpertfm w(std::move(plan), &host);
    w.resize(900, 700);
    w.show();
    w.RecomputeAndRedraw();
    w.StartHistory();
    const int steps = w.GetUndoHistory().Count();
    TPertDrawMode dm;
    TRecordingCanvas canvas;
    dm.Canvas = &canvas;
    const TPoint c = work->GetTimeData().GetCenter(dm);
    const TPosition2D at(c.x, c.y);
    ASSERT_EQ(w.GetPlan()->WorkTimeDataAt(at, dm), work);
    Move(w, at);
    EXPECT_EQ(KindOf(w.GetHoverCommand()), 20);
    Drag(w, at, at + TPosition2D(13, -3));
    EXPECT_EQ(work->GetLabelOffsetX(), 13);
    EXPECT_EQ(work->GetLabelOffsetY(), 77);
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);
    // A click on the label moves nothing and records nothing.
    const TPoint c2 = work->GetTimeData().GetCenter(dm);
    const TPosition2D at2(c2.x, c2.y);
    Move(w, at2);
    Press(w, at2);
    Release(w, at2);
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);
}

TEST(DocumentWindowHover, DoubleClickInTheNotesColumnAddsARow)
{
    testsupport::EnsureQtApp();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ToolHost<TEditCmd> host;
        Tpertfm w(NotesChain(), &host);
        w.resize(900, 700);
        w.show();
        w.RecomputeAndRedraw();
        w.StartHistory();
        const int steps = w.GetUndoHistory().Count();
        TScriptedCommandDialogs dialogs;
        dialogs.NoteRowDialog = [ok](TFenzushuomingfmCtr& ctr) {
            EXPECT_EQ(ctr.GetMode(), 'a');
            ctr.Text = u"基础";
            return ok && ctr.Ok();
        };
        const TPosition2D inCell(90, 150);
        Move(w, inCell);
        EXPECT_EQ(KindOf(w.GetHoverCommand()), 18);
        Press(w, inCell);
        Release(w, inCell);
        w.PaintBoxDoubleClick();
        Release(w, inCell);
        EXPECT_EQ(dialogs.NoteRowDialogCount, 1);
        EXPECT_EQ(w.GetPlan()->groups.GetCount(), ok ? 2 : 1);
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + (ok ? 1 : 0));
    }
}

namespace {

struct NoteHost : TDocumentHost {
    TEditCmd tool;
    int pressed = -1;
    CPertCommand* GetToolCommand() override { return &tool; }
    void PressToolButton(int kind) override { pressed = kind; }
};

} // namespace

// The pop-up "添加" adds a note row in the notes column and takes up the add
// tool elsewhere; "编辑" changes the note row under the point; "删除" deletes
// it after a question. With nothing under the point, "编辑" and "删除" take up
// their tools. A change is one undo step, Cancel or No none.
TEST(DocumentWindowHover, PopupAddsAndEditsNoteRows)
{
    testsupport::EnsureQtApp();
    const TPosition2D inCell(90, 150), outside(600, 400);
    const struct {
        const char* what;
        const char* entry;
        TPosition2D at;
        bool ok;
        int dialogs;
        char mode;
        int rows;
        bool textChanged; // of the first row
        int steps;
        int pressed;
        int answer = 0;    // to the question, 0: none asked
        bool typed = true; // a new text typed into the dialog
    } cases[] = {
        // The new row comes before the row under the point.
        {"add in the notes column", "addpopmenu", inCell, true, 1, 'a', 2, true, 1, -1},
        {"add in the notes column, cancelled", "addpopmenu", inCell, false, 1, 'a', 1, false, 0, -1},
        {"add outside the notes column", "addpopmenu", outside, true, 0, 0, 1, false, 0, 23},
        {"edit a note row", "editpopmenu", inCell, true, 1, 'e', 1, true, 1, -1},
        {"edit a note row, cancelled", "editpopmenu", inCell, false, 1, 'e', 1, false, 0, -1},
        {"edit a note row, OK with nothing changed", "editpopmenu", inCell, true, 1, 'e', 1, false, 0, -1, 0, false},
        {"edit where nothing lies", "editpopmenu", outside, true, 0, 0, 1, false, 0, 24},
        {"delete a note row", "delpopmenu", inCell, true, 0, 0, 0, false, 1, -1, IDYES},
        {"delete a note row, answered no", "delpopmenu", inCell, true, 0, 0, 1, false, 0, -1, IDNO},
        {"delete where nothing lies", "delpopmenu", outside, true, 0, 0, 1, false, 0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoteHost host;
        Tpertfm w(NotesChain(), &host);
        w.resize(900, 700);
        w.show();
        w.RecomputeAndRedraw();
        w.StartHistory();
        const int steps = w.GetUndoHistory().Count();
        const std::string text = w.GetPlan()->GetGroupCell(0).text;
        TScriptedCommandDialogs dialogs;
        char mode = 0;
        dialogs.NoteRowDialog = [&](TFenzushuomingfmCtr& ctr) {
            mode = ctr.GetMode();
            ctr.Load();
            if (c.typed) ctr.Text = u"基础";
            return c.ok && ctr.Ok();
        };
        TScriptedMessageBoxes boxes;
        if (c.answer) boxes.Answer(c.answer);
        w.GetPlan()->SetModified(false);
        w.PaintBoxMouseDown(Qt::RightButton, Qt::RightButton, Qt::NoModifier, static_cast<int>(c.at.x),
                            static_cast<int>(c.at.y));
        w.PaintBoxMouseUp(Qt::RightButton, Qt::NoButton, Qt::NoModifier, static_cast<int>(c.at.x),
                          static_cast<int>(c.at.y));
        w.PopupEntry(QString::fromLatin1(c.entry))->trigger();
        EXPECT_EQ(dialogs.NoteRowDialogCount, c.dialogs);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(w.GetPlan()->groups.GetCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(w.GetPlan()->GetGroupCell(0).text != text, c.textChanged);
        }
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + c.steps);
        // An edit marks the plan modified exactly when it is recorded.
        if (c.mode == 'e') {
            EXPECT_EQ(w.GetPlan()->IsModified(), c.steps == 1);
        }
        EXPECT_EQ(host.pressed, c.pressed);
        EXPECT_EQ(boxes.Texts().size(), c.answer ? 1u : 0u);
    }
}
