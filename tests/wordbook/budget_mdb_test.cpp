// The budget import from the tables of an Access database, on tables given in
// code: the tree by parent codes, the resource uses from the consumption and
// price tables, the sums of a section's children and the tables that lack a
// column.
#include "budget_fixtures.h"

#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

using namespace budgetfixture;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;

// The three tables are members, so that a test can replace one or two of them and call Run again
// with the rest unchanged.
class BudgetMdb : public ::testing::Test {
protected:
    // Gives the tables their full set of columns, the optional GLJZC included. Tables left out are
    // empty but do have their columns, so they never count as unreadable.
    void Fill(const Rows& billRows, const Rows& consumptionRows = {}, const Rows& priceRows = {})
    {
        bill = Table({"FID", "DM", "XMM", "DW", "SL"}, billRows);
        consumption = Table({"DM", "CLH", "HJXHL", "GLJZC"}, consumptionRows);
        price = Table({"CLH", "CLM", "DW", "DJ", "GLJZC"}, priceRows);
        Run();
    }
    void Run() { YusuanDbf.FillMdbTree(tree, bill, consumption, price, host); }

    TScriptedMessageBoxes boxes;
    TRecordingHost host;
    TBudgetTree tree;
    TBudgetTable bill, consumption, price;
};

// The last price has no letter, which gives a use with number and name but without a type.
const Rows kPrices = {{"01", "普工", "工日", "35", "A"},
                      {"02", "水泥", "t", "300", "B"},
                      {"03", "搅拌机", "台班", "120.5", "C"},
                      {"04", "砂", "m3", "60", ""}};

// The tree comes from the codes and not from the order or nesting of the rows: each record names
// its parent's code in the first cell. The orphan names code 7, which no record has, and it is
// dropped without making the import fail.
TEST_F(BudgetMdb, ParentCodesMakeTheTreeAndOrphansAreLeftOut)
{
    Fill({{"0", "1", "S1", "", "0"},
          {"1", "2", "I1", "m3", "10"},
          {"7", "9", "Orphan", "", "0"},
          {"1", "3", "S2", "", "0"},
          {"3", "4", "I2", "", "0"},
          {"0", "5", "I3", "", "0"},
          {"", "6", "I4", "", "0"}},
         {}, kPrices);
    // Records with the parent code 0 or none are the top level.
    EXPECT_EQ(Shape(tree), "S1(I1,S2(I2)),I3,I4");
    const Tworkdata& i1 = *tree.Data(Find(tree, "I1"));
    EXPECT_EQ(i1.budgetCategory.str(), "1");
    EXPECT_EQ(i1.quantity, 10);
    EXPECT_EQ(i1.quantityUnit.str(), "m3");
    EXPECT_EQ(boxes.Texts(), Strings{"数据读入完成！"});
    EXPECT_EQ(host.maximum, 7);
    // One step per record of the top-level pass and one per item below the top.
    EXPECT_EQ(host.position, 7 + 3);
    EXPECT_EQ(host.ends, 1);
}

TEST_F(BudgetMdb, AnItemHasItsOwnConsumptionRowsWithTheirPrices)
{
    // The bill has no item 2, so the second consumption row is used nowhere. The quantity of 10 is
    // there to show that the amount of 5 does not become 50.
    Fill({{"0", "1", "I1", "", "10"}},
         {{"1", "01", "5", ""},
          {"2", "02", "9", ""},
          {"1", "02", "1.5", ""},
          {"1", "01", "2", ""},
          {"1", "99", "4", ""}},
         kPrices);
    // Amounts are not scaled by the quantity; a code twice stays twice; a code
    // without a price gives a use without number, name and unit.
    EXPECT_EQ(Uses(tree, Find(tree, "I1")),
              (Strings{"01:普工:人力资源:5", "02:水泥:材料资源:1.5", "01:普工:人力资源:2", ":::4"}));
    const Trecsource& use = tree.Data(Find(tree, "I1"))->resourceUses[0];
    EXPECT_EQ(platform::GbkToUtf8(use.Unit), "工日");
    EXPECT_FLOAT_EQ(use.UnitPrice, 35.f);
    EXPECT_EQ(tree.Data(Find(tree, "I1"))->resourceUses[3].UnitPrice, 0.f);
}

