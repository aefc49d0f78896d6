/*
 * Each test runs against an ini file in a temporary folder that the fixture makes the program
 * folder. Tests either write raw ini text and load it, or change it through TAddFilemenu and
 * TPertInifile and read it back with a new object or with TIniFile, so that the disk and not
 * memory is checked. Paths are kept in UTF-8 here: the ini name goes to TAddFilemenu as GBK, list
 * entries are UTF-16. The last test carries the loaded list into a QMenu.
 */
#include "app/preferences.h"
#include "app/recent_files_menu.h"

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

namespace {

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

class Preferences : public ::testing::Test {
protected:
    // The program folder is set outside the fixture object, so TearDown has to replace it, or a
    // later test would still look into this test's folder.
    void SetUp() override { platform::SetProgramDirForTests(dir.Path()); }
    void TearDown() override { platform::SetProgramDirForTests(""); }
    // UTF-8, as TIniFile, WriteAll and DeleteFile get it here; TAddFilemenu gets it through
    // Utf8ToGbk.
    std::string Ini() const { return dir.File("vizeviIniFile.INI"); }
    // A plan file that exists.
    std::string Plan(const std::string& name)
    {
        // The content is never looked at; the file has to exist because LoadList drops entries
        // whose file is missing.
        WriteAll(dir.File(name), "plan");
        return dir.File(name);
    }
    // Loads into a new TAddFilemenu, so the result comes from the ini file alone and not from a
    // list a test still holds.
    std::vector<std::string> Loaded()
    {
        TAddFilemenu files;
        files.LoadList(platform::Utf8ToGbk(Ini()));
        std::vector<std::string> out;
        for (const UnicodeString& e : files.Entries()) out.push_back(platform::Utf16ToUtf8(e));
        return out;
    }
    TempDir dir;
};

TEST_F(Preferences, IniFileLivesInTheProgramsFolder)
{
    EXPECT_EQ(TPertInifile::GetIniFileName(), platform::Utf8ToGbk(Ini()));
}

TEST_F(Preferences, LoadingSkipsMissingFilesAndStopsAtTheMarkOrTheLimit)
{
    // gone.prt is deliberately not created: in the first case key 1 is dropped, but reading goes
    // on to key 2 and gives a, c.
    const std::string a = Plan("a.prt"), c = Plan("c.prt");
    // The body holds the lines below [menuname]: numbered keys from 0, ended by the mark -1.
    // Loading does not remove duplicates, which is why seven equal entries can fill the list.
    struct Case {
        std::string body;
        std::vector<std::string> expected;
    } cases[] = {
        {"0=" + a + "\n1=" + dir.File("gone.prt") + "\n2=" + c + "\n3=-1\n", {a, c}},
        {"0=" + a + "\n1=-1\n2=" + c + "\n", {a}}, // keys behind the mark are never read
        {"0=\n1=" + c + "\n2=-1\n", {c}},          // an emptied entry is skipped
        {"0=" + a + "\n1=" + a + "\n2=" + a + "\n3=" + a + "\n4=" + a + "\n5=" + a + "\n6=" + a + "\n7=" + c + "\n",
         {a, a, a, a, a, a, a}}, // seven at most, key 7 never shown
        {"", {}},
    };
    for (const Case& cs : cases) {
        WriteAll(Ini(), "[menuname]\n" + cs.body);
        EXPECT_EQ(Loaded(), cs.expected) << cs.body;
    }
}

TEST_F(Preferences, MissingFileKeepsTheList)
{
    TAddFilemenu files;
    // AddFile takes a path whose file was not created by the test; existence is checked on
    // loading, not on adding.
    files.AddFile(platform::Utf8ToGbk(Ini()), u"/x/a.prt");
    testsupport::TempDir other;
    // A failed load returns false and must leave the entries in memory alone, so the one added
    // above is still there.
    EXPECT_FALSE(files.LoadList(platform::Utf8ToGbk(other.File("none.INI"))));
    EXPECT_EQ(files.Entries().size(), 1u);
}

TEST_F(Preferences, AddingMovesAnEntryToTheFrontWithoutLeavingAGap)
{
    const std::string a = Plan("A.prt"), b = Plan("B.prt"), c = Plan("C.prt");
    WriteAll(Ini(), "[menuname]\n0=" + a + "\n1=" + b + "\n2=" + c + "\n3=-1\n");
    TAddFilemenu files;
    // Adding works on the list in memory, so the three stored entries are loaded before one of
    // them is moved.
    files.LoadList(platform::Utf8ToGbk(Ini()));
    files.AddFile(platform::Utf8ToGbk(Ini()), platform::Utf8ToUtf16(b));
    TIniFile ini(Ini());
    // Reads the raw keys, because LoadList skips emptied entries and would hide a gap. A, B, C
    // with B added becomes B, A, C; the mark stays at key 3, and key 4 gives the default "?" since
    // it was never written.
    const std::vector<std::string> stored = {ini.ReadString("menuname", "0", "?"), ini.ReadString("menuname", "1", "?"),
                                             ini.ReadString("menuname", "2", "?"), ini.ReadString("menuname", "3", "?"),
                                             ini.ReadString("menuname", "4", "?")};
    EXPECT_EQ(stored, (std::vector<std::string>{b, a, c, "-1", "?"}));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{b, a, c}));
}

