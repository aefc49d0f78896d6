/*
 * Checks the rows of a Gantt chart and the list holding them on small hand-built rows, with no
 * plan behind them. Works are made first and outlive the rows, which point to them without owning
 * them; a finished row is handed over to the list and borrowed back through GetItem. The earlier
 * tests compare against worked values. The later ones build or change rows, by a seeded generator
 * or a table of changes, and hold the list's look-ups against plain loops over the same rows.
 * Those loops take the first match in list order, so overlapping bands and a work shown twice
 * still have one definite answer.
 */
#include "core/record_io.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "platform/recording_canvas.h"
#include "styles/pert_settings.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A row of cells of the given texts (30 units wide each) at y with height h.
std::unique_ptr<TGanttEdgeRow> MakeRow(const std::vector<std::string>& texts, double y, double h, Tedge* work = nullptr,
                                       int level = 0, Tedge* parent = nullptr)
{
    // The cells stand side by side from x = 50, the row's own left edge: with two texts they cover
    // 50 to 80 and 80 to 110. Tests that probe by x rely on these numbers.
    std::vector<TGanttCell> cells;
    double x = 50;
    for (const std::string& t : texts) {
        TGanttCell cell;
        cell.Lines = {t};
        cell.Position = TPosition2D(x, y);
        cell.Width = 30;
        cell.Height = h;
        cell.Alignment = 0;
        cells.push_back(cell);
        x += 30;
    }
    // Position, height, work and level are set before the row is handed out, so a list receiving
    // it sees a finished row and not a string of later changes.
    auto row = std::make_unique<TGanttEdgeRow>(std::move(cells));
    row->SetPosition({50, y});
    row->SetHeight(h);
    row->SetWork(work);
    row->SetLevel(level);
    row->SetParentWork(parent);
    return row;
}

// Works with data, owned by the test.
struct Works {
    // Held by pointer so that a work keeps its address when the vector grows; rows, segment links
    // and the tests' own vectors hold that address.
    std::vector<std::unique_ptr<Tedge>> owned;
    // The returned pointer is borrowed and stays good as long as this struct lives. The group
    // number matters only to tests that look for runs of rows.
    Tedge* Add(int group = 0)
    {
        owned.push_back(std::make_unique<Tedge>());
        owned.back()->GetWorkdata()->groupNumber = group;
        return owned.back().get();
    }
};

// The plain definitions the list's indexes must agree with.
int PlainRowAtY(const TListGanttEdgeRow& rows, double y)
{
    // Both edges of a band belong to the row. Where one row ends at 25 and the next begins there,
    // y = 25 gives the upper one, and a row of zero height is hit at its exact y alone.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow& r = *rows.GetItem(i);
        if (r.GetPosition().y <= y && y <= r.GetPosition().y + r.GetHeight()) return i;
    }
    return -1;
}

// Compares only the work a row shows itself, so a later segment of a split work gives -1 unless
// some row shows that segment directly.
int PlainIndexOfWork(const TListGanttEdgeRow& rows, const Tedge* w)
{
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.GetItem(i)->GetWork() == w) return i;
    return -1;
}

// Follows the segment chain from each row's work, so a later segment answers with the row of its
// chain. A row showing a middle segment does not answer for the segments before it, as the links
// are followed forward only.
TGanttEdgeRow* PlainRowOfWork(const TListGanttEdgeRow& rows, const Tedge* w)
{
    for (int i = 0; i < rows.GetCount(); ++i)
        for (const Tedge* s = rows.GetItem(i)->GetWork(); s; s = s->GetNextSegment())
            if (s == w) return rows.GetItem(i);
    return nullptr;
}

} // namespace

// The sign alternates along the chain beginning with -1, while 0 stands both for a work without
// further segments and for one outside the chain.
TEST(GanttRow, SegmentSignsAlongTheChain)
{
    Works w;
    Tedge* first = w.Add();
    Tedge* second = w.Add();
    Tedge* third = w.Add();
    Tedge* outside = w.Add();
    auto row = MakeRow({"a"}, 0, 25, first);
    EXPECT_EQ(row->GetSegmentSign(first), 0) << "an unsplit work";
    // The links are made after the row has its work and has been asked once, so the signs must
    // come from the chain as it stands at the call.
    first->SetNextSegment(second);
    second->SetNextSegment(third);
    EXPECT_EQ(row->GetSegmentSign(first), -1);
    EXPECT_EQ(row->GetSegmentSign(second), 1);
    EXPECT_EQ(row->GetSegmentSign(third), -1);
    EXPECT_EQ(row->GetSegmentSign(outside), 0);
}

