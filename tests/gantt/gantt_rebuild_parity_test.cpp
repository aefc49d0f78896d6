// The row rebuild (one display-settings copy, measured texts remembered across
// rebuilds, the table body merged in place) against a straightforward rebuild
// written here: every cell wrapped on a fresh canvas, every row walked.
#include "bench/gantt_plan_generator.h"
#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "commands/bar_link_cmd.h"
#include "commands/gantt_outline.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/cell_prefix.h"
#include "model/edge.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "resources/resource_record.h"
#include "resources/resource_use.h"
#include "styles/bar_style.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// One expected row, held by value. The cells follow the order of the show-data choices, hidden
// ones included, so a cell index means the same column in every row. The parent is null for a
// top-level work.
struct PlainRow {
    Tedge* work;
    Tedge* parent;
    int level;
    TPosition2D position;
    double height;
    std::vector<TGanttCell> cells;
};

// Returns a reference, either into the set's style list or to the fallback, so the caller must
// keep the fallback alive while it uses the result. With two styles in the list, levels 0 and 1
// take their own and level 2 takes the fallback.
const TGanttRowStyle& PlainRowStyle(const TGanttSet& set, int level, const TGanttRowStyle& fallback)
{
    const auto& styles = set.RowStyles.Get();
    return level >= 0 && level < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(level)] : fallback;
}

// One work's row and its child rows, the plain way; the height added.
double PlainAddRows(const Tgantt& gantt, const std::vector<TGanttShowData>& items, const TPrjCalendar& calendar,
                    const PlainRow* parent, int level, Tedge* work, TPosition2D position, std::vector<PlainRow>& out)
{
    // Lives for the whole call, because PlainRowStyle may hand back a reference to it.
    const TGanttRowStyle fallback;
    const double h = gantt.rowHeight;
    PlainRow row{work, parent ? parent->work : nullptr, level, position, h, {}};
    double x = position.x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TGanttRowStyle& style = PlainRowStyle(gantt.ganttSet, level, fallback);
        TZkFont font;
        TColor screen = 0, print = 0;
        work->GetCellTextStyle(style, font, screen, print);
        TGanttCell cell;
        cell.SetFont(font, screen, print);
        cell.BackColor = style.BackColor;
        // A child row gets a clear line style when child row lines are switched off; top rows keep
        // a solid one whatever that setting says.
        cell.SetBorder(gantt.chartFrame.Rulers[0].LineColor, gantt.lineWidthFactor,
                       level > 0 && !gantt.showChildRowLines ? psClear : psSolid);
        // The cell of the same column in the parent row. The index is valid because parent and
        // child rows are built from the same items list.
        const TGanttCell* parentCell = parent ? &parent->cells[i] : nullptr;
        TCellPrefix prefix;
        // The prefix has to be built before the call to Set below, which takes it together with
        // the text.
        work->BuildNameCellPrefix(items[i].GetKind(), prefix, parentCell);
        // No layout: the cell measures on a fresh screen canvas of its own.
        cell.Set(prefix, work->GetCellText(items[i].Index, items[i].GetKind(), parentCell, calendar), {x, position.y},
                 items[i].Width, h, items[i].Alignment);
        // A hidden column is still filled with its text, and only then loses its width. The next
        // cell therefore starts at the same x, while the text stays available to the bar texts,
        // which may name a column that isn't shown.
        if (!items[i].Shown) cell.Width = 0;
        x += cell.Width;
        row.cells.push_back(cell);
    }
    // The row goes in before its children, so the output ends up in display order: a work, then
    // its whole subtree, then the next work.
    out.push_back(row);
    // The row is remembered by index, since the recursion below appends to the same vector and may
    // reallocate it.
    const std::size_t self = out.size() - 1;
    double total = h;
    Tpertgra* child = work->GetSubNetwork();
    // Child rows appear only when the work has a non-empty sub-network and its expanded flag is
    // exactly 1.
    if (child && work->GetExpanded() == 1 && !child->IsEmpty()) {
        // The cell texts of child works are made with the calendar of their own plan, not with the
        // one passed in for the parent.
        const TPrjCalendar childCalendar = child->GetCalendar();
        // The first child sits one row height below its parent at the same x; levels aren't
        // indented through the position.
        TPosition2D p(position.x, position.y + h);
        for (Tedge* c : child->GetWorksInOrder()) {
            // A copy, because a pointer to the element in the vector would dangle once the
            // recursive call makes the vector grow.
            const PlainRow parentCopy = out[self];
            // The result covers the child's whole subtree, so the next sibling starts below all of
            // it. With a height of 20, a work with two children that have no rows of their own
            // returns 60: 20 for itself and 20 for each child.
            const double added = PlainAddRows(gantt, items, childCalendar, &parentCopy, level + 1, c, p, out);
            p.y += added;
            total += added;
        }
    }
    return total;
}