TEST_F(Preferences, FullListDropsItsLastEntry)
{
    const std::string ini = platform::Utf8ToGbk(Ini());
    // Third case traced: after seven adds the list is 7 6 5 4 3 2 1; adding 3 again makes it 3 7 6
    // 5 4 2 1, still seven; adding 8 then pushes out 1.
    struct Case {
        std::vector<std::string> adds;
        std::vector<std::string> expected; // the stored entries
    } cases[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"8", "7", "6", "5", "4", "3", "2"}},
        // Re-adding the oldest entry moves it: seven distinct files, none dropped.
        {{"1", "2", "3", "4", "5", "6", "1", "9"}, {"9", "1", "6", "5", "4", "3", "2"}},
        {{"1", "2", "3", "4", "5", "6", "7", "3", "8"}, {"8", "3", "7", "6", "5", "4", "2"}},
        {{"x", "X"}, {"X", "x"}}, // letter case makes another file
        {{"", "a"}, {"a"}},       // an empty path changes nothing
    };
    for (const Case& c : cases) {
        // Without the ini file and with a new list, no case sees the entries of the one before.
        DeleteFile(Ini());
        TAddFilemenu files;
        for (const std::string& p : c.adds) files.AddFile(ini, platform::Utf8ToUtf16(p));
        std::vector<std::string> got;
        // Entries are taken from memory: these paths name no created files, so a reload would drop
        // them.
        for (const UnicodeString& e : files.Entries()) got.push_back(platform::Utf16ToUtf8(e));
        EXPECT_EQ(got, c.expected);
        // The mark stands right behind the last entry, so its key equals the count: seven entries
        // take keys 0 to 6 and key 7 holds -1.
        EXPECT_EQ(TIniFile(Ini()).ReadString("menuname", std::to_string(c.expected.size()), ""), "-1");
    }
}

TEST_F(Preferences, ChinesePathsAreStoredAsGbk)
{
    const std::string plan = Plan("进度计划.prt");
    TAddFilemenu files;
    files.AddFile(platform::Utf8ToGbk(Ini()), platform::Utf8ToUtf16(plan));
    // Looks for the GBK bytes in the raw file; the reload below then proves that they convert back
    // to the same path.
    EXPECT_NE(ReadAll(Ini()).find(platform::Utf8ToGbk(plan)), std::string::npos);
    EXPECT_EQ(Loaded(), std::vector<std::string>{plan});
}

TEST_F(Preferences, NumberReads)
{
    // 55 is what the variables hold before the read, so expecting 55 means that the read left its
    // argument untouched. The whole text must be a number from 0 up that fits 32 bits: "1x" and
    // 99999999999 are refused.
    struct Case {
        const char* stored; // nullptr: the key is absent
        std::int32_t expected;
    } cases[] = {
        {"1", 1},
        {"0", 0},
        {"2", 2},
        {"-1", 55},
        {"1x", 55},
        {"", 55},
        {" 1", 1} /* trimmed by the ini rules */,
        {"NULL", 55},
        {nullptr, 55},
        {"99999999999", 55},
    };
    for (const Case& c : cases) {
        // The absent case still writes a file, with another section, to tell a missing key from
        // the missing file tried after the loop.
        WriteAll(Ini(), c.stored ? std::string("[WordbookSet]\naddmode=") + c.stored +
                                       "\n[Worktablefm]\nActivepage=" + c.stored + "\n"
                                 : std::string("[other]\n"));
        std::int32_t mode = 55, page = 55;
        TPertInifile prefs;
        prefs.ReadAddMode(mode);
        prefs.ReadWorktablePage(page);
        EXPECT_EQ(mode, c.expected) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(page, c.expected) << (c.stored ? c.stored : "(absent)");
    }
    DeleteFile(Ini());
    std::int32_t mode = 55;
    TPertInifile().ReadAddMode(mode);
    EXPECT_EQ(mode, 55);
}