// An item picks its text by finding the column with the same index and kind, then reading the cell
// at that column's place.
TEST(GanttRow, BarTextsJoinTheRowsCells)
{
    auto row = MakeRow({"7", "", "Dig", "10"}, 0, 25);
    // The order must match the cells: kind 2 stands over "7", 1 over the empty cell, 3 over "Dig"
    // and 5 over "10". Kind 7 is left out on purpose for the case without a column.
    const TShowDataList columns = {TGanttShowData(0, 2), TGanttShowData(0, 1), TGanttShowData(0, 3),
                                   TGanttShowData(0, 5)};
    const struct {
        std::vector<std::pair<int, int>> items; // (index, kind)
        UnicodeString text;
    } cases[] = {
        {{{0, 3}}, u"Dig"},
        {{{0, 5}}, u"10天"},
        {{{0, 5}, {0, 1}, {0, 3}}, u"10天,,Dig"}, // an empty piece after a text keeps its comma
        {{{0, 1}, {0, 3}}, u"Dig"},               // an empty first piece adds nothing
        {{{0, 7}, {0, 2}}, u"7"},                 // an item without a column adds nothing
        {{}, u""},
    };
    for (const auto& c : cases) {
        TShowDataList items;
        for (auto [index, kind] : c.items) items.push_back(TGanttShowData(index, kind));
        EXPECT_EQ(row->BuildBarText(items, columns), c.text);
    }
    // Indexes on either side of the stored texts read as empty text instead of failing.
    EXPECT_EQ(row->GetBarText(5), u"");
    EXPECT_EQ(row->GetBarText(-1), u"");
}

TEST(GanttRow, UpdateBarTextsFromTheBarStyle)
{
    Works w;
    Tedge* work = w.Add();
    auto row = MakeRow({"7", "Dig"}, 0, 25, work);
    const TShowDataList columns = {TGanttShowData(0, 2), TGanttShowData(0, 3)};
    TPertgraSet settings;
    TGanttRowStyleList styles(1);
    styles[0].NormalStyle.LeftTexts = {TGanttShowData(0, 2)};
    // Emptied so that the check of text 1 does not depend on what a fresh style holds.
    styles[0].NormalStyle.AboveTexts.clear();
    styles[0].NormalStyle.InsideTexts = {TGanttShowData(0, 3), TGanttShowData(0, 2)};
    settings.GanttSet.SetRowStyles(styles);
    row->UpdateBarTexts(columns, 0, settings);
    EXPECT_EQ(row->GetBarText(0), u"7");
    EXPECT_EQ(row->GetBarText(1), u"");
    // The pieces follow the order of the style's items, not of the columns: "7" is the first
    // column, yet comes second here.
    EXPECT_EQ(row->GetBarText(4), u"Dig,7");
}