// Walks the top-level works in order and lets PlainAddRows descend into each. It only reads the
// plan, so it can run after the real rebuild and see the same state.
std::vector<PlainRow> PlainRebuild(const Tpertgra& plan)
{
    const Tgantt& gantt = *plan.GetGantt();
    std::vector<TGanttShowData> items;
    // The choices cover more than the table may show: they fix the number and order of cells in
    // each row, and the bar texts look their items up in the same list.
    plan.GetShowDataChoices(items);
    std::vector<PlainRow> rows;
    TPosition2D p(gantt.originX, gantt.chartFrame.GetChartTopFrom(gantt.originY));
    // The display range is tested for top-level works only. A work outside it adds no row and no
    // height, so the rows after it close up; child works come along with their parent untested.
    for (Tedge* w : plan.GetWorksInOrder())
        if (Tgantt::IsInDisplayRange(plan, w))
            p.y += PlainAddRows(gantt, items, plan.GetCalendar(), nullptr, 0, w, p, rows);
    return rows;
}

// The table body the plain way: runs of one group, shown columns, MergeGanttCells.
std::vector<TGanttCell> PlainTable(const std::vector<PlainRow>& rows, const TShowDataList& columns)
{
    // Cells are collected run by run, and column by column within a run. The comparison goes by
    // index, so the real table must have this same order.
    std::vector<TGanttCell> out;
    // A work without work data counts as group 0 and so joins a neighbouring run of that group.
    auto group = [](const PlainRow& r) { return r.work->GetWorkdata() ? r.work->GetWorkdata()->groupNumber : 0; };
    std::size_t a = 0;
    while (a < rows.size()) {
        // A run is a stretch of adjacent rows with one group number. Groups 4, 4, 7, 4 make three
        // runs, of two, one and one row: the last 4 doesn't rejoin the first.
        std::size_t e = a;
        while (e + 1 < rows.size() && group(rows[e + 1]) == group(rows[a])) ++e;
        // The column index also picks the cell, which requires the columns to be in the same order
        // as the leading show-data choices.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c].Shown) continue;
            std::vector<TGanttCell> run;
            for (std::size_t i = a; i <= e; ++i) run.push_back(rows[i].cells[c]);
            // Merging sees the cells of one run at a time, so equal cells on either side of a
            // group boundary stay apart.
            if (columns[c].Merge) run = MergeGanttCells(run);
            out.insert(out.end(), run.begin(), run.end());
        }
        a = e + 1;
    }
    return out;
}

// Uses EXPECT throughout, so one differing cell reports all its differing fields at once and the
// later cells are still compared.
void ExpectSameCell(const TGanttCell& fast, const TGanttCell& plain, bool shown, const std::string& where)
{
    EXPECT_EQ(fast.GetText(), plain.GetText()) << where;
    if (shown) {
        EXPECT_EQ(fast.Lines, plain.Lines) << where; // hidden cells keep one line: never drawn
    }
    EXPECT_EQ(fast.Position, plain.Position) << where;
    EXPECT_EQ(fast.Width, plain.Width) << where;
    EXPECT_EQ(fast.Height, plain.Height) << where;
    EXPECT_EQ(fast.Prefix.Text, plain.Prefix.Text) << where;
    EXPECT_EQ(fast.Prefix.Kind, plain.Prefix.Kind) << where;
    EXPECT_EQ(fast.Prefix.Position, plain.Prefix.Position) << where;
    EXPECT_EQ(fast.Font.GetFont(), plain.Font.GetFont()) << where;
    EXPECT_EQ(fast.LineStyle, plain.LineStyle) << where;
    EXPECT_EQ(fast.BackColor, plain.BackColor) << where;
    EXPECT_EQ(fast.DisplayColor, plain.DisplayColor) << where;
    EXPECT_EQ(fast.PrintColor, plain.PrintColor) << where;
    EXPECT_EQ(fast.LineColor, plain.LineColor) << where;
}

