// The group tool offers the grouping dialog once per gesture for the selected
// works: after a rubber band in the time-scaled network, after a release in
// the logical network, or on a double-click; a plain click or an empty
// selection offers nothing. The flow-line tool offers its dialog after a
// rubber band over one plain chain.
#include "commands/command_dialogs.h"
#include "commands/flow_line_cmd.h"
#include "commands/group_cmd.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t L = kMouseLeft;

// 0 -> 1 -> 2 in row 0.
struct ChainPlan {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* first = nullptr;
    Tedge* second = nullptr;

    explicit ChainPlan(int view)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(3);
        first = b.Work(0, 1, 4.0);
        second = b.Work(1, 2, 3.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.SetViewKind(view);
    }
    TPosition2D At(int node) const { return b.n[static_cast<std::size_t>(node)]->GetPosition(); }
    // Above and left of every node, and below and right of them.
    TPosition2D TopLeft() const { return {At(0).x - 40, At(0).y - 3 * plan.GetRowHeight()}; }
    TPosition2D BottomRight() const { return {At(2).x + 40, At(2).y + 3 * plan.GetRowHeight()}; }
    // Just off the first work's line, between its nodes, and just off node 1:
    // points that the press moves onto the row or the node.
    TPosition2D OnFirstWork() const { return {(At(0).x + At(1).x) / 2, At(0).y + 2}; }
    TPosition2D BesideNode() const { return {At(1).x + 2, At(1).y + 2}; }
    void SelectChain()
    {
        plan.SelectOnlyWork(first);
        plan.AddToSelection(second);
    }
};

// A plain click of a tool at a point, as the mouse gives it: the pointer
// comes to rest there, then the press and the release.
std::int32_t Click(CPertCommand& cmd, Tpertgra& plan, const TPosition2D& at)
{
    cmd.MouseMove(&plan, 0, at, TPertDrawMode());
    cmd.MouseDown(&plan, L, at, TPertDrawMode());
    return cmd.MouseUp(&plan, L, at, TPertDrawMode());
}

} // namespace

