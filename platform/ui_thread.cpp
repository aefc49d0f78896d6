/*
 * Carries functions to the thread of the Qt application object through its event queue. A worker
 * in RunOnUiThread shares a small state record with the queued lambda and sleeps until the lambda
 * reports the end, its cancel flag is seen set, or calls are closed. One mutex guards the closed
 * flag and the records alike, so starting a call and giving it up exclude each other.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
bool g_closed = false;

struct PendingCall {
    bool started = false;
    bool abandoned = false;
    bool done = false;
    bool ran = false;
    std::exception_ptr error;
};

bool IsClosed()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_closed;
}

} // namespace

bool RunOnUiThread(const std::function<void()>& function, const std::atomic<bool>* cancel)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || IsClosed()) return false;
    if (QThread::currentThread() == app->thread()) {
        function();
        return true;
    }
    // Shared ownership, because a worker that gives up returns while the queued lambda still holds
    // the record.
    auto call = std::make_shared<PendingCall>();
    const bool queued = QMetaObject::invokeMethod(
        app,
        [call, function] {
            bool run;
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                // Decided under the mutex the waiter holds when it abandons: whichever comes first
                // wins, and an abandoned function is not run.
                run = !g_closed && !call->abandoned;
                call->started = run;
            }
            std::exception_ptr error;
            if (run) {
                try {
                    // Runs with the mutex released, so the function may itself post or close calls
                    // without deadlock.
                    function();
                } catch (...) {
                    error = std::current_exception();
                }
            }
            std::lock_guard<std::mutex> lock(g_mutex);
            call->done = true;
            call->ran = run;
            call->error = error;
            g_changed.notify_all();
        },
        Qt::QueuedConnection);
    if (!queued) return false;
    std::unique_lock<std::mutex> lock(g_mutex);
    for (;;) {
        // Looked at first, so a finished call reports its result even if calls were closed
        // meanwhile.
        if (call->done) break;
        // A call that is running is waited for; one that has not started can be given up.
        if (!call->started && (g_closed || (cancel && cancel->load()))) {
            call->abandoned = true;
            return false;
        }
        if (g_closed && call->started) {
            // Shut-down released the wait while the function still runs; it
            // keeps its own copies of everything it uses.
            return false;
        }
        // The cancel flag is set without notice: look at it now and then.
        g_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (call->error) std::rethrow_exception(call->error);
    return call->ran;
}

bool PostToUiThread(std::function<void()> function)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || IsClosed()) return false;
    return QMetaObject::invokeMethod(
        app,
        [function = std::move(function)] {
            // Asked again on arrival: a function queued before closing is dropped if calls are
            // still closed by then.
            if (!IsClosed()) function();
        },
        Qt::QueuedConnection);
}

void CloseUiThreadCalls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closed = true;
    g_changed.notify_all();
}

void OpenUiThreadCalls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closed = false;
}

} // namespace platform
