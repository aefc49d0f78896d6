// Fetching a small file over https in a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace platform {

// Downloads the address to the file (both UTF-8). Only https addresses are
// fetched, redirects never lead to a less safe address, nothing comes from a
// cache, and a body larger than maxBytes is refused. Blocks the calling thread
// (a worker, never the user-interface thread) until the file is complete, the
// transfer fails or times out, or cancel becomes true. The file is written
// whole or not at all. False on every failure.
bool DownloadToFile(const std::string& url, const std::string& path, std::int64_t maxBytes,
                    const std::atomic<bool>* cancel = nullptr);

} // namespace platform
