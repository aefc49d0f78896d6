// The table body the rebuild collects run by run while it adds the rows,
// against the body collected afterwards from the finished rows, and the cell
// places it keeps against the cells once rows have moved.
#include "bench/gantt_plan_generator.h"
#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "gantt/cell_text.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct GroupLayout {
    const char* name;
    std::function<int(int)> groupOf; // by the work's place in work order
};

const GroupLayout kLayouts[] = {
    {"runs of 25 works", [](int k) { return k / 25; }},
    {"one group for every work", [](int) { return 7; }},
    {"a group of its own for every work", [](int k) { return k; }},
    {"runs of 3, then a run to the end", [](int k) { return k < 30 ? k / 3 : 100; }},
    {"two groups alternating", [](int k) { return k % 2; }},
};

// The generated plan with the group numbers of the layout, the group number
// column shown and merged, and a narrow name column.
std::unique_ptr<Tpertgra> PlanWithGroups(int works, const GroupLayout& layout)
{
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(works, 5);
    int k = 0;
    for (Tedge* w : plan->GetWorksInOrder()) w->GetWorkdata()->groupNumber = layout.groupOf(k++);
    TShowDataList columns = plan->GetGantt()->columns.Get();
    columns[0].Shown = true;
    columns[0].Merge = true;
    columns[1].Shown = true;
    columns[1].Merge = true;
    columns[3].Width = 70;
    plan->GetGantt()->SetColumnList(columns);
    return plan;
}

void ExpectSameBody(const TGanttMergedCells& fast, const TGanttMergedCells& plain, const std::string& where)
{
    ASSERT_EQ(fast.size(), plain.size()) << where;
    for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(fast.RowOf(k), plain.RowOf(k)) << where << " cell " << k;
        EXPECT_EQ(fast.ColumnOf(k), plain.ColumnOf(k)) << where << " cell " << k;
        EXPECT_EQ(&fast.RowCell(k), &plain.RowCell(k)) << where << " cell " << k;
        EXPECT_EQ(fast.Height(k), plain.Height(k)) << where << " cell " << k;
        EXPECT_EQ(fast.Top(k), plain.Top(k)) << where << " cell " << k;
        EXPECT_EQ(fast.Left(k), plain.Left(k)) << where << " cell " << k;
    }
}

// Every cell's place as the body gives it against the cell itself.
void ExpectPlacesOfTheCells(const TGanttMergedCells& body, const std::string& where)
{
    for (std::size_t k = 0; k < body.size(); ++k) {
        EXPECT_EQ(body.Top(k), body.RowCell(k).Position.y) << where << " cell " << k;
        EXPECT_EQ(body.Left(k), body.RowCell(k).Position.x) << where << " cell " << k;
    }
}

} // namespace

TEST(GanttBodyCollect, CollectedWhileAddingEqualsCollectedAfter)
{
    testsupport::EnsureQtApp();
    for (const GroupLayout& layout : kLayouts) {
        for (int works : {1, 2, 90}) {
            std::unique_ptr<Tpertgra> plan = PlanWithGroups(works, layout);
            // Twice: the second rebuild fills the rows of the first again.
            for (int pass = 0; pass < 2; ++pass) {
                plan->RebuildGanttRows();
                const Tgantt& gantt = *plan->GetGantt();
                const std::string where =
                    std::string(layout.name) + ", " + std::to_string(works) + " works, pass " + std::to_string(pass);
                TGanttMergedCells plain(gantt.rows);
                plain.Collect(gantt.columns.Get(), 0, gantt.rows.GetCount());
                ExpectSameBody(gantt.mergedCells, plain, where);
                ExpectPlacesOfTheCells(gantt.mergedCells, where);
                if (works > 2 && layout.groupOf(0) == layout.groupOf(1)) {
                    // Equal group numbers side by side merge into taller cells.
                    bool taller = false;
                    for (std::size_t k = 0; k < plain.size(); ++k)
                        taller |= gantt.mergedCells.Height(k) > gantt.mergedCells.RowCell(k).Height;
                    EXPECT_TRUE(taller) << where;
                }
            }
        }
    }
}

