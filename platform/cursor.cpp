/*
 * Keeps the program's current cursor, the names of its own cursor slots and the display hook in
 * one shared state, which each function reads or changes under its mutex.
 */
#include "platform/cursor.h"

#include <map>
#include <mutex>

namespace {

struct CursorState {
    std::mutex lock;
    std::map<int, std::string> custom;
    std::function<void(int)> hook;
    int current = crDefault;
};

// Built on first use: the program-wide cursor set installs its cursors while
// the program's globals are constructed.
CursorState& State()
{
    static CursorState state;
    return state;
}

} // namespace

namespace platform {

void InstallCustomCursor(int slot, const std::string& name)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().custom[slot] = name;
}

std::string CustomCursorName(int slot)
{
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().custom.find(slot);
    return it == State().custom.end() ? std::string() : it->second;
}

void SetScreenCursor(int cursor)
{
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().current = cursor;
        // The hook is copied under the lock but called after its release: the mutex is not
        // recursive, so a hook that called GetScreenCursor would otherwise lock it twice.
        hook = State().hook;
    }
    if (hook) hook(cursor);
}

int GetScreenCursor()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().current;
}

void SetScreenCursorHook(std::function<void(int cursor)> hook)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().hook = std::move(hook);
}

} // namespace platform
