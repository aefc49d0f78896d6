/*
 * Exercises the notes column and its cells on their own, without a plan or a canvas: stacking,
 * edits by index, hits, comparison and the records they are saved in. Most tests start from a
 * small column at the default place (50, 100) with width 80, and the expected numbers follow from
 * that. Adding a cell places it at once, whereas inserting one leaves its place alone until
 * LayoutCells runs. The record tests build the expected bytes by hand and append a few extra ones
 * when reading, so a reader that takes too many or too few bytes shows up in the count left over.
 */
#include "plan/notes_table.h"

#include "core/record_io.h"
#include "tests/gantt/record_bytes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

using gantttest::F64;
using gantttest::I32;
using gantttest::Str;
using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Everything but the height and text keeps the defaults of a new cell; place and width are filled
// in when the cell is added to a column.
Tfenzu Cell(double height, const char* text = "n")
{
    Tfenzu c;
    c.height = height;
    c.text = text;
    return c;
}

// A column at (50, 100), 80 wide, holding cells of the given heights.
Tfenzuarray Column(std::initializer_list<double> heights)
{
    Tfenzuarray column;
    // Has to be set before the loop, because AddCell gives each cell its width from the column as
    // well as its place.
    column.columnWidth = 80;
    for (double h : heights) column.AddCell(Cell(h));
    return column;
}

} // namespace

// The cell's default text is held as GBK bytes. A new column has its place but width 0 and no
// cells, so it covers no area.
TEST(NotesTable, NewCellAndColumn)
{
    const Tfenzu c;
    EXPECT_EQ(c.text, "\xcb\xb5\xc3\xf7"); // 说明
    EXPECT_EQ(c.height, 100.0);
    EXPECT_TRUE(c.lineShown);
    const Tfenzuarray column;
    EXPECT_EQ(column.position.x, 50.0);
    EXPECT_EQ(column.position.y, 100.0);
    EXPECT_EQ(column.columnWidth, 0.0);
    EXPECT_EQ(column.GetCount(), 0);
}

TEST(NotesTable, CellsStackFromTheColumnTop)
{
    Tfenzuarray column = Column({100, 60, 40});
    // Each top is the previous top plus the previous height: 100, 100 + 100 = 200, 200 + 60 = 260.
    const double tops[] = {100, 200, 260};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(column.GetItem(i).position.y, tops[i]) << i;
        EXPECT_EQ(column.GetItem(i).position.x, 50.0) << i;
        EXPECT_EQ(column.GetItem(i).width, 80.0) << i;
    }
    // An inserted cell keeps its own place until the next layout.
    Tfenzu odd = Cell(10);
    odd.position = TPosition2D(1, 2);
    ASSERT_NE(column.InsertCell(1, odd), nullptr);
    EXPECT_EQ(column.GetItem(1).position.y, 2.0);
    column.LayoutCells();
    // The inserted cell of height 10 takes the place at 200 and pushes the later ones down by 10,
    // to 210 and 270.
    const double after[] = {100, 200, 210, 270};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(column.GetItem(i).position.y, after[i]) << i;
}

// Each case edits a fresh column of two cells. Edits outside the valid range must leave both the
// count and the contents as they were.
TEST(NotesTable, IndexesOutOfRangeChangeNothing)
{
    const struct {
        const char* what;
        std::function<bool(Tfenzuarray&)> edit; // true when the edit took
        int countAfter;
        bool took;
    } cases[] = {
        {"insert into an empty column",
         [](Tfenzuarray& c) {
             // Index 0 equals the count here, yet the insert is refused, unlike the next case
             // where inserting at the count of 2 appends. The first cell has to come through
             // AddCell. The empty column is copied out so that the count check below sees it.
             Tfenzuarray empty;
             const bool took = empty.InsertCell(0, Cell(5)) != nullptr;
             c = empty;
             return took;
         },
         0, false},
        {"insert at the count appends", [](Tfenzuarray& c) { return c.InsertCell(2, Cell(5, "x")) != nullptr; }, 3,
         true},
        {"insert past the count", [](Tfenzuarray& c) { return c.InsertCell(3, Cell(5)) != nullptr; }, 2, false},
        {"insert before the start", [](Tfenzuarray& c) { return c.InsertCell(-1, Cell(5)) != nullptr; }, 2, false},
        {"delete the first",
         [](Tfenzuarray& c) {
             c.DeleteCell(0);
             return true;
         },
         1, true},
        {"delete past the end",
         [](Tfenzuarray& c) {
             // The call reports nothing itself, so the constant states the expected outcome and
             // turns on the comparison with the untouched column below.
             c.DeleteCell(2);
             return false;
         },
         2, false},
        {"set past the end",
         [](Tfenzuarray& c) {
             c.SetItem(2, Cell(5));
             return false;
         },
         2, false},
        {"set a cell",
         [](Tfenzuarray& c) {
             c.SetItem(1, Cell(5, "x"));
             return true;
         },
         2, true},
    };
    for (const auto& c : cases) {
        Tfenzuarray column = Column({30, 40});
        const Tfenzuarray before = column;
        EXPECT_EQ(c.edit(column), c.took) << c.what;
        EXPECT_EQ(column.GetCount(), c.countAfter) << c.what;
        // The count of 2 leaves out the empty-column case, whose column was replaced and so cannot
        // equal the one before the edit.
        if (!c.took && c.countAfter == 2) {
            EXPECT_TRUE(column.IsEqual(before)) << c.what;
        }
    }
    // Counts alone would not show which cell was touched: the appended one must be at index 2, and
    // deleting the first must bring the cell of height 40 to index 0.
    Tfenzuarray column = Column({30, 40});
    column.InsertCell(2, Cell(5, "x"));
    EXPECT_EQ(column.GetItem(2).text, "x");
    column.DeleteCell(0);
    EXPECT_EQ(column.GetItem(0).height, 40.0);
}

