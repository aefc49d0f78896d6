// The Access import on database files: the test writer's files read back by
// mdbtools' own programs, and a bill read through the library giving the same
// tree as the same tables given in code.
#include "budget_fixtures.h"
#include "jet4_writer.h"

#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <optional>

using namespace budgetfixture;
using jet4::TColumnType;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The output of a program run with an argument list (no shell), or none when
// the program is not installed.
std::optional<std::string> RunProgram(const QString& program, const QStringList& arguments)
{
    // A missing program is told apart from one that ran and wrote nothing, so that the caller can
    // skip the test instead of failing it.
    if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // The wait ends after 30 seconds at the latest. The exit status is not looked at: a program
    // that failed gives whatever it wrote until then, and the comparison of the texts shows the
    // failure.
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

// The cells follow the columns of BillTable: parent code, own code, name, unit, quantity. The last
// row names a parent 9 that no record has, so the file must hold it but the tree must not.
const Rows kBill = {{"0", "1", "土方工程", "", "0"},   {"1", "2", "挖土方", "m3", "120.5"},
                    {"1", "3", "回填", "m3", "80"},    {"0", "4", "基础工程", "", ""},
                    {"4", "5", "垫层", "m3", "12.25"}, {"9", "6", "孤立", "", "1"}};
// The cells are item code, resource code, amount and kind. The row of item 1 belongs to a section
// whose children have uses of their own, and the code 99 has no price, so both special paths of
// the import are taken.
const Rows kConsumption = {{"2", "01", "3.5", "1"}, {"2", "02", "1.25", ""}, {"3", "01", "2", ""},
                           {"5", "0", "7", "3"},    {"1", "03", "9", ""},    {"5", "99", "1", ""}};
// The longer code 0102 stands before 01 on purpose: a price is found by the first code that begins
// with the one sought, so both 01 and 0 get this first row. The order of the rows matters to the
// result.
const Rows kPrices = {{"0102", "普工甲", "工日", "35", "A"},
                      {"01", "普工", "工日", "30", "A"},
                      {"02", "水泥", "t", "300.5", "B"},
                      {"03", "搅拌机", "台班", "120", "C"}};

// The columns stand in the order of the cells in the rows. Tests may change the returned table
// before it is written, as the one for the missing column does.
jet4::TTable BillTable(const Rows& rows)
{
    return {"工程量清单计价表",
            {{"FID", TColumnType::Integer32},
             {"DM", TColumnType::Integer32},
             {"XMM", TColumnType::Text},
             {"DW", TColumnType::Text},
             {"SL", TColumnType::Double}},
            rows};
}
jet4::TTable ConsumptionTable(const Rows& rows)
{
    return {"清单项工料机耗量表",
            {{"DM", TColumnType::Integer32},
             {"CLH", TColumnType::Text},
             {"HJXHL", TColumnType::Double},
             {"GLJZC", TColumnType::Integer32}},
            rows};
}
// GLJZC is a text here but an integer in the consumption table. The two columns share a name and
// not a type, so both ways of reading a cell are tried.
jet4::TTable PriceTable(const Rows& rows)
{
    return {"工料机价格表",
            {{"CLH", TColumnType::Text},
             {"CLM", TColumnType::Text},
             {"DW", TColumnType::Text},
             {"DJ", TColumnType::Double},
             {"GLJZC", TColumnType::Text}},
            rows};
}

// Every node's caption, code, quantity, unit and uses, in tree order.
std::vector<std::string> Dump(const TBudgetTree& tree)
{
    // The first line is the shape of the whole tree, because the lines of the nodes do not tell
    // where a node hangs. The loop starts at 1 to leave out the root.
    std::vector<std::string> lines{Shape(tree)};
    for (int i = 1; i < tree.Count(); ++i) {
        const Tworkdata& d = *tree.Data(i);
        std::string line = platform::GbkToUtf8(d.GetName()) + "|" + d.budgetCategory.str() + "|" +
                           std::to_string(d.quantity) + "|" + platform::GbkToUtf8(d.quantityUnit);
        for (const std::string& use : Uses(tree, i)) line += "|" + use;
        // Uses gives neither unit nor price, so they are added after it; otherwise a wrong price
        // in the file import would go unnoticed.
        for (const Trecsource& u : d.resourceUses)
            line += "|" + platform::GbkToUtf8(u.Unit) + "@" + std::to_string(u.UnitPrice);
        lines.push_back(line);
    }
    return lines;
}

// Checks the test writer against an outside reader first. The other tests here read its files with
// the import itself, and an error shared by writer and import would not show there.
TEST(Jet4Writer, ItsFilesReadBackWithMdbTools)
{
    testsupport::TempDir dir;
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed texts" : "plain texts");
        const std::string path = dir.File("b.mdb");
        ASSERT_TRUE(jet4::WriteDatabase(path, {BillTable(kBill), PriceTable(kPrices)}, compressed));
        const auto tables = RunProgram("mdb-tables", {"-1", QString::fromStdString(path)});
        // Skipping leaves the whole test at once, so the second way of storing texts is not tried
        // either.
        if (!tables) GTEST_SKIP() << "mdbtools' programs are not installed";
        EXPECT_EQ(*tables, "工程量清单计价表\n工料机价格表\n");
        const auto bill = RunProgram("mdb-export", {QString::fromStdString(path), QStringLiteral("工程量清单计价表")});
        // Cells given as empty texts come back as nothing between the commas, without quotes and
        // not as 0: they are stored as missing values. The export keeps the orphan row, as it
        // knows nothing of parent codes.
        EXPECT_EQ(*bill, "FID,DM,XMM,DW,SL\n"
                         "0,1,\"土方工程\",,0\n"
                         "1,2,\"挖土方\",\"m3\",120.5\n"
                         "1,3,\"回填\",\"m3\",80\n"
                         "0,4,\"基础工程\",,\n"
                         "4,5,\"垫层\",\"m3\",12.25\n"
                         "9,6,\"孤立\",,1\n");
    }
}

