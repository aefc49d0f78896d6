// The resource tool opens the custom resource dialog for a drag to the right
// at least one chart day wide, in the time-scaled network and the Gantt chart,
// and answers 1 only when the dialog filed the resource.
#include "commands/add_res_cmd.h"
#include "commands/command_dialogs.h"
#include "dialogs/resources/custom_resource_ctr.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int32_t L = kMouseLeft;

struct ChainPlan {
    Tpertgra plan;
    PlanBuilder b{plan};

    explicit ChainPlan(int view, bool nodes = true)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        if (nodes) {
            b.Nodes(3);
            b.Work(0, 1, 4.0);
            b.Work(1, 2, 3.0);
        }
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.SetViewKind(view);
        if (view == 0) plan.Refresh(TPertDrawMode());
    }
    double Day() const { return std::trunc(plan.GetSpanWidth(-1.0, 1.0)); }
};

} // namespace

TEST(ResourceTool, OpensTheDialogForADragAtLeastOneDayWideToTheRight)
{
    const struct {
        const char* name;
        int view;
        bool nodes;
        std::int32_t flags;
        double width; // of the drag, in chart days (negative: to the left)
        bool answer;
        int dialogs;
        std::int32_t result;
    } cases[] = {
        {"time-scaled, OK", 1, true, L, 3.0, true, 1, 1},       {"time-scaled, Cancel", 1, true, L, 3.0, false, 1, 0},
        {"Gantt chart, OK", 0, true, L, 2.0, true, 1, 1},       {"exactly one day", 1, true, L, 1.0, true, 1, 1},
        {"narrower than a day", 1, true, L, 0.9, true, 0, 0},   {"to the left", 1, true, L, -3.0, true, 0, 0},
        {"a plain click", 1, true, L, 0.0, true, 0, 0},         {"another button", 1, true, 0, 3.0, true, 0, 0},
        {"a plan without nodes", 1, false, L, 3.0, true, 0, 0},
    };
    for (const auto& c : cases) {
        ChainPlan p(c.view, c.nodes);
        TScriptedCommandDialogs dialogs;
        int startX = -1;
        int endX = -1;
        dialogs.CustomResourceDialog = [&](TzresourcefmCtr& ctr) {
            startX = ctr.GetStartX();
            endX = ctr.GetEndX();
            return c.answer;
        };
        // Far below the rows, where no node or row is pressed.
        const TPosition2D from(200.0, 5000.0);
        const TPosition2D to(200.0 + c.width * p.Day(), 5000.0);
        TAddResCmd cmd;
        EXPECT_EQ(cmd.GetKind(), 32);
        cmd.MouseDown(&p.plan, c.flags, from, TPertDrawMode());
        cmd.MouseMove(&p.plan, c.flags, to, TPertDrawMode());
        EXPECT_EQ(cmd.MouseUp(&p.plan, c.flags, to, TPertDrawMode()), c.result) << c.name;
        EXPECT_EQ(dialogs.CustomResourceDialogCount, c.dialogs) << c.name;
        if (c.dialogs) {
            EXPECT_EQ(startX, 200) << c.name;
            EXPECT_EQ(endX, static_cast<int>(to.x)) << c.name;
        }
        EXPECT_EQ(cmd.GetPressCount(), 0) << c.name;
    }
}
