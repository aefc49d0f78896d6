/*
 * Checks the INI file class: lookup, integer parsing, and writes that edit the existing text
 * instead of rebuilding it. A write reaches the disk before the call returns, so the tests compare
 * the file's bytes while the object is still alive. Names match without regard to the case of
 * single-byte letters, and the spelling already in the file is kept. An entry that cannot be
 * stored raises EIniFileException.
 */
#include "platform/ini_file.h"

#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

// Shared by the reading and the writing test, so a change here must be carried into the expected
// text of both. Key 1 has blanks and quotes, and a comment stands between two keys.
const std::string kFile = "[menuname]\r\n"
                          "0=/home/a/first.prt\r\n"
                          "; a comment kept as it stands\r\n"
                          "1 = \"/home/a/second plan.prt\" \r\n"
                          "2=-1\r\n"
                          "\r\n"
                          "[WordbookSet]\r\n"
                          "addmode=1\r\n";

TEST(IniFile, ReadsByWindowsRules)
{
    TempDir dir;
    WriteAll(dir.File("a.ini"), kFile);
    TIniFile ini(dir.File("a.ini"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"menuname", "0", "/home/a/first.prt"},
        {"MENUNAME", "0", "/home/a/first.prt"},       // section names ignore case
        {"menuname", "1", "/home/a/second plan.prt"}, // blanks trimmed, quotes removed
        {"menuname", "2", "-1"},
        {"wordbookset", "ADDMODE", "1"},                          // key names ignore case
        {"menuname", "3", "default"},                             // missing key
        {"nosuch", "0", "default"},                               // missing section
        {"menuname", "; a comment kept as it stands", "default"}, // comments are no keys
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
    // Keys come in file order, and the comment line is not among them.
    EXPECT_EQ(ini.ReadSection("menuname"), (std::vector<std::string>{"0", "1", "2"}));
    // Sections are listed as the file spells them, though lookup ignores case.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"menuname", "WordbookSet"}));
    EXPECT_TRUE(ini.SectionExists("WORDBOOKSET"));
    EXPECT_TRUE(ini.ValueExists("menuname", "2"));
    EXPECT_FALSE(ini.ValueExists("menuname", "9"));
}

TEST(IniFile, ReadsIntegers)
{
    struct Case {
        const char* text;
        // The default 99 stands for text that is no whole number in range. Hexadecimal may fill
        // all 32 bits, so 0xFFFFFFFF gives -1, while decimal 2147483648 is one above the largest
        // value and gives 99.
        std::int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"0x1F", 31},
        {"$ff", 255},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"1x", 99},
        {"", 99},
        {"-", 99},
        {"0x", 99},
        {"1 2", 99},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The file is rewritten for each case and read by a new object, so no earlier contents can
        // answer.
        WriteAll(dir.File("n.ini"), std::string("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(TIniFile(dir.File("n.ini")).ReadInteger("s", "k", 99), c.expected) << c.text;
    }
}

TEST(IniFile, WritingKeepsOrderCommentsAndLineBreaks)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    WriteAll(path, kFile);
    TIniFile ini(path);
    ini.WriteString("MenuName", "1", "/x/changed.prt"); // in place, under the existing spelling
    ini.WriteString("menuname", "3", "/x/new.prt");     // after the last key, before the blank line
    ini.WriteInteger("Worktablefm", "Activepage", 2);   // a new section at the end
    // The changed line loses the blanks and quotes it had, while the lines around it stay byte for
    // byte. The new section is set off by a blank line.
    EXPECT_EQ(ReadAll(path), "[menuname]\r\n"
                             "0=/home/a/first.prt\r\n"
                             "; a comment kept as it stands\r\n"
                             "1=/x/changed.prt\r\n"
                             "2=-1\r\n"
                             "3=/x/new.prt\r\n"
                             "\r\n"
                             "[WordbookSet]\r\n"
                             "addmode=1\r\n"
                             "\r\n"
                             "[Worktablefm]\r\n"
                             "Activepage=2\r\n");
    // A second object reads what the first one wrote.
    EXPECT_EQ(TIniFile(path).ReadInteger("worktablefm", "activepage", 0), 2);
}

