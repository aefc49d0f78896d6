/*
 * Works out the folders the program reads from and writes to, each returned with a trailing '/'.
 * ProgramDir prefers the test override to the executable's folder, and WritableDir starts from its
 * answer. CacheDir reads the override itself and does not try the executable's folder. The mutex
 * guards only the override.
 */
#include "platform/programdir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

std::mutex g_mutex;
// Empty means no override; otherwise it ends in '/'.
std::string g_override;

std::string WithSlash(std::string s)
{
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

} // namespace

std::string ProgramDir()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WithSlash(std::filesystem::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

std::string WritableDir()
{
    std::string dir = ProgramDir();
    // An override is tested too: one that cannot be written to gives way to the state folder.
    if (::access(dir.c_str(), W_OK) == 0) return dir;
    std::filesystem::path state;
    // A variable set to an empty text counts as unset.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        state = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        state = std::filesystem::path(home) / ".local" / "state";
    } else {
        state = std::filesystem::temp_directory_path();
    }
    state /= "pertplan";
    std::error_code ec;
    std::filesystem::create_directories(state, ec);
    return WithSlash(state.string());
}

std::string CacheDir()
{
    std::filesystem::path cache;
    std::string override;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so that the file system calls below run without the lock.
        override = g_override;
    }
    if (!override.empty()) {
        cache = std::filesystem::path(override) / "cache";
    } else {
        if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
            cache = xdg;
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            cache = std::filesystem::path(home) / ".cache";
        } else {
            cache = std::filesystem::temp_directory_path();
        }
        cache /= "pertplan";
    }
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    return WithSlash(cache.string());
}

void SetProgramDirForTests(const std::string& dir)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // WithSlash would turn an empty text into "/", which would then count as an override.
    g_override = dir.empty() ? std::string() : WithSlash(dir);
}

} // namespace platform