// A hit needs y within 100 to 125, edges included, and x not left of 50. There is no limit on the
// right: x = 200 is past the last cell, which ends at 110, and still hits the row.
TEST(GanttRow, BandTestKeepsTheCellIndexBesideTheCells)
{
    auto row = MakeRow({"a", "b"}, 100, 25);
    const struct {
        double x, y;
        bool hit;
        int cell;
    } cases[] = {{55, 110, true, 0},   {95, 100, true, 1},    {200, 125, true, -7},
                 {49, 110, false, -7}, {60, 99.9, false, -7}, {60, 125.1, false, -7}};
    for (const auto& c : cases) {
        // A value no cell can have, so that an index left untouched is told apart from one written
        // as 0 or -1.
        int cell = -7;
        EXPECT_EQ(row->HitCell(cell, {c.x, c.y}), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(cell, c.cell) << c.x << "," << c.y;
    }
}

// The row spans y 100 to 120 and starts at x = 50. With scales 2 and 3 its left edge lies at 100,
// its top at 300 and its bottom at 360; the right end 500 is already in device units and is not
// scaled again.
TEST(GanttRow, DropMarkersStraddleTheRowEdgesInXor)
{
    auto row = MakeRow({"a"}, 100, 20);
    for (bool drag : {true, false}) {
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        // Unequal scales, so that a mix-up of the two directions would change the expected
        // numbers.
        mode.ScaleX = 2.0;
        mode.ScaleY = 3.0;
        mode.Zoom = 100.0;
        if (drag) row->DrawDragMarker(mode, 500);
        else row->DrawMoveFeedback(mode, 500);
        const auto lines = canvas.Find("LineTo");
        ASSERT_EQ(lines.size(), 2u);
        const int edge = drag ? 300 : 360; // top or bottom edge at scale 3
        EXPECT_EQ(lines[0]->Args, (std::vector<int>{100, edge - 30, 100, edge + 30}));
        EXPECT_EQ(lines[1]->Args, (std::vector<int>{100, edge, 500, edge}));
        EXPECT_EQ(lines[0]->Pen.Mode, pmXor);
        EXPECT_EQ(lines[0]->Pen.Width, 3);
        EXPECT_EQ(mode.OutputKind, kOutputScreen) << "the marker draws on a copy of the context";
    }
}

TEST(GanttRowList, AccessAndOutlineQueries)
{
    Works w;
    Tedge* p = w.Add();
    Tedge* c1 = w.Add();
    Tedge* c2 = w.Add();
    Tedge* q = w.Add();
    Tedge* q2 = w.Add(); // q's second segment
    q->SetNextSegment(q2);
    // The outline built here is p with children c1 and c2 at level 1, then q at level 0. Its
    // second segment q2 gets no row of its own, which separates IndexOfWork from FindRowOfWork.
    TListGanttEdgeRow rows;
    EXPECT_EQ(rows.GetColumnCount(), 0);
    rows.Add(MakeRow({"a", "b"}, 0, 25, p, 0));
    rows.Add(MakeRow({"a", "b"}, 25, 25, c1, 1, p));
    rows.Add(MakeRow({"a", "b"}, 50, 25, c2, 1, p));
    rows.Add(MakeRow({"a", "b"}, 75, 25, q, 0));
    EXPECT_EQ(rows.GetColumnCount(), 2);
    EXPECT_EQ(rows.GetItem(-1), nullptr);
    EXPECT_EQ(rows.GetItem(4), nullptr);
    EXPECT_EQ(rows.IndexOfWork(q), 3);
    EXPECT_EQ(rows.IndexOfWork(q2), -1);
    EXPECT_EQ(rows.FindRowOfWork(q2), rows.GetItem(3));
    EXPECT_EQ(rows.FindParentRow(rows.GetItem(2)), rows.GetItem(0));
    EXPECT_EQ(rows.FindParentRow(rows.GetItem(3)), nullptr);

    std::vector<TGanttEdgeRow*> parents;
    rows.GetParentRows({rows.GetItem(0), rows.GetItem(3)}, parents);
    EXPECT_EQ(parents, (std::vector<TGanttEdgeRow*>{nullptr})) << "top-level rows: one none entry";
    // The two children share one parent, which is listed once, after the none entry. The vector
    // goes in as the call before left it.
    rows.GetParentRows({rows.GetItem(1), rows.GetItem(2)}, parents);
    EXPECT_EQ(parents, (std::vector<TGanttEdgeRow*>{nullptr, rows.GetItem(0)}));

    // The first index is the sub-tree's head, the second the row asked about. A head is not inside
    // its own sub-tree, the next row of level 0 ends it, and a row above the head is outside.
    EXPECT_FALSE(rows.IsInSubtree(0, 0));
    EXPECT_TRUE(rows.IsInSubtree(0, 2));
    EXPECT_FALSE(rows.IsInSubtree(0, 3));
    EXPECT_FALSE(rows.IsInSubtree(1, 2)) << "a row of the same level ends the sub-tree";
    EXPECT_FALSE(rows.IsInSubtree(2, 1));

    std::vector<TGanttEdgeRow*> top;
    // Row 1 drops out because its parent, row 0, is selected as well. In the selection below row 0
    // is missing, so both children count as top rows.
    rows.GetTopRows({0, 1, 3}, top);
    EXPECT_EQ(top, (std::vector<TGanttEdgeRow*>{rows.GetItem(0), rows.GetItem(3)}));
    top.clear();
    rows.GetTopRows({1, 2, 3}, top);
    EXPECT_EQ(top, (std::vector<TGanttEdgeRow*>{rows.GetItem(1), rows.GetItem(2), rows.GetItem(3)}));

    // A row's work changed in place is found again (the index follows).
    rows.GetItem(1)->SetWork(q2);
    // Until now q2 was reached only through q's chain and had no index. Row 1 now shows it
    // directly, and c1 is left without a row.
    EXPECT_EQ(rows.IndexOfWork(q2), 1);
    EXPECT_EQ(rows.IndexOfWork(c1), -1);
}

TEST(GanttRowList, GroupRunsAndColumnCells)
{
    Works w;
    TListGanttEdgeRow rows;
    const int groups[] = {1, 1, 1, 2};
    const char* texts[] = {"A", "A", "B", "B"};
    for (int i = 0; i < 4; ++i) rows.Add(MakeRow({texts[i]}, 25.0 * i, 25, w.Add(groups[i])));
    // The answer is the last row of the run of equal group numbers: rows 0 to 2 share group 1, row
    // 3 is a run by itself, and a row past the end gives -1.
    EXPECT_EQ(rows.FindGroupEnd(0), 2);
    EXPECT_EQ(rows.FindGroupEnd(3), 3);
    EXPECT_EQ(rows.FindGroupEnd(4), -1);

    std::vector<TGanttCell> merged;
    // The two "A" cells of height 25 become one of height 50 that keeps the upper cell's y; the
    // "B" of row 2 follows as its own cell.
    rows.CollectColumnCells(0, 2, 0, true, merged);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].GetText(), "A");
    EXPECT_DOUBLE_EQ(merged[0].Height, 50.0);
    EXPECT_DOUBLE_EQ(merged[0].Position.y, 0.0);
    EXPECT_EQ(merged[1].GetText(), "B");

    std::vector<TGanttCell> plain;
    // The range is cut to the rows that exist, so -5 to 99 covers rows 0 to 3.
    rows.CollectColumnCells(-5, 99, 0, false, plain);
    EXPECT_EQ(plain.size(), 4u) << "without the merge flag one cell per row";
    std::vector<TGanttCell> none;
    // No row has a column 5, so nothing is collected even though the rows are valid.
    rows.CollectColumnCells(0, 3, 5, true, none);
    EXPECT_TRUE(none.empty());

    // Equal texts in different runs stay apart.
    std::vector<TGanttCell> table;
    TShowDataList columns = {TGanttShowData(0, 0)};
    columns[0].Merge = true;
    // Rows 2 and 3 both read "B" but belong to groups 1 and 2. The result is therefore three
    // cells, of heights 50, 25 and 25, where merging by text alone would give two.
    MergeGanttGroupCells(rows, columns, 0, rows.GetCount(), table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_DOUBLE_EQ(table[0].Height, 50.0);
    EXPECT_DOUBLE_EQ(table[1].Height, 25.0);
    EXPECT_DOUBLE_EQ(table[2].Height, 25.0);
    columns[0].Shown = false;
    table.clear();
    MergeGanttGroupCells(rows, columns, 0, rows.GetCount(), table);
    EXPECT_TRUE(table.empty()) << "hidden columns are never collected";
}