TEST(NotesTable, CellHitsAreStrict)
{
    Tfenzuarray column = Column({100});
    const Tfenzu& c = column.GetItem(0); // (50, 100) to (130, 200)
    // The divider lies at y 200 and is hit when less than 3 away: 197.1 and 202.9 hit, exactly 197
    // and 203 do not. HitLine disregards x, so (500, 199) hits, and a point just under the cell
    // can be on its line without being inside it.
    const struct {
        double x, y;
        bool inside, onLine;
    } cases[] = {
        {50, 150, false, false},    {90, 100, false, false},   {51, 101, true, false},
        {129.9, 199.9, true, true}, {90, 197.1, true, true},   {90, 197.0, true, false},
        {90, 202.9, false, true},   {90, 203.0, false, false}, {500, 199, false, true},
    };
    for (const auto& p : cases) {
        EXPECT_EQ(c.Contains({p.x, p.y}), p.inside) << p.x << ',' << p.y;
        EXPECT_EQ(c.HitLine({p.x, p.y}), p.onLine) << p.x << ',' << p.y;
    }
}

TEST(NotesTable, Comparison)
{
    const Tfenzuarray base = Column({30, 40});
    // One change per case, each to a different property, so a failure names the property the
    // comparison overlooks. Positions differing by 5e-5 still count as equal, those differing by
    // 1e-3 do not.
    const struct {
        const char* what;
        std::function<void(Tfenzuarray&)> change;
        bool equal;
    } cases[] = {
        {"position within 1e-4", [](Tfenzuarray& c) { c.position.x += 5e-5; }, true},
        {"position", [](Tfenzuarray& c) { c.position.y += 1e-3; }, false},
        {"second size", [](Tfenzuarray& c) { c.secondSize = 1; }, false},
        {"width", [](Tfenzuarray& c) { c.columnWidth = 81; }, false},
        {"cell count", [](Tfenzuarray& c) { c.DeleteCell(1); }, false},
        {"cell text", [](Tfenzuarray& c) { c.GetItem(0).text = "m"; }, false},
        {"cell width", [](Tfenzuarray& c) { c.GetItem(0).width = 1; }, false},
        {"cell font size", [](Tfenzuarray& c) { c.GetItem(0).font.GetFont().SetSize(30); }, false},
        {"cell font colour", [](Tfenzuarray& c) { c.GetItem(0).font.GetFont().Color = 5; }, false},
        {"cell spare", [](Tfenzuarray& c) { c.GetItem(1).spare = 1; }, false},
        {"cell print colour", [](Tfenzuarray& c) { c.GetItem(1).printColor = 1; }, false},
        {"cell line", [](Tfenzuarray& c) { c.GetItem(1).lineShown = false; }, false},
    };
    for (const auto& c : cases) {
        Tfenzuarray changed = base;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal) << c.what;
        // Runs for every case so that Assign has to carry over whatever IsEqual compares; a
        // compared field that was not copied would make the two differ here.
        Tfenzuarray copy;
        copy.Assign(changed);
        EXPECT_TRUE(copy.IsEqual(changed)) << c.what;
    }
}