// One tree serves a whole test, so a load that succeeds has to replace what an earlier one left,
// and one that fails has to leave it.
class BudgetMdbFile : public ::testing::Test {
protected:
    TScriptedMessageBoxes boxes;
    TRecordingHost host;
    TBudgetTree tree;
    testsupport::TempDir dir;
};

// The same rows go in twice, once as tables in memory and once through a file, and both trees must
// agree in every value that Dump writes.
TEST_F(BudgetMdbFile, ABillReadFromItsFileGivesTheTreeOfTheSameTablesInMemory)
{
    TBudgetTree expected;
    YusuanDbf.FillMdbTree(expected, Table({"FID", "DM", "XMM", "DW", "SL"}, kBill),
                          Table({"DM", "CLH", "HJXHL", "GLJZC"}, kConsumption),
                          Table({"CLH", "CLM", "DW", "DJ", "GLJZC"}, kPrices), host);
    // Makes sure that the tree to compare with is really filled; two empty trees would agree as
    // well.
    ASSERT_EQ(Shape(expected), "土方工程(挖土方,回填),基础工程(垫层)");
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed texts" : "plain texts");
        const std::string path = dir.File("budget.mdb");
        ASSERT_TRUE(jet4::WriteDatabase(path, {BillTable(kBill), ConsumptionTable(kConsumption), PriceTable(kPrices)},
                                        compressed));
        YusuanDbf.LoadMdbTree(path, tree, host);
        EXPECT_EQ(Dump(tree), Dump(expected));
        EXPECT_EQ(boxes.Texts().back(), "数据读入完成！");
    }
}

