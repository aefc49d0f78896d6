/*
 * Checks how the works of a plan turn into Gantt chart rows, and what is then read from those
 * rows: outline, cell geometry, merged runs, print ranges, selection and header. A test normally
 * builds its own plan, calls RebuildGanttRows and inspects the row list. The rows are a cache, so
 * a change to row height, columns, expansion or display range must come before the rebuild that is
 * to show it. Header cells are filled by a separate call, and the selection is stored as works
 * rather than row numbers, so it outlives a rebuild.
 */
#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "platform/messagebox.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

using gantttest::GanttPlan;

namespace {

// Scans from the front and returns the position of the first column with this kind, or -1 when
// there is none. Callers pass the result straight on as a cell index, so the kind they ask for
// must be in the column list.
int ColumnOfKind(const Tgantt& gantt, int kind)
{
    const TShowDataList& columns = gantt.columns.Get();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].GetKind() == kind) return static_cast<int>(i);
    return -1;
}

// Dereferences the cell without a check, so the column must exist in the row.
std::string CellText(const TGanttEdgeRow& row, int column) { return row.GetCell(column)->GetText(); }

} // namespace

class GanttRows : public ::testing::Test {
protected:
    // Runs before each test body, and therefore before the plan that the body constructs.
    void SetUp() override { testsupport::EnsureQtApp(); }
};

TEST_F(GanttRows, OutlineOfWorksChildWorksAndSplitWorks)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    const TListGanttEdgeRow& rows = g.Rows();
    // The expected order is depth first: the two child works follow their parent at once, and the
    // next top-level work comes after them. Child rows use up no top-level number, so 3, 3.1 and
    // 3.2 are followed by 4.
    const struct {
        Tedge* work;
        int level;
        Tedge* parent;
        const char* number;
        const char* namePrefix;
        int box;
    } expected[] = {
        {g.a, 0, nullptr, "1", "", TCellPrefix::kNoChildren},  {g.b, 0, nullptr, "2", "", TCellPrefix::kNoChildren},
        {g.c, 0, nullptr, "3", "", TCellPrefix::kExpanded},    {g.c1, 1, g.c, "3.1", "  ", TCellPrefix::kNoChildren},
        {g.c2, 1, g.c, "3.2", "  ", TCellPrefix::kNoChildren}, {g.d, 0, nullptr, "4", "", TCellPrefix::kNoChildren},
    };
    // This has to stop the test on a mismatch, because the loop below runs to the row count and
    // indexes the expected table with it.
    ASSERT_EQ(rows.GetCount(), static_cast<int>(std::size(expected)));
    const int numberColumn = ColumnOfKind(g.Gantt(), 2);
    const int nameColumn = ColumnOfKind(g.Gantt(), 3);
    const double top = g.Gantt().GetChartTop();
    const double h = g.Gantt().rowHeight;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow& row = *rows.GetItem(i);
        const auto& e = expected[i];
        EXPECT_EQ(row.GetWork(), e.work) << i;
        EXPECT_EQ(row.GetLevel(), e.level) << i;
        EXPECT_EQ(row.GetParentWork(), e.parent) << i;
        EXPECT_EQ(CellText(row, numberColumn), e.number) << i;
        EXPECT_EQ(row.GetCell(nameColumn)->Prefix.Text, e.namePrefix) << i;
        EXPECT_EQ(row.GetCell(nameColumn)->Prefix.Kind, e.box) << i;
        // Stacked without gaps from the chart top at the origin's x.
        EXPECT_DOUBLE_EQ(row.GetPosition().y, top + i * h) << i;
        EXPECT_DOUBLE_EQ(row.GetPosition().x, g.Gantt().originX);
        EXPECT_DOUBLE_EQ(row.GetHeight(), h);
        // One cell per item, every cell as high as the row and at its y.
        ASSERT_GE(row.GetCellCount(), static_cast<int>(g.Gantt().columns.Get().size()));
        for (const TGanttCell& cell : row.GetCells()) {
            EXPECT_DOUBLE_EQ(cell.Height, h);
            EXPECT_DOUBLE_EQ(cell.Position.y, row.GetPosition().y);
        }
    }
    EXPECT_EQ(g.c1->GetWorkNumber(), 1) << "child works are numbered 1..n at every rebuild";
    EXPECT_EQ(g.c2->GetWorkNumber(), 2);
}

