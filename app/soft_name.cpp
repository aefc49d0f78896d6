/*
 * Supplies the product's texts and writes the version file. Names come from an optional file
 * beside the program or from the build settings, while the version file goes to the writable
 * folder and carries the date of the running program file.
 */
#include "app/soft_name.h"

#include "app/build_settings.h"
#include "core/zktime.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/programdir.h"
#include "platform/text.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kNameFile[] = "zksoftname.ini";

// The name file is read-only: it is looked for beside the program.
std::string ReadNameFile(const char* section, const char* key, const char* builtIn)
{
    const std::string path = platform::ProgramDir() + kNameFile;
    // The built-in texts are UTF-8 and are converted because callers expect GBK.
    if (!FileExists(path)) return platform::Utf8ToGbk(builtIn);
    return TIniFile(path).ReadString(section, key, "");
}

} // namespace

std::string GetSoftName() { return ReadNameFile("softname", "name", buildsettings::kSoftName); }
std::string GetSoftTel() { return ReadNameFile("TEL", "tel", buildsettings::kSoftTel); }
std::string GetWindowTitle() { return GetSoftName(); }
std::string GetBanbenFileName() { return "Ganttbanben.txt"; }
std::string GetProgramVersionText() { return buildsettings::kProgramVersion; }

std::string ProgramFilePath()
{
    std::error_code ec;
    // Linux keeps this link to the running program, whatever folder it was started from; an error
    // gives an empty path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

void WriteBanbenFile()
{
    // The first ini file error skips the remaining writes and goes no further than this function.
    try {
        TIniFile ini(platform::WritableDir() + GetBanbenFileName());
        ini.WriteInteger("filever", "FileVer", GetFileDateNumber(platform::Utf8ToUtf16(ProgramFilePath())));
        ini.WriteString("HTTP", "http", buildsettings::kMakerWebAddress);
        ini.WriteString("DownLoadFile", "downloadfile", buildsettings::kDownloadAddress);
    } catch (const EIniFileException&) {
        // Nothing is shown for this file.
    }
}

// Leaves the caption untouched.
void TranslateCaption(void*, QObject*, QString&) {}
