// The add tool driven by mouse events on an offscreen document window: what
// each gesture opens (the work dialog's mode, answered by a script), what it
// says, and whether the window records the change for undo.
#include "app/pertfm.h"
#include "commands/add_work_cmd.h"
#include "commands/command_dialogs.h"
#include "core/record_io.h"
#include "dialogs/work/worktable_ctr.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/messagebox.h"
#include "resources/work_resources.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>

namespace {

// Hands out the same command object on each call, so a gesture made of several mouse events, such
// as a pair of clicks, keeps its state between them.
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
    // The works join the four nodes into a single path. A work from node 0 to node 2 is therefore
    // allowed, while one from 2 back to 0 closes a loop; the gesture cases rely on both.
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 4.0);
    b.Work(2, 3, 2.0)->SetRow(2);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    return plan;
}

// Drops the fraction, so 120.9 becomes 120, and applies neither zoom nor scroll: the plan position
// is used directly as a pixel of the paint box.
QPoint Device(const TPosition2D& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

// A mouse event of the kind at the point, sent to the widget as the system would.
void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {})
{
    // Qt reports no changed button for a move; the buttons still down travel separately in the
    // held argument, which has the left button during a drag and nothing on release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, keys);
    // Delivery is synchronous, so the widget's handler has run by the time this returns and the
    // event can live on the stack.
    QCoreApplication::sendEvent(box, &event);
}

