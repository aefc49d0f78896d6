/*
 * Checks, without a window, how the work grid is filled from a plan's Gantt rows and how a grid
 * row leads back to its work. TWorkgridCmd reads the rows through a TPertHeader and writes titles
 * and cells into a TStringGridData. Grid row 0 holds the titles, so Gantt row i is found at grid
 * row i + 1 in both directions. Selecting a row also selects its work in the plan.
 */
#include "dialogs/work/work_table_ctr.h"

#include "core/record_io.h"
#include "file/plan_file.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

using gantttest::GanttPlan;

TEST(WorkTable, ShowsTheGanttTableAndMapsRowsToWorks)
{
    testsupport::EnsureQtApp(); // the rows measure their texts
    GanttPlan p;
    TPertHeader document(p.plan.get());
    TShowDataList columns = p.Gantt().GetColumns();
    ASSERT_GE(columns.size(), 3u);
    columns[1].Shown = false;
    // The two parts of the title are joined without a separator, giving 开始时间 below.
    columns[2].Texts = {ConvertToStdString(u"开始"), ConvertToStdString(u"时间")};
    columns[2].Shown = true;
    // The width is cut, not rounded: 64.7 becomes 64.
    columns[2].Width = 64.7;
    p.Gantt().SetColumnList(columns);
    document.RebuildGanttRows();

    TStringGridData grid;
    grid.SetSize(3, 30); // left from a longer fill
    // The fill must replace the old size as well as the texts.
    TWorkgridCmd().FillGrid(grid, document);

    TListGanttEdgeRow& rows = p.Rows();
    ASSERT_EQ(rows.GetCount(), 6) << "A, B, C, C1, C2 and the split D";
    ASSERT_EQ(grid.GetRowCount(), rows.GetCount() + 1);
    ASSERT_EQ(grid.GetColCount(), static_cast<int>(columns.size()));
    EXPECT_EQ(grid.ColWidths[1], 0);
    EXPECT_EQ(grid.Cells[0][1], columns[1].GetText()) << "a hidden column keeps its title";
    EXPECT_EQ(grid.Cells[0][2], u"开始时间");
    EXPECT_EQ(grid.ColWidths[2], 64);
    for (int i = 0; i < rows.GetCount(); ++i)
        for (int c = 0; c < rows.GetItem(i)->GetCellCount(); ++c)
            EXPECT_EQ(grid.Cells[static_cast<std::size_t>(i) + 1][static_cast<std::size_t>(c)],
                      ConvertToUnicodeString(rows.GetItem(i)->GetCell(c)->GetText()))
                << "row " << i << " column " << c;

    const std::vector<Tedge*> works{p.a, p.b, p.c, p.c1, p.c2, p.d};
    for (int i = 0; i < static_cast<int>(works.size()); ++i) {
        // Grid row 1 is the first work, as row 0 is the title.
        grid.Row = i + 1;
        EXPECT_EQ(TWorkgridCmd().SelectRowWork(grid, document), works[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(p.plan->IsSelected(works[static_cast<std::size_t>(i)]));
    }
    // Rows 1 to 6 hold works, so 7 is the first beyond them and D stays selected from the loop.
    grid.Row = 7;
    EXPECT_EQ(TWorkgridCmd().SelectRowWork(grid, document), nullptr);
    EXPECT_TRUE(p.plan->IsSelected(p.d)) << "a row beyond the works selects nothing";
    EXPECT_EQ(TWorkgridCmd().GetRowWork(document, -1), nullptr);
}

TEST(WorkTable, APlanWithoutWorksShowsOneEmptyRow)
{
    Tpertgra plan;
    TPertHeader document(&plan);
    TStringGridData grid;
    grid.SetSize(2, 5);
    grid.Cells[1][0] = u"old";
    TWorkgridCmd().FillGrid(grid, document);
    // The title row plus one blank row, whose old text must go.
    ASSERT_EQ(grid.GetRowCount(), 2);
    for (const UnicodeString& cell : grid.Cells[1]) EXPECT_EQ(cell, u"");
    EXPECT_EQ(TWorkgridCmd().GetRowWork(document, 0), nullptr);
}
