// The edit and delete tools driven by mouse events on an offscreen document
// window: a double-click edits or deletes the work under it through the
// scripted dialog, the window records one undo step for a change and none for
// a cancelled dialog, and undo brings the work back.
#include "app/main_window_ctr.h"
#include "app/pertfm.h"
#include "commands/command_dialogs.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/float_cmd.h"
#include "commands/import_cmd.h"
#include "commands/swap_cmd.h"
#include "dialogs/work/delete_ctr.h"
#include "dialogs/work/float_form.h"
#include "dialogs/work/worktable_ctr.h"
#include "dialogs/work/worktable_form.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {

template <class Tool>
struct ToolHost : TDocumentHost {
    Tool tool;
    CPertCommand* GetToolCommand() override { return &tool; }
};

// 0 -> 1 -> 2 in the time-scaled network.
std::unique_ptr<Tpertgra> Chain() { return TimeScaledChain({3.0, 4.0}); }

void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, {});
    QCoreApplication::sendEvent(box, &event);
}

void DoubleClick(QWidget* box, QPoint at)
{
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
    Send(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The middle of the first work, in device pixels.
QPoint FirstWorkMiddle(const Tpertgra& plan)
{
    const Tvertex* a = plan.GetNodes()[0];
    const Tvertex* b = plan.GetNodes()[1];
    const TPosition2D m = (a->GetPosition() + b->GetPosition()) * 0.5;
    return {static_cast<int>(m.x), static_cast<int>(m.y)};
}

Tedge* FirstWork(const Tpertgra& plan) { return plan.GetNodes()[0]->GetFirstWork(); }

// 0 -A3-> 1 -B4-> 3, and 0 -C2-> 2 -D1-> 3 with four days of float in the row below.
std::unique_ptr<Tpertgra> FloatPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(1);
    b.Nodes(4);
    b.Work(0, 1, 3.0);
    b.Work(1, 3, 4.0);
    b.Work(0, 2, 2.0)->SetRow(1);
    b.Work(2, 3, 1.0)->SetRow(1);
    b.n[2]->SetRow(1);
    b.Schedule();
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The work of node 2, C: the one with float.
Tedge* FloatWork(const Tpertgra& plan)
{
    for (Tvertex* v : plan.GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetDuration() == 2.0) return w;
    return nullptr;
}

QPoint LineMiddle(const Tedge* w)
{
    const TPoint* p = w->GetDrawnPoints();
    return {(p[1].x + p[2].x) / 2, p[1].y};
}

} // namespace

TEST(DocumentWindowEditTools, DoubleClickEditRecordsOneStepOnlyForAChange)
{
    testsupport::EnsureQtApp();
    for (const bool ok : {false, true}) {
        ToolHost<TEditCmd> host;
        Tpertfm w(Chain(), &host);
        w.resize(700, 500);
        w.show();
        w.RecomputeAndRedraw();
        TScriptedCommandDialogs dialogs;
        dialogs.WorkDialog = [ok](TWorktablefmCtr& ctr) {
            ctr.SetUpForm();
            ctr.Fields.UserSetDurationText(u"6");
            return ok && ctr.Ok().Closed;
        };
        const int steps = w.GetUndoHistory().Count();
        DoubleClick(w.PaintBox(), FirstWorkMiddle(*w.GetPlan()));
        EXPECT_EQ(dialogs.WorkDialogCount, 1);
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + (ok ? 1 : 0)) << ok;
        EXPECT_DOUBLE_EQ(FirstWork(*w.GetPlan())->GetDuration(), ok ? 6.0 : 3.0);
        if (ok) {
            w.Undo();
            EXPECT_DOUBLE_EQ(FirstWork(*w.GetPlan())->GetDuration(), 3.0);
        }
    }
}

TEST(DocumentWindowEditTools, DoubleClickDeleteThroughTheDialogAndUndo)
{
    testsupport::EnsureQtApp();
    for (const bool ok : {false, true}) {
        ToolHost<TDeleteCmd> host;
        Tpertfm w(Chain(), &host);
        w.resize(700, 500);
        w.show();
        w.RecomputeAndRedraw();
        TScriptedCommandDialogs dialogs;
        dialogs.DeleteDialog = [ok](TDeletefmCtr& ctr) { return ok && ctr.Ok(); };
        const int steps = w.GetUndoHistory().Count();
        DoubleClick(w.PaintBox(), FirstWorkMiddle(*w.GetPlan()));
        EXPECT_EQ(dialogs.DeleteDialogCount, 1);
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + (ok ? 1 : 0)) << ok;
        EXPECT_EQ(w.GetPlan()->GetWorksByStart().size(), ok ? 1u : 2u);
        if (ok) {
            w.Undo();
            EXPECT_EQ(w.GetPlan()->GetWorksByStart().size(), 2u);
        }
    }
}

