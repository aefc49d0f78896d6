// The rows of a rebuild keep only the cells of shown items and make the others
// when asked; their hit test computes where those would lie. Compared with rows
// that hold every cell from the start.
#include "bench/gantt_plan_generator.h"
#include "gantt/gantt.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct Hit {
    bool inRow;
    int cell;
};

// Points at every cell edge (a hidden cell lies on the edge where the next one
// starts) and inside every cell, at the row's top, middle and bottom, and just
// outside it.
std::vector<TPosition2D> ProbePoints(const TGanttEdgeRow& row, const TShowDataList& columns)
{
    std::vector<TPosition2D> points;
    const double top = row.GetPosition().y, h = row.GetHeight();
    std::vector<double> xs{row.GetPosition().x - 1.0};
    double x = row.GetPosition().x;
    for (const TGanttShowData& column : columns) {
        xs.push_back(x);
        if (column.Shown) xs.push_back(x + column.Width / 2);
        x += column.Shown ? column.Width : 0.0;
    }
    xs.push_back(x);
    xs.push_back(x + 500.0);
    for (double px : xs)
        for (double py : {top - 0.5, top, top + h / 2, top + h, top + h + 0.5}) points.emplace_back(px, py);
    return points;
}

} // namespace

TEST(GanttHiddenCells, HitCellEqualsARowHoldingEveryCell)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(80);
    // Hidden items before, between and after shown ones, two hidden in a row.
    TShowDataList columns = plan->GetGantt()->columns.Get();
    columns[0].Shown = false;
    columns[1].Shown = true;
    columns[4].Shown = false;
    columns[20].Shown = true;
    plan->GetGantt()->SetColumnList(columns);
    plan->RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    ASSERT_GT(rows.GetCount(), 10);
    for (int i = 0; i < rows.GetCount(); i += 7) {
        const TGanttEdgeRow& row = *rows.GetItem(i);
        const std::vector<TPosition2D> points = ProbePoints(row, columns);
        // First the rebuilt row, before anything makes its hidden cells.
        std::vector<Hit> hits;
        for (const TPosition2D& p : points) {
            Hit hit{false, -1};
            hit.inRow = row.HitCell(hit.cell, p);
            hits.push_back(hit);
        }
        TGanttEdgeRow whole(row.GetCells());
        whole.SetPosition(row.GetPosition());
        whole.SetHeight(row.GetHeight());
        for (std::size_t k = 0; k < points.size(); ++k) {
            int cell = -1;
            const bool inRow = whole.HitCell(cell, points[k]);
            EXPECT_EQ(hits[k].inRow, inRow) << "row " << i << " at " << points[k].x << "," << points[k].y;
            EXPECT_EQ(hits[k].cell, cell) << "row " << i << " at " << points[k].x << "," << points[k].y;
        }
    }
}

TEST(GanttHiddenCells, MadeOnceAndMovedWithTheRow)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(40);
    plan->RebuildGanttRows();
    TGanttEdgeRow& row = *plan->GetGantt()->rows.GetItem(3);
    const TShowDataList& columns = plan->GetGantt()->columns.Get();
    ASSERT_FALSE(columns[8].Shown);
    const TGanttCell* hidden = row.GetCell(8);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(row.GetCell(8), hidden) << "the same cell every time";
    EXPECT_EQ(hidden->Width, 0.0);
    EXPECT_TRUE(hidden->Lines.empty()) << "never drawn: no lines";
    EXPECT_EQ(hidden->GetText(),
              row.GetWork()->GetCellText(columns[8].Index, columns[8].GetKind(), nullptr, plan->GetCalendar()));
    row.SetY(1234.0);
    EXPECT_EQ(row.GetCell(8)->Position.y, 1234.0);
    EXPECT_EQ(row.GetCell(9)->Position.y, 1234.0);
    EXPECT_EQ(row.GetCell(3)->Position.y, 1234.0);
    const std::vector<TGanttCell>& all = row.GetCells();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(row.GetCellCount()));
    for (int c = 0; c < row.GetCellCount(); ++c) {
        EXPECT_EQ(all[static_cast<std::size_t>(c)].Position, row.GetCell(c)->Position) << c;
        EXPECT_EQ(all[static_cast<std::size_t>(c)].GetText(), row.GetCell(c)->GetText()) << c;
    }
}