TEST_F(GanttRows, HiddenColumnsTakeNoRoomButKeepTheirText)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    const TGanttEdgeRow& row = *g.Rows().GetItem(0);
    const TShowDataList& columns = g.Gantt().columns.Get();
    // Follows the x where the next cell must start. A hidden column adds 0, so the column after it
    // begins at the same x: with the first column hidden, the first two cells both start at
    // originX.
    double x = g.Gantt().originX;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TGanttCell& cell = *row.GetCell(static_cast<int>(i));
        EXPECT_DOUBLE_EQ(cell.Position.x, x) << i;
        EXPECT_DOUBLE_EQ(cell.Width, columns[i].Shown ? columns[i].Width : 0.0) << i;
        x += cell.Width;
    }
    // The group number column (kind 0) is hidden by default and still reads "1".
    EXPECT_EQ(CellText(row, ColumnOfKind(g.Gantt(), 0)), "1");
}

TEST_F(GanttRows, CollapsedAndEmptyChildPlans)
{
    {
        GanttPlan g;
        // Collapsing hides the two child rows, so six rows become four. The parent keeps its place
        // at index 2, and only its prefix changes to the collapsed kind.
        g.c->SetExpanded(0);
        g.plan->RebuildGanttRows();
        EXPECT_EQ(g.Rows().GetCount(), 4);
        EXPECT_EQ(g.Rows().GetItem(2)->GetCell(ColumnOfKind(g.Gantt(), 3))->Prefix.Kind, TCellPrefix::kCollapsed);
    }
    {
        GanttPlan g;
        // The work takes ownership of the empty plan. Although it is marked as expanded, it adds
        // no rows, so the count stays at the usual six.
        g.b->SetSubNetwork(std::make_unique<Tpertgra>());
        g.b->SetExpanded(1);
        g.plan->RebuildGanttRows();
        EXPECT_EQ(g.Rows().GetCount(), 6);
        EXPECT_EQ(g.b->GetSubNetwork(), nullptr) << "an expanded child plan without nodes is dropped";
    }
}

TEST_F(GanttRows, RowHeightZoomTakesEffectThroughTheRebuild)
{
    GanttPlan g;
    g.plan->SetViewKind(0);
    g.plan->RebuildGanttRows();
    const double before = g.Rows().GetItem(1)->GetHeight();
    // Each call adds 1 to the row height setting, but the built rows keep their old height until
    // the rebuild. If the rows were 28 high, they become 30, and the second row then starts 30
    // below the chart top.
    g.plan->IncreaseRowHeight();
    g.plan->IncreaseRowHeight();
    EXPECT_DOUBLE_EQ(g.Rows().GetItem(1)->GetHeight(), before) << "rows are a cache";
    g.plan->RebuildGanttRows();
    EXPECT_DOUBLE_EQ(g.Rows().GetItem(1)->GetHeight(), before + 2);
    EXPECT_DOUBLE_EQ(g.Rows().GetItem(1)->GetPosition().y, g.Gantt().GetChartTop() + before + 2);
}

