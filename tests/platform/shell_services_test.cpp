/*
 * Exercises the services that connect the program to the desktop and the network: opening
 * addresses, handing calls to the user-interface thread, finding a running instance and fetching a
 * file. The thread that runs the tests plays the user-interface thread, so a call queued from a
 * worker runs only while a test pumps the event loop. The URL handler and the open or closed state
 * of the calls outlast a single test, so tests put back or set what they depend on.
 */
#include "platform/http_download.h"
#include "platform/single_instance.h"
#include "platform/ui_thread.h"
#include "platform/url_opener.h"

#include "platform/file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Runs the event loop of the user-interface thread until the condition holds
// or a few seconds have passed.
template <typename Condition>
bool PumpUntil(Condition done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents comes back at once when nothing is pending; the short sleep keeps the wait
        // from spinning.
        QThread::msleep(1);
    }
    // Asked once more, because the last pass may have met the condition just as the time ran out.
    return done();
}

TEST(UrlOpener, AddressRules)
{
    struct Case {
        const char* url;
        bool web;
        bool secure;
    } cases[] = {
        {"https://example.com/", true, true},
        {"HTTPS://example.com/a?b=c", true, true},
        {"http://example.com/page.html", true, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://example.com/x", false, false},
        {"mailto:a@example.com", false, false},
        {"https:///nohost", false, false},
        {"//example.com/x", false, false},
        {"example.com", false, false},
        {"https://exa mple.com/", false, false},
        {"https://example.com/\nx", false, false},
        {"", false, false},
        {"/usr/bin/xterm", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(platform::IsSecureWebAddress(c.url), c.secure) << c.url;
    }
}

TEST(UrlOpener, OnlyCheckedAddressesReachTheHandler)
{
    testsupport::EnsureQtApp();
    std::vector<std::string> opened;
    // Records the addresses instead of starting a browser, so the list shows exactly what passed
    // the checks.
    auto previous = platform::SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(platform::OpenWebPage("https://example.com/download"));
    EXPECT_FALSE(platform::OpenWebPage("file:///bin/sh"));
    EXPECT_FALSE(platform::OpenWebPage(""));
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.File("help.html"), "<p>help</p>");
    EXPECT_TRUE(platform::OpenLocalDocument(dir.File("help.html")));
    EXPECT_FALSE(platform::OpenLocalDocument(dir.File("missing.html")));
    // The handler refers to the local list, so it is replaced before a failing ASSERT can leave
    // the test.
    platform::SetUrlHandler(previous);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.com/download");
    EXPECT_EQ(opened[1], "file://" + dir.File("help.html"));
}

TEST(UiThread, WorkerWaitsForTheCallAndGetsItsException)
{
    testsupport::EnsureQtApp();
    platform::OpenUiThreadCalls();
    std::atomic<bool> finished{false};
    std::atomic<bool> ranOnUi{false};
    // Plain flags suffice here: they are read after the join, while finished is polled as the
    // worker runs.
    bool result = false;
    bool threw = false;
    std::thread worker([&] {
        result = platform::RunOnUiThread(
            [&] { ranOnUi = QThread::currentThread() == QCoreApplication::instance()->thread(); });
        try {
            platform::RunOnUiThread([] { throw std::runtime_error("from the dialog"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        finished = true;
    });
    // Pumping must come before the join: the worker is blocked until this thread's loop runs its
    // calls, so joining first would leave both waiting.
    EXPECT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(ranOnUi);
    EXPECT_TRUE(threw);
    // On the user-interface thread itself the call runs at once.
    bool direct = false;
    EXPECT_TRUE(platform::RunOnUiThread([&] { direct = true; }));
    EXPECT_TRUE(direct);
}

TEST(UiThread, ClosingReleasesAWaitingWorker)
{
    testsupport::EnsureQtApp();
    platform::OpenUiThreadCalls();
    std::atomic<bool> started{false};
    // Starts at -1 so that 0 can only mean that the call returned false.
    std::atomic<int> result{-1};
    bool ran = false;
    std::thread worker([&] {
        started = true;
        result = platform::RunOnUiThread([&] { ran = true; }) ? 1 : 0;
    });
    // The loop is not run: the call waits until calls are closed.
    while (!started) QThread::msleep(1);
    // started is set before the call is made; the pause gives the worker time to be waiting inside
    // it.
    QThread::msleep(50);
    platform::CloseUiThreadCalls();
    worker.join(); // returns: nothing hangs at shut-down
    EXPECT_EQ(result.load(), 0);
    QCoreApplication::processEvents(); // the queued call finds calls closed
    EXPECT_FALSE(ran);
    EXPECT_FALSE(platform::PostToUiThread([] {}));
    // Calls can be opened again after closing, and a call posted then runs from the loop as usual.
    platform::OpenUiThreadCalls();
    bool posted = false;
    EXPECT_TRUE(platform::PostToUiThread([&] { posted = true; }));
    EXPECT_TRUE(PumpUntil([&] { return posted; }));
}

TEST(SingleInstance, SecondStartFindsTheFirstAndAsksItToTheFront)
{
    testsupport::EnsureQtApp();
    // The process id keeps test runs going on side by side from finding each other.
    const std::string name = "pertplan-test-" + std::to_string(QCoreApplication::applicationPid());
    int requests = 0;
    {
        platform::TSingleInstance first(name);
        EXPECT_FALSE(first.AnotherRunning());
        // The first instance must be listening before the second is made, or there would be nobody
        // to take its request.
        ASSERT_TRUE(first.Listen([&] { ++requests; }));
        platform::TSingleInstance second(name);
        // The first instance answers from its event loop; connecting does not need it.
        EXPECT_TRUE(second.AnotherRunning());
        EXPECT_TRUE(PumpUntil([&] { return requests == 1; }));
    }
    // The first is gone: the name is free again.
    platform::TSingleInstance third(name);
    EXPECT_FALSE(third.AnotherRunning());
    EXPECT_TRUE(third.Listen({}));
    EXPECT_EQ(platform::ProgramInstanceName().rfind("pertplan-", 0), 0u);
}

TEST(HttpDownload, RefusesWhatIsNotAnHttpsFetchFromAWorker)
{
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    const std::string target = dir.File("v.txt");
    // On the user-interface thread, and for other schemes: refused at once.
    EXPECT_FALSE(platform::DownloadToFile("https://127.0.0.1:1/v.txt", target, 1000));
    // Starting from true, each result turns false only if its download really returned false.
    bool results[3] = {true, true, true};
    std::thread worker([&] {
        results[0] = platform::DownloadToFile("http://127.0.0.1:1/v.txt", target, 1000);
        results[1] = platform::DownloadToFile("file:///etc/hostname", target, 1000);
        // Nobody listens on port 1: the connection fails and no file is left.
        results[2] = platform::DownloadToFile("https://127.0.0.1:1/v.txt", target, 1000);
    });
    // Joined without pumping: the downloads have to end without help from this thread's event
    // loop.
    worker.join();
    for (bool r : results) EXPECT_FALSE(r);
    EXPECT_FALSE(FileExists(target));
}

} // namespace