TEST_F(Preferences, WritesCreateTheFileAndSwallowErrors)
{
    TPertInifile prefs;
    prefs.WriteAddMode(1);
    prefs.WriteWorktablePage(3);
    prefs.WriteImeName("WordbookAutoSch");
    TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadString("WordbookSet", "addmode", ""), "1");
    EXPECT_EQ(ini.ReadString("Worktablefm", "Activepage", ""), "3");
    // Checks just that the key is there; the stored value is not compared.
    EXPECT_TRUE(ini.ValueExists("imename", "WordbookAutoSch"));
    platform::SetProgramDirForTests(dir.File("no-such-folder"));
    // A plain file cannot hold a folder, so neither the program folder nor XDG_STATE_HOME offers a
    // place to write, and WriteAddMode has to fail quietly.
    setenv("XDG_STATE_HOME", Plan("state-is-a-file").c_str(), 1);
    EXPECT_NO_THROW(prefs.WriteAddMode(0));
    unsetenv("XDG_STATE_HOME");
}

TEST_F(Preferences, MenuGetsTheEntriesAboveExit)
{
    testsupport::EnsureQtApp();
    const std::string a = Plan("a.prt"), c = Plan("c.prt");
    WriteAll(Ini(), "[menuname]\n0=" + a + "\n1=" + dir.File("gone.prt") + "\n2=" + c + "\n3=-1\n");
    QMenu menu;
    menu.addAction(QStringLiteral("打开"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("退出"));
    TAddFilemenu files;
    std::vector<QString> clicked;
    // 2 is the position of the exit item before loading; the entries and a separator of their own
    // go in front of it.
    LoadFileMenu(files, platform::Utf8ToGbk(Ini()), &menu, 2, [&](QAction* item) { clicked.push_back(item->text()); });
    std::vector<QString> texts;
    for (QAction* act : menu.actions()) texts.push_back(act->isSeparator() ? QStringLiteral("---") : act->text());
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("打开"), QStringLiteral("---"), QString::fromStdString(a),
                                           QString::fromStdString(c), QStringLiteral("---"), QStringLiteral("退出")}));
    // Positions are now: open, separator, a, c, separator, exit. Item 3 is therefore c.
    menu.actions()[3]->trigger();
    EXPECT_EQ(clicked, std::vector<QString>{QString::fromStdString(c)});

    // A new list replaces the items and their separator; an empty one leaves neither.
    QAction* exit = menu.actions().back();
    // The new items are placed by the exit action itself, not by a position, which shifts with the
    // number of entries. Existence is not checked here: /x/b.prt is shown too.
    ShowRecentFiles(&menu, exit, {platform::Utf8ToUtf16(c), platform::Utf8ToUtf16(a), u"/x/b.prt"},
                    [&](QAction* item) { clicked.push_back(item->text()); });
    texts.clear();
    for (QAction* act : menu.actions()) texts.push_back(act->isSeparator() ? QStringLiteral("---") : act->text());
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("打开"), QStringLiteral("---"), QString::fromStdString(c),
                                           QString::fromStdString(a), QStringLiteral("/x/b.prt"), QStringLiteral("---"),
                                           QStringLiteral("退出")}));
    menu.actions()[4]->trigger();
    EXPECT_EQ(clicked.back(), QStringLiteral("/x/b.prt"));
    ShowRecentFiles(&menu, exit, {}, [](QAction*) {});
    EXPECT_EQ(menu.actions().size(), 3);

    // With no ini file the list stays empty, and the menu must not gain a lone separator.
    QMenu empty;
    empty.addAction(QStringLiteral("退出"));
    DeleteFile(Ini());
    TAddFilemenu none;
    LoadFileMenu(none, platform::Utf8ToGbk(Ini()), &empty, 0, [](QAction*) {});
    EXPECT_EQ(empty.actions().size(), 1);
}

} // namespace