TEST_F(GanttRows, MergedCellsStayWithinGroupRuns)
{
    GanttPlan g;
    // The group-name column merges; A and B read "土", C and D too but in another group.
    TShowDataList columns = g.Gantt().columns.Get();
    const int groupName = ColumnOfKind(g.Gantt(), 1);
    columns[static_cast<std::size_t>(groupName)].Shown = true;
    g.Gantt().SetColumnList(columns);
    // All four works get the same group name, so text alone would join them. What keeps the runs
    // apart is the group number, and a run also ends where rows of another group lie between,
    // which is why group 2 appears twice.
    for (Tedge* w : {g.a, g.b, g.c, g.d}) w->GetWorkdata()->groupName = "T";
    g.plan->RebuildGanttRows();
    const double x = g.Rows().GetItem(0)->GetCell(groupName)->Position.x;
    // Runs: rows 0-1 (group 1), row 2 (group 2), rows 3-4 (the child works'
    // group 0, both with an empty group name), row 5 (group 2 again).
    std::vector<double> heights;
    // A hidden column has zero width and shares its x with the next shown column, so x alone could
    // also pick up merged cells of hidden columns; the width test leaves them out. Dividing by the
    // row height turns each height into a number of rows.
    for (const TGanttCell& cell : g.Gantt().mergedCells)
        if (cell.Position.x == x && cell.Width > 0) heights.push_back(cell.Height / g.Gantt().rowHeight);
    const int childGroup = g.c1->GetWorkdata()->groupNumber;
    ASSERT_EQ(childGroup, 0);
    EXPECT_EQ(heights, (std::vector<double>{2, 1, 2, 1}));
}

TEST_F(GanttRows, EmptyWorkListBuildsNothing)
{
    GanttPlan g;
    // No rebuild has run on this plan, so the header object works on an empty row list. An empty
    // work list must return 0.0 and leave both the rows and the merged cells empty.
    TPertHeader header(g.plan.get());
    EXPECT_EQ(header.BuildGanttRows({}), 0.0);
    EXPECT_EQ(g.Rows().GetCount(), 0);
    EXPECT_TRUE(g.Gantt().mergedCells.empty());
}

TEST_F(GanttRows, OwningPlanParentRowAndRowAccess)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    TPertHeader header(g.plan.get());
    TScriptedMessageBoxes boxes;
    // A null work and an unknown work both give null, but only the unknown one reports a message.
    // The count of exactly one message further down also shows that the lookups before it stayed
    // silent.
    EXPECT_EQ(header.GetOwningPlan(nullptr), nullptr);
    EXPECT_TRUE(boxes.Messages().empty()) << "no work: no message";
    EXPECT_EQ(header.GetOwningPlan(g.a), g.plan.get());
    EXPECT_EQ(header.GetOwningPlan(g.c1), g.c->GetSubNetwork());
    EXPECT_EQ(header.GetOwningPlan(g.d2), g.plan.get()) << "a later segment is found through its row";
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(header.GetOwningPlan(g.dummy), nullptr);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, msg::WorkListNotFound);

    // Null covers three cases here: an index below the list, a top-level row without a parent, and
    // the index just past the end. Rows 3 and 4 are the child works and lead back to row 2.
    EXPECT_EQ(header.GetParentRow(-1), nullptr);
    EXPECT_EQ(header.GetParentRow(0), nullptr);
    EXPECT_EQ(header.GetParentRow(3), header.GetGanttRow(2));
    EXPECT_EQ(header.GetParentRow(4), header.GetGanttRow(2));
    EXPECT_EQ(header.GetParentRow(6), nullptr);
    EXPECT_EQ(header.GetGanttRow(6), nullptr);
    EXPECT_EQ(header.GetGanttRowList(), &g.Rows());
}

