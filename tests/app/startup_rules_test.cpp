/*
 * Checks what the program does at startup: backing up a leftover "~TMP", turning the command line
 * into a request, asking about recovery and refusing a second instance. DecideCommandLine is
 * tested as a plain decision on arguments and a flag, and OpenCommandLine with the folder, message
 * boxes and opening callback around it. Message boxes are scripted and opened plans are only
 * recorded, so no user and no real plan file is needed.
 */
#include "app/startup_rules.h"
#include "wordbook/yusuan_dbf.h"

#include "core/globals.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "tests/support/failing_reads.h"
#include "tests/support/saved_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::WriteAll;

TEST(StartupRules, FreeBackupNames)
{
    struct Case {
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {{}, "pertbaktmp.prt"},
        {{"pertbaktmp.prt"}, "pertbaktmp1.prt"},
        {{"pertbaktmp.prt", "pertbaktmp1.prt"}, "pertbaktmp2.prt"},
        {{"pertbaktmp.prt", "pertbaktmp2.prt"}, "pertbaktmp1.prt"}, // a gap is filled
        {{"pertbaktmp1.prt"}, "pertbaktmp.prt"},
        {{"pertbaktmp.prt", "pertbaktmp1.prt", "pertbaktmp2.prt", "pertbaktmp3.prt", "pertbaktmp4.prt",
          "pertbaktmp5.prt", "pertbaktmp6.prt", "pertbaktmp7.prt", "pertbaktmp8.prt", "pertbaktmp9.prt"},
         "pertbaktmp10.prt"},
        {{"PERTBAKTMP.PRT"}, "pertbaktmp.prt"}, // names are exact on this file system
    };
    // The plain name is tried first, then the lowest free number. With pertbaktmp.prt and
    // pertbaktmp2.prt present, the plain name is taken and 1 is free, so the result is
    // pertbaktmp1.prt.
    for (const Case& c : cases) {
        // A new folder for each case, since files left from an earlier one would count as taken
        // names.
        TempDir dir;
        for (const std::string& name : c.present) WriteAll(dir.File(name), "x");
        EXPECT_EQ(GetFreeBackupName(dir.Path() + "/"), dir.File(c.expected)) << c.expected;
    }
}

class StartupFolder : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramDirForTests(dir.Path()); }
    void TearDown() override
    {
        platform::SetProgramDirForTests("");
        // YusuanDbf is a global that OpenCommandLine fills in, so it is cleared to keep one test's
        // budget path out of the next.
        YusuanDbf.FileName.clear();
    }
    TempDir dir;
};

TEST_F(StartupFolder, BackupCopiesALeftoverTempCopyAndKeepsIt)
{
    EXPECT_EQ(BackupTempCopy(), ""); // nothing left over
    EXPECT_FALSE(FileExists(dir.File("pertbaktmp.prt")));
    WriteAll(dir.File("~TMP"), "plan bytes");
    WriteAll(dir.File("pertbaktmp.prt"), "older backup");
    // The older backup holds the plain name, so the copy goes to number 1 and nothing is
    // overwritten.
    EXPECT_EQ(BackupTempCopy(), dir.File("pertbaktmp1.prt"));
    EXPECT_EQ(testsupport::ReadAll(dir.File("pertbaktmp1.prt")), "plan bytes");
    EXPECT_EQ(testsupport::ReadAll(dir.File("pertbaktmp.prt")), "older backup");
    EXPECT_TRUE(FileExists(dir.File("~TMP")));
    // Each start with a leftover copy adds one more backup.
    EXPECT_EQ(BackupTempCopy(), dir.File("pertbaktmp2.prt"));
}

TEST_F(StartupFolder, ABackupWhoseReadingFailsIsNoBackup)
{
    WriteAll(dir.File("~TMP"), std::string(200000, 'p'));
    {
        // The injected failure is confined to this block, because "~TMP" has to be readable again
        // for the checks below.
        testsupport::TFailingReads failing(dir.File("~TMP"), 70000, testsupport::TFailingReads::IoError);
        EXPECT_EQ(BackupTempCopy(), "");
    }
    // A partly written copy must not remain: it would look like a usable backup and also occupy
    // the name for the next attempt.
    EXPECT_FALSE(FileExists(dir.File("pertbaktmp.prt")));
    EXPECT_EQ(testsupport::ReadAll(dir.File("~TMP")), std::string(200000, 'p'));
    // Nothing else was left in the folder either.
    EXPECT_EQ(testsupport::FolderNames(dir.Path()), std::vector<std::string>{"~TMP"});
}