// The swap tool picks with a move and a double-click; a swap is one undo step,
// and an undo between the two picks leaves nothing of the first pick to read.
TEST(DocumentWindowEditTools, SwapIsOneStepAndAnUndoBetweenThePicksIsSafe)
{
    testsupport::EnsureQtApp();
    ToolHost<TJiaohuanCmd> host;
    Tpertfm w(Chain(), &host);
    w.resize(700, 500);
    w.show();
    w.RecomputeAndRedraw();
    auto middle = [&w](int from) {
        const TPosition2D m =
            (w.GetPlan()->GetNodes()[from]->GetPosition() + w.GetPlan()->GetNodes()[from + 1]->GetPosition()) * 0.5;
        return QPoint(static_cast<int>(m.x), static_cast<int>(m.y));
    };
    auto pick = [&w](QPoint at) {
        Send(w.PaintBox(), QEvent::MouseMove, at, Qt::NoButton);
        DoubleClick(w.PaintBox(), at);
    };
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    const int steps = w.GetUndoHistory().Count();
    pick(middle(0));
    pick(middle(1));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(w.GetUndoHistory().Count(), steps + 1);
    EXPECT_DOUBLE_EQ(FirstWork(*w.GetPlan())->GetDuration(), 4.0);

    pick(middle(0));
    w.Undo();
    EXPECT_DOUBLE_EQ(FirstWork(*w.GetPlan())->GetDuration(), 3.0);
    pick(middle(1));
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_DOUBLE_EQ(FirstWork(*w.GetPlan())->GetDuration(), 3.0);
}

// A float move kept with OK is one undo step; a cancelled one, or OK without a
// move, records none and leaves the work where it was.
TEST(DocumentWindowEditTools, FloatMoveIsOneStepOnlyWhenKept)
{
    testsupport::EnsureQtApp();
    const struct {
        bool ok;
        int move;
        int steps;
        double start;
    } cases[] = {{true, 2, 1, 2.0}, {false, 2, 0, 0.0}, {true, 0, 0, 0.0}};
    for (const auto& k : cases) {
        ToolHost<TtimedicCmd> host;
        Tpertfm w(FloatPlan(), &host);
        w.resize(700, 500);
        w.show();
        w.RecomputeAndRedraw();
        TScriptedCommandDialogs dialogs;
        dialogs.FloatDialog = [&k](TtimedicfmCtr& ctr) {
            ctr.Activate();
            ctr.ScrollBarChanged(k.move);
            return k.ok;
        };
        const int steps = w.GetUndoHistory().Count();
        DoubleClick(w.PaintBox(), LineMiddle(FloatWork(*w.GetPlan())));
        EXPECT_EQ(dialogs.FloatDialogCount, 1);
        EXPECT_EQ(w.GetUndoHistory().Count(), steps + k.steps) << k.ok << " " << k.move;
        EXPECT_DOUBLE_EQ(FloatWork(*w.GetPlan())->GetStart(), k.start) << k.ok << " " << k.move;
        if (k.steps) {
            w.Undo();
            EXPECT_DOUBLE_EQ(FloatWork(*w.GetPlan())->GetStart(), 0.0);
        }
    }
}

// The real dialog over the window: each move and the restoring Cancel show
// in the window at once.
TEST(DocumentWindowEditTools, FloatDialogRedrawsTheWindowAsTheWorkMoves)
{
    testsupport::EnsureQtApp();
    ToolHost<TtimedicCmd> host;
    Tpertfm w(FloatPlan(), &host);
    w.resize(700, 500);
    w.show();
    w.RecomputeAndRedraw();
    TFormCommandDialogs forms;
    TCommandDialogs* previous = SetCommandDialogs(&forms);
    const int steps = w.GetUndoHistory().Count();
    int redrawsAtOpening = -1, redrawsAfterMove = -1;
    double moved = -1;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<Ttimedicfm*>(QApplication::activeModalWidget());
        if (!form) return;
        redrawsAtOpening = PaintCounter;
        form->diceditscb->setValue(3);
        redrawsAfterMove = PaintCounter;
        moved = FloatWork(*w.GetPlan())->GetStart();
        form->cancalbtn->click();
    });
    DoubleClick(w.PaintBox(), LineMiddle(FloatWork(*w.GetPlan())));
    SetCommandDialogs(previous);
    EXPECT_DOUBLE_EQ(moved, 3.0);
    EXPECT_GT(redrawsAfterMove, redrawsAtOpening);
    EXPECT_GT(PaintCounter, redrawsAfterMove) << "the restored plan is drawn again";
    EXPECT_DOUBLE_EQ(FloatWork(*w.GetPlan())->GetStart(), 0.0);
    EXPECT_EQ(w.GetUndoHistory().Count(), steps);
}