TEST_F(GanttRows, DrawnRowRangeForEachPrintMode)
{
    GanttPlan g;
    g.plan->RebuildGanttRows(); // 6 rows
    // The print range counts rows from 1 and includes both ends, while the results count from 0: 3
    // to 5 becomes 2 to 4. Mode 0 ignores the range. A reversed range is only shifted, not
    // swapped, so 5 to 3 gives 4 to 2 and a loop from first to last does nothing.
    const struct {
        int kind;
        int mode, first, last;
        int wantFirst, wantLast;
    } cases[] = {
        {kOutputScreen, 1, 3, 5, 0, 5}, // the screen draws every row
        {kOutputScreenPrintColors, 1, 3, 5, 0, 5},
        {kOutputPicture, 1, 3, 5, 2, 4},
        {kOutputPrintPreview, 1, 3, 5, 2, 4},
        {kOutputPrinter, 0, 3, 5, 0, 5},
        {kOutputPrinter, 1, 0, 2, 0, 1},  // first row 0 starts at the first row
        {kOutputPrinter, 1, 4, 99, 3, 5}, // beyond the count ends at the last row
        {kOutputPrinter, 1, 2, 0, 0, -1}, // last row 0: none
        {kOutputPrinter, 1, 7, 9, 0, -1}, // first beyond the count: none
        {kOutputPrinter, 1, 5, 3, 4, 2},  // first after last: nothing drawn
    };
    for (const auto& c : cases) {
        g.Gantt().SetPrintRange(c.mode, c.first, c.last);
        // The value -9 is no expected result, so an output that is left unwritten fails the
        // comparison.
        int first = -9, last = -9;
        g.Gantt().GetDrawnRowRange(c.kind, g.Gantt().ganttSet, first, last);
        EXPECT_EQ(first, c.wantFirst) << c.kind << " " << c.first << "-" << c.last;
        EXPECT_EQ(last, c.wantLast) << c.kind << " " << c.first << "-" << c.last;
    }
    TGanttSet empty;
    // With no rows at all, even the screen, which otherwise draws every row, gets the empty range
    // 0 to -1.
    Tgantt none;
    int first = -9, last = -9;
    none.GetDrawnRowRange(kOutputScreen, empty, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
}

TEST_F(GanttRows, PrintedRowsStackFromTheChartTop)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    g.Gantt().SetPrintRange(1, 3, 5);
    TPertDrawMode screen;
    // Row 2 stays two row heights below the chart top, because for the screen every row is drawn
    // and nothing moves up.
    g.Gantt().PlacePrintedRows(*g.plan, screen);
    EXPECT_DOUBLE_EQ(g.Rows().GetItem(2)->GetPosition().y, g.Gantt().GetChartTop() + 2 * g.Gantt().rowHeight);
    TPertDrawMode paper;
    paper.OutputKind = kOutputPrinter;
    // For the printer, rows 2, 3 and 4 move to offsets 0, 1 and 2 from the chart top, and their
    // cells move with them. Rows outside the range keep their place, which causes the overlap
    // checked below.
    g.Gantt().PlacePrintedRows(*g.plan, paper);
    for (int i = 2; i <= 4; ++i) {
        const TGanttEdgeRow& row = *g.Rows().GetItem(i);
        const double y = g.Gantt().GetChartTop() + (i - 2) * g.Gantt().rowHeight;
        EXPECT_DOUBLE_EQ(row.GetPosition().y, y) << i;
        for (const TGanttCell& cell : row.GetCells()) EXPECT_DOUBLE_EQ(cell.Position.y, y);
    }
    // The rows now overlap: the row at a y is the first from the top.
    EXPECT_EQ(g.Rows().FindRowAtY(g.Gantt().GetChartTop() + 1), 0);
    // Placing rows for print changes the cached positions themselves, so a rebuild is needed to
    // get the screen layout back.
    g.plan->RebuildGanttRows();
    EXPECT_DOUBLE_EQ(g.Rows().GetItem(2)->GetPosition().y, g.Gantt().GetChartTop() + 2 * g.Gantt().rowHeight);
}