// The sought code only has to be the beginning of a price's code, and the first such row in table
// order wins. So 01 finds 0102 although a row with exactly 01 follows, and 010 and 0 find it as
// well.
TEST_F(BudgetMdb, APriceIsFoundByTheFirstCodeThatBeginsWithTheCode)
{
    Fill({{"0", "1", "I1", "", "0"}}, {{"1", "01", "1", ""}, {"1", "010", "1", ""}, {"1", "0", "1", ""}},
         {{"0102", "长", "", "1", ""}, {"01", "短", "", "2", ""}, {"0", "零", "", "3", ""}});
    EXPECT_EQ(Uses(tree, Find(tree, "I1")), (Strings{"0102:长::1", "0102:长::1", "0102:长::1"}));
}

// The consumption code decides when it is 1, 2 or 3, whatever the letter says; 0 or an empty cell
// leaves it to the letter. The letter must be a single capital A, B or C, so b and AB give no
// type.
TEST_F(BudgetMdb, KindsComeFromTheConsumptionCodeOverThePriceLetter)
{
    struct Case {
        const char* code;   // consumption "GLJZC"
        const char* letter; // price "GLJZC"
        const char* type;
    };
    const Case cases[] = {{"2", "A", "材料资源"}, {"0", "A", "人力资源"}, {"", "C", "机具资源"}, {"3", "", "机具资源"},
                          {"1", "b", "人力资源"}, {"4", "b", ""},         {"0", "AB", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.letter);
        Fill({{"0", "1", "I", "", "0"}}, {{"1", "01", "1", c.code}}, {{"01", "n", "", "1", c.letter}});
        EXPECT_EQ(Uses(tree, Find(tree, "I")), Strings{std::string("01:n:") + c.type + ":1"});
    }
    // Without the optional columns the other table gives the kind alone.
    bill = Table({"FID", "DM", "XMM", "DW", "SL"}, {{"0", "1", "I", "", "0"}});
    // Without GLJZC here every use falls back on the letter, as if the code were empty.
    consumption = Table({"DM", "CLH", "HJXHL"}, {{"1", "01", "1"}});
    price = Table({"CLH", "CLM", "DW", "DJ", "GLJZC"}, {{"01", "n", "", "1", "B"}});
    Run();
    EXPECT_EQ(Uses(tree, Find(tree, "I")), Strings{"01:n:材料资源:1"});
    // Now the price table lacks the letters: code 1 still gives its type, while 5 is none of the
    // known codes and leaves the type empty.
    consumption = Table({"DM", "CLH", "HJXHL", "GLJZC"}, {{"1", "01", "1", "1"}, {"1", "02", "1", "5"}});
    price = Table({"CLH", "CLM", "DW", "DJ"}, {{"01", "n", "", "1"}, {"02", "m", "", "1"}});
    Run();
    EXPECT_EQ(Uses(tree, Find(tree, "I")), (Strings{"01:n:人力资源:1", "02:m::1"}));
}