TEST(GroupTool, OffersTheDialogOncePerGesture)
{
    const struct {
        const char* name;
        int view;
        bool preselect;
        // Runs the gesture; the answer of the last event that changes anything.
        std::function<std::int32_t(TFenLeiCmd&, ChainPlan&)> gesture;
        bool dialogAnswer;
        int dialogs;
        std::int32_t result;
        const char* message;
    } cases[] = {
        {"rubber band over the works, OK", 1, false,
         [](TFenLeiCmd& cmd, ChainPlan& p) {
             cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
             cmd.MouseMove(&p.plan, L, p.BottomRight(), TPertDrawMode());
             return cmd.MouseUp(&p.plan, L, p.BottomRight(), TPertDrawMode());
         },
         true, 1, 1, nullptr},
        {"rubber band, Cancel", 1, false,
         [](TFenLeiCmd& cmd, ChainPlan& p) {
             cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
             cmd.MouseMove(&p.plan, L, p.BottomRight(), TPertDrawMode());
             return cmd.MouseUp(&p.plan, L, p.BottomRight(), TPertDrawMode());
         },
         false, 1, 0, nullptr},
        {"a plain click offers nothing", 1, true,
         [](TFenLeiCmd& cmd, ChainPlan& p) { return Click(cmd, p.plan, p.TopLeft()); }, true, 0, 0, nullptr},
        // The press moves its start point onto the work's row or the node.
        {"a click on a work offers nothing", 1, true,
         [](TFenLeiCmd& cmd, ChainPlan& p) { return Click(cmd, p.plan, p.OnFirstWork()); }, true, 0, 0, nullptr},
        {"a click beside a node offers nothing", 1, true,
         [](TFenLeiCmd& cmd, ChainPlan& p) { return Click(cmd, p.plan, p.BesideNode()); }, true, 0, 0, nullptr},
        {"a band over nothing", 1, false,
         [](TFenLeiCmd& cmd, ChainPlan& p) {
             const TPosition2D far{p.BottomRight().x + 100, p.BottomRight().y + 100};
             cmd.MouseDown(&p.plan, L, p.BottomRight(), TPertDrawMode());
             cmd.MouseMove(&p.plan, L, far, TPertDrawMode());
             return cmd.MouseUp(&p.plan, L, far, TPertDrawMode());
         },
         true, 0, 0, "没有发现选择的工作！"},
        {"the logical view offers the works already selected", 2, true,
         [](TFenLeiCmd& cmd, ChainPlan& p) {
             cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
             cmd.MouseMove(&p.plan, L, p.BottomRight(), TPertDrawMode());
             return cmd.MouseUp(&p.plan, L, p.BottomRight(), TPertDrawMode());
         },
         true, 1, 1, nullptr},
        {"double-click with a selection", 1, true,
         [](TFenLeiCmd& cmd, ChainPlan& p) {
             cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
             cmd.MouseUp(&p.plan, L, p.TopLeft(), TPertDrawMode());
             const std::int32_t r = cmd.DblClick(&p.plan, TPertDrawMode());
             // The press and release that end the double-click do not offer it again.
             cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
             cmd.MouseUp(&p.plan, L, p.TopLeft(), TPertDrawMode());
             return r;
         },
         true, 1, 1, nullptr},
        {"double-click without a selection", 1, false,
         [](TFenLeiCmd& cmd, ChainPlan& p) { return cmd.DblClick(&p.plan, TPertDrawMode()); }, true, 0, 0,
         "没有发现选择的工作！"},
    };
    for (const auto& c : cases) {
        ChainPlan p(c.view);
        if (c.preselect) p.plan.SelectOnlyWork(p.first);
        TScriptedCommandDialogs dialogs;
        std::vector<std::size_t> offered;
        dialogs.GroupDialog = [&](Tpertgra& plan) {
            offered.push_back(plan.GetSelectedWorks().size());
            return c.dialogAnswer;
        };
        TScriptedMessageBoxes boxes;
        TFenLeiCmd cmd;
        EXPECT_EQ(c.gesture(cmd, p), c.result) << c.name;
        EXPECT_EQ(dialogs.GroupDialogCount, c.dialogs) << c.name;
        for (std::size_t n : offered) EXPECT_GT(n, 0u) << c.name << ": offered for selected works";
        if (c.message) {
            ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(boxes.Messages()[0].Flags & MB_ICONMASK, MB_ICONWARNING) << c.name;
        } else {
            EXPECT_TRUE(boxes.Messages().empty()) << c.name;
        }
    }
}

TEST(FlowLineTool, OffersTheDialogForAChain)
{
    enum TGesture { kBand, kClickOnWork, kClickBesideNode };
    const struct {
        const char* name;
        TGesture gesture;
        bool branch;
        bool answer;
        int dialogs;
        std::int32_t result;
        const char* message;
    } cases[] = {
        {"a band over the chain, OK", kBand, false, true, 1, 1, nullptr},
        {"a band over the chain, Cancel", kBand, false, false, 1, 0, nullptr},
        // Clicks with the chain selected: the press moves its start point
        // onto the work's row or the node, yet a click offers nothing.
        {"a click on a work", kClickOnWork, false, true, 0, 0, nullptr},
        {"a click beside a node", kClickBesideNode, false, true, 0, 0, nullptr},
        {"a band over a branch", kBand, true, true, 0, 0, "不能生成流水！"},
    };
    for (const auto& c : cases) {
        ChainPlan p(1);
        if (c.branch) p.b.Work(0, 2, 1.0);
        p.plan.RenumberAndRecalculate();
        p.plan.Refresh(TPertDrawMode());
        if (c.gesture != kBand) p.SelectChain();
        TScriptedCommandDialogs dialogs;
        dialogs.FlowLineDialog = [&](Tpertgra&) { return c.answer; };
        TScriptedMessageBoxes boxes;
        Cliushui cmd;
        EXPECT_EQ(cmd.GetKind(), 30);
        std::int32_t result = 0;
        if (c.gesture == kBand) {
            cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
            cmd.MouseMove(&p.plan, L, p.BottomRight(), TPertDrawMode());
            result = cmd.MouseUp(&p.plan, L, p.BottomRight(), TPertDrawMode());
        } else {
            result = Click(cmd, p.plan, c.gesture == kClickOnWork ? p.OnFirstWork() : p.BesideNode());
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dialogs.FlowLineDialogCount, c.dialogs) << c.name;
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
    }
}
