// The update check: in a worker thread, fetch the small version file from the
// update server, compare its date number with the program file's date and,
// when the server's is larger, show the new-version dialog on the
// user-interface thread.
//
// Without a configured server address nothing is checked; the address must be
// https. The version file is kept in the program's cache folder and deleted
// after reading; nothing downloaded is ever run. The thread is joinable: the
// object cancels and joins it when it goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class TAutoUpdate {
public:
    // Fetches the address to the local file; true when the file is there.
    using Downloader =
        std::function<bool(const std::string& url, const std::string& localPath, const std::atomic<bool>& cancel)>;
    // Shows the dialog with the page link and the download link (GBK); runs on
    // the user-interface thread while the worker waits.
    using DialogShower = std::function<void(const std::string& pageLink, const std::string& downloadLink)>;

    // The version file name (GetBanbenFileName) and the server's base address,
    // to which the name is appended (so it ends with a slash).
    TAutoUpdate(std::string versionFileName, std::string serverBase);
    ~TAutoUpdate();
    TAutoUpdate(const TAutoUpdate&) = delete;
    TAutoUpdate& operator=(const TAutoUpdate&) = delete;

    // By default the https download of the platform and no dialog.
    void SetDownloader(Downloader downloader) { downloader_ = std::move(downloader); }
    void SetDialogShower(DialogShower shower) { shower_ = std::move(shower); }
    // The folder the version file is downloaded to (with its trailing '/'); by
    // default $XDG_CACHE_HOME/pertplan/ (~/.cache/pertplan/).
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    // The program's date number; by default the program file's last-write date.
    void SetProgramDate(std::int32_t date)
    {
        programDate_ = date;
        programDateSet_ = true;
    }

    // True when the base address is an https address ending with a slash.
    static bool IsUsableServerBase(const std::string& base);
    // Starts the worker thread; false (no thread) when there is no usable address.
    bool Start();
    // Asks a running check to stop, then waits for the thread.
    void Stop();

    // The steps, run by the worker and by tests on the calling thread.
    // Returns true when the dialog was shown.
    bool CheckUpdate();
    // The server's FileVer; -1 when the download failed; -2 when FileVer is no
    // integer (the downloaded file then stays, as a failed read leaves it).
    std::int32_t ReadServerVersion(std::string& pageLink, std::string& downloadLink);
    // 0 when the version file was downloaded to the local path, -1 otherwise.
    int DownloadVersionFile(const std::string& localPath);
    std::string LocalVersionPath() const;
    // The strict text-to-integer conversion of FileVer.
    static bool ParseFileVer(const std::string& text, std::int32_t& value);

private:
    std::string versionFileName_;
    std::string address_;
    std::string downloadLink_;
    std::string cacheFolder_;
    std::int32_t programDate_ = -1;
    bool programDateSet_ = false;
    Downloader downloader_;
    DialogShower shower_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