// A section's uses are built from its children in order: the first child's list is taken over, and
// each later child's amounts are added to the first use with the same number, or put at the end
// when there is none.
TEST_F(BudgetMdb, ASectionSumsItsChildrenByResourceNumber)
{
    struct Case {
        const char* what;
        Rows consumption; // of the section 1 and its children 2 and 3
        Strings section;
    };
    // In the third case the section holds 1 and 2 after the first child; the 4 and the 8 both go
    // to the first entry, giving 13, and the 2 is never touched. In the fourth neither 4 nor 8
    // finds a match, and they stay apart: a child's uses are compared only with what the section
    // held before that child.
    const Case cases[] = {
        {"one use each of one number", {{"2", "01", "1", ""}, {"3", "01", "2", ""}}, {"01:普工:人力资源:3"}},
        {"the first child's name and kind stay",
         {{"2", "01", "1", "2"}, {"3", "01", "2", "3"}},
         {"01:普工:材料资源:3"}},
        {"two of one number in the first child, two more in the second",
         {{"2", "01", "1", ""}, {"2", "01", "2", ""}, {"3", "01", "4", ""}, {"3", "01", "8", ""}},
         {"01:普工:人力资源:13", "01:普工:人力资源:2"}},
        {"a number the first child lacks, twice in the second",
         {{"2", "02", "1", ""}, {"3", "01", "4", ""}, {"3", "01", "8", ""}},
         {"02:水泥:材料资源:1", "01:普工:人力资源:4", "01:普工:人力资源:8"}},
        {"uses without price add into the first empty number",
         {{"2", "98", "1", ""}, {"3", "99", "2", ""}, {"3", "97", "4", ""}},
         {":::7"}},
        {"the section's own rows give way to its children's",
         {{"1", "03", "5", ""}, {"3", "04", "2", ""}},
         {"04:砂::2"}},
        {"the section keeps its own rows when the children have none",
         {{"1", "03", "5", ""}},
         {"03:搅拌机:机具资源:5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both children hang below the section with code 1, in the order 2 and 3, which decides
        // whose name and kind are kept.
        Fill({{"0", "1", "S", "", "0"}, {"1", "2", "I1", "", "0"}, {"1", "3", "I2", "", "0"}}, c.consumption, kPrices);
        EXPECT_EQ(Uses(tree, Find(tree, "S")), c.section);
    }
}

// Sums have to be made from the bottom up. Mid first gives up its own 100 of code 02 for the 1 of
// Leaf, and only then does Top add 1 and 2 to 3. Summed the other way round, Top would still hold
// the 100.
TEST_F(BudgetMdb, SumsCarryUpEveryLevel)
{
    Fill({{"0", "1", "Top", "", "0"},
          {"1", "2", "Mid", "", "0"},
          {"2", "3", "Leaf", "", "0"},
          {"1", "4", "Side", "", "0"}},
         {{"3", "01", "1", ""}, {"4", "01", "2", ""}, {"2", "02", "100", ""}}, kPrices);
    EXPECT_EQ(Uses(tree, Find(tree, "Mid")), Strings{"01:普工:人力资源:1"});
    EXPECT_EQ(Uses(tree, Find(tree, "Top")), Strings{"01:普工:人力资源:3"});
}

// Two records share code 1, and C names that code as its parent. Neither is preferred: each gets a
// C of its own, with the uses belonging to it, so that B is summed like A.
TEST_F(BudgetMdb, RecordsOfOneCodeEachGetACopyOfItsChildren)
{
    Fill({{"0", "1", "A", "", "0"}, {"0", "1", "B", "", "0"}, {"1", "2", "C", "", "0"}}, {{"2", "01", "1", ""}},
         kPrices);
    EXPECT_EQ(Shape(tree), "A(C),B(C)");
    EXPECT_EQ(Uses(tree, Find(tree, "B")), Strings{"01:普工:人力资源:1"});
}

TEST_F(BudgetMdb, ACycleOfCodesIsCutWhereItComesBack)
{
    // C's children are those of code 1, whose record A is on the path.
    Fill({{"0", "1", "A", "", "0"}, {"1", "2", "B", "", "0"}, {"2", "1", "C", "", "0"}});
    EXPECT_EQ(Shape(tree), "A(B(C))");
    // A top-level record of code 0 has the top level for children, itself left out.
    Fill({{"0", "0", "X", "", "0"}, {"0", "5", "Y", "", "0"}});
    // Y names parent 0 and so is found twice: once as a child of X, whose own code is 0, and once
    // as a record of the top level.
    EXPECT_EQ(Shape(tree), "X(Y),Y");
    EXPECT_EQ(boxes.Texts(), (Strings{"数据读入完成！", "数据读入完成！"}));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PERTPLAN_TEST_UNDER_ASAN
#endif
#endif

// The exit code of the check run in a child process, or -1 when the child
// did not end within the time (it is killed then).
int ExitCodeWithin(const std::function<int()>& check, std::chrono::seconds limit)
{
    // Runs the check in a process of its own, because an import that never ends could not be
    // stopped from within the test. The result is the child's exit code, -1 after the time limit,
    // -2 when no child could be made and -3 when it was ended by a signal.
    const pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(PERTPLAN_TEST_UNDER_ASAN)
        // A bill that grows without end must not take the machine's memory
        // with it (the address sanitizer reserves more than any limit).
        const rlim_t twoGigabytes = rlim_t{2} << 30;
        // The same value is set as soft and hard limit, so the child can't raise it again. An
        // allocation beyond it fails in the child and leaves the test program alone.
        const rlimit memory{twoGigabytes, twoGigabytes};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::_exit(check());
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG the call returns 0 as long as the child runs, which keeps the loop going and
    // lets the deadline be checked between short sleeps.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The child has been killed and waited for by now, so it leaves no zombie process
            // behind.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Such bills are small as tables but would grow to enormous trees, since each record of a code
// gets a copy of the children. The import has to refuse them quickly, not after building part of
// the tree.
TEST_F(BudgetMdb, RecordsSharingTheirCodesAreRefusedAtOnceAndTheEarlierTreeStays)
{
    // Makes records that all have the same parent code and the same own code. With both equal, as
    // in the calls here, each record is a possible child of all the others.
    const auto shared = [](const std::string& fid, const std::string& dm, int count) {
        Rows rows;
        for (int i = 0; i < count; ++i) rows.push_back({fid, dm, "R" + std::to_string(i), "", "0"});
        return rows;
    };
    // A walk that stopped only at records already on its path could nest the twelve in any order,
    // which is 12! or about 479 million paths.
    Rows underOneTop = {{"0", "5", "Top", "", "0"}};
    for (const auto& row : shared("5", "5", 12)) underOneTop.push_back(row);
    // No cycle at all: each layer's two records both hold the next layer.
    Rows layers;
    // Each layer doubles the copies: 2 nodes in the first, 4 in the second, and 2 to the power of
    // 40, over a million million, in the last. Eighty records are enough for that, and a check for
    // cycles alone would not stop it.
    for (int layer = 0; layer < 40; ++layer)
        for (const char* name : {"a", "b"})
            layers.push_back({std::to_string(layer), std::to_string(layer + 1), name, "", "0"});
    const struct {
        const char* what;
        Rows bill;
    } cases[] = {
        {"twelve records of one code under a record of that code", underOneTop},
        {"codes left empty", shared("", "", 12)},
        {"every layer held by two records", layers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int code = ExitCodeWithin(
            [&] {
                // The earlier tree is made inside the child process too. Whatever the check
                // changes stays in that process, and so do failed expectations, which is why it
                // reports by numbers instead.
                Fill({{"0", "1", "Old", "", "0"}});
                Fill(c.bill);
                if (Shape(tree) != "Old") return 1;
                if (boxes.Texts().back() != "不能读取该数据库！") return 2;
                // The order of the checks sets which number is seen: a changed tree hides a
                // missing message, and both hide progress left open.
                return host.starts == host.ends ? 0 : 3;
            },
            std::chrono::seconds(10));
        EXPECT_EQ(code, 0) << "-1: no end in time; 1: the tree changed; 2: no message; 3: progress shown";
    }
}

TEST_F(BudgetMdb, AChainOfCodesNestsAsDeepAsABillMayAndNoDeeper)
{
    // Record i names parent i and has the code i + 1, so each is the only child of the one before
    // and the depth equals the number of records.
    const auto chain = [](int records) {
        Rows rows;
        for (int i = 0; i < records; ++i) rows.push_back({std::to_string(i), std::to_string(i + 1), "C", "", "0"});
        return rows;
    };
    const int most = TBudgetTree::kMaxDepth;
    Fill(chain(most));
    // One node for each record and one for the root. In a single chain a node's index is also its
    // depth, which the next check relies on.
    EXPECT_EQ(tree.Count(), most + 1);
    EXPECT_EQ(tree.Node(most).parent, most - 1);
    Fill(chain(most + 1));
    // One record more would give kMaxDepth + 2 nodes. The count stays as it was, so the longer
    // chain was refused as a whole and not cut off at the limit.
    EXPECT_EQ(tree.Count(), most + 1);
    EXPECT_EQ(boxes.Texts(), (Strings{"数据读入完成！", "不能读取该数据库！"}));
}

// A bill without records is no failure: the import finishes with its usual message and makes the
// root.
TEST_F(BudgetMdb, AnEmptyBillGivesTheRootAlone)
{
    Fill({});
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(boxes.Texts(), Strings{"数据读入完成！"});
}

// Takes away one required column at a time from one of the three tables and expects the tree of
// the first Fill to stay. The table is otherwise good enough that New would appear if the lack
// went unnoticed.
TEST_F(BudgetMdb, AMissingColumnKeepsTheEarlierTree)
{
    struct Case {
        const char* what;
        Strings bill, consumption, price;
    };
    const Strings billColumns{"FID", "DM", "XMM", "DW", "SL"};
    // GLJZC is missing from this list and the next because it is optional; with it left out, each
    // failure comes from the column named in the case.
    const Strings consumptionColumns{"DM", "CLH", "HJXHL"};
    const Strings priceColumns{"CLH", "CLM", "DW", "DJ"};
    const Case cases[] = {
        {"bill without SL", {"FID", "DM", "XMM", "DW"}, consumptionColumns, priceColumns},
        {"bill without FID", {"DM", "XMM", "DW", "SL"}, consumptionColumns, priceColumns},
        {"consumption without HJXHL", billColumns, {"DM", "CLH"}, priceColumns},
        {"consumption without DM", billColumns, {"CLH", "HJXHL"}, priceColumns},
        {"price without CLH", billColumns, consumptionColumns, {"CLM", "DW", "DJ"}},
        {"price without DJ", billColumns, consumptionColumns, {"CLH", "CLM", "DW"}},
    };
    Fill({{"0", "1", "Old", "", "0"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the single row by column name, so a column left out takes its cell with it and
        // the others stay in their places. Columns without a given value get an empty text.
        auto cells = [](const Strings& columns, const std::map<std::string, std::string>& values) {
            Strings row;
            for (const std::string& column : columns) row.push_back(values.count(column) ? values.at(column) : "");
            return Rows{row};
        };
        bill = Table(c.bill, cells(c.bill, {{"FID", "0"}, {"DM", "1"}, {"XMM", "New"}}));
        consumption = Table(c.consumption, cells(c.consumption, {{"DM", "1"}, {"CLH", "01"}, {"HJXHL", "1"}}));
        // The code 01 matches the consumption row above. That match is needed for the case without
        // DJ, as the price is asked for only once a code is found.
        price = Table(c.price, cells(c.price, {{"CLH", "01"}, {"CLM", "n"}, {"DJ", "1"}}));
        Run();
        EXPECT_EQ(Shape(tree), "Old");
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
        // The progress panel is hidden after every end it was shown for.
        EXPECT_EQ(host.starts, host.ends);
    }
    // A price table without the name is not asked for it when no code is found.
    bill = Table(billColumns, {{"0", "1", "New", "", "0"}});
    consumption = Table(consumptionColumns, {{"1", "05", "1"}});
    // The sought code 05 is not the beginning of 01, so no price row is picked and the three
    // missing columns are never needed. The item is still imported.
    price = Table({"CLH"}, {{"01"}});
    Run();
    EXPECT_EQ(Shape(tree), "New");
}

} // namespace
