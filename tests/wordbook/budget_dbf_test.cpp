// The budget import from a dBase table: the tree by the kinds of the rows,
// the resource rows of each item, the names stored inverted, and the files
// that cannot be read.
#include "budget_fixtures.h"

#include "core/messages.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace budgetfixture;

namespace {

// The members are fresh for each test but shared by all imports within one test, so the message
// texts and the host's counts add up over repeated calls of Import, and a failed import can be
// checked against the tree left by the one before.
class BudgetDbf : public ::testing::Test {
protected:
    // Writes the rows, reads them and imports them into the tree.
    bool Import(const std::vector<TDbfRow>& rows, const std::string& skip = "")
    {
        // Each import writes over the same file, so no rows of an earlier call can be read again.
        const std::string path = dir.File("budget.dbf");
        WriteDbf(path, rows, skip);
        TYusuanDbf importer;
        importer.FileName = platform::Utf8ToGbk(path);
        const auto table = importer.OpenDbfTable();
        // When the table could not be opened this passes a null pointer on, which LoadDbfTree
        // answers with false. Import therefore reports a failed opening and a failed load alike.
        return importer.LoadDbfTree(table.get(), tree, host);
    }

    testsupport::TempDir dir;
    TScriptedMessageBoxes boxes;
    TRecordingHost host;
    TBudgetTree tree;
};

// Walks one table through every move between levels: an item under a section, a deeper section, a
// return to the top, and a skipped level. Resource rows stand between them to show which node they
// are given to.
TEST_F(BudgetDbf, LevelsNestSectionsAndItemsAndResourceRowsBelongToTheRowAbove)
{
    ASSERT_TRUE(Import({{"1", "", "S1", "", "", ""},
                        {"0", "", "I1", "m3", "", "12.5"},
                        {"A", "R1", "普工", "工日", "35.5", "3"},
                        {"B", "R2", "水泥", "t", "300", "1.25"},
                        {"2", "", "S2", "", "", ""},
                        {"0", "", "I2", "", "", ""},
                        {"1", "", "S3", "", "", ""},
                        {"C", "R3", "搅拌机", "台班", "", "2"},
                        {"0", "", "I3", "", "", ""},
                        {"3", "", "S4", "", "", ""},
                        {"1", "", "S5", "", "", ""},
                        {"0", "", "I4", "", "", ""}}));
    // S2 has level 2 and goes below S1, and I2 follows it there. S3 has level 1 again and closes
    // both. S4 jumps from level 1 to 3 and still lies directly below S3, beside I3, since no
    // section of level 2 is open.
    EXPECT_EQ(Shape(tree), "S1(I1,S2(I2)),S3(I3,S4),S5(I4)");
    const Tworkdata& i1 = *tree.Data(Find(tree, "I1"));
    EXPECT_EQ(i1.quantity, 12.5);
    EXPECT_EQ(i1.quantityUnit.str(), "m3");
    EXPECT_EQ(i1.budgetCategory.str(), "0");
    EXPECT_EQ(i1.GetType(), Tworkdata().GetType());
    EXPECT_EQ(Uses(tree, Find(tree, "I1")), (std::vector<std::string>{"R1:普工:人力资源:3", "R2:水泥:材料资源:1.25"}));
    EXPECT_FLOAT_EQ(i1.resourceUses[0].UnitPrice, 35.5f);
    EXPECT_EQ(platform::GbkToUtf8(i1.resourceUses[0].Unit), "工日");
    // A section carries only the rows after its own row, nothing from below.
    EXPECT_EQ(Uses(tree, Find(tree, "S3")), (std::vector<std::string>{"R3:搅拌机:机具资源:2"}));
    // S1 is followed at once by I1, so the resource rows R1 and R2 belong to I1 and are not summed
    // up into the section.
    EXPECT_TRUE(tree.Data(Find(tree, "S1"))->resourceUses.empty());
    EXPECT_EQ(tree.Data(Find(tree, "S2"))->budgetCategory.str(), "2");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"数据读入完成！"}));
    EXPECT_EQ(platform::GbkToUtf16(platform::Utf8ToGbk("提示")), boxes.Messages()[0].Caption);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(host.ends, 1);
    // The progress counts all twelve records, the three resource rows among them, with one step
    // for each.
    EXPECT_EQ(host.maximum, 12);
    EXPECT_EQ(host.position, 12);
    EXPECT_EQ(host.replaced, 1);
}

