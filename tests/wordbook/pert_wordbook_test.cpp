/*
 * Pins down how a wordbook, a SQLite table of names with units, is searched, edited, merged from
 * its backup and copied back to it. Most tests seed small database files with Make, call the
 * wordbook and compare the stored rows as "name|unit|custom|present" texts, where "~" stands for a
 * null unit. The order of calls matters in the backup tests: a merge brings the user's own names
 * from the backup into the main file, and a copy then replaces the backup, but not while a merge
 * is unfinished. The last tests cover the set-up of paths, shipped files and seed lists.
 */
#include "tests/wordbook/wordbook_fixture.h"

#include "wordbook/wordbook_search.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using SeedRows = std::vector<TWordbookSeedRow>;

// The last number is the presence flag, stored in the column isdel: 1 means the row is present and
// 0 means it is deleted, the reverse of what that column's name suggests. The number before it is
// 0 for a built-in name and 1 for the user's own.
TWordbookSeedRow Built(const std::string& name, const std::string& unit = "") { return {name, unit, 0, 1}; }
TWordbookSeedRow Own(const std::string& name, const std::string& unit = "") { return {name, unit, 1, 1}; }
// A deleted row stays in the table with flag 0; it counts as the user's own unless custom is given
// as 0.
TWordbookSeedRow Gone(const std::string& name, int custom = 1, const std::string& unit = "")
{
    return {name, unit, custom, 0};
}

std::vector<std::string> Utf8(const std::vector<UnicodeString>& names)
{
    std::vector<std::string> out;
    for (const UnicodeString& n : names) out.push_back(platform::Utf16ToUtf8(n));
    return out;
}

using WordbookSearch = WordbookFiles;

// The plain search and the kept list give the same names in the same order.
TEST_F(WordbookSearch, OrderByPositionOwnNamesAndLength)
{
    Make(book.mainfile, {Built("xab"),
                         Built("ab"),
                         Own("abc"),
                         Built("abd"),
                         Own("cab"),
                         Gone("abz"),
                         Built("ab"),
                         {"a%b", "", 0, 1},
                         {"a_b", "", 0, 1},
                         {"it's", "", 0, 1},
                         {"[ab]", "", 0, 1},
                         {"aXb", "", 0, 1},
                         {"基础开挖", "m3", 0, 1},
                         {"开挖基础", "m3", 1, 1},
                         {"AB", "", 0, 1},
                         {"weird", "", 0, 7}});
    // Position of the match ranks first, then own names before built-in ones, then length. For
    // "ab", abc is own and matches at 0, ab and abd follow, and cab, though own, comes after them
    // because it matches at 1. Case counts, so AB and aXb are not found, and wildcard characters
    // match only themselves. Equal rows are listed twice. Length is in characters, so 基础开挖 with
    // four stands before weird with five. Flag 7 still counts as present in a search.
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"ab", {"abc", "ab", "ab", "abd", "cab", "xab", "[ab]"}},
        {"%", {"a%b"}},
        {"_", {"a_b"}},
        {"'", {"it's"}},
        {"[ab]", {"[ab]"}},
        {"基础", {"基础开挖", "开挖基础"}},
        {"挖", {"开挖基础", "基础开挖"}},
        {"nothing", {}},
        // Every present name: the user's own first, each group shortest first.
        {"",
         {"abc", "cab", "开挖基础", "ab", "ab", "AB", "xab", "abd", "a%b", "a_b", "aXb", "it's", "[ab]", "基础开挖",
          "weird"}},
    };
    // One list serves all the cases, so the later searches also check that an earlier one left
    // nothing behind that changes a result.
    TWordbookSearchList kept(book);
    for (const auto& c : cases) {
        std::vector<UnicodeString> plain;
        book.SearchNames(Gbk(c.text), plain);
        EXPECT_EQ(Utf8(plain), c.names) << c.text;
        std::vector<UnicodeString> fast;
        kept.Search(Gbk(c.text), fast);
        EXPECT_EQ(fast, plain) << c.text;
    }
}

