// The usage table written as a workbook and read back by an independent
// reader: every header text with its merged block, every amount as a number,
// widths and heights; Chinese texts survive; a save that cannot be written
// reports it and leaves nothing behind.
#include "core/number_format.h"
#include "core/zktime.h"
#include "platform/text.h"
#include "resources/usage_table.h"
#include "tests/file/plan_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/workbook_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace filetest;

namespace {

// Turns a row and column counted from 0 into a sheet name such as "A1". Column letters have no
// zero digit, so 1 is taken off before each division by 26: column 25 gives "Z", and column 26
// starts with c = 27, puts down "A", goes on with c = 1 and puts another "A" before it.
std::string Cell(int row, int column)
{
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string ColumnLetters(int column)
{
    // Row 0 is written as the single digit 1, so dropping one character leaves just the letters. A
    // row number of two digits would leave one behind.
    const std::string cell = Cell(0, column);
    return cell.substr(0, cell.size() - 1);
}

// "基础开挖" uses 2 m3 of concrete a day for 5 days, "钢筋绑扎" 1.25 t of steel
// a day for 4 days after it.
void BuildPlan(Tpertgra& plan)
{
    plan.SetProjectStartSeconds(kStart);
    Net net(plan, 3);
    Tedge* dig = net.Work(0, 1, 5.0, platform::Utf8ToGbk("基础开挖"));
    Tedge* steel = net.Work(1, 2, 4.0, platform::Utf8ToGbk("钢筋绑扎"));
    plan.RenumberAndRecalculate();
    TWorkRes concrete = ResourceRow(platform::Utf8ToGbk("混凝土C30"), 2.0, 1);
    // Replaces the unit that ResourceRow set, so that the two resources differ in their unit too.
    concrete.GetRecSource().Unit = "m3";
    GiveResources(plan, dig, {concrete});
    GiveResources(plan, steel, {ResourceRow(platform::Utf8ToGbk("钢筋"), 1.25, 1)});
}

} // namespace

TEST(UsageWorkbook, ReadsBackCellByCell)
{
    Tpertgra plan;
    BuildPlan(plan);
    const TDateTime day0 = SecondsToDateTime(kStart);
    // Between them the cases use the four modes and the four settings of the total and sum
    // columns. The month and year ranges run on into 2025, so their headers hold more than one
    // year.
    const TUsageOptions cases[] = {
        {kUsageByDay, day0 + 0.5, day0 + 8.0, true, true},
        {kUsageByMonth, day0, EncodeDate(2025, 2, 10), true, false},
        {kUsageByYear, day0, EncodeDate(2026, 1, 1), false, false},
        {kUsageByRange, day0, day0 + 9.0, false, true},
    };
    for (const TUsageOptions& options : cases) {
        const TUsageTable table = BuildUsageTable(plan, options);
        testsupport::TempDir dir;
        // The Chinese file name checks that the path, and not just the cell texts, gets through
        // the save and the read.
        const std::string path = dir.File("资源计划.xlsx");
        ASSERT_TRUE(SaveUsageTable(table, path)) << options.Mode;
        const testsupport::TWorkbookContents book = testsupport::ReadWorkbook(path);
        ASSERT_TRUE(book.Read) << options.Mode;
        EXPECT_EQ(book.SheetTitle, "资源用量");

        std::size_t merged = 0;
        for (const TUsageHeaderCell& head : table.Header) {
            const std::string at = Cell(head.Row, head.Column);
            // A header cell without text, such as the one over the row numbers, is not looked up,
            // because at() throws for a cell the reader did not record.
            if (!head.Text.empty()) {
                EXPECT_EQ(book.Texts.at(at), platform::GbkToUtf8(head.Text)) << at;
            }
            if (head.RowSpan > 1 || head.ColumnSpan > 1) {
                ++merged;
                // A block is named by its first and last cell, both included, hence the - 1: the
                // cell at row 0, column 0 that spans two rows gives "A1:A2".
                const std::string block =
                    at + ":" + Cell(head.Row + head.RowSpan - 1, head.Column + head.ColumnSpan - 1);
                EXPECT_EQ(book.Merged.count(block), 1u) << block;
            }
        }
        // Each expected block was found above, so equal counts mean that the sheet has no further
        // merged blocks.
        EXPECT_EQ(book.Merged.size(), merged) << options.Mode;
        for (std::size_t i = 0; i < table.Body.size(); ++i)
            for (std::size_t c = 0; c < table.Body[i].size(); ++c) {
                // The body starts below the two header rows, so its first row is sheet row 3.
                const std::string at = Cell(2 + static_cast<int>(i), static_cast<int>(c));
                const std::string& text = table.Body[i][c];
                // Name and unit are stored as text; the other columns, the row number among them,
                // must be stored as numbers.
                if (c == 1 || c == 2) {
                    EXPECT_EQ(book.Texts.at(at), platform::GbkToUtf8(text)) << at;
                } else {
                    ASSERT_EQ(book.Numbers.count(at), 1u) << at << " " << text;
                    double value = 0.0;
                    // The table keeps amounts as text, so the sheet's number is compared with the
                    // value that text stands for.
                    ASSERT_TRUE(ParseDecimal(text, value)) << text;
                    EXPECT_DOUBLE_EQ(book.Numbers.at(at), value) << at;
                }
            }
        for (int c = 0; c < table.ColumnCount(); ++c) {
            // A stored width counts characters of 7 pixels.
            const double pixels = book.Widths.at(ColumnLetters(c)) * 7.0;
            // The tolerance of one pixel leaves room for a rounded width: 64 pixels held as 9.14
            // characters come back as 63.98.
            EXPECT_NEAR(pixels, table.ColumnWidths[static_cast<std::size_t>(c)], 1.0) << ColumnLetters(c);
        }
        // The reader's heights are keyed by sheet row, counted from 1.
        for (int r = 1; r <= table.RowCount(); ++r) EXPECT_DOUBLE_EQ(book.Heights.at(r), 17.25) << r;
    }
}

TEST(UsageWorkbook, AmountsKeepTheirValues)
{
    Tpertgra plan;
    BuildPlan(plan);
    const TDateTime day0 = SecondsToDateTime(kStart);
    const TUsageTable table = BuildUsageTable(plan, {kUsageByDay, day0, day0 + 10.0, true, false});
    testsupport::TempDir dir;
    ASSERT_TRUE(SaveUsageTable(table, dir.File("t.xlsx")));
    const testsupport::TWorkbookContents book = testsupport::ReadWorkbook(dir.File("t.xlsx"));
    // Row 3 is the concrete and row 4 the steel. Column D holds the totals, 5 days at 2 and 4 days
    // at 1.25, and the ten days follow from E to N. Concrete ends with its fifth day in I, steel
    // starts in J and ends in M, so J3 and N4 are 0.
    const struct {
        const char* cell;
        double value;
    } cases[] = {{"A3", 1}, {"A4", 2}, {"D3", 10}, {"D4", 5}, {"E3", 2}, {"I3", 2}, {"J3", 0}, {"J4", 1.25}, {"N4", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(book.Numbers.at(c.cell), c.value) << c.cell;
    EXPECT_EQ(book.Texts.at("B3"), "混凝土C30");
    EXPECT_EQ(book.Texts.at("C3"), "m3");
    EXPECT_EQ(book.Texts.at("E1"), "2024年3月");
}

TEST(UsageWorkbook, ASaveThatCannotBeWrittenLeavesNothing)
{
    Tpertgra plan;
    BuildPlan(plan);
    const TUsageTable table =
        BuildUsageTable(plan, {kUsageByMonth, SecondsToDateTime(kStart), SecondsToDateTime(kStart) + 9.0, true, false});
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.File("plain-file"), "x");
    std::filesystem::create_directories(dir.File("a-folder"));
    const std::string cases[] = {
        dir.File("missing-folder/usage.xlsx"), // the folder does not exist
        dir.File("plain-file/usage.xlsx"),     // a file where a folder should be
        dir.File("a-folder"),                  // a folder where the file should be
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(SaveUsageTable(table, path)) << path;
        // The last case is a folder before and after the save, so the check asks for a regular
        // file and not for mere existence.
        EXPECT_FALSE(std::filesystem::is_regular_file(path)) << path;
    }
    std::size_t left = 0;
    // Counts files under any name in the whole temporary folder, so a half-written file left
    // beside the target would show as well. Folders add 0.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) left += entry.is_regular_file();
    EXPECT_EQ(left, 1u) << "only the plain file stays";
}