// Only the first argument counts, and an empty one is treated like none; the recovery question
// comes up only then, and only with a leftover copy. A file named exactly sjms-wljh.dbf, with or
// without a folder, is a budget table: "/data/sjms-wljh.dbf" becomes the budget path and the plan
// becomes the fixed name in net. Any other name is opened as a plan, with its path converted from
// UTF-8 to GBK.
TEST(StartupRules, CommandLineDecisions)
{
    const std::string net = platform::Utf8ToGbk("网络图.prt");
    struct Case {
        std::vector<std::string> args;
        bool tmp;
        TStartupRequest::Kind kind;
        std::string plan;
        std::string budget;
    } cases[] = {
        {{}, false, TStartupRequest::Nothing, "", ""},
        {{}, true, TStartupRequest::AskRecovery, "", ""},
        {{""}, true, TStartupRequest::AskRecovery, "", ""},
        {{"/home/a/plan one.prt"}, true, TStartupRequest::OpenPlan, "/home/a/plan one.prt", ""}, // no question
        {{"/home/a/b.prt", "/home/a/c.prt"}, false, TStartupRequest::OpenPlan, "/home/a/b.prt", ""},
        {{"/data/sjms-wljh.dbf"}, false, TStartupRequest::OpenPlan, net, "/data/sjms-wljh.dbf"},
        {{"sjms-wljh.dbf"}, true, TStartupRequest::OpenPlan, net, "sjms-wljh.dbf"},
        {{"/data/SJMS-WLJH.DBF"}, false, TStartupRequest::OpenPlan, "/data/SJMS-WLJH.DBF", ""}, // case differs
        {{"/data/sjms-wljh.dbf.prt"}, false, TStartupRequest::OpenPlan, "/data/sjms-wljh.dbf.prt", ""},
        {{"/home/a/计划.prt"}, false, TStartupRequest::OpenPlan, platform::Utf8ToGbk("/home/a/计划.prt"), ""},
    };
    for (const Case& c : cases) {
        const TStartupRequest r = DecideCommandLine(c.args, c.tmp);
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.kind, c.kind) << label;
        EXPECT_EQ(r.planPath, c.plan) << label;
        EXPECT_EQ(r.budgetPath, c.budget) << label;
    }
}

TEST_F(StartupFolder, RecoveryQuestionOpensTheTempCopyOnYesOnly)
{
    WriteAll(dir.File("~TMP"), "plan bytes");
    struct Case {
        int answer;
        std::vector<std::string> opened;
    } cases[] = {
        {IDYES, {platform::Utf8ToGbk(dir.File("~TMP"))}},
        {IDNO, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the message count below starts at zero and the scripted
        // answer belongs to this case alone.
        TScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        std::vector<std::string> opened;
        OpenCommandLine({}, [&](const std::string& p) { opened.push_back(p); });
        EXPECT_EQ(opened, c.opened);
        // Stops the test here if no box was shown, as the lines below index the first entry.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "是否恢复上次非正常退出自动备份的文件?");
        EXPECT_EQ(boxes.Messages()[0].Caption, u"退出");
        EXPECT_EQ(boxes.Messages()[0].Flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(FileExists(dir.File("~TMP")));
    }
}

TEST_F(StartupFolder, BudgetTableIsStoredAndThePlanOfTheWorkingFolderOpened)
{
    TScriptedMessageBoxes boxes;
    std::vector<std::string> opened;
    OpenCommandLine({"/data/sjms-wljh.dbf"}, [&](const std::string& p) { opened.push_back(p); });
    EXPECT_EQ(YusuanDbf.FileName, "/data/sjms-wljh.dbf");
    // The plan name is handed on without a folder, and the callback only records it, so the file
    // need not exist.
    EXPECT_EQ(opened, std::vector<std::string>{platform::Utf8ToGbk("网络图.prt")});
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST(StartupRules, SecondInstanceSaysSoAndEnds)
{
    testsupport::EnsureQtApp();
    // The process id keeps test runs going on at the same time from claiming each other's instance
    // name.
    const std::string name = "pertplan-startup-test-" + std::to_string(::getpid());
    platform::TSingleInstance first(name);
    TScriptedMessageBoxes boxes;
    int raised = 0;
    EXPECT_TRUE(ClaimSingleInstance(first, [&] { ++raised; }));
    EXPECT_TRUE(boxes.Messages().empty());
    // The first instance is still alive here and holds the name, which is what makes the second
    // claim fail.
    platform::TSingleInstance second(name);
    EXPECT_FALSE(ClaimSingleInstance(second, {}));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "该程序已经运行！");
    EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
    EXPECT_EQ(boxes.Messages()[0].Flags, MB_OK | MB_ICONWARNING);
    // The first instance learns of the second through the event loop, so events are pumped until
    // its callback has run. The limit of 200 rounds makes a lost notification fail the check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && raised == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(raised, 1);
}

} // namespace
