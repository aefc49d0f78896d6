/*
 * Checks the rules of the resource grid without a window: loading and saving rows, committing
 * names and amounts, deleting rows and moving with the keys. Cells are addressed as column, then
 * row, with row 0 for the titles and columns 1 to 4 for name, amount, unit and mode. An edit is
 * begun on a cell and then committed, and a refusal is seen both in the unchanged cell and in the
 * recorded message. The tests make fresh grids, so no case depends on the rows of another.
 */
#include "dialogs/work/work_res_grid_ctr.h"

#include "core/record_io.h"
#include "platform/messagebox.h"
#include "resources/work_resources.h"
#include "wordbook/wordbook_access.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A material dictionary that knows the units of a few names.
class TUnitsOnly : public TNoWordbook {
public:
    // An unknown name gives an empty unit rather than an error, which leaves the unit cell of a
    // new row blank.
    std::string LookupUnit(const std::string& name) const override
    {
        auto it = units.find(name);
        return it == units.end() ? std::string() : it->second;
    }
    std::map<std::string, std::string> units{{ConvertToStdString(u"水泥"), ConvertToStdString(u"吨")}};
};

// Mode 1 is the daily amount and 0 the total. The number is fixed at "5", different from any name
// used, so a test can see that saving replaces it.
TWorkRes Row(const std::u16string& name, double amount, const std::u16string& unit, int mode)
{
    TRecSource record;
    record.Id = 5;
    record.NameSpec = ConvertToStdString(name);
    record.Number = "5";
    record.Unit = ConvertToStdString(unit);
    record.Amount = amount;
    TWorkRes row;
    row.SetFromRecSource(record, mode);
    return row;
}

// Encodes each UTF-16 unit by itself in one, two or three bytes, which is enough for the
// characters used here; surrogate pairs are not joined. For example U+6C34 becomes E6 B0 B4.
std::string Utf8(const UnicodeString& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

// Names the rows of a fresh grid through the name editor.
void Name(TGridWorkresCtr& grid, int row, const UnicodeString& text)
{
    // The commit has no row argument and relies on the cell opened here.
    grid.BeginEdit(TGridWorkresCtr::kNameColumn, row);
    grid.CommitName(text);
}

} // namespace

TEST(WorkResGrid, LoadsAndSavesTheTypedRows)
{
    TWorkReslist list;
    list.SetItems({Row(u"水泥", 2.5, u"吨", 0), Row(u"钢筋 Φ12", 1234.5, u"t", 1), Row(u"砂", -3, u"", 0)});
    // The minimum counts data rows and the title comes on top: three items with a minimum of 20
    // give 21 rows, while with a minimum of 2 the items win and give 3 + 1 = 4.
    for (const auto& [minimum, rows] : {std::pair{20, 21}, std::pair{2, 4}}) {
        TGridWorkresCtr grid;
        grid.LoadResList(list, minimum);
        EXPECT_EQ(grid.GetRowCount(), rows);
    }
    TGridWorkresCtr grid;
    grid.LoadResList(list, 20);
    EXPECT_EQ(grid.GetCell(1, 2), u"钢筋 Φ12");
    EXPECT_EQ(grid.GetCell(2, 2), u"1234.5");
    EXPECT_EQ(grid.GetCell(3, 2), u"t");
    EXPECT_EQ(grid.GetCell(4, 2), u"每天用量");
    EXPECT_EQ(grid.GetCell(4, 3), u"总量");
    EXPECT_EQ(grid.GetCell(2, 3), u"-3");

    // A blank row between resource rows is skipped; a mode other than the daily one saves as 0.
    grid.SetCell(1, 2, u"   ");
    grid.SetCell(4, 3, u"别的");
    TWorkReslist saved;
    grid.SaveResList(saved);
    // Blanking the name of row 2 drops that row although its amount and unit are still filled. The
    // items close up, so row 3 is saved as item 1.
    ASSERT_EQ(saved.GetItems().size(), 2u);
    EXPECT_EQ(saved.GetItems()[0].GetRecSource().NameSpec, ConvertToStdString(u"水泥"));
    // The number that was loaded, "5", is not kept: saving puts the name in its place.
    EXPECT_EQ(saved.GetItems()[0].GetRecSource().Number, ConvertToStdString(u"水泥"));
    EXPECT_DOUBLE_EQ(saved.GetItems()[0].GetRecSource().Amount, 2.5);
    EXPECT_EQ(saved.GetItems()[1].GetMeasureMode(), 0);
    EXPECT_DOUBLE_EQ(saved.GetItems()[1].GetRecSource().Amount, -3);

    // Loading what was saved gives the same rows back.
    TWorkReslist again;
    TGridWorkresCtr reloaded;
    reloaded.LoadResList(saved, 20);
    reloaded.SaveResList(again);
    EXPECT_TRUE(again.HasSameRows(saved));
}

