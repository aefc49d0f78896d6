// The budget samples beside the program: a small dBase table and a small
// Access database, written by the tests' generators. They must read as the
// budget they hold; PERTPLAN_WRITE_SAMPLES=1 writes them anew into data/Sample.
#include "budget_fixtures.h"
#include "jet4_writer.h"

#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace budgetfixture;
using jet4::TColumnType;

namespace {

// Row order carries the tree: a row starting with 1 or 2 opens a heading at that depth, a 0 row is
// a work item under the latest heading, and the A, B and C rows after it are what that item uses.
// 垫层 is a 2 after the 1 of 基础工程, so it lands inside that heading, and C15混凝土垫层 lands inside 垫层.
// Moving a row changes the shape the test expects.
const std::vector<TDbfRow> kDbaseBudget = {
    {"1", "", "土方工程", "", "", ""},
    {"0", "", "平整场地", "m2", "", "1200"},
    {"A", "00001", "普工", "工日", "42", "36"},
    {"C", "J0012", "推土机", "台班", "680", "2.5"},
    {"0", "", "挖基坑土方", "m3", "", "860"},
    {"A", "00001", "普工", "工日", "42", "120"},
    {"C", "J0031", "挖掘机", "台班", "920", "4"},
    {"1", "", "基础工程", "", "", ""},
    {"2", "", "垫层", "", "", ""},
    {"0", "", "C15混凝土垫层", "m3", "", "48"},
    {"A", "00001", "普工", "工日", "42", "30"},
    {"B", "C0101", "水泥", "t", "380", "12.5"},
    {"B", "C0203", "中砂", "m3", "85", "24"},
    {"2", "", "独立基础", "", "", ""},
    {"0", "", "C30混凝土独立基础", "m3", "", "156"},
    {"A", "00002", "技工", "工日", "65", "90"},
    {"B", "C0102", "水泥", "t", "380", "62"},
    {"B", "C0301", "钢筋", "t", "4200", "9.6"},
    {"C", "J0050", "混凝土搅拌机", "台班", "210", "8"},
    {"1", "", "主体结构", "", "", ""},
    {"0", "", "框架柱", "m3", "", "210"},
    {"A", "00002", "技工", "工日", "65", "150"},
    {"B", "C0301", "钢筋", "t", "4200", "32"},
};

// Here numbers, not row order, make the tree: FID holds the DM of the parent, and 0 marks a
// top-level entry, so 框架柱 with FID 7 belongs to 主体结构. The usage table points to its item by DM and
// to the price table by CLH; every CLH used has a price row. An empty DW, as the headings have, is
// stored as a null.
std::vector<jet4::TTable> AccessBudget()
{
    return {{"工程量清单计价表",
             {{"FID", TColumnType::Integer32},
              {"DM", TColumnType::Integer32},
              {"XMM", TColumnType::Text},
              {"DW", TColumnType::Text},
              {"SL", TColumnType::Double}},
             {{"0", "1", "土方工程", "", "0"},
              {"1", "2", "平整场地", "m2", "1200"},
              {"1", "3", "挖基坑土方", "m3", "860"},
              {"0", "4", "基础工程", "", "0"},
              {"4", "5", "C15混凝土垫层", "m3", "48"},
              {"4", "6", "C30混凝土独立基础", "m3", "156"},
              {"0", "7", "主体结构", "", "0"},
              {"7", "8", "框架柱", "m3", "210"},
              {"7", "9", "现浇楼板", "m3", "380"}}},
            {"清单项工料机耗量表",
             {{"DM", TColumnType::Integer32},
              {"CLH", TColumnType::Text},
              {"HJXHL", TColumnType::Double},
              {"GLJZC", TColumnType::Integer32}},
             {{"2", "00001", "36", "1"},
              {"2", "J0012", "2.5", "3"},
              {"3", "00001", "120", "1"},
              {"3", "J0031", "4", "3"},
              {"5", "00001", "30", "1"},
              {"5", "C0101", "12.5", "2"},
              {"5", "C0203", "24", "2"},
              {"6", "00002", "90", "1"},
              {"6", "C0101", "62", "2"},
              {"6", "C0301", "9.6", "2"},
              {"6", "J0050", "8", "3"},
              {"8", "00002", "150", "1"},
              {"8", "C0301", "32", "2"},
              {"9", "00002", "260", "1"},
              {"9", "C0301", "41", "2"},
              {"9", "C0101", "95", "2"}}},
            {"工料机价格表",
             {{"CLH", TColumnType::Text},
              {"CLM", TColumnType::Text},
              {"DW", TColumnType::Text},
              {"DJ", TColumnType::Double},
              {"GLJZC", TColumnType::Text}},
             {{"00001", "普工", "工日", "42", "A"},
              {"00002", "技工", "工日", "65", "A"},
              {"C0101", "水泥", "t", "380", "B"},
              {"C0203", "中砂", "m3", "85", "B"},
              {"C0301", "钢筋", "t", "4200", "B"},
              {"J0012", "推土机", "台班", "680", "C"},
              {"J0031", "挖掘机", "台班", "920", "C"},
              {"J0050", "混凝土搅拌机", "台班", "210", "C"}}}};
}

TEST(BudgetSamples, AreWhatTheGeneratorsWriteAndReadAsTheirBudget)
{
    testsupport::TempDir dir;
    const std::string dbf = dir.File("budget-sample.dbf");
    const std::string mdb = dir.File("budget-sample.mdb");
    WriteDbf(dbf, kDbaseBudget);
    // A false result means a row did not fit in a page or the file could not be written. Stopping
    // here keeps such a file from being copied over the sample below.
    ASSERT_TRUE(jet4::WriteDatabase(mdb, AccessBudget()));
    // Runs before the comparison, so a run with the variable set compares against the files it has
    // just put there.
    if (std::getenv("PERTPLAN_WRITE_SAMPLES")) {
        testsupport::WriteAll(testsupport::SampleFolder() + "/budget-sample.dbf", testsupport::ReadAll(dbf));
        testsupport::WriteAll(testsupport::SampleFolder() + "/budget-sample.mdb", testsupport::ReadAll(mdb));
    }
    // The comparison is byte for byte, so a change to the rows above or to a generator's output
    // calls for new samples.
    for (const std::string& path : {dbf, mdb}) {
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(testsupport::ReadAll(testsupport::SampleFolder() + "/" + name), testsupport::ReadAll(path))
            << name << " differs from what the generator writes";
    }

    TScriptedMessageBoxes boxes;
    TRecordingHost host;
    TBudgetTree tree;
    TYusuanDbf importer;
    // FileName takes the path in GBK, while LoadMdbTree below is given its path unconverted.
    importer.FileName = platform::Utf8ToGbk(testsupport::SampleFolder() + "/budget-sample.dbf");
    const auto table = importer.OpenDbfTable();
    ASSERT_TRUE(importer.LoadDbfTree(table.get(), tree, host));
    EXPECT_EQ(Shape(tree), "土方工程(平整场地,挖基坑土方),基础工程(垫层(C15混凝土垫层),独立基础(C30混凝土独立基础)),"
                           "主体结构(框架柱)");
    // The tree still holds the dBase budget at this point. The shape expected next has no 垫层
    // heading left, so loading replaces the contents instead of adding to them.
    importer.LoadMdbTree(testsupport::SampleFolder() + "/budget-sample.mdb", tree, host);
    EXPECT_EQ(Shape(tree), "土方工程(平整场地,挖基坑土方),基础工程(C15混凝土垫层,C30混凝土独立基础),"
                           "主体结构(框架柱,现浇楼板)");
    // Quantities are summed over the items below the heading, one entry per code in order of first
    // use: 00002 gives 150 + 260 = 410 and C0301 gives 32 + 41 = 73.
    EXPECT_EQ(
        Uses(tree, Find(tree, "主体结构")),
        (std::vector<std::string>{"00002:技工:人力资源:410", "C0301:钢筋:材料资源:73", "C0101:水泥:材料资源:95"}));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"数据读入完成！", "数据读入完成！"}));
}

} // namespace
