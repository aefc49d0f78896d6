/*
 * Checks the program's name, window title, contact line and version file against a temporary
 * program folder. The name tests write or remove zksoftname.ini and call the getters again, while
 * the version test writes Ganttbanben.txt through the program and reads it back as an INI file.
 */
#include "app/soft_name.h"

#include "app/build_settings.h"
#include "core/zktime.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;
using testsupport::WriteAll;

class SoftName : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramDirForTests(dir.Path()); }
    void TearDown() override { platform::SetProgramDirForTests(""); }
    TempDir dir;
};

TEST_F(SoftName, NameFileReplacesTheBuiltInTexts)
{
    const std::string builtInName = platform::Utf8ToGbk(buildsettings::kSoftName);
    const std::string builtInTel = platform::Utf8ToGbk(buildsettings::kSoftTel);
    const std::string x = platform::Utf8ToGbk("施工进度软件");
    struct Case {
        const char* file; // nullptr: no name file
        std::string name;
        std::string tel;
    } cases[] = {
        {nullptr, builtInName, builtInTel},
        {"[softname]\r\nname=X\r\n", "X", ""},         // no TEL section: an empty contact line
        {"[TEL]\r\ntel=010-1234\r\n", "", "010-1234"}, // no name: an empty title
        {"[SOFTNAME]\r\nNAME=Y\r\n[tel]\r\nTel=9\r\n", "Y", "9"},
        {nullptr, builtInName, builtInTel}, // removing the file restores both
    };
    for (const Case& c : cases) {
        // Each case starts without a name file, so nullptr really means none. The getters must
        // follow the file as it is now: a name kept from the "Y" case would fail the last one.
        DeleteFile(dir.File("zksoftname.ini"));
        if (c.file) WriteAll(dir.File("zksoftname.ini"), c.file);
        EXPECT_EQ(GetSoftName(), c.name) << (c.file ? c.file : "(none)");
        EXPECT_EQ(GetWindowTitle(), c.name);
        EXPECT_EQ(GetSoftTel(), c.tel);
    }
    // Both sides are GBK bytes, so the getter must return the name unconverted.
    WriteAll(dir.File("zksoftname.ini"), "[softname]\r\nname=" + x + "\r\n");
    EXPECT_EQ(GetSoftName(), x);
}

TEST_F(SoftName, VersionFileCarriesTheProgramFilesDateAndKeepsOtherKeys)
{
    EXPECT_EQ(GetBanbenFileName(), "Ganttbanben.txt");
    const std::string path = dir.File("Ganttbanben.txt");
    WriteAll(path, "[other]\r\nkeep=1\r\n");
    WriteBanbenFile();
    const std::string first = testsupport::ReadAll(path);
    WriteBanbenFile(); // twice: the same file, the program's date and not today's
    EXPECT_EQ(testsupport::ReadAll(path), first);
    TIniFile ini(path);
    const int expected = GetFileDateNumber(platform::Utf8ToUtf16(ProgramFilePath()));
    // Rules out a date number of 0, which would equal the fallback of the ReadInteger below and
    // let a missing key pass.
    EXPECT_GT(expected, 20000101);
    EXPECT_EQ(ini.ReadInteger("filever", "FileVer", 0), expected);
    // A missing key reads back as "?" and fails the comparison.
    EXPECT_EQ(ini.ReadString("HTTP", "http", "?"), buildsettings::kMakerWebAddress);
    EXPECT_EQ(ini.ReadString("DownLoadFile", "downloadfile", "?"), buildsettings::kDownloadAddress);
    EXPECT_EQ(ini.ReadString("other", "keep", ""), "1");
}

} // namespace
