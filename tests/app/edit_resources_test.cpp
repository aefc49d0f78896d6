// The plan's own headers first: they say how a plan is deleted.
#include "tests/gantt/gantt_fixture.h"

#include "app/main_window_ctr.h"

#include "platform/messagebox.h"
#include "tests/app/main_window_fakes.h"

#include <gtest/gtest.h>

#include <vector>

// The resource editing form and the custom information dialog run on the
// active plan; the window recalculates and redraws afterwards, and an error
// raised inside the form is shown instead of being lost.
TEST(EditFromMainWindow, FormsRunOnTheActivePlanAndTheWindowRedrawsAfter)
{
    TPertMainfmCtr ctr;
    FakeMainWindow main;
    TScriptedMessageBoxes boxes;
    ctr.EditResources(main);
    ctr.EditCustomInfo(main);
    EXPECT_EQ(main.resourceEditors + main.customInfoDialogs, 0) << "no window, no form";

    main.CreateDocumentWindow(std::make_unique<Tpertgra>());
    ctr.EditResources(main);
    ctr.EditCustomInfo(main);
    EXPECT_EQ(main.resourceEditors, 1);
    EXPECT_EQ(main.customInfoDialogs, 1);
    EXPECT_EQ(main.Doc(0).recomputes, 2);
    EXPECT_TRUE(boxes.Messages().empty());

    main.resourceEditorError = "资源表坏了";
    ctr.EditResources(main);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"资源表坏了"});
    EXPECT_EQ(boxes.Messages()[0].Flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(main.Doc(0).recomputes, 3) << "the refresh runs after an error too";
}

// The sort button runs its dialog on the active plan and always refreshes.
TEST(EditFromMainWindow, SortRunsOnTheActivePlanAndRefreshes)
{
    TPertMainfmCtr ctr;
    FakeMainWindow main;
    ctr.SortWorks(main);
    EXPECT_EQ(main.sortDialogs, 0) << "no window, no dialog";
    main.CreateDocumentWindow(std::make_unique<Tpertgra>());
    ctr.SortWorks(main);
    EXPECT_EQ(main.sortDialogs, 1);
    EXPECT_EQ(main.Doc(0).recomputes, 1);
}

// "资源计划" shows its dialog on the active plan, which it never changes.
TEST(EditFromMainWindow, ResourcePlanRunsOnTheActivePlanWithoutARefresh)
{
    TPertMainfmCtr ctr;
    FakeMainWindow main;
    ctr.ShowResourcePlan(main);
    EXPECT_EQ(main.resourcePlanDialogs, 0) << "no window, no dialog";
    main.CreateDocumentWindow(std::make_unique<Tpertgra>());
    ctr.ShowResourcePlan(main);
    EXPECT_EQ(main.resourcePlanDialogs, 1);
    EXPECT_EQ(main.Doc(0).recomputes, 0);
}

// The Gantt panel's outline moves run on the active plan's selected rows; the
// window recomputes and redraws only after one changed the plan.
TEST(EditFromMainWindow, OutlineMovesRedrawOnlyAfterAChange)
{
    testsupport::EnsureQtApp();
    using Move = void (TPertMainfmCtr::*)(TMainWindowSide&);
    const struct {
        const char* what;
        Move move;
        std::vector<int> rows;
        int answer;
        int recomputes;
    } cases[] = {
        {"up", &TPertMainfmCtr::MoveRowsUp, {1}, 0, 1},
        {"up the first row", &TPertMainfmCtr::MoveRowsUp, {0}, 0, 0},
        {"down", &TPertMainfmCtr::MoveRowsDown, {0}, 0, 1},
        {"raise a top-level row, answered no", &TPertMainfmCtr::UpLevel, {0}, IDNO, 0},
        {"lower, links cut", &TPertMainfmCtr::DownLevel, {1}, IDYES, 1},
        {"nothing selected", &TPertMainfmCtr::DownLevel, {}, 0, 0},
    };
    for (const auto& c : cases) {
        TPertMainfmCtr ctr;
        FakeMainWindow main;
        (ctr.*c.move)(main);
        gantttest::GanttPlan g;
        g.plan->Refresh(TPertDrawMode());
        g.Gantt().SelectRows(c.rows, nullptr);
        main.CreateDocumentWindow(std::move(g.plan));
        TScriptedMessageBoxes boxes;
        if (c.answer) boxes.Answer(c.answer);
        (ctr.*c.move)(main);
        EXPECT_EQ(main.Doc(0).recomputes, c.recomputes) << c.what;
    }
}