TEST(NotesTable, RecordBytesAndRoundTrip)
{
    Tfenzuarray column = Column({30});
    column.secondSize = 7;
    Tfenzu& cell = column.GetItem(0);
    cell.spare = 3;
    cell.printColor = clRed;
    cell.lineShown = false;
    cell.font.SetFont("Arial", 12, clBlue);
    // The first 3 is the record's version, then come x, y, height and width, the text and the
    // font; the second 3 is the spare value, followed by the print colour and a one-byte line
    // flag. The font's bytes come from its own writer, so their layout is not checked here.
    const std::string cellBytes = I32(3) + F64(50) + F64(100) + F64(30) + F64(80) + Str("n") +
                                  WriteBytes([&](int h) { cell.font.SaveToFile(h); }) + I32(3) + I32(clRed) +
                                  Bytes("00");
    // The column's own version is 2, followed by x, y, second size, width and the number of cells.
    const std::string expected = I32(2) + F64(50) + F64(100) + F64(7) + F64(80) + I32(1) + cellBytes;
    const std::string written = WriteBytes([&](int h) { column.SaveToFile(h); });
    EXPECT_EQ(Hex(written), Hex(expected));

    Tfenzuarray read;
    read.cells.push_back(Cell(1)); // reading appends to what the column holds
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        written + I32(9), [&](int h) { read.LoadFromFile(h); }, &left));
    // The four bytes of the appended number must remain, which shows that the reader stopped at
    // the end of the record.
    EXPECT_EQ(left, 4);
    ASSERT_EQ(read.GetCount(), 2);
    // Removing the earlier cell leaves the one that was read, still at its stored y of 100. Had
    // reading stacked the cells again, it would stand at 101, below the earlier cell of height 1,
    // and the comparison would fail.
    read.DeleteCell(0);
    EXPECT_TRUE(read.IsEqual(column));
    EXPECT_EQ(read.GetItem(0).font.GetFont().Color, clBlue);
}

TEST(NotesTable, OlderAndUnknownRecords)
{
    // A version-2 cell: sizes, a legacy label (of which only the text and its
    // font count), then the line flag before the print colour.
    const std::string label = Str("x") + std::string(7 * 4 + 4 * 16, '\0') + Str("ab") + I32(0) + Str("Arial") +
                              I32(12) + I32(0) + Bytes("00");
    // The first four numbers are x, y, height and width. Unlike version 3, this layout has no
    // spare value.
    const std::string v2Body = F64(1) + F64(2) + F64(3) + F64(4) + label + Bytes("00") + I32(clRed);
    const struct {
        const char* what;
        std::string bytes;
        std::function<void(Tfenzu&, int)> read;
        bool taken;
    } cases[] = {
        {"version 2", I32(2) + v2Body, [](Tfenzu& c, int h) { c.LoadFromFile(h); }, true},
        {"unversioned", v2Body, [](Tfenzu& c, int h) { c.LoadFromFileUnversioned(h); }, true},
        {"version 4 reads only its version", I32(4), [](Tfenzu& c, int h) { c.LoadFromFile(h); }, false},
    };
    for (const auto& c : cases) {
        Tfenzu cell;
        // Set beforehand because none of these records carries a spare value, so reading must
        // leave the 6 alone.
        cell.spare = 6;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes + I32(9), [&](int h) { c.read(cell, h); }, &left))
            << c.what;
        EXPECT_EQ(left, 4) << c.what;
        EXPECT_EQ(cell.spare, 6) << c.what;
        if (c.taken) {
            EXPECT_EQ(cell.position.y, 2.0) << c.what;
            EXPECT_EQ(cell.width, 4.0) << c.what;
            EXPECT_EQ(cell.text, "ab") << c.what;
            EXPECT_EQ(ConvertToStdString(cell.font.GetFont().Name), "Arial") << c.what;
            EXPECT_EQ(cell.font.GetFont().Size(), 12) << c.what;
            EXPECT_FALSE(cell.lineShown) << c.what;
            EXPECT_EQ(cell.printColor, clRed) << c.what;
        } else {
            // An unknown version must leave the cell as it was: a new one with the spare value 6.
            EXPECT_TRUE(cell.IsEqual([] {
                Tfenzu d;
                d.spare = 6;
                return d;
            }()))
                << c.what;
        }
    }

    // The unversioned column of the oldest files, and a column below version 2.
    Tfenzuarray old;
    // This layout starts directly with x, y, second size and width, here 5 to 8, then the count
    // and cells that have no version number either.
    EXPECT_FALSE(
        ReadBytes(F64(5) + F64(6) + F64(7) + F64(8) + I32(1) + v2Body, [&](int h) { old.LoadFromFileOld(h); }));
    EXPECT_EQ(old.position.x, 5.0);
    EXPECT_EQ(old.columnWidth, 8.0);
    ASSERT_EQ(old.GetCount(), 1);
    EXPECT_EQ(old.GetItem(0).text, "ab");
    Tfenzuarray low;
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        I32(1) + F64(5), [&](int h) { low.LoadFromFile(h); }, &left));
    // After the version number 1 the reader stops, so the eight bytes of the following double
    // remain and the column stays as new.
    EXPECT_EQ(left, 8);
    EXPECT_TRUE(low.IsEqual(Tfenzuarray()));
}

// Only four bytes follow the count, too few for even one cell. A negative count, a huge one and a
// plausible 2 must all make ReadBytes return true and leave the column empty, without a half-read
// cell.
TEST(NotesTable, DamagedCountsReadNoCells)
{
    const std::string head = I32(2) + F64(50) + F64(100) + F64(0) + F64(80);
    for (std::int32_t count : {-1, 1000, 2}) {
        Tfenzuarray column;
        EXPECT_TRUE(ReadBytes(head + I32(count) + I32(3), [&](int h) { column.LoadFromFile(h); })) << count;
        EXPECT_EQ(column.GetCount(), 0) << count;
    }
}