// Rows moved after the rebuild (a print placement restacks a range of them):
// the body gives the cells' new places, and the cells found in a band are
// those a walk over every body cell finds.
TEST(GanttBodyCollect, PlacesFollowRowsMovedAfterTheRebuild)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = PlanWithGroups(90, kLayouts[0]);
    plan->RebuildGanttRows();
    Tgantt& gantt = *plan->GetGantt();
    const struct {
        const char* move;
        double shift; // added to the y of rows 10 to 39
    } cases[] = {{"none", 0.0}, {"rows 10 to 39 down by 7.5", 7.5}, {"rows 10 to 39 up to the top", -1000.0}};
    for (const auto& c : cases) {
        for (int i = 10; i < 40 && c.shift != 0.0; ++i) {
            TGanttEdgeRow* row = gantt.rows.GetItem(i);
            row->SetY(row->GetPosition().y + c.shift);
        }
        ExpectPlacesOfTheCells(gantt.mergedCells, c.move);
        const double top = gantt.GetChartTop();
        for (double bandTop : {top - 50.0, top + 100.0, top + 400.0, top + 900.0}) {
            const double bandBottom = bandTop + 230.0;
            std::vector<std::size_t> plain;
            for (std::size_t k = 0; k < gantt.mergedCells.size(); ++k) {
                const double y = gantt.mergedCells.RowCell(k).Position.y;
                if (y + gantt.mergedCells.Height(k) > bandTop && y < bandBottom) plain.push_back(k);
            }
            EXPECT_EQ(gantt.GetBodyCellsInBand(bandTop, bandBottom), plain) << c.move << " band at " << bandTop;
        }
    }
}

// The texts a rebuild compares with a cell's lines, taken in place where they
// are kept elsewhere, against Tedge::GetCellText: every kind of item, for plain,
// split and child works, in calendars with and without rest days, a display
// window and other date formats.
TEST(GanttCellTextView, GivesTheTextsOfGetCellText)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(80, 2);
    plan->RebuildGanttRows();
    const TPrjCalendar base = plan->GetCalendar();
    constexpr std::int32_t kDay = 86400;
    const std::int32_t start = base.GetProjectStart();
    TPertTime_out rest;
    for (int d = 2; d < 120; d += 7) rest.Intervals.push_back(Ttimeintval(start + d * kDay, start + (d + 2) * kDay));
    const struct {
        const char* name;
        TPrjCalendar calendar;
    } calendars[] = {
        {"the plan's", base},
        {"rest days, date format 1", TPrjCalendar(start, rest, 0, 0, 1)},
        {"a display window, date format 2", TPrjCalendar(start, rest, start + 3 * kDay, start + 40 * kDay, 2)},
    };
    std::vector<TGanttShowData> items;
    plan->GetShowDataChoices(items);
    const TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    std::string scratch;
    for (const auto& c : calendars) {
        for (int i = 0; i < rows.GetCount(); ++i) {
            const TGanttEdgeRow& row = *rows.GetItem(i);
            const TGanttEdgeRow* parent = rows.FindParentRow(&row);
            for (std::size_t k = 0; k < items.size(); ++k) {
                const TGanttCell* parentCell = parent ? parent->GetCell(static_cast<int>(k)) : nullptr;
                const int kind = items[k].GetKind();
                const std::string expected = row.GetWork()->GetCellText(items[k].Index, kind, parentCell, c.calendar);
                EXPECT_EQ(GanttCellTextView(*row.GetWork(), items[k].Index, kind, parentCell, c.calendar, scratch),
                          expected)
                    << c.name << ", row " << i << ", item " << k;
            }
        }
    }
}
