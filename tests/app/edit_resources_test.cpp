#include "app/main_window_ctr.h"

#include "platform/messagebox.h"
#include "tests/app/main_window_fakes.h"

#include <gtest/gtest.h>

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
