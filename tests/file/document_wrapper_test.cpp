// What the document wrapper does beyond the file: resources of a work, the two
// progress-line flags, and the Gantt title colour of the plan.
#include "core/draw_mode.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

using namespace filetest;

// Checks choices a plan makes in memory, with nothing saved or opened. Rows given to a work take
// their ids from the plan's resource list, which its works share. A progress-line switch lands in
// one of two flags according to the view kind, and the Gantt title colour is picked by the output
// kind.
TEST(DocumentWrapper, WorkResourcesTakeThePlansIds)
{
    Tpertgra plan;
    Net net(plan, 3);
    Tedge* a = net.Work(0, 1, 5.0, "a");
    Tedge* b = net.Work(1, 2, 4.0, "b");

    GiveResources(plan, a, {ResourceRow("steel", 12.0, 0), ResourceRow("crew", 3.0, 1)});
    TWorkRes stale = ResourceRow("steel", 2.0, 1);
    // The plan already knows steel as 1 and crew as 2 from the first work, so sand becomes 3 and
    // this row goes back to 1. Its own amount and measure mode must survive the change of id.
    stale.GetRecSource().Id = 99; // copied from another plan
    GiveResources(plan, b, {ResourceRow("sand", 1.0, 0), stale});

    ASSERT_EQ(plan.resources.GetItems().size(), 3u);
    const auto& rowsA = a->GetWorkdata()->GetWorkResList()->GetItems();
    const auto& rowsB = b->GetWorkdata()->GetWorkResList()->GetItems();
    ASSERT_EQ(rowsA.size(), 2u);
    ASSERT_EQ(rowsB.size(), 2u);
    EXPECT_EQ(rowsA[0].GetRecSource().Id, 1);
    EXPECT_EQ(rowsA[1].GetRecSource().Id, 2);
    EXPECT_EQ(rowsB[0].GetRecSource().Id, 3);
    EXPECT_EQ(rowsB[1].GetRecSource().Id, 1);
    EXPECT_DOUBLE_EQ(rowsB[1].GetRecSource().Amount, 2.0);
    EXPECT_EQ(rowsB[1].GetMeasureMode(), 1);
    // The uses are rebuilt from the rows.
    EXPECT_EQ(b->GetWorkdata()->GetResourceUseCount(), 2);

    // An empty list clears the work's rows and its uses, but the plan's list keeps all three
    // resources, so the ids held by other works stay valid.
    GiveResources(plan, a, {});
    EXPECT_TRUE(a->GetWorkdata()->GetWorkResList()->GetItems().empty());
    EXPECT_EQ(a->GetWorkdata()->GetResourceUseCount(), 0);
    EXPECT_EQ(plan.resources.GetItems().size(), 3u);
}

TEST(DocumentWrapper, ProgressLineFlagsBelongToTheirViews)
{
    struct Case {
        int viewKind;
        bool networkFlagAfter;
        bool ganttFlagAfter;
    };
    // View kind 0 sets the Gantt flag, and kinds 1 to 3 set the network flag and leave the other
    // one false. The getter reads the flag of the current view, so it answers true in each case.
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, true, false}, {3, true, false}};
    for (const Case& c : cases) {
        Tpertgra plan;
        plan.SetViewKind(c.viewKind);
        TPertHeader header(&plan);
        header.SetShowProgressLine(true);
        EXPECT_EQ(plan.showProgressLine, c.networkFlagAfter) << c.viewKind;
        EXPECT_EQ(header.GetGanttSet().ShowProgressLine, c.ganttFlagAfter) << c.viewKind;
        EXPECT_TRUE(header.GetShowProgressLine()) << c.viewKind;
    }
}

TEST(DocumentWrapper, GanttTitleColourFollowsTheOutputKind)
{
    Tpertgra plan;
    plan.GetGantt()->ganttSet.TitleColor = 0x112233;
    plan.GetGantt()->ganttSet.TitlePrintColor = 0x445566;
    // Kind 0 takes the title colour, 6 to 9 the print colour, and 1 and 3 give white whatever is
    // set. The two set colours differ, so a mix-up shows.
    const std::pair<int, TColor> cases[] = {{0, 0x112233}, {6, 0x445566}, {7, 0x445566}, {8, 0x445566},
                                            {9, 0x445566}, {3, 0xFFFFFF}, {1, 0xFFFFFF}};
    for (const auto& [kind, colour] : cases) {
        TPertDrawMode mode;
        mode.OutputKind = kind;
        EXPECT_EQ(plan.GetGanttTitleColor(mode), colour) << kind;
    }
}
