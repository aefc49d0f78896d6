// Handing work from a worker thread to the user-interface thread.
#pragma once

#include <atomic>
#include <functional>

namespace platform {

// Runs the function on the user-interface thread and waits until it has
// returned; an exception it throws is thrown again here. On the user-interface
// thread itself it runs at once. Returns false, the function never having
// run, when there is no user-interface thread or when calls were closed
// (at shut-down) before it could run. A worker that is asked to stop sets
// cancel: a call that has not started by then is dropped and false returned,
// so its owner can join it even while the user-interface thread waits for it.
bool RunOnUiThread(const std::function<void()>& function, const std::atomic<bool>* cancel = nullptr);

// Queues the function for the user-interface thread and returns at once;
// false when it cannot be queued.
bool PostToUiThread(std::function<void()> function);

// From now on calls are refused, and every worker still waiting for one is
// released with false, so shut-down can join the workers. Called on the
// user-interface thread when its message loop has ended.
void CloseUiThreadCalls();
// Accepts calls again (tests).
void OpenUiThreadCalls();

} // namespace platform
