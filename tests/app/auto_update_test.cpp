/*
 * Tests the update check from the server address to the dialog, with the download and the dialog
 * replaced by recording functions. A test hands these to a TAutoUpdate, points it at a temporary
 * cache folder, and then either calls CheckUpdate and looks at the outcome directly, or calls
 * Start and lets a worker do the check. In the worker tests the objects the callbacks write to are
 * declared outside the block holding the updater, so they outlive its thread. The later tests
 * cover shutting down in the middle of a download or of a waiting dialog.
 */
#include "app/auto_update.h"

#include "platform/file.h"
#include "platform/ui_thread.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::WriteAll;

const std::string kBase = "https://updates.example.com/pertplan/";

// A server whose version file has the given body; records every fetch.
struct FakeServer {
    std::string body;
    bool reachable = true;
    std::vector<std::string> fetched;
    TAutoUpdate::Downloader Downloader()
    {
        // The function keeps a pointer to this server, so the server must stay in place and alive
        // for as long as a check can still call it.
        return [this](const std::string& url, const std::string& path, const std::atomic<bool>&) {
            fetched.push_back(url);
            // The address is recorded before this test, so failed attempts count as fetches too. A
            // failed fetch writes no file.
            if (!reachable) return false;
            WriteAll(path, body);
            return true;
        };
    }
};

struct Shown {
    std::vector<std::pair<std::string, std::string>> dialogs;
    TAutoUpdate::DialogShower Shower()
    {
        // Holds a pointer to this object, as the fake downloader does, and stores the page address
        // first and the download address second.
        return [this](const std::string& page, const std::string& download) { dialogs.emplace_back(page, download); };
    }
};

// The text is inserted unchecked, so a test can also build a file whose FileVer is empty or not a
// number.
std::string VersionFile(const std::string& fileVer)
{
    return "[filever]\r\nFileVer=" + fileVer +
           "\r\n[HTTP]\r\nhttp=https://example.com/\r\n[DownLoadFile]\r\ndownloadfile=https://example.com/"
           "setup.zip\r\n";
}

TEST(AutoUpdate, ServerAddressRules)
{
    struct Case {
        const char* base;
        bool usable;
    } cases[] = {
        {"", false}, // none configured: no check
        {"https://updates.example.com/", true},
        {"https://updates.example.com/dir/", true},
        {"https://updates.example.com", false}, // the name is appended directly
        {"http://updates.example.com/", false}, // https only
        {"ftp://updates.example.com/", false},
        {"file:///srv/updates/", false},
        {"updates.example.com/", false},
    };
    for (const Case& c : cases) {
        // Each address is tried twice: against the rule itself, and through Start, which has to
        // refuse the same ones.
        EXPECT_EQ(TAutoUpdate::IsUsableServerBase(c.base), c.usable) << c.base;
        TempDir cache;
        TAutoUpdate update("Ganttbanben.txt", c.base);
        FakeServer server;
        server.body = VersionFile("20991231");
        update.SetDownloader(server.Downloader());
        update.SetCacheFolder(cache.Path() + "/");
        EXPECT_EQ(update.Start(), c.usable) << c.base;
        // Has to precede the look at fetched, a plain vector that the worker fills. The server is
        // also declared after the updater and so is destroyed before it, which means the worker
        // must have ended by then.
        update.Stop();
        // Nothing is expected of fetched for a usable address, since the stop may come before the
        // worker has fetched anything.
        if (!c.usable) {
            EXPECT_TRUE(server.fetched.empty()) << c.base;
        }
    }
}

TEST(AutoUpdate, ComparesDatesAndCleansUp)
{
    testsupport::EnsureQtApp();
    struct Case {
        std::string fileVer;
        std::int32_t programDate;
        bool reachable;
        bool dialog;
        bool fileLeft;
    } cases[] = {
        {"20240105", 20240105, true, false, false}, // the same date: nothing
        {"20240106", 20240105, true, true, false},  // a day later: the dialog
        {"20240104", 20240105, true, false, false}, // earlier: nothing
        {"20240106", -1, true, true, false},        // unreadable program date counts as -1
        {"", 20240105, true, false, true},          // no number: the check ends, the file stays
        {"2024x", 20240105, true, false, true},
        {"20240106", 20240105, false, false, false}, // no server: nothing shown, no file
    };
    for (const Case& c : cases) {
        TempDir cache;
        TAutoUpdate update("Ganttbanben.txt", kBase);
        FakeServer server;
        server.body = VersionFile(c.fileVer);
        server.reachable = c.reachable;
        Shown shown;
        update.SetDownloader(server.Downloader());
        update.SetDialogShower(shown.Shower());
        update.SetCacheFolder(cache.Path() + "/");
        // The dialog depends on this date: 20240106 on the server is later than 20240105 and shows
        // it, while an equal or earlier date does not.
        update.SetProgramDate(c.programDate);
        EXPECT_EQ(update.CheckUpdate(), c.dialog) << c.fileVer;
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(server.fetched.size(), 1u);
        EXPECT_EQ(server.fetched[0], kBase + "Ganttbanben.txt");
        EXPECT_EQ(shown.dialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(shown.dialogs[0].first, "https://example.com/");
            EXPECT_EQ(shown.dialogs[0].second, "https://example.com/setup.zip");
        }
        // The file is gone once its number could be compared, whether or not a dialog followed. It
        // stays when the number could not be read, and after a failed download there was none to
        // begin with.
        EXPECT_EQ(FileExists(cache.File("Ganttbanben.txt")), c.fileLeft) << c.fileVer;
    }
}