void Click(QWidget* box, QPoint at, Qt::KeyboardModifiers keys = {})
{
    Send(box, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
    Send(box, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

void DoubleClick(QWidget* box, QPoint at)
{
    // A double-click reaches a widget as press, release, double-click, release, so the tool has
    // already handled a full single click when the double-click event comes.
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
        // The mode of the first dialog the gesture opens.
        int dialogMode; // -2: no dialog
        // Null means that no message box may appear.
        const char* message;
        // Whether the undo history has to grow.
        bool recorded;
    };
    auto node = [](Tpertgra& plan, int i) {
        return Device(plan.GetNodes()[static_cast<std::size_t>(i)]->GetPosition());
    };
    // A point four row heights below node 2, moved sideways by dx pixels; a negative dx goes to
    // the left of the node.
    auto space = [&node](Tpertgra& plan, int dx) {
        return node(plan, 2) + QPoint(dx, static_cast<int>(4 * plan.GetRowHeight()));
    };
    // Moves through the midpoint before the end, so the tool sees a drag under way and not just a
    // jump: from (100, 200) to (230, 200) it passes (165, 200).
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
             // Only the first click holds Ctrl; the plain click that follows completes the pair.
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
        // A new host, window and plan for each case keep one gesture's changes out of the next.
        // The host is declared before the window that points to it, so it is destroyed after it.
        AddHost host;
        Tpertfm w(ChainPlan(), &host);
        w.resize(700, 500);
        w.show();
        w.RecomputeAndRedraw();
        Tpertgra& plan = *w.GetPlan();
        TScriptedCommandDialogs dialogs;
        std::vector<int> modes;
        dialogs.WorkDialog = [&modes](TWorktablefmCtr& ctr) {
            // Noted before the form is set up, so the list holds the mode with which the tool
            // opened the dialog.
            modes.push_back(ctr.Mode);
            ctr.SetUpForm();
            ctr.Fields.Name = u"新工作";
            return ctr.Ok().Closed;
        };
        TScriptedMessageBoxes boxes;
        // Counted after the window is shown and recomputed, so that only what the gesture records
        // makes a difference.
        const int snapshots = w.GetUndoHistory().Count();
        c.gesture(w.PaintBox(), plan);
        if (c.dialogMode == -2) {
            EXPECT_TRUE(modes.empty()) << c.what;
        } else {
            ASSERT_FALSE(modes.empty()) << c.what;
            // Only the first dialog's mode is compared; further dialogs would not fail the case.
            EXPECT_EQ(modes.front(), c.dialogMode) << c.what;
        }
        // Compares the whole list, so an unexpected box fails a case just as a missing one does.
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(w.GetUndoHistory().Count() > snapshots, c.recorded) << c.what;
    }
}

// A planner's first plan: three works drawn one after the other in an empty
// network, one with a resource and a custom information value; the saved plan
// opens with its works and their data, and undo takes the last work away.
TEST(DocumentWindowAddTool, AChainOfThreeWorksSavedAndOpened)
{
    testsupport::EnsureQtApp();
    auto empty = std::make_unique<Tpertgra>();
    PlanBuilder(*empty).Calendar();
    empty->SetViewKind(1);
    empty->Refresh(TPertDrawMode());
    AddHost host;
    Tpertfm w(std::move(empty), &host);
    w.resize(900, 600);
    w.show();
    w.RecomputeAndRedraw();
    Tpertgra& plan = *w.GetPlan();
    TScriptedCommandDialogs dialogs;
    int count = 0;
    dialogs.WorkDialog = [&count](TWorktablefmCtr& ctr) {
        ctr.SetUpForm();
        // The old count goes into the name and is then raised, which names the works 工作1, 工作2 and
        // 工作3. The test for 2 below therefore holds during the second dialog, and 工作2 alone gets
        // the resource and the custom value.
        ctr.Fields.Name = u"工作" + std::u16string(1, static_cast<char16_t>(u'1' + count++));
        ctr.Fields.UserSetDurationText(u"4");
        if (count == 2) {
            ctr.ResourceRows.SetCell(TGridWorkresCtr::kNameColumn, 1, u"钢筋");
            // The guard keeps the write inside the grid. Without a second row the value is not
            // entered, and the check on the reopened plan then fails.
            if (ctr.CustomInfo.GetRowCount() > 1) ctr.CustomInfo.Cells[1][2] = u"张三";
        }
        return ctr.Ok().Closed;
    };
    auto drag = [&w](QPoint from, QPoint to) {
        Send(w.PaintBox(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(w.PaintBox(), QEvent::MouseMove, to, Qt::LeftButton);
        Send(w.PaintBox(), QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    drag(QPoint(120, 150), QPoint(260, 150));
    ASSERT_EQ(plan.GetNodeCount(), 2);
    // Each next work starts at the end node of the chain so far.
    for (int i = 0; i < 2; ++i) {
        const Tvertex* last = nullptr;
        // In a single chain just one node has no outgoing work, and that is its end.
        for (const Tvertex* v : plan.GetNodes())
            if (v->GetOutDegree() == 0) last = v;
        ASSERT_NE(last, nullptr);
        // Read from the plan in each round instead of reusing the drop point, so the press lands
        // on the node wherever the layout has put it.
        const QPoint from = Device(last->GetPosition());
        drag(from, from + QPoint(120, 0));
    }
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    ASSERT_EQ(works.size(), 3u);
    // Three works in a chain share their inner nodes and need 3 + 1 nodes; drawn apart they would
    // have 6.
    EXPECT_EQ(plan.GetNodeCount(), 4) << "a chain: each work starts where the last ended";
    EXPECT_GE(w.GetUndoHistory().Count(), 3);

    testsupport::TempDir dir;
    TPertHeader saved(&plan);
    ASSERT_TRUE(saved.SaveToFile(dir.File("chain.prt")));
    // Loading into a separate, empty plan means that what is checked below comes from the file and
    // not from the plan still in memory.
    Tpertgra reopened;
    ASSERT_TRUE(TPertHeader(&reopened).LoadFromFile(dir.File("chain.prt")));
    std::vector<Tedge*> again;
    reopened.GetWorks(again);
    ASSERT_EQ(again.size(), 3u);
    bool withResource = false;
    for (const Tedge* e : again) {
        EXPECT_DOUBLE_EQ(e->GetDuration(), 4.0);
        if (e->GetName() != ConvertToStdString(u"工作2")) continue;
        // Stays false when no work has the name 工作2 or when its resource count is not one, so the
        // final check also catches a lost name.
        withResource = e->GetWorkdata()->resList.GetItems().size() == 1;
        EXPECT_EQ(e->GetWorkdata()->GetCustomInfo(1).Texts, std::vector<std::string>{ConvertToStdString(u"张三")});
    }
    EXPECT_TRUE(withResource);

    // Undo takes the last work away.
    ASSERT_EQ(w.Undo(), 1);
    std::vector<Tedge*> undone;
    // Asks the window for its plan again instead of using the earlier reference, so the check
    // holds even if undo puts another plan object in its place.
    w.GetPlan()->GetWorks(undone);
    EXPECT_EQ(undone.size(), 2u);
}