TEST(GanttRowList, MergingCellsByXAndText)
{
    TGanttCell a, b;
    a.Lines = {"x", "y"};
    b.Lines = {"xy"};
    a.Height = b.Height = 10;
    b.Position.x = 5e-9;
    // Texts are compared with their lines joined, so "x" over "y" equals "xy". An x difference of
    // 5e-9 still counts as the same column, 2e-8 does not; on success the first cell takes on the
    // second's height, 10 + 10.
    EXPECT_TRUE(TryMergeGanttCell(&a, &b));
    EXPECT_DOUBLE_EQ(a.Height, 20.0);
    b.Position.x = 2e-8;
    EXPECT_FALSE(TryMergeGanttCell(&a, &b));
    b.Position.x = 0;
    b.Lines = {"xz"};
    EXPECT_FALSE(TryMergeGanttCell(&a, &b));
    EXPECT_FALSE(TryMergeGanttCell(nullptr, &b));
    EXPECT_TRUE(MergeGanttCells({}).empty());
}

TEST(GanttRowList, IndexesAgreeWithThePlainWalk)
{
    // A fixed seed makes each run build the same rows, so a failing round can be repeated.
    std::mt19937 rng(7);
    // The places of rows added to a fresh list are made when first asked
    // for; those of rows added after a clearing, or after a question, are
    // entered as the rows come: each way must give the plain walk's answers.
    for (int round = 0; round < 40; ++round) {
        Works w;
        TListGanttEdgeRow rows;
        if (round >= 20) rows.Clear();
        const int n = 1 + static_cast<int>(rng() % 60);
        double y = 100;
        std::vector<Tedge*> works;
        for (int i = 0; i < n; ++i) {
            Tedge* work = w.Add();
            // A linked work does not join the vector, so the row added below shows the chain's
            // head once more. The list thus holds one work in several rows, and a chain can grow
            // after a row with its head is already in the list.
            if (!works.empty() && rng() % 5 == 0) works.back()->SetNextSegment(work);
            else works.push_back(work);
            // Zero heights and gaps too; in some rounds heights whose sums round.
            const double h = static_cast<double>(rng() % 4) * (round % 4 == 3 ? 10.1 : 10);
            y += static_cast<double>(rng() % 3 == 0 ? rng() % 7 : 0);
            // Asked for its effect on the list alone, halfway through rounds 1, 6, 11 and so on;
            // the rows still to come then meet places that already exist.
            if (round % 5 == 1 && i == n / 2) rows.FindRowAtY(y);
            // Some rows overlap the row above them.
            if (round % 7 == 6 && i % 9 == 4) y -= 3;
            rows.Add(MakeRow({"a"}, y, h, works.back()));
            y += h;
        }
        // Some rounds restack a range over the others, as print placement does.
        if (round % 3 == 2) {
            // The second half starts again at 100 and lies over the first, so tops no longer rise
            // with the index and one y can fall in two rows. The one earlier in the list must win.
            double top = 100;
            for (int i = n / 2; i < n; ++i) {
                rows.GetItem(i)->SetY(top);
                top += rows.GetItem(i)->GetHeight();
            }
        }
        // Steps of 0.5 are exact in binary, so probes land precisely on whole-number edges, where
        // the choice between two touching rows is decided.
        for (double probe = 90; probe <= y + 10; probe += 0.5)
            ASSERT_EQ(rows.FindRowAtY(probe), PlainRowAtY(rows, probe)) << round << " y=" << probe;
        // Runs over all the works made, not just the chain heads, so later segments are looked up
        // too.
        for (const auto& owned : w.owned) {
            ASSERT_EQ(rows.IndexOfWork(owned.get()), PlainIndexOfWork(rows, owned.get()));
            ASSERT_EQ(rows.FindRowOfWork(owned.get()), PlainRowOfWork(rows, owned.get()));
        }
        // Heights of ranges added top down from their first row, to the bit.
        for (int first = -1; first <= n; ++first)
            for (int last = first - 1; last <= n; ++last) {
                double plain = 0.0;
                for (int i = std::max(first, 0); i <= std::min(last, n - 1); ++i) plain += rows.GetItem(i)->GetHeight();
                // Compared without tolerance: sums of 10.1 depend on the order of adding, so a
                // difference of two running totals could miss the last bits. Ends outside the list
                // are cut off, and a range with last before first gives 0.
                ASSERT_EQ(rows.GetRowsHeight(first, last), plain) << round << " rows " << first << ".." << last;
            }
        for (int i = 0; i < n; ++i) ASSERT_EQ(rows.IndexOfRow(rows.GetItem(i)), i) << round;
        // Fetched before the clearing, while the list can still give it out.
        const TGanttEdgeRow* cleared = rows.GetItem(n - 1);
        rows.Clear();
        EXPECT_EQ(rows.IndexOfRow(cleared), -1) << "a spare row is in no list";
    }
}

