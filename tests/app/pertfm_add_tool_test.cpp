// The add tool driven by mouse events on an offscreen document window: what
// each gesture opens (the work dialog's mode, answered by a script), what it
// says, and whether the window records the change for undo.
#include "app/pertfm.h"
#include "commands/add_work_cmd.h"
#include "commands/command_dialogs.h"
#include "dialogs/work/worktable_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>

namespace {

struct AddHost : TDocumentHost {
    TAddWorkCmd add;
    CPertCommand* GetToolCommand() override { return &add; }
};

// 0 -> 1 -> 2, and node 3 apart on a lower row.
std::unique_ptr<Tpertgra> ChainPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    plan->SetViewKind(1);
    b.Nodes(4);
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 4.0);
    b.Work(2, 3, 2.0)->SetRow(2);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    return plan;
}

QPoint Device(const TPosition2D& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

// A mouse event of the kind at the point, sent to the widget as the system would.
void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, keys);
    QCoreApplication::sendEvent(box, &event);
}

void Click(QWidget* box, QPoint at, Qt::KeyboardModifiers keys = {})
{
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

void DoubleClick(QWidget* box, QPoint at)
{
    Click(box, at);
    Send(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

TEST(DocumentWindowAddTool, GesturesOpenTheDialogOrRefuse)
{
    testsupport::EnsureQtApp();
    struct Case {
        const char* what;
        // Runs the gesture on the paint box, given the plan.
        std::function<void(QWidget*, Tpertgra&)> gesture;
        int dialogMode; // -2: no dialog
        const char* message;
        bool recorded;
    };
    auto node = [](Tpertgra& plan, int i) {
        return Device(plan.GetNodes()[static_cast<std::size_t>(i)]->GetPosition());
    };
    auto space = [&node](Tpertgra& plan, int dx) {
        return node(plan, 2) + QPoint(dx, static_cast<int>(4 * plan.GetRowHeight()));
    };
    auto drag = [](QWidget* box, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        Send(box, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        Send(box, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, keys);
        Send(box, QEvent::MouseMove, to, Qt::LeftButton, keys);
        Send(box, QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
    };
    const Case cases[] = {
        {"space to space adds a work",
         [&](QWidget* box, Tpertgra& plan) { drag(box, space(plan, 10), space(plan, 140)); }, 1, nullptr, true},
        {"node to point", [&](QWidget* box, Tpertgra& plan) { drag(box, node(plan, 1), space(plan, 120)); }, 1, nullptr,
         true},
        {"point to node", [&](QWidget* box, Tpertgra& plan) { drag(box, space(plan, -300), node(plan, 1)); }, 1,
         nullptr, true},
        {"node to node", [&](QWidget* box, Tpertgra& plan) { drag(box, node(plan, 0), node(plan, 2)); }, 1, nullptr,
         true},
        {"a loop", [&](QWidget* box, Tpertgra& plan) { drag(box, node(plan, 2), node(plan, 0)); }, -2,
         "网络图不能有回路！", false},
        {"Ctrl click pair",
         [&](QWidget* box, Tpertgra& plan) {
             Click(box, node(plan, 0), Qt::ControlModifier);
             Click(box, node(plan, 2));
         },
         1, nullptr, true},
        {"double-click on a node", [&](QWidget* box, Tpertgra& plan) { DoubleClick(box, node(plan, 1)); }, 5, nullptr,
         true},
        {"double-click on empty space", [&](QWidget* box, Tpertgra& plan) { DoubleClick(box, space(plan, 60)); }, 0,
         nullptr, true},
    };
    for (const Case& c : cases) {
        AddHost host;
        Tpertfm w(ChainPlan(), &host);
        w.resize(700, 500);
        w.show();
        w.RecomputeAndRedraw();
        Tpertgra& plan = *w.GetPlan();
        TScriptedCommandDialogs dialogs;
        std::vector<int> modes;
        dialogs.WorkDialog = [&modes](TWorktablefmCtr& ctr) {
            modes.push_back(ctr.Mode);
            ctr.SetUpForm();
            ctr.Fields.Name = u"新工作";
            return ctr.Ok().Closed;
        };
        TScriptedMessageBoxes boxes;
        const int snapshots = w.GetUndoHistory().Count();
        c.gesture(w.PaintBox(), plan);
        if (c.dialogMode == -2) {
            EXPECT_TRUE(modes.empty()) << c.what;
        } else {
            ASSERT_FALSE(modes.empty()) << c.what;
            EXPECT_EQ(modes.front(), c.dialogMode) << c.what;
        }
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(w.GetUndoHistory().Count() > snapshots, c.recorded) << c.what;
    }
}