namespace {

// A main window's share of copy and paste: the copy buffer, filled as the
// main window fills it, and the replace tool reading it.
struct CopyHost : TDocumentHost {
    std::unique_ptr<Tpertgra> buffer;
    TimportCmd tool{[this] { return buffer.get(); }};
    CPertCommand* GetToolCommand() override { return &tool; }
    void CopySelection(Tpertgra* plan) override { buffer = TPertMainfmCtr::BuildCopyBuffer(*plan); }
    const Tpertgra* GetCopyBuffer() override { return buffer.get(); }
};

std::unique_ptr<Tpertfm> ShownWindow(std::unique_ptr<Tpertgra> plan, TDocumentHost& host)
{
    auto w = std::make_unique<Tpertfm>(std::move(plan), &host);
    w->resize(700, 500);
    w->show();
    w->RecomputeAndRedraw();
    return w;
}

void Click(QWidget* box, QPoint at)
{
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

// The replace tool records one undo step for a replacement and none for No.
TEST(DocumentWindowEditTools, ReplaceByDoubleClickIsOneStep)
{
    testsupport::EnsureQtApp();
    for (const int answer : {IDNO, IDYES}) {
        CopyHost host;
        host.buffer = TimeScaledChain({1.0, 2.0});
        auto w = ShownWindow(Chain(), host);
        TScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        const int steps = w->GetUndoHistory().Count();
        DoubleClick(w->PaintBox(), FirstWorkMiddle(*w->GetPlan()));
        EXPECT_EQ(boxes.Messages().size(), 1u) << answer;
        EXPECT_EQ(w->GetUndoHistory().Count(), steps + (answer == IDYES ? 1 : 0)) << answer;
        EXPECT_EQ(w->GetPlan()->GetWorksByStart().size(), answer == IDYES ? 3u : 2u) << answer;
    }
}

// Works copied from a window stay pasteable after that window (and its plan)
// is gone, and pasting with nothing copied records nothing.
TEST(DocumentWindowEditTools, PasteAfterTheCopiedWindowClosed)
{
    testsupport::EnsureQtApp();
    CopyHost host;
    auto target = ShownWindow(Chain(), host);
    const QPoint below = FirstWorkMiddle(*target->GetPlan()) + QPoint(0, 200);
    const int steps = target->GetUndoHistory().Count();
    Click(target->PaintBox(), below);
    target->PopupEntry("inpopmenu")->trigger();
    EXPECT_EQ(target->GetUndoHistory().Count(), steps);
    {
        auto source = ShownWindow(TimeScaledChain({1.0, 2.0, 3.0}), host);
        for (Tedge* w : source->GetPlan()->GetWorksByStart()) source->GetPlan()->AddToSelection(w);
        source->PopupEntry("CopyPopmenu")->trigger();
    }
    ASSERT_NE(host.buffer, nullptr);
    for (int i = 0; i < 2; ++i) {
        Click(target->PaintBox(), below + QPoint(0, 100 * i));
        target->PopupEntry("inpopmenu")->trigger();
        EXPECT_EQ(target->GetUndoHistory().Count(), steps + 1 + i) << i;
        EXPECT_EQ(target->GetPlan()->GetWorksByStart().size(), 2u + 3u * (i + 1)) << i;
    }
    target->Undo();
    EXPECT_EQ(target->GetPlan()->GetWorksByStart().size(), 5u);
}

// The pop-up "粘贴" in the Gantt view puts the copy after the row it was
// opened on, each paste one undo step that undo takes back.
TEST(DocumentWindowEditTools, PasteInTheGanttViewAfterTheRowAtThePopup)
{
    testsupport::EnsureQtApp();
    CopyHost host;
    host.buffer = std::make_unique<Tpertgra>();
    host.buffer->SetProjectStartSeconds(gantttest::kStart);
    filetest::Net net(*host.buffer, 3);
    net.Work(0, 1, 2, "X")->SetWorkNumber(1);
    net.Work(1, 2, 3, "Y")->SetWorkNumber(2);
    host.buffer->RenumberAndRecalculate();
    gantttest::GanttPlan g;
    auto w = ShownWindow(std::move(g.plan), host);
    auto names = [&] {
        std::vector<std::string> list;
        for (const Tedge* e : w->GetPlan()->GetWorksInOrder()) list.push_back(e->GetName());
        return list;
    };
    const std::vector<std::string> start = names();
    // Row A, in its work-name column; the chart shows unscrolled and unzoomed.
    const Tgantt& gantt = *w->GetPlan()->GetGantt();
    const QPoint onA(static_cast<int>(gantt.originX + 5),
                     static_cast<int>(gantt.GetChartTop() + 0.5 * gantt.rowHeight));
    const int steps = w->GetUndoHistory().Count();
    for (int i = 0; i < 2; ++i) {
        Click(w->PaintBox(), onA);
        w->PopupEntry("inpopmenu")->trigger();
        EXPECT_EQ(w->GetUndoHistory().Count(), steps + 1 + i) << i;
    }
    std::vector<std::string> twice = start;
    twice.insert(twice.begin() + 1, {"X", "Y", "X", "Y"});
    EXPECT_EQ(names(), twice);
    w->Undo();
    w->Undo();
    EXPECT_EQ(names(), start);
}