// An outline edit gives rows other works one by one and asks for rows of
// works between the changes; moves and resizes in between leave the works
// where they are. Every look-up must still be the plain walk's, a work shown
// by two rows answering with the first.
TEST(GanttRowList, IndexesFollowRowsThatChangeTheirWork)
{
    std::mt19937 rng(11);
    Works w;
    TListGanttEdgeRow rows;
    std::vector<Tedge*> works;
    for (int i = 0; i < 40; ++i) works.push_back(w.Add());
    // Works 30 to 39 start without a row, but work 35 can be found through the row of work 3.
    works[3]->SetNextSegment(works[35]);
    for (int i = 0; i < 30; ++i) rows.Add(MakeRow({"a"}, 100 + 10 * i, 10, works[static_cast<std::size_t>(i)]));
    for (int step = 0; step < 200; ++step) {
        TGanttEdgeRow* row = rows.GetItem(static_cast<int>(rng() % 30));
        switch (rng() % 4) {
        case 0: row->SetWork(works[rng() % works.size()]); break; // often one another row shows
        // A row without a work stays in the list and keeps its index, but must answer for no work.
        case 1: row->SetWork(nullptr); break;
        case 2: row->SetY(row->GetPosition().y + 1); break;
        default: row->SetHeight(row->GetHeight() + 1); break;
        }
        // Asking for all the works after each step means the next change meets look-ups already in
        // use, not ones still to be made.
        for (const Tedge* work : works) {
            ASSERT_EQ(rows.IndexOfWork(work), PlainIndexOfWork(rows, work)) << step;
            ASSERT_EQ(rows.FindRowOfWork(work), PlainRowOfWork(rows, work)) << step;
        }
    }
}