TEST_F(BudgetMdbFile, AMissingTableOrColumnLeavesTheTreeAsItWas)
{
    const std::string path = dir.File("budget.mdb");
    ASSERT_TRUE(jet4::WriteDatabase(path, {BillTable(kBill), ConsumptionTable(kConsumption), PriceTable(kPrices)}));
    YusuanDbf.LoadMdbTree(path, tree, host);
    const std::vector<std::string> before = Dump(tree);

    // The row has four cells because the quantity column is taken off the end in the next
    // statement, which leaves four columns. Its name differs from all others, so it would show in
    // the dump if it got into the tree.
    jet4::TTable noQuantity = BillTable({{"0", "1", "新", ""}});
    noQuantity.columns.pop_back();
    // The first file lacks the price table altogether; the second has all three tables, but a bill
    // without SL.
    const std::vector<std::vector<jet4::TTable>> files = {
        {BillTable(kBill), ConsumptionTable(kConsumption)},
        {noQuantity, ConsumptionTable(kConsumption), PriceTable(kPrices)},
    };
    for (const auto& tables : files) {
        ASSERT_TRUE(jet4::WriteDatabase(path, tables));
        YusuanDbf.LoadMdbTree(path, tree, host);
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
        EXPECT_EQ(Dump(tree), before);
    }
}

// Calls the reader below the import directly. The second row is all empty and must still count as
// a record, with the number 0 and empty texts in its cells.
TEST_F(BudgetMdbFile, TheReaderGivesNumbersAndTextsOfTheFile)
{
    const std::string path = dir.File("values.mdb");
    ASSERT_TRUE(jet4::WriteDatabase(path, {PriceTable({{"01", "普工", "", "35.25", "A"}, {"", "", "", "", ""}})}));
    std::vector<TBudgetTable> tables;
    ASSERT_TRUE(ReadAccessTables(path, {"工料机价格表"}, tables));
    const TBudgetTable& t = tables[0];
    EXPECT_EQ(t.columns, (std::vector<std::string>{"CLH", "CLM", "DW", "DJ", "GLJZC"}));
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_EQ(platform::GbkToUtf8(t.Cell(0, 1).text), "普工");
    EXPECT_EQ(t.Cell(0, 3).number, 35.25);
    EXPECT_EQ(t.Cell(1, 3).number, 0);
    EXPECT_EQ(t.Cell(1, 0).text, "");
    // One table that is not in the file makes the whole call fail, even though the other one is
    // there.
    EXPECT_FALSE(ReadAccessTables(path, {"工料机价格表", "清单项工料机耗量表"}, tables));
    EXPECT_FALSE(ReadAccessTables(dir.File("none.mdb"), {"工料机价格表"}, tables));
}

// Each case must end in the message and an untouched tree. No good file is loaded before, so the
// tree has to stay without even a root.
TEST_F(BudgetMdbFile, DamagedFilesAreRefusedWithoutACrash)
{
    const std::string path = dir.File("damaged.mdb");
    ASSERT_TRUE(jet4::WriteDatabase(path, {BillTable(kBill), ConsumptionTable(kConsumption), PriceTable(kPrices)}));
    const std::string good = testsupport::ReadAll(path);
    constexpr std::size_t kPage = 4096;
    // The writer puts the catalog's definition on page 2 and its maps on page 3.
    auto emptyMap = [&](std::size_t definitionPage) {
        std::string bytes = good;
        const std::size_t mapPage = definitionPage + 1;
        // The usage map is row 1 of the map page, made empty.
        bytes[definitionPage * kPage + 55] = 1;
        // Row 1 gets the same start as row 0. Rows are filled in from the end of the page, each
        // ending where the one before it starts, so no bytes are left for row 1.
        bytes[mapPage * kPage + 16] = bytes[mapPage * kPage + 14];
        bytes[mapPage * kPage + 17] = bytes[mapPage * kPage + 15];
        return bytes;
    };
    const std::string cases[] = {
        emptyMap(2),                     // the catalog's
        emptyMap(5),                     // the bill table's, after the catalog's three pages
        good.substr(0, 3 * kPage + 100), // cut in the catalog's maps
        std::string(good.size(), '\0'),  // no database
    };
    for (const std::string& bytes : cases) {
        testsupport::WriteAll(path, bytes);
        YusuanDbf.LoadMdbTree(path, tree, host);
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
        EXPECT_TRUE(tree.IsEmpty());
    }
}

} // namespace