// Puts one resource row of each odd kind behind a single item and expects all of them on that
// item, in table order. Only A, B and C as exact capital letters give a type; the others are kept
// with an empty one.
TEST_F(BudgetDbf, EveryKindTextThatIsNoLevelIsAResourceRow)
{
    struct Case {
        const char* kind;
        const char* type;
    };
    // A leading blank stays and makes no level; digits beyond the 32-bit
    // range are no level either.
    const Case cases[] = {{"A", "人力资源"}, {"B", "材料资源"}, {"C", "机具资源"},   {"a", ""},  {"D", ""},
                          {"", ""},          {" 1", ""},        {"99999999999", ""}, {"1a", ""}, {"AB", ""}};
    // The resource row before the first level belongs to nothing.
    std::vector<TDbfRow> rows{{"A", "X0", "无主", "", "", "1"}, {"0", "", "I", "", "", ""}};
    // The expected uses grow in the same loop as the rows, numbered R0 to R9. The comparison is
    // exact, so the ownerless X0 turning up on the item would fail it too.
    std::vector<std::string> expected;
    int n = 0;
    for (const Case& c : cases) {
        const std::string number = "R" + std::to_string(n++);
        rows.push_back({c.kind, number, "r", "", "", "1"});
        expected.push_back(number + ":r:" + c.type + ":1");
    }
    // Trailing blanks are the field's padding: "2 " is the level 2.
    rows.push_back({"2 ", "", "S", "", "", ""});
    ASSERT_TRUE(Import(rows));
    EXPECT_EQ(Shape(tree), "I,S");
    EXPECT_EQ(Uses(tree, Find(tree, "I")), expected);
}

// Raw names are written without inverting, which lets the test choose the stored bytes. The nodes
// are then looked up by position, because the names that come out are not all readable text.
TEST_F(BudgetDbf, NamesAreStoredInvertedAndKeepTheirBlanksButTheTrailingOnes)
{
    // 0x9E 0x9D are "ab" inverted; a stored 0xFF ends the name; a stored
    // blank is a byte like any other, the padding after the name is not.
    const std::vector<TDbfRow> rows{{"0", "", "\x9E\x9D", "", "", "", false, true},
                                    {"0", "", "\x9E\xFF\x9D", "", "", "", false, true},
                                    {"0", "", "\x20\x9E  ", "", "", "", false, true},
                                    {"0", "", " 名称 ", " m ", "", "", false, false}};
    ASSERT_TRUE(Import(rows));
    ASSERT_EQ(tree.Node(TBudgetTree::kRoot).children.size(), 4u);
    const auto name = [&](int i) { return tree.Data(tree.Node(TBudgetTree::kRoot).children[i])->GetName(); };
    EXPECT_EQ(name(0), "ab");
    // The stored 0xFF inverts to zero, which ends the string, so the 0x9D behind it is never part
    // of the name.
    EXPECT_EQ(name(1), "a");
    // The stored blank 0x20 inverts to 0xDF and stays in front of the a (0x61). The two blanks
    // after it are taken for padding before the inverting and so leave no DF bytes at the end.
    EXPECT_EQ(testsupport::Hex(name(2)), "DF 61");
    // Inverted blanks are no blanks: both ends of the name stay.
    EXPECT_EQ(platform::GbkToUtf8(name(3)), " 名称 ");
    const Tworkdata& last = *tree.Data(tree.Node(TBudgetTree::kRoot).children[3]);
    // Units are stored as plain text, so here the trailing blank can't be told from padding and
    // goes, while the leading one stays.
    EXPECT_EQ(last.quantityUnit.str(), " m");
}

// Deleted records are passed over as if they were not in the table: R1 adds no use and I2 no node.
// Number fields that were left empty read as zero rather than making the import fail.
TEST_F(BudgetDbf, DeletedRecordsAndEmptyNumbers)
{
    ASSERT_TRUE(Import({{"0", "", "I1", "", "", ""},
                        {"A", "R1", "gone", "", "1", "1", true},
                        {"A", "R2", "kept", "", "", ""},
                        {"0", "", "I2", "", "", "", true}}));
    EXPECT_EQ(Shape(tree), "I1");
    EXPECT_EQ(Uses(tree, Find(tree, "I1")), (std::vector<std::string>{"R2:kept:人力资源:0"}));
    EXPECT_EQ(tree.Data(Find(tree, "I1"))->quantity, 0.0);
    // Of the four records two are deleted, and the progress is set up for the remaining two only.
    EXPECT_EQ(host.maximum, 2);
}