// Every row, cell (hidden ones made on demand included) and table cell of the
// plan's rows against the plain rebuild of the plan as it is now.
void ExpectRowsEqualThePlainRebuild(const Tpertgra& plan, const std::string& where)
{
    const TShowDataList& columns = plan.GetGantt()->columns.Get();
    const std::vector<PlainRow> plain = PlainRebuild(plan);
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    // Must stop here on a mismatch, as the loops below index both row lists with the same number.
    ASSERT_EQ(rows.GetCount(), static_cast<int>(plain.size())) << where;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow& row = *rows.GetItem(i);
        const PlainRow& p = plain[static_cast<std::size_t>(i)];
        // If the works differ, the rows are out of step and comparing their cells would only add
        // noise, so this ends the whole comparison.
        ASSERT_EQ(row.GetWork(), p.work) << where << " row " << i;
        EXPECT_EQ(row.GetLevel(), p.level) << where << " row " << i;
        EXPECT_EQ(row.GetPosition(), p.position) << where << " row " << i;
        ASSERT_EQ(row.GetCellCount(), static_cast<int>(p.cells.size())) << where;
        for (std::size_t c = 0; c < p.cells.size(); ++c) {
            // Choices past the end of the column list have no Shown flag; they count as shown, so
            // their wrapped lines are compared too.
            const bool shown = c >= columns.size() || columns[c].Shown;
            ExpectSameCell(*row.GetCell(static_cast<int>(c)), p.cells[c], shown,
                           where + " row " + std::to_string(i) + " cell " + std::to_string(c));
        }
    }
    // The bar texts: each list of the row's bar style joined from the plain cells.
    const TPertgraSet settings = plan.GetPertgraSet();
    std::vector<TGanttShowData> items;
    plan.GetShowDataChoices(items);
    bool anyBarText = false;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const PlainRow& p = plain[static_cast<std::size_t>(i)];
        const TGanttgraStyle& style = p.work->GetBarStyle(settings, p.level);
        // The order of the five lists matters: the index of a list here is the number passed to
        // GetBarText.
        const TShowDataList* lists[5] = {&style.LeftTexts, &style.AboveTexts, &style.RightTexts, &style.BelowTexts,
                                         &style.InsideTexts};
        for (int t = 0; t < 5; ++t) {
            // Pieces joined by commas; while nothing is joined yet a piece, even an empty one, starts afresh.
            std::string text;
            for (const TGanttShowData& item : *lists[t]) {
                const int c = IndexOfShowData(item, items);
                // An item that isn't among the choices adds nothing, not even a comma.
                if (c < 0) continue;
                std::string piece = p.cells[static_cast<std::size_t>(c)].GetText();
                // Items of kind 5 get a day sign after the number. It is converted first so that
                // it is in the same encoding as the cell text it joins.
                if (item.GetKind() == 5) piece += ConvertToStdString(u"天");
                // Pieces "", "A" and "B" give "A,B", since the empty start is dropped, while "A"
                // followed by "" gives "A," with a trailing comma.
                text = text.empty() ? piece : text + "," + piece;
            }
            EXPECT_EQ(rows.GetItem(i)->GetBarText(t), ConvertToUnicodeString(text))
                << where << " row " << i << " bar text " << t;
            anyBarText |= !text.empty();
        }
    }
    // Guards against an empty success: if no row had a bar text, the comparisons above would hold
    // without testing the joining.
    EXPECT_TRUE(anyBarText) << where;
    const std::vector<TGanttCell> table = PlainTable(plain, columns);
    const TGanttMergedCells& merged = plan.GetGantt()->mergedCells;
    // The sizes must agree before the loop indexes the merged cells by the plain table's count.
    ASSERT_EQ(merged.size(), table.size()) << where;
    for (std::size_t i = 0; i < table.size(); ++i)
        ExpectSameCell(merged[i], table[i], true, where + " table cell " + std::to_string(i));
}

} // namespace

