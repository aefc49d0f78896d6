// The plain rules of start-up: the backup of a temporary copy left by an
// abnormal exit, and what the command line asks for.
#pragma once

#include "platform/single_instance.h"

#include <functional>
#include <string>
#include <vector>

// The first of "pertbaktmp.prt", "pertbaktmp1.prt", "pertbaktmp2.prt", ... that
// names no file in the folder (given with its trailing '/', in the file
// system's encoding); gaps are filled. Returns the full path.
std::string GetFreeBackupName(const std::string& folder);

// Copies a leftover "~TMP" of the folder of the program's files to the first
// free backup name; "~TMP" itself stays. Returns the backup's path, or "" when
// there was nothing to copy or the copy failed, a failed read of "~TMP"
// included (neither is shown to the user).
std::string BackupTempCopy();

// The full path of the temporary copy, in the file system's encoding.
std::string TempCopyPath();

// What start-up does about the command line.
struct TStartupRequest {
    enum Kind { Nothing, OpenPlan, AskRecovery };
    Kind kind = Nothing;
    std::string planPath;   // the plan to open (GBK), for OpenPlan
    std::string budgetPath; // the budget table named on the command line (GBK), or ""
};

// The file name of a budget table given on the command line.
inline constexpr char kBudgetTableName[] = "sjms-wljh.dbf";

// True when the file-name part of the path is exactly "sjms-wljh.dbf" (case
// included).
bool IsYusuanDbfArgument(const std::string& path);

// The shell has already removed quotes: the first argument (UTF-8, as the
// shell gives it) is the path. A budget table opens the plan "网络图.prt" of the
// working directory and names the table; any other path is a plan; no path
// asks whether to recover the temporary copy when one exists.
TStartupRequest DecideCommandLine(const std::vector<std::string>& arguments, bool tempCopyExists);

// Carries the request out: stores the budget table's path in the program's
// budget importer, opens the plan through the given function, or asks "是否恢复
// 上次非正常退出自动备份的文件?" and on Yes opens the temporary copy.
void OpenCommandLine(const std::vector<std::string>& arguments,
                     const std::function<void(const std::string& gbkPath)>& openFile);

// The single-instance step of start-up: when another instance runs, it has
// been asked to come to the front, "该程序已经运行！" is shown and the result is
// false (the program ends at once); otherwise this instance takes the name,
// later starts calling onRequest, and the result is true.
bool ClaimSingleInstance(platform::TSingleInstance& instance, std::function<void()> onRequest);