TEST_F(BudgetDbf, EmptyTableGivesTheRootAlone)
{
    ASSERT_TRUE(Import({}));
    // The root counts as a node, so an import without rows still differs from a tree that was
    // never filled.
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(platform::GbkToUtf8(tree.Caption(TBudgetTree::kRoot)), "工程分项信息");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"数据读入完成！"}));
}

// Leaves out each of the six fields in turn. All of them are required, and the row New must not
// show up in the tree even in part.
TEST_F(BudgetDbf, AMissingFieldKeepsTheEarlierTree)
{
    ASSERT_TRUE(Import({{"0", "", "Old", "", "", ""}}));
    for (const char* field : {"类别", "编号", "名称", "单位", "单价", "数量"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(Import({{"0", "", "New", "", "", ""}}, field));
        EXPECT_EQ(Shape(tree), "Old");
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
    }
    // Only the first import replaced the tree; the six refused ones never told the host of a new
    // one.
    EXPECT_EQ(host.replaced, 1);
}

// How far below the root a node lies.
int Depth(const TBudgetTree& tree, int node)
{
    int depth = 0;
    // The root itself has depth 0 and its children 1, the same count that the limit is compared
    // with below.
    for (; node != TBudgetTree::kRoot; node = tree.Node(node).parent) ++depth;
    return depth;
}

TEST_F(BudgetDbf, SectionsNestingPastAnyBillAreRefusedAndTheEarlierTreeStays)
{
    // Builds a single chain: each section's level is one more than that of the row before, so each
    // lies inside the last. The optional item goes into the innermost section and adds one more to
    // the depth.
    const auto counting = [](int sections, bool item) {
        std::vector<TDbfRow> rows;
        for (int level = 1; level <= sections; ++level) rows.push_back({std::to_string(level), "", "S", "", "", ""});
        if (item) rows.push_back({"0", "", "I", "", "", ""});
        return rows;
    };
    const int most = TBudgetTree::kMaxDepth;
    // The limit is tried from both sides, and an item counts towards it like a section: kMaxDepth
    // sections, or one fewer with an item inside, are read; one node deeper by either way is
    // refused.
    const struct {
        int sections;
        bool item, read;
    } cases[] = {{most, false, true}, {most - 1, true, true}, {most + 1, false, false}, {most, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sections) + (c.item ? " and an item" : ""));
        // The small tree is imported anew for each case, so that a refused import has something to
        // leave alone whatever the case before did.
        ASSERT_TRUE(Import({{"0", "", "Old", "", "", ""}}));
        EXPECT_EQ(Import(counting(c.sections, c.item)), c.read);
        if (c.read) {
            // The rows form one chain, so the node added last is also the deepest.
            EXPECT_EQ(Depth(tree, tree.Count() - 1), most);
        } else {
            EXPECT_EQ(Shape(tree), "Old");
            EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
        }
        // A refused import must also end the progress it started, or the window would go on
        // showing it.
        EXPECT_EQ(host.starts, host.ends);
    }
}

// A null table and a file that does not exist are both refused silently, unlike a damaged file,
// which brings up a message. The tree stays empty, without even a root.
TEST_F(BudgetDbf, NoTableDoesNothing)
{
    TYusuanDbf importer;
    EXPECT_FALSE(importer.LoadDbfTree(nullptr, tree, host));
    importer.FileName = platform::Utf8ToGbk(dir.File("none.dbf"));
    EXPECT_EQ(importer.OpenDbfTable(), nullptr);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(tree.IsEmpty());
}

