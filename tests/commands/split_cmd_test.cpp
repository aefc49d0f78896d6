// The split tool: a double-click on a work offers the split dialog for it, a
// band over a split work the segment dialog for its earliest segment with a
// successor; clicks, nodes, works with a child plan and the logical view
// offer nothing, and no work of an earlier gesture outlives it.
#include "commands/command_dialogs.h"
#include "commands/split_cmd.h"
#include "dialogs/work/split_ctr.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t L = kMouseLeft;

// 0 -(4 days)-> 1 -(3 days)-> 2 in row 0.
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
    TPosition2D OnFirst() const { return {(At(0).x + At(1).x) / 2, At(0).y}; }
    TPosition2D OnSecond() const { return {(At(1).x + At(2).x) / 2, At(1).y}; }
    TPosition2D TopLeft() const { return {At(0).x - 40, At(0).y - 3 * plan.GetRowHeight()}; }
    TPosition2D BottomRight() const { return {At(2).x + 40, At(2).y + 3 * plan.GetRowHeight()}; }
    TPosition2D Beside() const { return {At(1).x, At(1).y + 4 * plan.GetRowHeight()}; }
};

std::int32_t DoubleClick(TFenduanCmd& cmd, Tpertgra& plan, const TPosition2D& at)
{
    cmd.MouseDown(&plan, L, at, TPertDrawMode());
    cmd.MouseUp(&plan, L, at, TPertDrawMode());
    return cmd.DblClick(&plan, TPertDrawMode());
}

} // namespace

