// The Gantt columns page as a list: shows, hides, moves, retitles, widths,
// alignment and merging, checked against the Gantt table's columns after OK.
#include "dialogs/settings/gantt_columns.h"

#include "core/record_io.h"
#include "dialogs/settings/pert_set_pages.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/resource_use.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Column titles are held as std::string, so expected texts take the same conversion as the page's
// own instead of being written as narrow literals.
std::string G(const char16_t* text) { return ConvertToStdString(text); }

// The titles of the columns the list shows, in table order.
std::vector<std::string> ShownTitles(const TShowDataList& list)
{
    std::vector<std::string> titles;
    for (const TGanttShowData& item : GetShownShowDataItems(list)) titles.push_back(ConvertToStdString(item.GetText()));
    return titles;
}

// One user action on the page: a = add the available row of the category, r =
// remove, u = up, d = down, t = retitle (lines split at '|'), w = width, l =
// alignment, m = merge, on a shown row.
struct Step {
    char what;
    // For 'a' this counts the rows of Available(category); for the other actions it counts the
    // shown rows, hidden items left out. Some cases pass 9 or -1 on purpose, which must change
    // nothing.
    int row;
    std::u16string text = u"";
    int category = ccWorkInfo;
};

void Apply(TGanttColumnList& list, const Step& s)
{
    switch (s.what) {
    case 'a': {
        // Fetched anew for each step, because hiding a column shifts the rows. At first row 2 is
        // 工程量; once 工作名称 is hidden, it takes row 2 itself, as "hide and show again" relies on.
        const std::vector<TAvailableColumn> rows = list.Available(s.category);
        // A failed ASSERT leaves only Apply, and the calling test goes on with its next step. The
        // cast turns a negative row into a huge number, so that fails here too.
        ASSERT_LT(static_cast<std::size_t>(s.row), rows.size());
        list.Add(rows[static_cast<std::size_t>(s.row)]);
        break;
    }
    case 'r': list.Remove(s.row); break;
    // The row changes places with the shown row above it, and hidden items between them stay put.
    // Moving 持续时间 above 工作名称 leaves 工程量 between the two, where it appears when shown.
    case 'u': list.MoveUp(s.row); break;
    case 'd': list.MoveDown(s.row); break;
    case 't': {
        std::vector<std::string> lines;
        std::u16string line;
        // The added '|' ends the last line as well, so 工作|名称 gives two lines and an empty text
        // gives one empty line.
        for (const char16_t c : s.text + u"|") {
            if (c != u'|') {
                line += c;
                continue;
            }
            lines.push_back(ConvertToStdString(line));
            line.clear();
        }
        list.SetTitle(s.row, lines);
        break;
    }
    case 'w': list.SetWidth(s.row, ConvertToStdString(s.text)); break;
    case 'l': list.SetAlignment(s.row, s.text); break;
    case 'm': list.SetMerge(s.row, s.text); break;
    }
}

// Resource 7 ("钢筋", t) used by the only work.
struct ColumnPlan {
    ColumnPlan()
    {
        PlanBuilder b(plan);
        b.Nodes(2);
        Tedge* work = b.Work(0, 1, 2.0);
        Trecsource use;
        // The number comes back as the Index of the resource's column, while NameSpec and Unit go
        // into its title.
        use.Number = "7";
        use.NameSpec = G(u"钢筋");
        use.Unit = "t";
        work->GetWorkdata()->resourceUses = {use};
    }
    Tpertgra plan;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::u16string> shown;
};

