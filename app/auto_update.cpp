/*
 * Runs one update check on a worker thread: Start launches CheckUpdate, which downloads the
 * version file, reads its number and links, and passes a larger number's links to the dialog
 * shower on the user-interface thread. The atomic cancel_ is shared between the threads and handed
 * to both the download and the dialog call. The other members have no lock, so the setters belong
 * before Start.
 */
#include "app/auto_update.h"

#include "app/soft_name.h"
#include "core/zktime.h"
#include "platform/file.h"
#include "platform/http_download.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "platform/ui_thread.h"
#include "platform/url_opener.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// A version file is a few lines; anything larger is not one.
constexpr std::int64_t kMaxVersionFileBytes = 64 * 1024;

// A variable set to an empty text counts as unset. HOME=/home/u without XDG_CACHE_HOME gives
// /home/u/.cache/pertplan/; LocalVersionPath needs the final slash, as it simply appends the file
// name.
std::string DefaultCacheFolder()
{
    std::filesystem::path dir;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / ".cache";
    else dir = std::filesystem::temp_directory_path();
    return (dir / "pertplan").string() + "/";
}

} // namespace

TAutoUpdate::TAutoUpdate(std::string versionFileName, std::string serverBase)
    : versionFileName_(std::move(versionFileName)), address_(std::move(serverBase))
{
    downloader_ = [](const std::string& url, const std::string& path, const std::atomic<bool>& cancel) {
        return platform::DownloadToFile(url, path, kMaxVersionFileBytes, &cancel);
    };
}

// Destroying a std::thread that is still joinable ends the program, so it must be joined first.
TAutoUpdate::~TAutoUpdate() { Stop(); }

bool TAutoUpdate::IsUsableServerBase(const std::string& base)
{
    // Emptiness is tested first because back() on an empty string is undefined.
    return !base.empty() && base.back() == '/' && platform::IsSecureWebAddress(base);
}

bool TAutoUpdate::Start()
{
    // A finished thread stays joinable until Stop joins it, so a second Start returns false until
    // then.
    if (thread_.joinable() || !IsUsableServerBase(address_)) return false;
    cancel_ = false;
    thread_ = std::thread([this] {
        try {
            CheckUpdate();
        } catch (...) {
            // A failed check ends quietly; the next start tries again.
        }
    });
    return true;
}

void TAutoUpdate::Stop()
{
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

std::string TAutoUpdate::LocalVersionPath() const
{
    return (cacheFolder_.empty() ? DefaultCacheFolder() : cacheFolder_) + versionFileName_;
}

// from_chars accepts a minus but no plus, so one plus is skipped by hand. "+120" gives 120; "12x"
// fails because parsing stops before the end, and an empty text or a number beyond 32 bits fails
// too. On failure value is left as it was.
bool TAutoUpdate::ParseFileVer(const std::string& text, std::int32_t& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || first == last) return false;
    value = parsed;
    return true;
}

int TAutoUpdate::DownloadVersionFile(const std::string& localPath)
{
    if (!IsUsableServerBase(address_)) return -1;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(localPath).parent_path(), ec);
    // A file left by an earlier run must not pass for a fresh download.
    DeleteFile(localPath);
    return downloader_ && downloader_(address_ + versionFileName_, localPath, cancel_) && FileExists(localPath) ? 0
                                                                                                                : -1;
}

std::int32_t TAutoUpdate::ReadServerVersion(std::string& pageLink, std::string& downloadLink)
{
    const std::string local = LocalVersionPath();
    if (DownloadVersionFile(local) != 0) return -1;
    std::string fileVer;
    {
        // The inner block ends the ini object's life before the file is deleted.
        TIniFile ini(local);
        fileVer = ini.ReadString("filever", "FileVer", "");
        pageLink = ini.ReadString("HTTP", "http", "");
        downloadLink = ini.ReadString("DownLoadFile", "downloadfile", "");
    }
    std::int32_t version = 0;
    if (!ParseFileVer(fileVer, version)) return -2;
    DeleteFile(local);
    return version;
}

bool TAutoUpdate::CheckUpdate()
{
    const std::int32_t programDate =
        programDateSet_ ? programDate_ : GetFileDateNumber(platform::Utf8ToUtf16(ProgramFilePath()));
    std::string pageLink, downloadLink;
    const std::int32_t serverDate = ReadServerVersion(pageLink, downloadLink);
    if (serverDate == -2 || cancel_) return false;
    // A failed download's -1 has no test of its own: no program date from -1 up is smaller, so it
    // ends here, as equal numbers do.
    if (!(programDate < serverDate)) return false;
    address_ = pageLink;
    downloadLink_ = downloadLink;
    if (!shower_) return false;
    // The task captures copies, so it does not depend on this call's locals.
    const DialogShower shower = shower_;
    return platform::RunOnUiThread([shower, pageLink, downloadLink] { shower(pageLink, downloadLink); }, &cancel_);
}