TEST(IniFile, NewFileUsesWindowsLineBreaksAndPlainLinefeedFilesStayPlain)
{
    TempDir dir;
    TIniFile fresh(dir.File("new.ini"));
    fresh.WriteString("a", "k", "v");
    fresh.WriteString("b", "k", "w");
    // The blank line goes between sections, not before the first one.
    EXPECT_EQ(ReadAll(dir.File("new.ini")), "[a]\r\nk=v\r\n\r\n[b]\r\nk=w\r\n");

    WriteAll(dir.File("lf.ini"), "[a]\nk=v"); // no line break at the end
    TIniFile lf(dir.File("lf.ini"));
    // The last line had no break, so one must be added before the new key or both would run
    // together as "k=vj=w". It is a plain linefeed as in the rest of the file, which still ends
    // without a break.
    lf.WriteString("a", "j", "w");
    EXPECT_EQ(ReadAll(dir.File("lf.ini")), "[a]\nk=v\nj=w");
}

TEST(IniFile, KeepsGbkBytesAndFoldsOnlySingleByteLetters)
{
    TempDir dir;
    const std::string path = dir.File("g.ini");
    // Two double-byte characters whose trail bytes are the codes of 'A' and 'a':
    // different names, though folding every byte would make them one.
    const std::string upper = "\x81\x41";
    const std::string lower = "\x81\x61";
    const std::string name = platform::Utf8ToGbk("工程项目进度计划");
    const std::string section = platform::Utf8ToGbk("设置");
    {
        // Written by one object and read by another below, so the answers come from the file and
        // not from memory.
        TIniFile ini(path);
        ini.WriteString(section, upper, name);
        ini.WriteString(section, lower, "second");
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(section, upper, ""), name);
    EXPECT_EQ(ini.ReadString(section, lower, ""), "second");
    // Had the trail bytes been folded, the second write would have replaced the first and left one
    // key.
    EXPECT_EQ(ini.ReadSection(section).size(), 2u);
    EXPECT_EQ(ReadAll(path), "[" + section + "]\r\n" + upper + "=" + name + "\r\n" + lower + "=second\r\n");
    // The single-byte letters A and B fold, while the double-byte character beside them is
    // compared exactly.
    EXPECT_TRUE(TIniFile::SameName("Ab" + upper, "aB" + upper));
    EXPECT_FALSE(TIniFile::SameName(upper, lower));
}

TEST(IniFile, FirstSectionAndKeyOfANameCount)
{
    TempDir dir;
    WriteAll(dir.File("d.ini"), "[s]\nk=1\nK=2\n[S]\nk=3\nj=4\n");
    TIniFile ini(dir.File("d.ini"));
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    EXPECT_EQ(ini.ReadString("s", "j", "none"), "none"); // the second [S] is not searched
    // Writing follows the same rule as reading: the first k of the first [s] becomes 5, and the
    // duplicates K=2 and k=3 stay as they were.
    ini.WriteString("S", "K", "5");
    EXPECT_EQ(ReadAll(dir.File("d.ini")), "[s]\nk=5\nK=2\n[S]\nk=3\nj=4\n");
}

TEST(IniFile, EraseAndDelete)
{
    TempDir dir;
    WriteAll(dir.File("e.ini"), "[a]\nx=1\ny=2\n[b]\nz=3\n");
    TIniFile ini(dir.File("e.ini"));
    ini.DeleteKey("A", "X");
    // The header goes together with its keys; names ignore case here as well.
    ini.EraseSection("B");
    EXPECT_EQ(ReadAll(dir.File("e.ini")), "[a]\ny=2\n");
}

TEST(IniFile, RefusesEntriesThatWouldBreakTheFile)
{
    TempDir dir;
    TIniFile ini(dir.File("r.ini"));
    // A line break in a value would make its rest a line of its own when the file is read again.
    // In the section name below, "a]\r\n[b" would likewise open a second section.
    EXPECT_THROW(ini.WriteString("s", "k", "two\nlines"), EIniFileException);
    EXPECT_THROW(ini.WriteString("s", "", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("a]\r\n[b", "k", "v"), EIniFileException);
    // A refused entry must not stay in memory either, or the next good write would store it.
    EXPECT_FALSE(ini.SectionExists("s"));
}

TEST(IniFile, UnwritableFileThrowsAndKeepsTheMemoryCopy)
{
    TempDir dir;
    WriteAll(dir.File("ro.ini"), "[s]\nk=1\n");
    TIniFile ini(dir.File("ro.ini"));
    // A file stands where the folder of the second one should be.
    TIniFile lost(dir.File("not-a-folder/x.ini"));
    // Placed after the object was made: the path's parent is now a plain file, so the write can
    // neither create the folder nor open the file.
    WriteAll(dir.File("not-a-folder"), "a file");
    EXPECT_THROW(lost.WriteString("s", "k", "2"), EIniFileException);
    // The failed write is not kept in memory, so the object does not report a value the disk never
    // received.
    EXPECT_FALSE(lost.ValueExists("s", "k"));
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
}

} // namespace
