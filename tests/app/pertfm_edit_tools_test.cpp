// The edit and delete tools driven by mouse events on an offscreen document
// window: a double-click edits or deletes the work under it through the
// scripted dialog, the window records one undo step for a change and none for
// a cancelled dialog, and undo brings the work back.
#include "app/pertfm.h"
#include "commands/command_dialogs.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/swap_cmd.h"
#include "dialogs/work/delete_ctr.h"
#include "dialogs/work/worktable_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>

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
