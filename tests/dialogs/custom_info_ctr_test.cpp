/*
 * Checks the dialog that adds, retitles and deletes the custom information items of a plan, and
 * the effect on the works that hold values for them. The dialog writes to the plan's columns
 * straight away, while the grid is a copy that each test fills again with FillGrid after a change.
 * Row 0 of the grid is the heading, so item rows start at 1. Deleting asks for confirmation
 * through a message box, which the test answers from a script.
 */
#include "dialogs/work/custom_info_ctr.h"

#include "core/record_io.h"
#include "platform/messagebox.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

using gantttest::GanttPlan;

namespace {

// Gives the work a value for each custom information index.
void GiveValues(Tedge* work, const std::vector<int>& indexes)
{
    // Each value's text names its index, which makes it non-empty, and that is what HasValue looks
    // for.
    TShowDataList values;
    for (int index : indexes) {
        TGanttShowData item(index, -1);
        item.Texts = {"v" + std::to_string(index)};
        values.push_back(item);
    }
    work->GetWorkdata()->SetCustomInfoList(values);
}

// The plan's columns without the custom information items of the default list.
void WithoutCustomInfo(GanttPlan& p)
{
    // The list is filtered as a copy; the plan changes when SetColumnList hands it back.
    TShowDataList columns = p.Gantt().GetColumns();
    std::erase_if(columns, [](const TGanttShowData& item) { return item.DataKind == -1; });
    p.Gantt().SetColumnList(columns);
}

bool HasValue(Tedge* work, int index) { return !work->GetWorkdata()->GetCustomInfo(index).Texts.empty(); }

} // namespace

TEST(CustomInfoTitles, AddsAndRetitlesItems)
{
    GanttPlan p;
    WithoutCustomInfo(p);
    // Removing the columns may itself mark the plan as modified, so the mark is cleared before the
    // dialog is built. Later checks then reflect the dialog alone.
    p.plan->SetModified(false);
    TfmCusworkinfCtr dialog(p.plan.get());
    TStringGridData grid;
    dialog.FillGrid(grid);
    ASSERT_EQ(grid.GetRowCount(), 2) << "an empty list shows one empty row";
    EXPECT_EQ(grid.Cells[0][1], u"信息标题");
    EXPECT_EQ(grid.Cells[1][0], u"");
    std::vector<UnicodeString> lines;
    // Row 1 is a placeholder without an item, so reading or deleting it returns false and must not
    // mark the plan as changed.
    EXPECT_FALSE(dialog.GetTitleLines(grid, 1, lines));
    EXPECT_FALSE(dialog.DeleteCurrentItem(grid));
    EXPECT_FALSE(dialog.IsChanged());
    EXPECT_FALSE(p.plan->IsModified());

    dialog.AddItem();
    dialog.AddItem();
    dialog.FillGrid(grid);
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.Cells[1][0], u"1");
    EXPECT_EQ(grid.Cells[2][0], u"2");
    EXPECT_EQ(grid.Cells[2][1], u"新自定义信息");
    EXPECT_TRUE(p.plan->IsModified());

    dialog.SetTitleLines(grid, 2, {u"甲方", u"编号"});
    dialog.FillGrid(grid);
    EXPECT_EQ(grid.Cells[2][1], u"甲方编号") << "lines joined";
    ASSERT_TRUE(dialog.GetTitleLines(grid, 2, lines));
    EXPECT_EQ(lines, (std::vector<UnicodeString>{u"甲方", u"编号"}));
    // Each further line adds 13 pixels to the editor. One line would need 41 - 13 = 28, so a row
    // 50 high keeps its height: the row height is the minimum.
    EXPECT_EQ(dialog.EditorHeight(21, -12, 2), 41);
    EXPECT_EQ(dialog.EditorHeight(21, -12, 3) - dialog.EditorHeight(21, -12, 2), 13);
    EXPECT_EQ(dialog.EditorHeight(50, -12, 1), 50);
}

TEST(CustomInfoTitles, EditingTitlesLeavesTheGanttRowsToTheChart)
{
    // Outside the Gantt view an edit leaves the chart's rows to be rebuilt
    // when the chart next needs them. The titles are the chart's columns
    // alone, so the dialog rebuilds no rows of the whole plan; the refresh
    // after it builds them with the new titles.
    GanttPlan p;
    WithoutCustomInfo(p);
    // The view kind is set before the refresh, so that the refresh leaves the rows stale. The
    // assertion after it makes sure the final check has something to prove.
    p.plan->SetViewKind(1);
    p.plan->Refresh(TPertDrawMode());
    ASSERT_TRUE(p.plan->AreGanttRowsStale());
    TfmCusworkinfCtr dialog(p.plan.get());
    TStringGridData grid;
    dialog.FillGrid(grid);
    dialog.AddItem();
    dialog.FillGrid(grid);
    std::vector<UnicodeString> lines;
    ASSERT_TRUE(dialog.GetTitleLines(grid, 1, lines));
    dialog.SetTitleLines(grid, 1, {u"甲方"});
    dialog.FillGrid(grid);
    EXPECT_EQ(grid.Cells[1][1], u"甲方");
    EXPECT_TRUE(p.plan->AreGanttRowsStale());
}

TEST(CustomInfoTitles, DeletingAnItemErasesItFromEveryWork)
{
    for (int answer : {IDNO, IDYES}) {
        GanttPlan p;
        WithoutCustomInfo(p);
        TfmCusworkinfCtr dialog(p.plan.get());
        // The four items get the indexes 1 to 4. The works receive values for 2 and 4, so that
        // deleting 4 can be seen to spare 2.
        for (int i = 0; i < 4; ++i) dialog.AddItem();
        for (Tedge* work : {p.a, p.c1, p.c2}) GiveValues(work, {2, 4});
        TStringGridData grid;
        dialog.FillGrid(grid);
        grid.Row = 4;
        TScriptedMessageBoxes boxes;
        // Queued before the deletion, because the box is opened and answered inside
        // DeleteCurrentItem.
        boxes.Answer(answer);
        // The return value tells whether the item is gone; after a No it is false and every value
        // stays.
        EXPECT_EQ(dialog.DeleteCurrentItem(grid), answer == IDYES);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, u"真的要删除“新自定义信息”吗？所有工作中该信息都会被删除！");
        EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
        dialog.FillGrid(grid);
        for (Tedge* work : {p.a, p.c1, p.c2}) {
            EXPECT_EQ(HasValue(work, 4), answer != IDYES) << "child plans too";
            EXPECT_TRUE(HasValue(work, 2));
        }
        if (answer == IDYES) {
            // The heading and three items remain. A new item takes the largest index plus one, so
            // 4 is used again.
            ASSERT_EQ(grid.GetRowCount(), 4);
            dialog.AddItem();
            dialog.FillGrid(grid);
            EXPECT_EQ(grid.Cells[4][0], u"4") << "the largest index is 3 again";
        } else {
            EXPECT_EQ(grid.GetRowCount(), 5);
        }
    }
}