TEST(WorkResGrid, ANewlyNamedRowGetsItsDefaultsOnce)
{
    // The grid is given the dictionary's address, so the dictionary is declared first and outlives
    // it.
    TUnitsOnly dictionary;
    TGridWorkresCtr grid(&dictionary);
    // The blanks are cut off before the dictionary is asked, otherwise the unit would not be
    // found.
    Name(grid, 1, u"  水泥 ");
    Name(grid, 2, u"木材");
    EXPECT_EQ(grid.GetCell(1, 1), u"水泥");
    const std::vector<std::pair<int, UnicodeString>> named{{2, u"0"}, {3, u"吨"}, {4, u"总量"}};
    for (const auto& [column, text] : named) EXPECT_EQ(grid.GetCell(column, 1), text) << column;
    EXPECT_EQ(grid.GetCell(3, 2), u"") << "a name the dictionary does not know";

    // A row already filled keeps its cells.
    grid.SetCell(2, 1, u"7");
    // All three cells now differ from the defaults, so committing the name again would show any
    // cell that was overwritten.
    grid.SetCell(3, 1, u"kg");
    grid.SetCell(4, 1, u"每天用量");
    Name(grid, 1, u"水泥");
    EXPECT_EQ(grid.GetCell(2, 1), u"7");
    EXPECT_EQ(grid.GetCell(3, 1), u"kg");
    EXPECT_EQ(grid.GetCell(4, 1), u"每天用量");
}

TEST(WorkResGrid, ANameAnotherRowHoldsIsRefused)
{
    TScriptedMessageBoxes boxes;
    TGridWorkresCtr grid;
    Name(grid, 2, u"水泥");
    Name(grid, 2, u" 水泥 ");
    EXPECT_TRUE(boxes.Messages().empty()) << "the row's own name is no duplicate";

    // Names are compared after trimming, so different blanks around the same name do not make it a
    // new one.
    Name(grid, 4, u" 水泥  ");
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{Utf8(u"编辑的资源重复！")});
    EXPECT_EQ(boxes.Messages()[0].Caption, u"提示");
    EXPECT_EQ(grid.GetCell(1, 4), u"");
    EXPECT_EQ(grid.GetCell(2, 4), u"") << "a refused name gets no defaults";

    // A named row renamed to a duplicate keeps its old name.
    Name(grid, 3, u"砂");
    Name(grid, 3, u"水泥");
    EXPECT_EQ(grid.GetCell(1, 3), u"砂");
}

TEST(WorkResGrid, AmountsMustBeNumbers)
{
    // A blank text counts as zero, and outer blanks are trimmed. Anything else must be a whole
    // number text: signs and points without a digit, a second point, a letter or a full-width stop
    // are refused.
    const struct {
        const char16_t* typed;
        bool accepted;
        const char16_t* cell;
    } cases[] = {
        {u"", true, u"0"},    {u"  ", true, u"0"},    {u"-0.5", true, u"-0.5"}, {u" 12.5 ", true, u"12.5"},
        {u".", false, u"3"},  {u"-.", false, u"3"},   {u"-", false, u"3"},      {u"1.2.3", false, u"3"},
        {u"1a", false, u"3"}, {u"1。5", false, u"3"},
    };
    for (const auto& c : cases) {
        TScriptedMessageBoxes boxes;
        TGridWorkresCtr grid;
        // The old amount is none of the accepted results, so a refused text is recognised by the 3
        // still standing in the cell.
        grid.SetCell(2, 1, u"3");
        grid.BeginEdit(2, 1);
        EXPECT_EQ(grid.CommitAmount(c.typed), c.accepted) << Utf8(c.typed);
        EXPECT_EQ(grid.GetCell(2, 1), c.cell) << Utf8(c.typed);
        if (c.accepted) {
            EXPECT_TRUE(boxes.Messages().empty());
        } else {
            ASSERT_EQ(boxes.Texts(), std::vector<std::string>{Utf8(u"请输入数字！")}) << Utf8(c.typed);
            EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
        }
    }
}

TEST(WorkResGrid, DeletingARowMovesTheRowsBelowUp)
{
    for (int answer : {IDYES, IDNO}) {
        TScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        TGridWorkresCtr grid;
        // Rows 1 to 7 are named B to H, so the current row 2 is the C that the question names.
        for (int row = 1; row < 8; ++row) grid.SetCell(1, row, UnicodeString(1, static_cast<char16_t>(u'A' + row)));
        // The current cell is in the amount column, yet the question must quote the name of the
        // row.
        grid.SetCurrent(2, 2);
        EXPECT_EQ(grid.DeleteCurrentRow(), answer == IDYES);
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{Utf8(u"真的要删除当前行，资源为‘C'吗？")});
        EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
        // The number of rows stays the same even after Yes: the rows below move up and the last
        // one becomes blank, which adds nothing to the joined names.
        EXPECT_EQ(grid.GetRowCount(), 8);
        const std::u16string expected = answer == IDYES ? u"BDEFGH" : u"BCDEFGH";
        std::u16string names;
        for (int row = 1; row < 8; ++row) names += grid.GetCell(1, row);
        EXPECT_EQ(names, expected);
    }
}