// A rebuild fills the cells of the rows before again and keeps lines laid out
// from the same text, font and width: after each change the rows must still be
// those a plain rebuild makes.
TEST(GanttRebuildParity, RebuildAfterAChangeEqualsThePlainOne)
{
    testsupport::EnsureQtApp();
    // Each case holds a label for failure messages and plain function pointers, so the lambdas
    // can't capture anything and must reach everything through the plan they are given.
    const struct {
        const char* change;
        void (*apply)(Tpertgra&);
        void (*prepare)(Tpertgra&) = nullptr; // before the first rebuild
    } cases[] = {
        {"names longer and shorter",
         [](Tpertgra& plan) {
             // Every third work gets a long name, the next a single letter, and the third keeps
             // its own, so remembered texts are replaced and reused in the same rebuild.
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder()) {
                 if (k % 3 == 0) w->SetName("Renamed " + std::to_string(k) + " with a name long enough to wrap twice");
                 if (k % 3 == 1) w->SetName("W");
                 ++k;
             }
         }},
        {"a narrower name column",
         [](Tpertgra& plan) {
             // The list is copied, edited and handed back through SetColumnList. The test sets
             // this width to 70 before the first rebuild, so 52 forces text to be wrapped anew.
             TShowDataList columns = plan.GetGantt()->columns.Get();
             columns[3].Width = 52;
             plan.GetGantt()->SetColumnList(columns);
         }},
        {"a bigger font for the top level",
         [](Tpertgra& plan) { plan.GetGantt()->ganttSet.RowStyles.Edit()[0].Font.GetFont().SetSize(14); }},
        {"child plans collapsed, so that the rows move up",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder())
                 if (w->GetSubNetwork()) w->SetExpanded(0);
         }},
        {"numbers hidden and group names shown",
         [](Tpertgra& plan) {
             TShowDataList columns = plan.GetGantt()->columns.Get();
             columns[2].Shown = false;
             columns[1].Shown = true;
             plan.GetGantt()->SetColumnList(columns);
         }},
        {"durations changed and the plan scheduled again",
         [](Tpertgra& plan) {
             int k = 0;
             // The counter advances for each work, even those skipped because they have a next
             // segment.
             for (Tedge* w : plan.GetWorksInOrder())
                 if (k++ % 4 == 0 && !w->GetNextSegment()) w->SetDuration(w->GetDuration() + 3);
             plan.RenumberAndRecalculate();
         }},
        {"taller rows", [](Tpertgra& plan) { plan.GetGantt()->rowHeight = 41; }},
        {"works numbered in the reverse order",
         [](Tpertgra& plan) {
             // Held in a local list, so that renumbering can't disturb the loop. Three works get
             // the numbers 3, 2, 1.
             const std::vector<Tedge*> works = plan.GetWorksInOrder();
             for (std::size_t k = 0; k < works.size(); ++k)
                 works[k]->SetWorkNumber(static_cast<std::int32_t>(works.size() - k));
         }},
        {"child plans expanded again after a collapse",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder())
                 if (w->GetSubNetwork()) w->SetExpanded(0);
             // This extra rebuild makes the collapsed state real; without it the flags would go
             // back to 1 before any rebuild had seen them at 0.
             plan.RebuildGanttRows();
             for (Tedge* w : plan.GetWorksInOrder())
                 if (w->GetSubNetwork()) w->SetExpanded(1);
         }},
        {"group numbers changed, so that the merged runs change",
         [](Tpertgra& plan) {
             // Integer division puts works 0 to 6 in group 0, works 7 to 13 in group 1, and so on.
             // Only top-level works are changed; child rows keep their own group numbers.
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder()) w->GetWorkdata()->groupNumber = k++ / 7;
         }},
        {"every work in one group",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder()) w->GetWorkdata()->groupNumber = 4;
         }},
        {"every work in a group of its own",
         [](Tpertgra& plan) {
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder()) w->GetWorkdata()->groupNumber = k++;
         }},
        {"text colours of the rows changed",
         [](Tpertgra& plan) {
             TGanttRowStyleList& styles = plan.GetGantt()->ganttSet.RowStyles.Edit();
             for (std::size_t level = 0; level < styles.size() && level < 2; ++level) {
                 // The level is added to the colour so that the two levels differ from each other
                 // as well as from before.
                 styles[level].TextColor = 0x0000C0 + static_cast<TColor>(level);
                 styles[level].TextPrintColor = 0x00C000;
             }
         }},
        {"background colour of the top rows changed",
         [](Tpertgra& plan) { plan.GetGantt()->ganttSet.RowStyles.Edit()[0].BackColor = 0xE0F0FF; }},
        {"some works recoloured with a bar style of their own",
         [](Tpertgra& plan) {
             TGanttgraStyle own;
             own.TextColor = 0x123456;
             own.TextPrintColor = 0x654321;
             own.Font.GetFont().SetSize(11);
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder())
                 if (k++ % 5 == 2) w->GetWorkdata()->SetOwnBarStyle(true, own);
         }},
        {"works deleted, so that the rows below move up",
         [](Tpertgra& plan) {
             // The works are gathered first and deleted afterwards, so the list being walked isn't
             // changed under the loop. Works with a sub-network or with other segments are passed
             // over.
             std::vector<Tedge*> doomed;
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder())
                 if (k++ % 9 == 4 && !w->GetSubNetwork() && !w->GetNextSegment() && !w->IsLaterSegment())
                     doomed.push_back(w);
             // Makes sure the case deletes something. A failed ASSERT leaves only this lambda; the
             // caller still rebuilds and compares.
             ASSERT_FALSE(doomed.empty());
             for (Tedge* w : doomed) plan.DeleteWork(w);
             plan.RenumberAndRecalculate();
         }},
        {"works of the kinds that get no row among the others, in child plans too",
         [](Tpertgra& plan) {
             const char* const kinds[] = {workkind::Dummy, workkind::Other, "\xd7\xdc\xb9\xa4\xc6\xda"}; // 总工期
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder()) {
                 // Picks works 1, 7, 13, 19 and so on, and deals the three kinds out in turn: work
                 // 1 gets the first, 7 the second, 13 the third and 19 the first again.
                 if (k % 6 == 1) w->GetWorkdata()->type = kinds[(k / 6) % 3];
                 if (Tpertgra* child = w->GetSubNetwork())
                     child->GetWorksInOrder().front()->GetWorkdata()->type = workkind::Dummy;
                 ++k;
             }
         }},
        {"the works of the child plans numbered in the reverse order",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder()) {
                 Tpertgra* child = w->GetSubNetwork();
                 if (!child) continue;
                 const std::vector<Tedge*> works = child->GetWorksInOrder();
                 for (std::size_t k = 0; k < works.size(); ++k)
                     works[k]->SetWorkNumber(static_cast<std::int32_t>(works.size() - k));
             }
         }},
        {"top rows lowered one by one into the rows above, their links cut",
         [](Tpertgra& plan) {
             TScriptedMessageBoxes boxes;
             boxes.Answer(IDYES);
             for (int k = 0; k < 3; ++k) {
                 const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
                 // Starts from the middle and five rows further each round, then walks down to a
                 // top-level row. With 150 rows the starts are 75, 80 and 85. The walk relies on a
                 // top-level row at or below the start.
                 int row = rows.GetCount() / 2 + 5 * k;
                 while (rows.GetItem(row)->GetLevel() != 0) ++row;
                 plan.GetGantt()->SelectRows({row}, nullptr);
                 TPertHeader header(&plan);
                 ASSERT_TRUE(DownLevelSelectedRows(&header));
                 plan.RenumberAndRecalculate();
                 // The next round reads row numbers and levels again, so the rows must already
                 // reflect the work just lowered.
                 plan.RebuildGanttRows();
             }
         }},
        {"a work added in the middle, so that the rows below move down",
         [](Tpertgra& plan) {
             Tedge* at = plan.GetWorksInOrder()[50];
             Tworkdata data;
             data.SetDuration(2);
             data.SetName("Added");
             Tedge* added = plan.AddWorkAfter(at, &data);
             ASSERT_NE(added, nullptr);
             // The new work is added to the plan first and then moved next to the chosen one, so
             // that its row lands in the middle.
             ASSERT_TRUE(plan.GetGantt()->MoveWorkNextTo(&plan, added, at));
             plan.RenumberAndRecalculate();
         }},
        {"rows moved down past many rows and one moved up",
         [](Tpertgra& plan) {
             std::vector<Tedge*> moved;
             ASSERT_TRUE(plan.GetGantt()->MoveRowsTo(&plan, {30, 31}, 72, moved));
             // The second move gives its row numbers in terms of the displayed rows, so they have
             // to be rebuilt after the first move.
             plan.RebuildGanttRows();
             ASSERT_TRUE(plan.GetGantt()->MoveRowsTo(&plan, {100}, 20, moved));
         }},
        {"a plan pasted in the middle",
         [](Tpertgra& plan) {
             const Tgantt& gantt = *plan.GetGantt();
             const std::unique_ptr<Tpertgra> source = GenerateGanttPlan(6, 5);
             // Half a row is added to aim at the middle of a row: 40.5 row heights below the chart
             // top falls inside the row with index 40, clear of the borders.
             const TPosition2D at(gantt.originX + 5.0, gantt.GetChartTop() + 40.5 * gantt.rowHeight);
             ASSERT_EQ(plan.InsertPlanAtGanttRow(at, source.get(), &plan), 1);
             plan.RenumberAndRecalculate();
         }},
        {"a row of a child plan deleted, so that the rows below it move up",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder())
                 if (Tpertgra* child = w->GetSubNetwork()) {
                     // Only the first child plan found is changed, then the lambda returns;
                     // reaching the end of the loop means the generated plan had none, and the
                     // case fails.
                     child->DeleteWork(child->GetWorksInOrder().front());
                     // The child plan is recalculated itself here; the outer plan is only rebuilt,
                     // by the test.
                     child->RenumberAndRecalculate();
                     return;
                 }
             FAIL() << "no child plan";
         }},
        {"two bars linked, with the rows numbered anew",
         [](Tpertgra& plan) {
             const std::vector<Tedge*> works = plan.GetWorksInOrder();
             TPertHeader header(&plan);
             TScriptedMessageBoxes boxes;
             boxes.Answer(IDYES);
             ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(header, &plan, works[20], &plan, works[90]));
             plan.RenumberAndRecalculate();
         }},
        {"a display range that leaves works out",
         [](Tpertgra& plan) {
             const std::int32_t start = plan.GetCalendar().GetProjectStart();
             // The range is given in seconds: from 20 days to 60 days after the project start.
             plan.SetDisplayRange(start + 20 * 86400, start + 60 * 86400);
         }},
        {"rest days added, so that dates and the child plans' calendars change",
         [](Tpertgra& plan) {
             const TPrjCalendar calendar = plan.GetCalendar();
             const std::int32_t start = calendar.GetProjectStart();
             constexpr std::int32_t kDay = 86400;
             TPertTime_out rest;
             // Two days of rest in every seven, counted from the project start: days 3 to 5, 10 to
             // 12, and so on up to the interval that starts at day 199.
             for (int d = 3; d < 200; d += 7)
                 rest.Intervals.push_back(Ttimeintval(start + d * kDay, start + (d + 2) * kDay));
             plan.SetRestDays(rest);
         }},
        {"the project start a day and a half later, so that every date moves",
         [](Tpertgra& plan) { plan.SetProjectStart(TZkTime(plan.GetCalendar().GetProjectStart() + 129600)); }},
        {"another date format",
         [](Tpertgra& plan) {
             const TPrjCalendar calendar = plan.GetCalendar();
             std::int32_t start = 0, end = 0;
             calendar.GetClipWindow(start, end);
             // Switches to a format that surely differs: 0 becomes 1, and anything else becomes 0.
             // The start, rest days and clip window are carried over, so only the format changes.
             const int format = calendar.GetDateFormatKind() == 0 ? 1 : 0;
             plan.SetCalendar(TPrjCalendar(calendar.GetProjectStart(), calendar.GetRestDays(), start, end, format));
         }},
        {"a child work's duration changed and its plan scheduled again",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder())
                 if (Tpertgra* child = w->GetSubNetwork()) {
                     Tedge* first = child->GetWorksInOrder().front();
                     first->SetDuration(first->GetDuration() + 2);
                     child->RenumberAndRecalculate();
                     return;
                 }
             FAIL() << "no child plan";
         }},
        {"resource amounts changed",
         [](Tpertgra& plan) {
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder())
                 for (Trecsource& use : w->GetWorkdata()->resourceUses)
                     if (k++ % 2 == 0) use.DayAmount = 4.0f;
         },
         [](Tpertgra& plan) {
             // The uses have to exist before the first rebuild; otherwise the change would find
             // nothing to alter and no earlier text to replace.
             TRecSource record;
             record.NameSpec = "R1";
             plan.resources.FindOrAdd(record);
             std::vector<TRecSource> records;
             plan.resources.GetRecSources(records);
             ASSERT_EQ(records.size(), 1u);
             Trecsource use;
             // A use refers to its resource by the record's id written as text, so the id is read
             // back after the record was added.
             use.Number = IntToStdString(records[0].Id);
             use.Mode = 1;
             use.DayAmount = 1.5f;
             int k = 0;
             for (Tedge* w : plan.GetWorksInOrder())
                 if (k++ % 3 == 0) w->GetWorkdata()->resourceUses = {use};
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from a newly generated plan with the same arguments, so changes don't
        // pile up from one case to the next.
        std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(120, 3);
        TShowDataList columns = plan->GetGantt()->columns.Get();
        columns[3].Width = 70;
        columns[0].Shown = true;
        // Merging is switched on for a shown column so that the merged table body is tested, not
        // just the single cells.
        columns[0].Merge = true;
        // A late date and a float shown beside the start and finish dates.
        columns[9].Shown = true;
        columns[12].Shown = true;
        plan->GetGantt()->SetColumnList(columns);
        if (c.prepare) c.prepare(*plan);
        // The first rebuild fills the rows and remembered texts that the second one starts from.
        // Without it, the rebuild after the change would have nothing old to get wrong.
        plan->RebuildGanttRows();
        c.apply(*plan);
        plan->RebuildGanttRows();
        ExpectRowsEqualThePlainRebuild(*plan, c.change);
    }
}