TEST_F(WordbookSearch, KeptListFollowsWritesAndReplacedFiles)
{
    Make(book.mainfile, {Built("基础垫层")});
    TWordbookSearchList kept(book);
    // The writes below go through book or straight to the disk, and nothing tells the kept list
    // about them. It has to notice by itself at the next search that the file has changed.
    const auto search = [&kept](const char* text) {
        std::vector<UnicodeString> names;
        kept.Search(Gbk(text), names);
        return Utf8(names);
    };
    EXPECT_EQ(search("基础"), std::vector<std::string>{"基础垫层"});
    book.AddCustomNames({{Gbk("基础开挖"), Gbk("m3"), ""}});
    EXPECT_EQ(search("基础"), (std::vector<std::string>{"基础开挖", "基础垫层"}));
    book.DeleteCustomName(Gbk("基础开挖"));
    EXPECT_EQ(search("基础"), std::vector<std::string>{"基础垫层"});
    // An update puts another file in its place.
    Make(book.mainfile, {Built("基础浇筑")});
    EXPECT_EQ(search("基础"), std::vector<std::string>{"基础浇筑"});
    // With the file gone the search must come back empty, neither throwing nor answering from the
    // names it still remembers.
    std::filesystem::remove(Disk(book.mainfile));
    EXPECT_TRUE(search("基础").empty());
}

using WordbookUnits = WordbookFiles;