TEST(WorkResGrid, DictionaryEntriesSkipBlankRows)
{
    TGridWorkresCtr grid;
    grid.SetCell(1, 1, u"水泥");
    grid.SetCell(3, 1, u"吨");
    grid.SetCell(1, 2, u"  ");
    grid.SetCell(3, 2, u"kg");
    grid.SetCell(1, 4, u" 砂");
    std::vector<TWordbookField> entries;
    // Row 2 is left out despite its unit, because only the name decides. A name that is kept goes
    // out as it stands in the cell, with its leading blank, and a missing unit is passed on empty.
    grid.GetWordbookEntries(entries);
    const std::vector<TWordbookField> expected{{ConvertToStdString(u"水泥"), ConvertToStdString(u"吨"), ""},
                                               {ConvertToStdString(u" 砂"), "", ""}};
    EXPECT_EQ(entries, expected);
}

TEST(WorkResGrid, KeysMoveBetweenCells)
{
    // Start cell, key, caret at start, caret at end: the cell after the key, rows after it.
    const struct {
        // Tab and Enter go right and wrap from column 4 to the next row, adding one below the last
        // row: from row 7 they reach row 8 of 9. Left and Right leave the cell only with the caret
        // at that end, and stay put in column 1 or away from the ends.
        int column, row;
        TGridKey key;
        bool atStart, atEnd;
        bool moved;
        int toColumn, toRow, rows;
    } edits[] = {
        {1, 1, TGridKey::Tab, false, false, true, 2, 1, 8},    {4, 3, TGridKey::Enter, false, false, true, 1, 4, 8},
        {4, 7, TGridKey::Enter, false, false, true, 1, 8, 9},  {4, 7, TGridKey::Tab, false, false, true, 1, 8, 9},
        {2, 3, TGridKey::Left, true, false, true, 1, 3, 8},    {2, 3, TGridKey::Left, false, false, false, 2, 3, 8},
        {1, 3, TGridKey::Left, true, false, false, 1, 3, 8},   {2, 3, TGridKey::Right, false, true, true, 3, 3, 8},
        {2, 3, TGridKey::Right, false, false, false, 2, 3, 8}, {1, 1, TGridKey::Up, false, false, false, 1, 1, 8},
        {1, 2, TGridKey::Up, false, false, true, 1, 1, 8},     {1, 7, TGridKey::Down, false, false, true, 1, 8, 9},
        {1, 3, TGridKey::Down, false, false, true, 1, 4, 8},
    };
    // A fresh grid for each case starts at eight rows again, so an added row shows as nine.
    for (const auto& e : edits) {
        TGridWorkresCtr grid;
        grid.SetCurrent(e.column, e.row);
        EXPECT_EQ(grid.MoveForEditKey(e.key, e.atStart, e.atEnd), e.moved) << e.column << "," << e.row;
        EXPECT_EQ(grid.GetColumn(), e.toColumn) << e.column << "," << e.row << " key " << static_cast<int>(e.key);
        EXPECT_EQ(grid.GetRow(), e.toRow) << e.column << "," << e.row << " key " << static_cast<int>(e.key);
        EXPECT_EQ(grid.GetRowCount(), e.rows);
    }

    const struct {
        // Column 4 ignores the caret and consumes its keys even when nothing moves, as with Right
        // in the last column or Up in row 1; Tab is the exception, moving on but left unconsumed.
        // In column 3 only Enter is consumed, and the arrows follow the caret as in the table
        // above.
        int column, row;
        TGridKey key;
        bool atStart, atEnd;
        bool consumed;
        int toColumn, toRow;
    } choices[] = {
        {3, 2, TGridKey::Enter, false, false, true, 4, 2},  {4, 2, TGridKey::Tab, false, false, false, 1, 3},
        {3, 2, TGridKey::Left, true, false, false, 2, 2},   {3, 2, TGridKey::Left, false, false, false, 3, 2},
        {4, 2, TGridKey::Left, false, false, true, 3, 2},   {3, 2, TGridKey::Right, false, true, false, 4, 2},
        {4, 2, TGridKey::Right, false, true, true, 4, 2},   {4, 2, TGridKey::Up, false, false, true, 4, 1},
        {4, 1, TGridKey::Up, false, false, true, 4, 1},     {4, 2, TGridKey::Down, false, false, true, 4, 3},
        {3, 2, TGridKey::Other, false, false, false, 3, 2}, {4, 2, TGridKey::Other, false, false, true, 4, 2},
    };
    for (const auto& c : choices) {
        TGridWorkresCtr grid;
        grid.SetCurrent(c.column, c.row);
        // The move and the consumed flag are checked separately, since a key can move the cell and
        // still be reported as not consumed.
        bool consumed = false;
        grid.MoveForChoiceKey(c.key, c.atStart, c.atEnd, consumed);
        EXPECT_EQ(consumed, c.consumed) << c.column << " key " << static_cast<int>(c.key);
        EXPECT_EQ(grid.GetColumn(), c.toColumn) << c.column << " key " << static_cast<int>(c.key);
        EXPECT_EQ(grid.GetRow(), c.toRow) << c.column << " key " << static_cast<int>(c.key);
    }
}