// Rows that change their works between two look-ups, the look-ups after each
// change set against the plain walk: the works' rows are put right for the
// changed rows alone where no work stands in two rows, and made anew where one
// does or where many rows changed.
TEST(GanttRowList, IndexesPutRightAfterSeveralChangesEqualThePlainWalk)
{
    using Rows = std::vector<TGanttEdgeRow*>;
    const struct {
        const char* change;
        void (*apply)(const Rows& row, const std::vector<Tedge*>& works);
    } cases[] = {
        {"a row takes a work no row shows", [](const Rows& r, const std::vector<Tedge*>& w) { r[2]->SetWork(w[30]); }},
        {"two rows swap their works",
         [](const Rows& r, const std::vector<Tedge*>& w) {
             // Between these two calls work 7 stands in two rows and work 1 in none. No look-up
             // comes in between, so only the finished swap is judged.
             r[1]->SetWork(w[7]);
             r[7]->SetWork(w[1]);
         }},
        {"a row gives up its work, then takes another",
         [](const Rows& r, const std::vector<Tedge*>& w) {
             r[4]->SetWork(nullptr);
             r[4]->SetWork(w[31]);
         }},
        {"the row of a split work takes a plain work, its segments left",
         [](const Rows& r, const std::vector<Tedge*>& w) { r[3]->SetWork(w[32]); }},
        {"a plain row takes the split work of a row that gives it up",
         [](const Rows& r, const std::vector<Tedge*>& w) {
             // Given up first, so the split work never stands in two rows; its later segment 35
             // must move along to row 9.
             r[3]->SetWork(nullptr);
             r[9]->SetWork(w[3]);
         }},
        {"a row takes the work a row below it shows",
         [](const Rows& r, const std::vector<Tedge*>& w) { r[2]->SetWork(w[12]); }},
        {"a row takes a later segment of another row's work",
         [](const Rows& r, const std::vector<Tedge*>& w) { r[12]->SetWork(w[36]); }},
        {"a row takes the first segment of its own split work back",
         [](const Rows& r, const std::vector<Tedge*>& w) {
             r[5]->SetWork(w[33]);
             r[5]->SetWork(w[5]);
         }},
        {"many rows change, one after another",
         [](const Rows& r, const std::vector<Tedge*>& w) {
             // Seventy changes over thirty rows touch each row two or three times and crowd four
             // works into all of them. The loop below then gives row k work 29 - k, so the first
             // thirty works end in one row each, in reverse order.
             for (int k = 0; k < 70; ++k)
                 r[static_cast<std::size_t>(k % 30)]->SetWork(w[static_cast<std::size_t>(30 + k % 4)]);
             for (int k = 0; k < 30; ++k) r[static_cast<std::size_t>(k)]->SetWork(w[static_cast<std::size_t>(29 - k)]);
         }},
    };
    for (const auto& c : cases) {
        Works owned;
        std::vector<Tedge*> works;
        for (int i = 0; i < 40; ++i) works.push_back(owned.Add());
        works[3]->SetNextSegment(works[35]);
        // Work 5 heads a chain of three. When row 12 takes work 36, IndexOfWork gives 12 for it,
        // while FindRowOfWork gives row 5, which comes earlier and reaches it through the chain.
        works[5]->SetNextSegment(works[36]);
        works[36]->SetNextSegment(works[37]);
        TListGanttEdgeRow rows;
        Rows r;
        for (int i = 0; i < 30; ++i) {
            rows.Add(MakeRow({"a"}, 100 + 10 * i, 10, works[static_cast<std::size_t>(i)]));
            r.push_back(rows.GetItem(i));
        }
        ASSERT_EQ(rows.IndexOfWork(works[0]), 0); // the works' rows made before the changes
        // The changes name fixed rows and works, so a second pass ends in the same arrangement as
        // the first and the look-ups must come out equal again.
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass changes rows whose works were put right before.
            c.apply(r, works);
            for (const Tedge* work : works) {
                ASSERT_EQ(rows.IndexOfWork(work), PlainIndexOfWork(rows, work)) << c.change << " pass " << pass;
                ASSERT_EQ(rows.FindRowOfWork(work), PlainRowOfWork(rows, work)) << c.change << " pass " << pass;
            }
        }
    }
}