TEST_F(WordbookUnits, LookupTakesTheFirstRowOfExactlyThatName)
{
    Make(book.mainfile, {Built("土方开挖", "m3"),
                         {"无单位", std::nullopt, 0, 1},
                         Built("空单位", ""),
                         Gone("已删除", 1, "t"),
                         Built("两行", "m"),
                         Own("两行", "km"),
                         Built("it's", "项"),
                         Built("Case", "个")});
    // The lookup goes by the first row of the name and ignores the presence flag: 已删除 still gives
    // t, and 两行 gives the built-in m, not the later km. Case and blanks count, unlike case in
    // AddCustomNames, so "case" and " 土方开挖" find nothing. A null unit, an empty one and an unknown
    // name all give an empty text.
    const struct {
        const char* name;
        const char* unit;
    } cases[] = {
        {"土方开挖", "m3"}, {"无单位", ""}, {"空单位", ""}, {"已删除", "t"},   {"两行", "m"},
        {"it's", "项"},     {"case", ""},   {"土方", ""},   {" 土方开挖", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Utf16ToUtf8(book.LookupUnit(platform::Utf8ToUtf16(c.name))), c.unit) << c.name;
}

using WordbookLists = WordbookFiles;

TEST_F(WordbookLists, DistinctPresentNamesByKind)
{
    // 丙 has both built-in and own rows, so it belongs to both lists, once in each. 乙 and 丁 have
    // only deleted rows and appear in neither.
    Make(book.mainfile, {Own("甲"), Own("甲", "m"), Gone("乙"), Built("丙"), Built("丙"), Own("丙"), Gone("丁", 0)});
    EXPECT_EQ(Utf8(book.GetCustomNames()), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(Utf8(book.GetStandardNames()), (std::vector<std::string>{"丙"}));
    // SaveDefaults must add no row: the table keeps the seven seeded above.
    book.SaveDefaults({u"新"});
    EXPECT_EQ(Rows(book.mainfile).size(), 7u);
}

TEST_F(WordbookLists, RenameAndDeleteReachBothFiles)
{
    const SeedRows rows = {Own("旧名", "m"), Gone("旧名"), Built("旧名"), Own("别名")};
    Make(book.mainfile, rows);
    Make(book.backupfile, rows);
    // Only the present own row takes the new name. The deleted row and the built-in row of the
    // same name keep theirs, in both files.
    book.RenameCustomName(Gbk("旧名"), Gbk("新名"));
    const std::vector<std::string> renamed = {"新名|m|1|1", "旧名||1|0", "旧名||0|1", "别名||1|1"};
    EXPECT_EQ(Rows(book.mainfile), renamed);
    EXPECT_EQ(Rows(book.backupfile), renamed);

    // After the rename no present own row is called 旧名, so this call changes nothing. Deleting 别名
    // clears its flag and leaves the row in the table.
    book.DeleteCustomName(Gbk("旧名"));
    book.DeleteCustomName(Gbk("别名"));
    const std::vector<std::string> deleted = {"新名|m|1|1", "旧名||1|0", "旧名||0|1", "别名||1|0"};
    EXPECT_EQ(Rows(book.mainfile), deleted);
    EXPECT_EQ(Rows(book.backupfile), deleted);
}

TEST_F(WordbookLists, MissingFilesGiveEmptyResults)
{
    // The backup alone: the rename needs the main file, the delete does not.
    Make(book.backupfile, {Own("名")});
    // A wordbook without any paths must behave like one whose main file is missing: each call in
    // the loop does nothing and gives an empty result. CopyToBackup returns true there, since
    // having nothing to copy is no failure.
    TPertWordbook never;
    for (const TPertWordbook* b : {&book, &never}) {
        std::vector<UnicodeString> found;
        b->SearchNames("", found);
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(b->LookupUnit(u"名").empty());
        EXPECT_TRUE(b->GetCustomNames().empty());
        EXPECT_TRUE(b->GetStandardNames().empty());
        b->AddCustomNames({{"x", "", ""}});
        b->MergeCustomFromBackup();
        EXPECT_TRUE(b->CopyToBackup());
    }
    book.RenameCustomName(Gbk("名"), Gbk("新"));
    EXPECT_EQ(Rows(book.backupfile), std::vector<std::string>{"名||1|1"});
    book.DeleteCustomName(Gbk("名"));
    EXPECT_EQ(Rows(book.backupfile), std::vector<std::string>{"名||1|0"});
    // None of the calls above may create the main file as a side effect of opening it.
    EXPECT_FALSE(std::filesystem::exists(Disk(book.mainfile)));
}

using WordbookAdd = WordbookFiles;

TEST_F(WordbookAdd, UpdatesThePresentRowOfTheNameOrAppends)
{
    // Names match without regard to case, and only a row with flag exactly 1 is updated; with flag
    // 0 or 7 a new row is appended beside it. The unit decides whether anything is written: BEAM
    // with the unit m leaves "Beam|m" as it was, spelling included, while BEAM with t rewrites
    // name and unit. A changed built-in row becomes the user's own, so 砌墙 goes from "m3|0" to
    // "m2|1". Of several present rows only the first is touched.
    const struct {
        const char* what;
        SeedRows rows;
        TWordbookField entry;
        std::vector<std::string> after;
    } cases[] = {
        {"same unit", {Built("砌墙", "m3")}, {"砌墙", "m3", ""}, {"砌墙|m3|0|1"}},
        {"other unit", {Built("砌墙", "m3")}, {"砌墙", "m2", ""}, {"砌墙|m2|1|1"}},
        {"case differs", {Own("Beam", "m")}, {"BEAM", "t", ""}, {"BEAM|t|1|1"}},
        {"case differs, same unit", {Own("Beam", "m")}, {"BEAM", "m", ""}, {"Beam|m|1|1"}},
        {"only row deleted", {Gone("砌墙")}, {"砌墙", "", ""}, {"砌墙||1|0", "砌墙||1|1"}},
        {"null unit counts as empty", {{"砌墙", std::nullopt, 0, 1}}, {"砌墙", "", ""}, {"砌墙|~|0|1"}},
        {"first present row",
         {Gone("a"), Built("a", "x"), Own("a", "y")},
         {"a", "z", ""},
         {"a||1|0", "a|z|1|1", "a|y|1|1"}},
        {"quote", {}, {"it's \"q\"", "m", ""}, {"it's \"q\"|m|1|1"}},
        {"flag 7 is not exactly present", {{"a", "x", 0, 7}}, {"a", "y", ""}, {"a|x|0|7", "a|y|1|1"}},
    };
    for (const auto& c : cases) {
        Make(book.mainfile, c.rows);
        book.AddCustomNames({{Gbk(c.entry.Name), Gbk(c.entry.Unit), ""}});
        EXPECT_EQ(Rows(book.mainfile), c.after) << c.what;
    }
}

TEST_F(WordbookAdd, EntriesInOrderSeeEachOther)
{
    Make(book.mainfile, {});
    // The first entry appends Slab, the second finds that row and rewrites it to slab with m2, and
    // the third finds nothing to change. One row is left, which holds only if each entry sees the
    // writes of those before it.
    book.AddCustomNames({{"Slab", "m3", ""}, {"slab", "m2", ""}, {"slab", "m2", ""}});
    EXPECT_EQ(Rows(book.mainfile), std::vector<std::string>{"slab|m2|1|1"});
}

TEST_F(WordbookAdd, WorkNameByAddModeAndMaterialsAlways)
{
    // With onlyInAutoMode set, a name is added in mode 0 and refused in modes 1 and 2; with it
    // clear, 丁 is added in mode 1 as well. A name made only of blanks is refused, yet " 戊 " is
    // stored with its blanks.
    const struct {
        const char* name;
        int onlyInAutoMode;
        std::int32_t mode;
        bool added;
    } cases[] = {
        {"甲", 1, 0, true},   {"乙", 1, 1, false},     {"丙", 1, 2, false},  {"丁", 0, 1, true},
        {"   ", 0, 0, false}, {"\t\r\n", 0, 0, false}, {" 戊 ", 1, 0, true},
    };
    Make(book.mainfile, {});
    // The file is not seeded again between the cases, so the expected rows grow with each name
    // added.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        AddWorkNameToWordbook({Gbk(c.name), Gbk("m"), ""}, c.onlyInAutoMode, c.mode);
        if (c.added) expected.push_back(std::string(c.name) + "|m|1|1");
        EXPECT_EQ(Rows(book.mainfile), expected) << c.name;
    }
    Make(materials.mainfile, {Built("水泥", "t")}, "cltable");
    // Materials take no mode. The built-in 水泥 changes its unit from t to kg and becomes an own
    // row, while 中砂 is appended.
    AddMaterialToWordbook({{Gbk("水泥"), Gbk("kg"), ""}, {Gbk("中砂"), Gbk("m3"), ""}});
    EXPECT_EQ(Rows(materials.mainfile, "cltable"), (std::vector<std::string>{"水泥|kg|1|1", "中砂|m3|1|1"}));
}

using WordbookMerge = WordbookFiles;

TEST_F(WordbookMerge, BringsBackTheBackupsOwnNamesIntoAMainWithoutAny)
{
    // A merge takes only present own names from the backup, and only when the main file has no
    // present own name. WALL takes over the row of Wall, ignoring case. DELETED revives the
    // deleted row in place, where AddCustomNames would append a new one. The doubled "new" arrives
    // once, and of two units for x the later, t, stays.
    const struct {
        const char* what;
        SeedRows main;
        SeedRows backup;
        std::vector<std::string> after;
    } cases[] = {
        {"update kept the built-in names",
         {Built("Wall", "m3"), Gone("deleted", 0, "t"), Built("keep", "m")},
         {Own("WALL", "m2"), Own("DELETED", "kg"), Own("new", "个"), Own("new", "个"), Gone("gone"), Built("b")},
         {"WALL|m2|1|1", "DELETED|kg|1|1", "keep|m|0|1", "new|个|1|1"}},
        {"main already holds an own name", {Own("mine")}, {Own("other")}, {"mine||1|1"}},
        {"a deleted own name does not count", {Gone("mine")}, {Own("other")}, {"mine||1|0", "other||1|1"}},
        {"backup without own names", {Built("a")}, {Built("b"), Gone("c")}, {"a||0|1"}},
        {"two units of one name: the later wins", {}, {Own("x", "m"), Own("x", "t")}, {"x|t|1|1"}},
    };
    for (const auto& c : cases) {
        Make(book.mainfile, c.main);
        Make(book.backupfile, c.backup);
        book.MergeCustomFromBackup();
        EXPECT_EQ(Rows(book.mainfile), c.after) << c.what;
    }
}

TEST_F(WordbookMerge, MissingBackupOrMainChangesNothing)
{
    Make(book.mainfile, {Built("a")});
    book.MergeCustomFromBackup();
    EXPECT_EQ(Rows(book.mainfile), std::vector<std::string>{"a||0|1"});
    // With only the backup there, the merge must not create a main file: the shipped one is
    // expected in that place.
    std::filesystem::remove(Disk(book.mainfile));
    Make(book.backupfile, {Own("b")});
    book.MergeCustomFromBackup();
    EXPECT_FALSE(std::filesystem::exists(Disk(book.mainfile)));
}

TEST_F(WordbookMerge, BackupWithoutUnitColumnKeepsUnits)
{
    Make(book.mainfile, {Built("a", "m")});
    const std::string backup = Disk(book.backupfile);
    {
        // The connection lives in its own block, so it is closed before the merge opens the file.
        // This backup has no danwei column: A takes over the row of a and keeps its unit m, while
        // b is new and gets a null unit.
        auto db = platform::TSqlConnection::CreateNew(backup);
        db->Execute("CREATE TABLE workname (name TEXT, custom INTEGER, isdel INTEGER)");
        db->Execute("INSERT INTO workname VALUES ('A', 1, 1), ('b', 1, 1)");
    }
    book.MergeCustomFromBackup();
    EXPECT_EQ(Rows(book.mainfile), (std::vector<std::string>{"A|m|1|1", "b|~|1|1"}));
}

TEST_F(WordbookMerge, SyncMergesBothDictionaries)
{
    Make(book.mainfile, {Built("a")});
    Make(book.backupfile, {Own("b")});
    Make(materials.mainfile, {}, "cltable");
    Make(materials.backupfile, {Own("c", "t")}, "cltable");
    // One call merges both dictionaries, each from its own backup and in its own table.
    SyncCustomWordbooks();
    EXPECT_EQ(Rows(book.mainfile), (std::vector<std::string>{"a||0|1", "b||1|1"}));
    EXPECT_EQ(Rows(materials.mainfile, "cltable"), std::vector<std::string>{"c|t|1|1"});
}

// The merge writes while the user-interface thread searches: neither fails,
// and a search sees none or all of the merged names.
TEST_F(WordbookMerge, RunsBesideSearchesOnAnotherThread)
{
    // Each of the 3000 backup names contains 名, and so does 名称 in the main file. A search
    // therefore finds 1 name before the merge is committed and 3001 after it; a number between
    // them would mean a half-written merge was visible.
    SeedRows backup;
    for (int i = 0; i < 3000; ++i) backup.push_back(Own("名" + std::to_string(i), "m"));
    Make(book.mainfile, {Built("名称")});
    Make(book.backupfile, backup);
    // The thread must be joined before this function ends, because destroying a joinable
    // std::thread terminates the program. The checks in the loop are EXPECTs for that reason: a
    // failing ASSERT would return before the join.
    std::thread merge([this] { book.MergeCustomFromBackup(); });
    TWordbookSearchList kept(book);
    std::size_t last = 0;
    for (int i = 0; i < 50; ++i) {
        std::vector<UnicodeString> names;
        kept.Search(Gbk("名"), names);
        EXPECT_TRUE(names.size() == 1 || names.size() == 3001) << names.size();
        std::vector<UnicodeString> plain;
        book.SearchNames(Gbk("名"), plain);
        EXPECT_TRUE(plain.size() == 1 || plain.size() == 3001) << plain.size();
        last = plain.size();
    }
    merge.join();
    std::vector<UnicodeString> names;
    // The kept list was filled while the merge was running, so this also checks that it does not
    // hold on to the earlier result.
    kept.Search(Gbk("名"), names);
    EXPECT_EQ(names.size(), 3001u);
    (void)last;
}

using WordbookBackup = WordbookFiles;

TEST_F(WordbookBackup, ExitCopyReplacesTheBackupWhole)
{
    Make(book.mainfile, {Built("a", "m")});
    book.AddCustomNames({{"b", "t", ""}});
    Make(book.backupfile, {Own("old")});
    // The backup becomes a copy of the main file, not a mixture: "old" disappears and the built-in
    // a arrives with the user's b. The copy is first written under the name with ".part", which
    // must be gone afterwards.
    EXPECT_TRUE(book.CopyToBackup());
    EXPECT_EQ(Rows(book.backupfile), (std::vector<std::string>{"a|m|0|1", "b|t|1|1"}));
    EXPECT_FALSE(std::filesystem::exists(Disk(book.backupfile) + ".part"));
}

TEST_F(WordbookBackup, OldBackupStaysWithoutMainOrWhenTheCopyFails)
{
    Make(book.backupfile, {Own("old")});
    // Without a main file there is nothing to copy: the call reports success and leaves the backup
    // alone.
    EXPECT_TRUE(book.CopyToBackup());
    EXPECT_EQ(Rows(book.backupfile), std::vector<std::string>{"old||1|1"});

    // The temporary copy cannot be written: a folder stands in its place.
    Make(book.mainfile, {Built("new")});
    // The inner folder x keeps the ".part" folder from being empty, so a plain remove cannot clear
    // it out of the way.
    std::filesystem::create_directories(Disk(book.backupfile) + ".part/x");
    EXPECT_FALSE(book.CopyToBackup());
    EXPECT_EQ(Rows(book.backupfile), std::vector<std::string>{"old||1|1"});

    // The main file is no database.
    std::filesystem::remove_all(Disk(book.backupfile) + ".part");
    std::filesystem::remove(Disk(book.mainfile));
    FILE* junk = std::fopen(Disk(book.mainfile).c_str(), "wb");
    std::fputs("not a database, only some text to fill a page", junk);
    std::fclose(junk);
    EXPECT_FALSE(book.CopyToBackup());
    EXPECT_EQ(Rows(book.backupfile), std::vector<std::string>{"old||1|1"});
}

// Overwrites the root page of the table with bytes no page has.
void DamageTableRoot(const std::string& utf8Path, const std::string& table = "workname")
{
    std::int64_t root = 0, pageSize = 0;
    {
        // The connection and its queries end with this block, so SQLite has let go of the file
        // before its bytes are changed behind its back.
        std::unique_ptr<platform::TSqlConnection> db = platform::TSqlConnection::Open(utf8Path);
        platform::TSqlQuery page(*db, "PRAGMA page_size");
        page.Open();
        pageSize = page.FieldInt("page_size");
        platform::TSqlQuery master(*db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
        master.AddParam(table);
        master.Open();
        root = master.FieldInt("rootpage");
    }
    std::string bytes = testsupport::ReadAll(utf8Path);
    // Keeps the fill below inside the bytes read. A failing ASSERT leaves only this function; the
    // calling test goes on.
    ASSERT_GE(static_cast<std::int64_t>(bytes.size()), root * pageSize);
    // SQLite numbers its pages from 1, hence the minus one. With a root page of 2 and pages of
    // 4096 bytes, bytes 4096 to 8191 are overwritten, and the header on page 1 stays readable.
    std::fill_n(bytes.begin() + (root - 1) * pageSize, pageSize, '\xff');
    testsupport::WriteAll(utf8Path, bytes);
}

TEST_F(WordbookBackup, ADamagedMainNeverReplacesASoundBackup)
{
    // Both files still open as SQLite databases, so a successful open is not enough to accept
    // them. The copy has to find the dictionary table and be able to read it before it may replace
    // the backup.
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"the table's root page is damaged", [](const std::string& path) { DamageTableRoot(path); }},
        {"the file holds no dictionary table",
         [](const std::string& path) {
             std::filesystem::remove(path);
             platform::TSqlConnection::CreateNew(path)->Execute("CREATE TABLE other (x)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make(book.mainfile, {Built("a"), Own("new")});
        c.spoil(Disk(book.mainfile));
        Make(book.backupfile, {Own("甲", "m"), Own("乙"), Own("丙", "t")});
        const std::string before = testsupport::ReadAll(Disk(book.backupfile));
        EXPECT_FALSE(book.CopyToBackup());
        // Compared inside EXPECT_TRUE so that a failure does not print two whole database files.
        EXPECT_TRUE(testsupport::ReadAll(Disk(book.backupfile)) == before) << "the backup was replaced";
        EXPECT_EQ(Rows(book.backupfile), (std::vector<std::string>{"甲|m|1|1", "乙||1|1", "丙|t|1|1"}));
        EXPECT_FALSE(std::filesystem::exists(Disk(book.backupfile) + ".part"));
    }
}

// A merge that fails leaves the backup as the one place of the names it did
// not bring back: the exit keeps it, the next start merges it.
TEST_F(WordbookMerge, AFailedMergeKeepsTheBackupUntilAMergeFinishes)
{
    SeedRows own;
    for (int i = 0; i < 2000; ++i) own.push_back(Own("自己的名" + std::to_string(i), "m"));
    const auto bytes = [](const TPertWordbook& b) { return testsupport::ReadAll(Disk(b.backupfile)); };

    // A damaged page in the backup: neither dictionary is merged, and the
    // material dictionary, never reached, keeps its backup too.
    Make(book.mainfile, {Built("墙")});
    Make(book.backupfile, own);
    DamageTableRoot(Disk(book.backupfile));
    Make(materials.mainfile, {Built("砖", "千块")}, "cltable");
    Make(materials.backupfile, {Own("我的材料", "t")}, "cltable");
    const std::string damaged = bytes(book);
    const std::string materialBackup = bytes(materials);
    // The work names come first and throw, so the merge of the materials is not reached. Both
    // wordbooks must count as unfinished afterwards, or the exit copy would replace a material
    // backup whose names are not yet in the main file.
    EXPECT_THROW(SyncCustomWordbooks(), platform::TSqlError);
    // The copy at exit must pass over both backups without throwing, even though the main files
    // themselves are readable.
    BackupWordbooks();
    EXPECT_TRUE(bytes(book) == damaged) << "the backup was replaced";
    EXPECT_TRUE(bytes(materials) == materialBackup) << "the material backup was replaced";
    EXPECT_TRUE(book.IsMergeUnfinished());
    EXPECT_TRUE(materials.IsMergeUnfinished());
    // The backup mended: the next start merges both, and the exits copy again.
    Make(book.backupfile, {Own("自己的名0", "m")});
    // A finished merge clears the mark on both wordbooks, and from then on BackupWordbooks
    // replaces the backups again.
    SyncCustomWordbooks();
    EXPECT_FALSE(book.IsMergeUnfinished());
    EXPECT_FALSE(materials.IsMergeUnfinished());
    EXPECT_EQ(Rows(materials.mainfile, "cltable"), (std::vector<std::string>{"砖|千块|0|1", "我的材料|t|1|1"}));
    BackupWordbooks();
    EXPECT_EQ(Rows(book.backupfile), (std::vector<std::string>{"墙||0|1", "自己的名0|m|1|1"}));

    // A main database that refuses to be written (a full disk): the user
    // types a name once it takes writes again, and the next start still
    // brings the backup's names back beside it.
    Make(book.backupfile, {Own("旧名", "m"), Own("同名", "t")});
    Make(book.mainfile, {Built("墙")});
    {
        auto db = platform::TSqlConnection::Open(Disk(book.mainfile));
        // The trigger aborts each insert into workname, which makes the merge fail while writing,
        // after the backup has been read without trouble.
        db->Execute("CREATE TRIGGER full BEFORE INSERT ON workname BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const std::string sound = bytes(book);
    EXPECT_THROW(book.MergeCustomFromBackup(), platform::TSqlError);
    platform::TSqlConnection::Open(Disk(book.mainfile))->Execute("DROP TRIGGER full");
    // These own names would normally stop a merge, as the main file then holds names of the user.
    // While a merge is unfinished that rule must not apply, or 旧名 would stay behind in the backup.
    book.AddCustomNames({{Gbk("新名"), Gbk("项"), ""}, {Gbk("同名"), Gbk("m3"), ""}});
    // Holding the backup back is reported as success, unlike a copy that fails, which gives false.
    EXPECT_TRUE(book.CopyToBackup());
    EXPECT_TRUE(bytes(book) == sound) << "the backup was replaced";
    // The repeated merge adds 旧名 but leaves 同名 at the m3 typed since; the backup's older t must
    // not overwrite it.
    book.MergeCustomFromBackup();
    EXPECT_EQ(Rows(book.mainfile), (std::vector<std::string>{"墙||0|1", "新名|项|1|1", "同名|m3|1|1", "旧名|m|1|1"}));
    EXPECT_TRUE(book.CopyToBackup());
    EXPECT_EQ(Rows(book.backupfile), Rows(book.mainfile));
}

TEST_F(WordbookBackup, BackupWordbooksCopiesBothAndTheMergeBringsNamesBack)
{
    Make(book.mainfile, {Built("墙")});
    Make(materials.mainfile, {Built("砖", "千块")}, "cltable");
    AddWorkNameToWordbook({Gbk("我的工作"), Gbk("项"), ""}, 1, 0);
    AddMaterialToWordbook({{Gbk("我的材料"), Gbk("t"), ""}});
    BackupWordbooks();
    // An update puts the shipped files back.
    Make(book.mainfile, {Built("墙")});
    Make(materials.mainfile, {Built("砖", "千块")}, "cltable");
    SyncCustomWordbooks();
    EXPECT_EQ(Utf8(book.GetCustomNames()), std::vector<std::string>{"我的工作"});
    EXPECT_EQ(platform::Utf16ToUtf8(materials.LookupUnit(u"我的材料")), "t");
}

TEST(WordbookSetUp, DescriptorsNameTheFilesBesideTheProgram)
{
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    TPertWordbook w;
    SetWorknameWordbook(&w);
    TPertWordbook m;
    SetMaterialWordbook(&m);
    // The program folder is a global setting, so it is put back before the checks; a failing one
    // cannot carry it into other tests. The paths must have been stored when the descriptors were
    // set.
    platform::SetProgramDirForTests("");
    const std::string f = platform::Utf8ToGbk(dir.Path() + "/");
    EXPECT_EQ(w.mainfile, f + "data/WorknameWordbook/PertWordbook.db");
    EXPECT_EQ(w.backupfile, f + "data/WorknameWordbook/cusWordbookbf.db");
    EXPECT_EQ(w.tablename, "workname");
    EXPECT_EQ(m.mainfile, f + "data/clkwordbook/clkWordbook.db");
    EXPECT_EQ(m.backupfile, f + "data/clkwordbook/cusclkWordbook.db");
    EXPECT_EQ(m.tablename, "cltable");
    const TWordbookField columns{"name", "danwei", "custom"};
    EXPECT_EQ(w.fields, columns);
    EXPECT_EQ(m.fields, columns);
    EXPECT_TRUE(TPertWordbook().mainfile.empty());
}

TEST(WordbookSetUp, ShippedFilesAreCopiedForTheUserOnce)
{
    testsupport::TempDir program;
    testsupport::TempDir user;
    const std::string worknames = "/data/WorknameWordbook/PertWordbook.db";
    const std::string materials = "/data/clkwordbook/clkWordbook.db";
    std::filesystem::create_directories(std::filesystem::path(program.Path() + worknames).parent_path());
    std::filesystem::create_directories(std::filesystem::path(program.Path() + materials).parent_path());
    CreateWordbookDatabase(program.Path() + worknames, "workname", {{"shipped", "m", 0, 1}});
    CreateWordbookDatabase(program.Path() + materials, "cltable", {{"shipped", "t", 0, 1}});
    std::filesystem::create_directories(std::filesystem::path(user.Path() + materials).parent_path());
    // The user already has a material file but no work name file, nor a folder for one. The copy
    // must create what is missing and leave the existing file alone, so "mine" stays and the
    // shipped material does not appear.
    CreateWordbookDatabase(user.Path() + materials, "cltable", {{"mine", "t", 1, 1}});
    CopyShippedWordbooks(program.Path() + "/", user.Path() + "/");
    TPertWordbook w;
    w.SetDatabase(platform::Utf8ToGbk(user.Path() + worknames), "workname", {"name", "danwei", "custom"}, "");
    EXPECT_EQ(w.GetStandardNames(), std::vector<UnicodeString>{u"shipped"});
    TPertWordbook m;
    m.SetDatabase(platform::Utf8ToGbk(user.Path() + materials), "cltable", {"name", "danwei", "custom"}, "");
    EXPECT_EQ(m.GetCustomNames(), std::vector<UnicodeString>{u"mine"});
    EXPECT_TRUE(m.GetStandardNames().empty());
}

TEST(WordbookSeed, ShippedListsMakeDictionaries)
{
    testsupport::TempDir dir;
    for (const char* list : {"worknames.txt", "materials.txt"}) {
        const SeedRows rows = ReadWordbookSeedList(testsupport::SourceFolder() + "/data/wordbook/" + list);
        EXPECT_GE(rows.size(), 100u) << list;
        for (const TWordbookSeedRow& r : rows) EXPECT_FALSE(r.name.empty()) << list;
        CreateWordbookDatabase(dir.File(list), "t", rows);
        // Creating the same dictionary again must throw, not add the rows a second time.
        EXPECT_THROW(CreateWordbookDatabase(dir.File(list), "t", rows), platform::TSqlError);
    }
}

TEST_F(WordbookFiles, DamagedMainFailsAtTheStatement)
{
    // Make is not used here, so the folder has to be created by hand; fopen does not create
    // folders.
    std::filesystem::create_directories(std::filesystem::path(Disk(book.mainfile)).parent_path());
    FILE* junk = std::fopen(Disk(book.mainfile).c_str(), "wb");
    std::fputs("not a database, only some text to fill a page", junk);
    std::fclose(junk);
    std::vector<UnicodeString> names;
    // SQLite does not read a file's header when opening it, so the damage shows at the first
    // statement. Searching and adding let the error through to the caller, whereas CopyToBackup
    // turns it into false.
    EXPECT_THROW(book.SearchNames("a", names), platform::TSqlError);
    EXPECT_THROW(book.AddCustomNames({{"a", "", ""}}), platform::TSqlError);
}

} // namespace
