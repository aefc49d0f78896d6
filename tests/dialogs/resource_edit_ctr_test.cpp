/*
 * Exercises the controller behind resource editing by calling it directly instead of clicking
 * through a form. A plan is wrapped in a document, and SelectWork moves the controller between
 * works while names and amounts are typed into its grid. Leaving a work with edited resources
 * brings up a question, whose scripted answer decides whether the rows reach the plan. Other cases
 * cover works left untouched, a row beyond the last work and a plan with no works, where neither a
 * question nor a change to the plan may result.
 */
#include "dialogs/work/resource_edit_ctr.h"

#include "core/record_io.h"
#include "file/plan_file.h"
#include "platform/messagebox.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

using gantttest::GanttPlan;

namespace {

// Reads the names from the work itself and not from the editing grid, so it shows what was really
// saved. A row that was never filled in appears as an empty string.
std::vector<std::string> Names(Tedge* work)
{
    std::vector<std::string> names;
    for (const TWorkRes& row : work->GetWorkdata()->GetWorkResList()->GetItems())
        names.push_back(row.GetRecSource().NameSpec);
    return names;
}

// Types a name and an amount into a grid row.
void Type(TGridWorkresCtr& grid, int row, const UnicodeString& name, const UnicodeString& amount)
{
    // Each commit applies to the cell opened by the BeginEdit before it, so the two calls have to
    // stay paired and in this order.
    grid.BeginEdit(TGridWorkresCtr::kNameColumn, row);
    grid.CommitName(name);
    grid.BeginEdit(TGridWorkresCtr::kAmountColumn, row);
    grid.CommitAmount(amount);
}

} // namespace

TEST(ResourceEditing, UntouchedWorksAskNothing)
{
    testsupport::EnsureQtApp(); // the rows measure their texts
    GanttPlan p;
    TPertHeader document(p.plan.get());
    document.RebuildGanttRows();
    TWorkReseditfmCtr form(&document);
    TScriptedMessageBoxes boxes;
    form.SelectWork(0);
    EXPECT_EQ(form.GetCurrentWork(), p.a);
    EXPECT_EQ(form.GetResourceGrid().GetRowCount(), 19);
    form.SelectWork(3);
    form.SelectWork(1);
    form.AskSaveRes();
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_FALSE(form.IsChanged());
    // Row 40 lies past the works of this plan.
    form.SelectWork(40);
    EXPECT_EQ(form.GetCurrentWork(), p.b) << "a row without a work keeps the work shown";
}

TEST(ResourceEditing, ChangedResourcesAreOfferedForSaving)
{
    for (int answer : {IDNO, IDYES}) {
        testsupport::EnsureQtApp(); // the rows measure their texts
        GanttPlan p;
        // Building the plan may leave it marked as changed; clearing the mark means a later one
        // can only come from what the test does.
        p.plan->SetModified(false);
        TPertHeader document(p.plan.get());
        document.RebuildGanttRows();
        TWorkReseditfmCtr form(&document);
        form.SelectWork(0);
        Type(form.GetResourceGrid(), 1, u"水泥", u"2.5");
        Type(form.GetResourceGrid(), 2, u"砂", u"4");
        EXPECT_TRUE(form.IsResModified());

        TScriptedMessageBoxes boxes;
        // The answer is queued before the selection moves, since SelectWork asks the question
        // itself.
        boxes.Answer(answer);
        form.SelectWork(1);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, u"当前编辑的资源已被修改，是否保存?");
        EXPECT_EQ(boxes.Messages()[0].Caption, u"提示");
        EXPECT_EQ(form.GetCurrentWork(), p.b);
        // The edit alone leaves the plan unmarked; only a saved answer changes it.
        EXPECT_EQ(p.plan->IsModified(), answer == IDYES);
        EXPECT_EQ(form.IsChanged(), answer == IDYES);
        if (answer == IDYES) {
            EXPECT_EQ(Names(p.a), (std::vector<std::string>{ConvertToStdString(u"水泥"), ConvertToStdString(u"砂")}));
            // Back on the saved work: nothing to ask.
            form.SelectWork(0);
            EXPECT_EQ(form.GetResourceGrid().GetCell(2, 1), u"2.5");
            form.AskSaveRes();
            EXPECT_EQ(boxes.Messages().size(), 1u);
        } else {
            EXPECT_EQ(Names(p.a).size(), 1u) << "the untouched work's one new row";
            EXPECT_EQ(Names(p.a)[0], "");
        }
    }
}

TEST(ResourceEditing, APlanWithoutWorksSavesNothing)
{
    Tpertgra plan;
    plan.SetModified(false);
    TPertHeader document(&plan);
    TWorkReseditfmCtr form(&document);
    TStringGridData table;
    form.FillWorkGrid(table);
    EXPECT_EQ(table.GetRowCount(), 2);
    form.SelectWork(0);
    EXPECT_EQ(form.GetCurrentWork(), nullptr);
    // With no current work there is nothing to save into, so the call must return without marking
    // the plan.
    form.SaveRes();
    EXPECT_FALSE(plan.IsModified());
}