// The default table shows 编号, 工作名称, 持续时间, 开始时间, 结束时间; 工程量 is
// hidden between 工作名称 and 持续时间.
const Case kCases[] = {
    {"untouched", {}, {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"}},
    {"hide", {{'r', 1}}, {u"编号", u"持续时间", u"开始时间", u"结束时间"}},
    {"show at its place", {{'a', 2}}, {u"编号", u"工作名称", u"工程量", u"持续时间", u"开始时间", u"结束时间"}},
    {"hide and show again", {{'r', 1}, {'a', 2}}, {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"}},
    {"up past a hidden item, which stays",
     {{'u', 2}, {'a', 2}},
     {u"编号", u"持续时间", u"工程量", u"工作名称", u"开始时间", u"结束时间"}},
    {"down", {{'d', 0}}, {u"工作名称", u"编号", u"持续时间", u"开始时间", u"结束时间"}},
    {"up on the first and down on the last",
     {{'u', 0}, {'d', 4}, {'u', 9}, {'d', -1}},
     {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"}},
    {"retitle on two lines", {{'t', 1, u"工作|名称"}}, {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"}},
    {"resource amount, twice, and daily",
     {{'a', 0, u"", ccResourceAmount}, {'a', 0, u"", ccResourceAmount}, {'a', 0, u"", ccResourceDaily}},
     {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间", u"钢筋用量(t)", u"钢筋每天用量(t)"}},
    {"resource removed",
     {{'a', 0, u"", ccResourceAmount}, {'r', 5}},
     {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"}},
    {"everything removed", {{'r', 0}, {'r', 0}, {'r', 0}, {'r', 0}, {'r', 0}, {'r', 0}, {'u', 0}}, {}},
};

TEST(GanttColumns, StepsReachTheGanttTableOnOk)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ColumnPlan p;
        TPertSetPages pages('c', &p.plan);
        pages.FormCreate();
        // The steps change only the page's state; Ok() carries them to the Gantt table. Adding the
        // same resource amount twice must still give one column, and removing from an empty list
        // must do nothing.
        for (const Step& s : c.steps) Apply(pages.State().ganttColumns, s);
        ASSERT_TRUE(pages.Ok());
        std::vector<std::string> expected;
        for (const std::u16string& t : c.shown) expected.push_back(ConvertToStdString(t));
        // GetText joins a title's lines without a separator, so the column retitled on two lines
        // still reads 工作名称 here.
        EXPECT_EQ(ShownTitles(p.plan.GetGantt()->GetColumns()), expected);
    }
}

// Looks at the stored fields, which the title comparison above cannot see. Rows 1, 2 and 3 are
// 工作名称, 持续时间 and 开始时间; they keep their places because the new column goes to the end.
TEST(GanttColumns, CellEditsAndANewResourceColumn)
{
    ColumnPlan p;
    TPertSetPages pages('c', &p.plan);
    pages.FormCreate();
    TGanttColumnList& list = pages.State().ganttColumns;
    list.SetTitle(1, {G(u"工作"), G(u"名称")});
    list.SetWidth(1, "12.5");
    list.SetAlignment(1, u"居右");
    list.SetMerge(1, u"合并");
    list.SetWidth(2, "1.2.3");     // not a number: kept
    list.SetAlignment(2, u"偏左"); // not an alignment: kept
    list.SetWidth(3, "");          // empty: 0
    list.Add(list.Available(ccResourceAmount)[0]);
    ASSERT_TRUE(pages.Ok());
    const TShowDataList shown = GetShownShowDataItems(p.plan.GetGantt()->GetColumns());
    // Stops the test when the new column is absent, since shown[5] would then lie past the end.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1].Texts, (std::vector<std::string>{G(u"工作"), G(u"名称")}));
    EXPECT_EQ(shown[1].Width, 12.5);
    EXPECT_EQ(shown[1].Alignment, 2);
    EXPECT_TRUE(shown[1].Merge);
    // Row 2 was given a width and an alignment that are refused, so these are the values it had
    // before.
    EXPECT_EQ(shown[2].Width, 60.0);
    EXPECT_EQ(shown[2].Alignment, 1);
    EXPECT_EQ(shown[3].Width, 0.0);
    EXPECT_EQ(shown[5].Index, 7);
    EXPECT_EQ(shown[5].DataKind, -2);
    // The resource column gets three title lines: the resource's name, the kind of amount, and the
    // unit in brackets. Joined, they read 钢筋用量(t).
    EXPECT_EQ(shown[5].Texts, (std::vector<std::string>{G(u"钢筋"), G(u"用量"), "(t)"}));
    EXPECT_EQ(shown[5].Width, 80.0);
    EXPECT_EQ(shown[5].Alignment, 1);
    EXPECT_FALSE(shown[5].Merge);
}

TEST(GanttColumns, AvailableRowsAndCellTexts)
{
    ColumnPlan p;
    TPertSetPages pages('c', &p.plan);
    pages.FormCreate();
    const TGanttColumnList& list = pages.State().ganttColumns;
    const std::vector<TAvailableColumn> info = list.Available(ccWorkInfo);
    // Hidden standard items first, then the custom ones.
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front().title, G(u"组号"));
    EXPECT_EQ(info.back().kind, -1);
    // A category the list does not know gives no rows rather than an error. In the same way,
    // alignment 5 below reads as 居左.
    EXPECT_TRUE(list.Available(7).empty());
    EXPECT_EQ(TGanttColumnList::WidthText(80.0), "80");
    EXPECT_EQ(TGanttColumnList::WidthText(12.5), "12.5");
    EXPECT_EQ(TGanttColumnList::AlignmentText(5), u"居左");
    // The text is what the field holds before the key arrives: a point passes after "12" but not
    // after "1.2", which already has one. Key 8 is the backspace and must pass so that text can be
    // deleted.
    const struct {
        char16_t key;
        const char* text;
        bool passes;
    } keys[] = {{u'5', "", true}, {u'.', "12", true}, {u'.', "1.2", false}, {8, "1.", true}, {u'a', "", false}};
    for (const auto& k : keys) EXPECT_EQ(TGanttColumnList::IsWidthKey(k.key, k.text), k.passes) << k.text;
}

TEST(GanttColumns, CancelLeavesTheColumns)
{
    ColumnPlan p;
    // A copy taken before the page opens, to compare with the plan's columns afterwards.
    const TShowDataList before = p.plan.GetGantt()->GetColumns();
    TPertSetPages pages('c', &p.plan);
    pages.FormCreate();
    EXPECT_EQ(pages.State().activePage, kPageColumns);
    // Cancelling amounts to never calling Ok(), so the removal must stay in the page's own list.
    pages.State().ganttColumns.Remove(0);
    EXPECT_TRUE(p.plan.GetGantt()->GetColumns() == before);
}

} // namespace