TEST(AutoUpdate, StaleLocalFileDoesNotPassForADownload)
{
    TempDir cache;
    // Its date is later than the program date set below, so a check that read this file after the
    // failed download would show a dialog and fail the test.
    WriteAll(cache.File("Ganttbanben.txt"), VersionFile("20991231")); // written by the About box
    TAutoUpdate update("Ganttbanben.txt", kBase);
    FakeServer server;
    server.reachable = false;
    Shown shown;
    update.SetDownloader(server.Downloader());
    update.SetDialogShower(shown.Shower());
    update.SetCacheFolder(cache.Path() + "/");
    update.SetProgramDate(20240101);
    EXPECT_FALSE(update.CheckUpdate());
    EXPECT_TRUE(shown.dialogs.empty());
}

TEST(AutoUpdate, WorkerShowsTheDialogOnTheUserInterfaceThreadAndJoins)
{
    testsupport::EnsureQtApp();
    platform::OpenUiThreadCalls();
    TempDir cache;
    FakeServer server;
    server.body = VersionFile("20991231");
    // Atomic because the callback could run on the worker if the call were not passed to the
    // user-interface thread, which is the very thing being tested.
    std::atomic<bool> shownOnUi{false};
    std::atomic<int> shownCount{0};
    {
        TAutoUpdate update("Ganttbanben.txt", kBase);
        update.SetDownloader(server.Downloader());
        update.SetCacheFolder(cache.Path() + "/");
        update.SetProgramDate(20240101);
        update.SetDialogShower([&](const std::string&, const std::string&) {
            shownOnUi = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++shownCount;
        });
        ASSERT_TRUE(update.Start());
        // The dialog call needs this thread to process events, so the test pumps them itself. The
        // limit of 5000 ms makes a dialog that never comes a failed count instead of an endless
        // wait.
        QElapsedTimer timer;
        timer.start();
        while (shownCount == 0 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } // joined here
    EXPECT_EQ(shownCount.load(), 1);
    EXPECT_TRUE(shownOnUi);
}

TEST(AutoUpdate, ShutDownWhileTheCheckWaitsDoesNotHang)
{
    testsupport::EnsureQtApp();
    platform::OpenUiThreadCalls();
    TempDir cache;
    std::atomic<bool> cancelled{false};
    {
        TAutoUpdate update("Ganttbanben.txt", kBase);
        update.SetCacheFolder(cache.Path() + "/");
        // A download that lasts until it is cancelled.
        update.SetDownloader([&](const std::string&, const std::string&, const std::atomic<bool>& cancel) {
            while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Reached only after the cancel flag was seen, so it proves that the download was
            // ended by the shutdown.
            cancelled = true;
            return false;
        });
        ASSERT_TRUE(update.Start());
        // Gives the worker time to enter the download. If the updater were destroyed before that,
        // the flag could stay false and the last expectation would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(cancelled);
}

TEST(AutoUpdate, StoppingWhileTheDialogWaitsForTheLoopDoesNotHang)
{
    testsupport::EnsureQtApp();
    platform::OpenUiThreadCalls();
    TempDir cache;
    FakeServer server;
    server.body = VersionFile("20991231");
    // Outlives the updater because events are still processed after the block, and a call left
    // over would write here.
    Shown shown;
    {
        TAutoUpdate update("Ganttbanben.txt", kBase);
        update.SetDownloader(server.Downloader());
        update.SetDialogShower(shown.Shower());
        update.SetCacheFolder(cache.Path() + "/");
        // Makes 20991231 the later date, so that a dialog is really due and has to wait.
        update.SetProgramDate(20240101);
        ASSERT_TRUE(update.Start());
        // The user-interface thread never runs its loop here: the dialog waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }                                  // stopped and joined
    QCoreApplication::processEvents(); // the dropped call does not show a dialog afterwards
    EXPECT_TRUE(shown.dialogs.empty());
}

// The whole text must be one number: a sign is accepted, a leading blank or a trailing letter is
// not, and 99999999999 is refused because it exceeds the largest 32-bit value, 2147483647.
TEST(AutoUpdate, StrictFileVer)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    } cases[] = {{"20240105", true, 20240105}, {"-1", true, -1}, {"+5", true, 5}, {"", false, 0}, {"1x", false, 0},
                 {"99999999999", false, 0},    {" 1", false, 0}};
    for (const Case& c : cases) {
        std::int32_t v = 0;
        EXPECT_EQ(TAutoUpdate::ParseFileVer(c.text, v), c.ok) << c.text;
        // After a refusal the value is not looked at, so the zeros in the refused rows promise
        // nothing about the output.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

} // namespace