// Each case damages one good file in one way and expects the opening itself to fail, before any
// row is asked for. The patches hit sizes in the dBase header, which a reader must check against
// the real length of the file before it relies on them.
TEST_F(BudgetDbf, DamagedFilesSayTheyCannotBeReadAndReadNothing)
{
    const std::string path = dir.File("budget.dbf");
    WriteDbf(path, {{"0", "", "I1", "", "", "1"}, {"0", "", "I2", "", "", "2"}});
    const std::string good = testsupport::ReadAll(path);
    struct Case {
        const char* what;
        long cut;                                          // bytes cut from the end
        std::vector<std::pair<std::size_t, char>> patches; // bytes changed
    };
    const long size = static_cast<long>(good.size());
    // Positions 4 to 7 hold the record count with the low byte first, so the patch claims over two
    // billion records. Positions 8 and 9 then claim a header of 65535 bytes, and 10 and 11 a
    // record of 2 bytes where the fields need 97. Position 48 is the width of the first field, set
    // to 255.
    const Case cases[] = {
        {"cut in the header", size - 20, {}},
        {"cut in the last record", 10, {}},
        {"more records than bytes", 0, {{4, '\x7F'}, {7, '\x7F'}}},
        {"header longer than the file", 0, {{8, '\xFF'}, {9, '\xFF'}}},
        {"records narrower than the fields", 0, {{10, 2}, {11, 0}}},
        {"a field wider than the record", 0, {{32 + 16, '\xFF'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the undamaged bytes, so the damage does not add up from one case
        // to the next.
        std::string bytes = good.substr(0, good.size() - static_cast<std::size_t>(c.cut));
        for (const auto& [at, value] : c.patches) bytes.replace(at, 1, 1, value);
        testsupport::WriteAll(path, bytes);
        TYusuanDbf importer;
        importer.FileName = platform::Utf8ToGbk(path);
        EXPECT_EQ(importer.OpenDbfTable(), nullptr);
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！");
    }
}

// Covers which file names count as the default table, and that such a table is read by way of a
// copy named wljhtmp.dbf in the same directory.
TEST_F(BudgetDbf, TheDefaultTableIsReadFromACopyBesideIt)
{
    TYusuanDbf importer;
    for (const char* name : {"/a/sjms-wljh.dbf", "sjms-wljh.dbf"}) {
        importer.FileName = name;
        EXPECT_TRUE(importer.HasDefaultFileName()) << name;
    }
    // The comparison is exact in case and looks at the last part of the path only, so a directory
    // of that name does not count.
    for (const char* name : {"/a/SJMS-WLJH.dbf", "/a/sjms-wljh.DBF", "/sjms-wljh.dbf/x.dbf", ""}) {
        importer.FileName = name;
        EXPECT_FALSE(importer.HasDefaultFileName()) << name;
    }

    const std::string path = dir.File("sjms-wljh.dbf");
    WriteDbf(path, {{"0", "", "Fresh", "", "", ""}});
    const std::string copy = dir.File("wljhtmp.dbf");
    // An old copy with other contents lies there already. Reading Fresh afterwards shows that it
    // was written over and not reused.
    WriteDbf(copy, {{"0", "", "Stale", "", "", ""}});
    importer.FileName = platform::Utf8ToGbk(path);
    auto table = importer.OpenDbfTable();
    ASSERT_TRUE(importer.LoadDbfTree(table.get(), tree, host));
    EXPECT_EQ(Shape(tree), "Fresh");
    EXPECT_EQ(testsupport::ReadAll(copy), testsupport::ReadAll(path));

    // A copy that cannot be made: the original is read, never the old copy.
    std::filesystem::remove(copy);
    // A directory at the copy's path keeps any file from being written there, which makes the
    // copying fail.
    std::filesystem::create_directory(copy);
    WriteDbf(path, {{"0", "", "Newer", "", "", ""}});
    table = importer.OpenDbfTable();
    ASSERT_TRUE(importer.LoadDbfTree(table.get(), tree, host));
    EXPECT_EQ(Shape(tree), "Newer");
}

// Inverting twice gives the text back as long as it holds no 0xFF, as in the last case. A 0xFF
// turns into the ending zero and takes the rest of the text with it.
TEST(InvertStringBytes, ComplementsEveryByteUpToTheFirstZero)
{
    EXPECT_EQ(InvertStringBytes(""), "");
    EXPECT_EQ(InvertStringBytes("\x9E\x9D"), "ab");
    EXPECT_EQ(InvertStringBytes(std::string("\x9E\xFF\x9D")), "a");
    EXPECT_EQ(InvertStringBytes(InvertStringBytes("\x01\x80 z")), "\x01\x80 z");
}

} // namespace
