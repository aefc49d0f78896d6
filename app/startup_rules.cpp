/*
 * Decides first and acts afterwards: DecideCommandLine turns the arguments and one flag into a
 * request without touching a file, and OpenCommandLine looks for the temporary copy, passes the
 * flag in and carries the request out. Paths are in the file system's encoding until they enter a
 * request or reach openFile, where they become GBK.
 */
#include "app/startup_rules.h"

#include "core/globals.h"
#include "core/messages.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "wordbook/yusuan_dbf.h"

std::string GetFreeBackupName(const std::string& folder)
{
    std::string name = folder + "pertbaktmp.prt";
    for (long long n = 1; FileExists(name); ++n) name = folder + "pertbaktmp" + std::to_string(n) + ".prt";
    return name;
}

std::string TempCopyPath() { return platform::WritableDir() + "~TMP"; }

std::string BackupTempCopy()
{
    const std::string tmp = TempCopyPath();
    if (!FileExists(tmp)) return "";
    const std::string backup = GetFreeBackupName(platform::WritableDir());
    return CopyFile(tmp, backup, true) ? backup : "";
}

bool IsYusuanDbfArgument(const std::string& path)
{
    // Only '/' separates folders. In "/a/sjms-wljh.dbf" the cut is 2 and the name starts at 3; a
    // path without '/' is compared whole.
    const std::size_t cut = path.find_last_of('/');
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return name == kBudgetTableName;
}

TStartupRequest DecideCommandLine(const std::vector<std::string>& arguments, bool tempCopyExists)
{
    TStartupRequest request;
    const std::string path = arguments.empty() ? std::string() : arguments.front();
    if (path.empty()) {
        // Reached only without a path, or with an empty first argument: a file named on the
        // command line suppresses the recovery question.
        if (tempCopyExists) request.kind = TStartupRequest::AskRecovery;
        return request;
    }
    request.kind = TStartupRequest::OpenPlan;
    if (IsYusuanDbfArgument(path)) {
        request.budgetPath = platform::Utf8ToGbk(path);
        // A bare name: the plan of the working directory.
        request.planPath = platform::Utf8ToGbk("网络图.prt");
    } else {
        request.planPath = platform::Utf8ToGbk(path);
    }
    return request;
}

void OpenCommandLine(const std::vector<std::string>& arguments,
                     const std::function<void(const std::string& gbkPath)>& openFile)
{
    const std::string tmp = TempCopyPath();
    const TStartupRequest request = DecideCommandLine(arguments, FileExists(tmp));
    // Stored before openFile runs, so the name is in place while the plan opens. Without a budget
    // table the importer keeps the name it had.
    if (!request.budgetPath.empty()) YusuanDbf.FileName = request.budgetPath;
    switch (request.kind) {
    case TStartupRequest::OpenPlan: openFile(request.planPath); break;
    case TStartupRequest::AskRecovery:
        if (MessageBox(msg::RecoverTempCopy, msg::CaptionExit, MB_YESNO | MB_ICONQUESTION) == IDYES)
            openFile(platform::Utf8ToGbk(tmp));
        break;
    case TStartupRequest::Nothing: break;
    }
}

bool ClaimSingleInstance(platform::TSingleInstance& instance, std::function<void()> onRequest)
{
    // The test comes before Listen, so a second instance returns without trying to take the name.
    if (instance.AnotherRunning()) {
        MessageBox(msg::AlreadyRunning, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A name that cannot be taken only costs the single-instance check.
    instance.Listen(std::move(onRequest));
    return true;
}