// Compares two successive rebuilds of an unchanged plan, for two seeds. Parent work and row height
// are checked here as well, which the comparison after a change leaves out.
TEST(GanttRebuildParity, FastRebuildEqualsThePlainOne)
{
    testsupport::EnsureQtApp();
    for (unsigned seed : {1u, 2u}) {
        std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(120, seed);
        // Narrow name cells make the long names wrap.
        TShowDataList columns = plan->GetGantt()->columns.Get();
        columns[3].Width = 70;
        columns[0].Shown = true;
        columns[0].Merge = true;
        plan->GetGantt()->SetColumnList(columns);
        // Twice: the second rebuild answers from the texts the first measured.
        for (int pass = 0; pass < 2; ++pass) {
            plan->RebuildGanttRows();
            const std::vector<PlainRow> plain = PlainRebuild(*plan);
            const TListGanttEdgeRow& rows = plan->GetGantt()->rows;
            ASSERT_EQ(rows.GetCount(), static_cast<int>(plain.size()));
            // Collected afresh in each pass, over shown cells only, since a hidden cell's lines
            // aren't compared.
            bool wrapped = false;
            for (int i = 0; i < rows.GetCount(); ++i) {
                const TGanttEdgeRow& row = *rows.GetItem(i);
                const PlainRow& p = plain[static_cast<std::size_t>(i)];
                ASSERT_EQ(row.GetWork(), p.work) << i;
                EXPECT_EQ(row.GetParentWork(), p.parent) << i;
                EXPECT_EQ(row.GetLevel(), p.level) << i;
                EXPECT_EQ(row.GetPosition(), p.position) << i;
                EXPECT_EQ(row.GetHeight(), p.height) << i;
                ASSERT_EQ(row.GetCellCount(), static_cast<int>(p.cells.size()));
                for (std::size_t c = 0; c < p.cells.size(); ++c) {
                    const bool shown = c >= columns.size() || columns[c].Shown;
                    ExpectSameCell(*row.GetCell(static_cast<int>(c)), p.cells[c], shown,
                                   "row " + std::to_string(i) + " cell " + std::to_string(c));
                    wrapped |= shown && p.cells[c].Lines.size() > 1;
                }
            }
            // Without a wrapped cell the line comparisons would say little about wrapping, so a
            // plan with only short names fails the test.
            EXPECT_TRUE(wrapped) << "the plans wrap some names";
            const std::vector<TGanttCell> table = PlainTable(plain, columns);
            const TGanttMergedCells& merged = plan->GetGantt()->mergedCells;
            ASSERT_EQ(merged.size(), table.size());
            for (std::size_t i = 0; i < table.size(); ++i)
                ExpectSameCell(merged[i], table[i], true, "table cell " + std::to_string(i));
        }
    }
}