TEST_F(GanttRows, HeightsAndRowMiddles)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    const double h = g.Gantt().rowHeight;
    // Both ends of the row range count, so 2 to 3 is two rows high. A reversed range is 0 high
    // rather than negative.
    EXPECT_DOUBLE_EQ(g.Gantt().GetRowsHeight(0, 5), 6 * h);
    EXPECT_DOUBLE_EQ(g.Gantt().GetRowsHeight(2, 3), 2 * h);
    EXPECT_DOUBLE_EQ(g.Gantt().GetRowsHeight(3, 2), 0.0);
    const double rulers = g.Gantt().chartFrame.GetUpperRulersHeight();
    // The middle is the given y plus the upper rulers, the rows above and half a row. For row 4
    // with a height of 28 that is 100 + rulers + 112 + 14. A work without a row gives plain 0.0,
    // without the 100 added.
    EXPECT_DOUBLE_EQ(g.Gantt().GetWorkRowMidY(100, g.a), 100 + rulers + h / 2);
    EXPECT_DOUBLE_EQ(g.Gantt().GetWorkRowMidY(100, g.c2), 100 + rulers + 4 * h + h / 2);
    EXPECT_DOUBLE_EQ(g.Gantt().GetWorkRowMidY(100, g.d2), 0.0) << "a later segment has no row of its own";
    EXPECT_DOUBLE_EQ(g.Gantt().GetWorkRowMidY(100, g.dummy), 0.0);
}

TEST_F(GanttRows, HeaderCellsForShownColumns)
{
    GanttPlan g;
    // Needs no row rebuild first. Only shown columns get a header cell, so the running x below has
    // no gaps, and each cell reaches from originY down to the chart top.
    TPertHeader(g.plan.get()).BuildGanttHeaderCells();
    const Tgantt& gantt = g.Gantt();
    std::vector<std::string> titles;
    double x = gantt.originX;
    for (const TGanttCell& cell : gantt.headerCells) {
        titles.push_back(cell.GetText());
        EXPECT_DOUBLE_EQ(cell.Position.x, x);
        EXPECT_DOUBLE_EQ(cell.Position.y, gantt.originY);
        EXPECT_DOUBLE_EQ(cell.Height, gantt.GetChartTop() - gantt.originY);
        x += cell.Width;
    }
    std::vector<std::string> expected;
    // Cell texts are byte strings, so the expected titles go through the same conversion before
    // they are compared.
    for (const char16_t* t : {u"编号", u"工作名称", u"持续时间", u"开始时间", u"结束时间"})
        expected.push_back(ConvertToStdString(t));
    EXPECT_EQ(titles, expected);
}

TEST_F(GanttRows, ShowDataChoicesAddResourceItemsOnce)
{
    GanttPlan g;
    std::vector<TGanttShowData> plain;
    g.plan->GetShowDataChoices(plain);
    EXPECT_EQ(plain, g.Gantt().columns.Get()) << "no resources: exactly the columns";

    for (const char* name : {"R1", "R2"}) {
        TRecSource r;
        r.NameSpec = name;
        g.plan->resources.FindOrAdd(r);
    }
    std::vector<TRecSource> records;
    g.plan->resources.GetRecSources(records);
    ASSERT_EQ(records.size(), 2u);
    TShowDataList columns = g.Gantt().columns.Get();
    // Two resources with two kinds each, -2 and -3, make four possible items. As the second
    // resource's -2 item is already a column, three are left to add, and they come after the
    // existing columns.
    columns.push_back(TGanttShowData(records[1].Id, -2));
    g.Gantt().SetColumnList(columns);
    std::vector<TGanttShowData> list;
    g.plan->GetShowDataChoices(list);
    ASSERT_EQ(list.size(), columns.size() + 3);
    const auto tail = std::vector<TGanttShowData>(list.end() - 3, list.end());
    EXPECT_EQ(tail[0].Index, records[0].Id);
    EXPECT_EQ(tail[0].GetKind(), -2);
    EXPECT_EQ(tail[0].GetText(), u"R1用量");
    EXPECT_EQ(tail[1].Index, records[0].Id);
    EXPECT_EQ(tail[1].GetKind(), -3);
    EXPECT_EQ(tail[1].GetText(), u"R1每天用量");
    EXPECT_EQ(tail[2].Index, records[1].Id);
    EXPECT_EQ(tail[2].GetKind(), -3);
    // Resources exist at this point, so the empty result comes from the kind: these values add no
    // items.
    for (int kind : {0, -1, -4}) {
        std::vector<TGanttShowData> none;
        g.plan->AddResourceShowData(none, kind);
        EXPECT_TRUE(none.empty()) << kind;
    }
}