TEST(SplitTool, DoubleClickOffersTheSplitDialog)
{
    const struct {
        const char* name;
        std::function<TPosition2D(ChainPlan&)> at;
        bool childPlan;
        bool answer;
        int dialogs;
        std::int32_t result;
        const char* message;
    } cases[] = {
        {"on a work, OK", [](ChainPlan& p) { return p.OnSecond(); }, false, true, 1, 1, nullptr},
        {"on a work, Cancel", [](ChainPlan& p) { return p.OnSecond(); }, false, false, 1, 0, nullptr},
        {"beside every work", [](ChainPlan& p) { return p.Beside(); }, false, true, 0, 0, nullptr},
        {"on a node", [](ChainPlan& p) { return p.At(1); }, false, true, 0, 0, nullptr},
        {"on a work with a child plan", [](ChainPlan& p) { return p.OnSecond(); }, true, true, 0, 0,
         "该工作含有子工作，不能分段!"},
    };
    for (const auto& c : cases) {
        ChainPlan p(1);
        if (c.childPlan) p.second->SetSubNetwork(std::make_unique<Tpertgra>());
        TScriptedCommandDialogs dialogs;
        dialogs.SplitDialog = [&](TFenduanfmCtr& ctr) {
            EXPECT_EQ(ctr.GetMode(), 'a') << c.name;
            EXPECT_EQ(ctr.GetWork(), p.second) << c.name;
            return c.answer;
        };
        TScriptedMessageBoxes boxes;
        TFenduanCmd cmd;
        EXPECT_EQ(cmd.GetKind(), 29);
        EXPECT_EQ(DoubleClick(cmd, p.plan, c.at(p)), c.result) << c.name;
        EXPECT_EQ(dialogs.SplitDialogCount, c.dialogs) << c.name;
        EXPECT_EQ(boxes.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
    }
}

// A work pressed in one gesture and deleted before the next must never reach
// the dialog, in whichever view the next gesture happens.
TEST(SplitTool, ForgetsTheWorkOfAnEarlierGesture)
{
    for (int view : {0, 2}) {
        ChainPlan p(1);
        TScriptedCommandDialogs dialogs;
        dialogs.SplitDialog = [](TFenduanfmCtr&) { return true; };
        TFenduanCmd cmd;
        cmd.MouseDown(&p.plan, L, p.OnSecond(), TPertDrawMode());
        cmd.MouseUp(&p.plan, L, p.OnSecond(), TPertDrawMode());
        ASSERT_EQ(cmd.GetPressWork(), p.second);
        p.plan.DeleteWork(p.second);
        p.plan.SetViewKind(view);
        EXPECT_EQ(DoubleClick(cmd, p.plan, p.Beside()), 0) << view;
        EXPECT_EQ(cmd.GetPressWork(), nullptr) << view;
        EXPECT_EQ(dialogs.SplitDialogCount, 0) << view;
    }
}

TEST(SplitTool, BandOverASplitWorkOffersTheSegmentDialog)
{
    const struct {
        const char* name;
        bool split;
        bool click;
        bool answer;
        int dialogs;
        std::int32_t result;
    } cases[] = {
        {"band over a split work, OK", true, false, true, 1, 1},
        {"band over a split work, Cancel", true, false, false, 1, 0},
        {"band over plain works", false, false, true, 0, 0},
        {"a click", true, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        ChainPlan p(1);
        if (c.split) {
            ASSERT_EQ(p.second->SplitAt(1.0, &p.plan), 1);
            p.plan.RenumberAndRecalculate();
            p.plan.Refresh(TPertDrawMode());
        }
        TScriptedCommandDialogs dialogs;
        dialogs.SplitDialog = [&](TFenduanfmCtr& ctr) {
            EXPECT_EQ(ctr.GetMode(), 'e') << c.name;
            EXPECT_EQ(ctr.GetWork(), p.second) << c.name;
            return c.answer;
        };
        TFenduanCmd cmd;
        const TPosition2D end = c.click ? p.TopLeft() : p.BottomRight();
        cmd.MouseDown(&p.plan, L, p.TopLeft(), TPertDrawMode());
        cmd.MouseMove(&p.plan, L, end, TPertDrawMode());
        EXPECT_EQ(cmd.MouseUp(&p.plan, L, end, TPertDrawMode()), c.result) << c.name;
        EXPECT_EQ(dialogs.SplitDialogCount, c.dialogs) << c.name;
        if (c.dialogs) {
            EXPECT_TRUE(p.plan.GetSelectedWorks().empty()) << c.name;
        }
    }
}

namespace {

// What a plan draws, call by call.
std::vector<std::string> Drawing(Tpertgra& plan)
{
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    plan.Draw(mode);
    std::vector<std::string> calls;
    for (const TCanvasCall& c : canvas.Calls) {
        std::string call = c.Op;
        for (int a : c.Args) call += " " + std::to_string(a);
        calls.push_back(call + " " + platform::Utf16ToUtf8(c.Text));
    }
    return calls;
}

} // namespace

// The tool lays the plan out once after the dialog's OK: the plan and its
// picture are those of the dialog's OK followed by the window's layout: a
// split and a merge, and a split at a scale other than the plain one.
TEST(SplitTool, OkLaysThePlanOutAsTheDialogAndTheWindowWould)
{
    const struct {
        const char* name;
        int view;
        bool merge;
        double scale;
    } cases[] = {
        {"split in the time-scaled view", 1, false, 1.0},
        {"merge in the time-scaled view", 1, true, 1.0},
        {"split at twice the scale", 1, false, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPertDrawMode mode;
        mode.ScaleX = mode.ScaleY = c.scale;
        // The dialog's OK as the planner gives it: a split after a day, or the merge.
        const auto ok = [&](TFenduanfmCtr& ctr) {
            if (c.merge) {
                ctr.Selected = TFenduanfmCtr::Choice::Merge;
            } else {
                ctr.ScrollPos = 1;
                ctr.Change();
            }
            return ctr.Ok();
        };
        ChainPlan tool(1), plain(1);
        for (ChainPlan* p : {&tool, &plain}) {
            if (c.merge) {
                ASSERT_EQ(p->second->SplitAt(1.0, &p->plan), 1);
                p->plan.RenumberAndRecalculate();
                p->plan.Refresh(TPertDrawMode());
            }
            p->plan.SetViewKind(c.view);
        }

        TScriptedCommandDialogs dialogs;
        dialogs.SplitDialog = ok;
        TFenduanCmd cmd;
        if (c.merge) {
            cmd.MouseDown(&tool.plan, L, tool.TopLeft(), mode);
            cmd.MouseMove(&tool.plan, L, tool.BottomRight(), mode);
            ASSERT_EQ(cmd.MouseUp(&tool.plan, L, tool.BottomRight(), mode), 1);
        } else {
            cmd.MouseDown(&tool.plan, L, tool.OnSecond(), TPertDrawMode());
            cmd.MouseUp(&tool.plan, L, tool.OnSecond(), TPertDrawMode());
            ASSERT_EQ(cmd.DblClick(&tool.plan, mode), 1);
        }
        ASSERT_EQ(dialogs.SplitDialogCount, 1);

        // The plain way: the dialog's OK, then the window's layout.
        if (c.merge) {
            TFenduanfmCtr ctr(plain.second, &plain.plan);
            ASSERT_TRUE(ok(ctr));
            plain.plan.ClearSelection();
        } else {
            TFenduanfmCtr ctr(0, 0, plain.second, &plain.plan);
            ASSERT_TRUE(ok(ctr));
        }
        plain.plan.Refresh(mode);

        EXPECT_TRUE(tool.plan.IsEqual(&plain.plan));
        EXPECT_EQ(Drawing(tool.plan), Drawing(plain.plan));
    }
}