TEST_F(GanttRows, SelectionHoldsWorksAndMapsToRows)
{
    GanttPlan g;
    g.plan->RebuildGanttRows();
    Tgantt& gantt = g.Gantt();
    // Rows 99 and -1 do not exist and are skipped, and the rest keep the order given. Selecting
    // row 5 also selects the later segment of its work, so two valid rows give three works. Mapped
    // back to rows, that segment adds nothing, as it has no row.
    gantt.SelectRows({5, 99, -1, 0}, g.d2);
    EXPECT_EQ(gantt.selectedWorks, (std::vector<Tedge*>{g.d, g.d2, g.a}));
    EXPECT_EQ(gantt.currentWork, g.d2);
    EXPECT_EQ(gantt.GetSelectedRowIndices(), (std::vector<int>{5, 0}));
    EXPECT_EQ(gantt.GetRowWork(5), g.d);
    EXPECT_EQ(gantt.GetRowWork(6), nullptr);

    gantt.DeselectWorks({g.a, g.b});
    EXPECT_EQ(gantt.selectedWorks, (std::vector<Tedge*>{g.d, g.d2}));
    EXPECT_EQ(gantt.currentWork, g.d2) << "deselecting another work leaves the current one";
    // Clears the current work because it is the one being deselected. The first segment stays
    // selected, so row 5 is still reported.
    gantt.DeselectWorks({g.d2});
    EXPECT_EQ(gantt.currentWork, nullptr);
    EXPECT_EQ(gantt.GetSelectedRowIndices(), (std::vector<int>{5}));

    // The selection survives a rebuild.
    g.plan->RebuildGanttRows();
    EXPECT_EQ(gantt.GetSelectedRowIndices(), (std::vector<int>{5}));
    // A child row gives the child plan. A top-level row, and also an index outside the list, gives
    // back the plan that was passed in.
    EXPECT_EQ(gantt.GetRowPlan(g.plan.get(), 3), g.c->GetSubNetwork());
    EXPECT_EQ(gantt.GetRowPlan(g.plan.get(), 2), g.plan.get());
    EXPECT_EQ(gantt.GetRowPlan(g.plan.get(), -1), g.plan.get());
}

TEST_F(GanttRows, DisplayRangeFiltersWorks)
{
    GanttPlan g;
    // A range that ends before B starts (A: days 0-3): only A keeps a duration in it.
    g.plan->SetDisplayRange(gantttest::kStart, gantttest::kStart + 2 * gantttest::kDay);
    g.plan->RebuildGanttRows();
    ASSERT_EQ(g.Rows().GetCount(), 1);
    EXPECT_EQ(g.Rows().GetItem(0)->GetWork(), g.a);
}

// Every refresh rebuilds the Gantt rows, whatever the view, so that switching
// to the Gantt chart finds them current; the header cells only in the Gantt chart.
TEST_F(GanttRows, EveryRefreshRebuildsTheRowsTheGanttChartItsHeaderToo)
{
    for (int kind : {0, 1, 2, 3}) {
        for (bool keepRows : {false, true}) {
            // A new plan for each combination, so rows or header cells from an earlier refresh
            // cannot make a later one pass.
            GanttPlan g;
            g.plan->SetViewKind(kind);
            ASSERT_EQ(g.Rows().GetCount(), 0) << kind;
            if (keepRows) g.plan->RefreshKeepingRows();
            else g.plan->Refresh(TPertDrawMode());
            EXPECT_EQ(g.Rows().GetCount(), 6) << kind << keepRows; // A, B, C, C1, C2, D
            EXPECT_EQ(g.plan->GetGantt()->headerCells.empty(), kind != 0) << kind << keepRows;
        }
    }
}
