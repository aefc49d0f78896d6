#include "platform/file.h"

#include "platform/read_context.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// One open file: a window of the file held in memory, written back when the
// window moves or the handle is flushed or closed.
struct Stream {
    int fd = -1;
    bool writable = false;
    std::vector<char> buf = std::vector<char>(kBufferSize);
    std::int64_t bufStart = 0; // file offset of buf[0]
    std::size_t bufLen = 0;    // valid bytes in buf
    std::int64_t pos = 0;      // current position
    std::int64_t size = 0;     // file size, counting bytes not yet written out
    bool dirty = false;
    bool damaged = false;
    bool writeError = false;
    TFileReadContext* readContext = nullptr; // owned by the open that reads the handle

    bool FlushBuffer()
    {
        if (!dirty) return true;
        std::size_t done = 0;
        while (done < bufLen) {
            ssize_t n = ::pwrite(fd, buf.data() + done, bufLen - done, bufStart + static_cast<std::int64_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                writeError = true;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        dirty = false;
        return true;
    }

    // Makes the buffer start at the current position, filled from the file.
    void Reload()
    {
        FlushBuffer();
        bufStart = pos;
        bufLen = 0;
        for (;;) {
            ssize_t n = ::pread(fd, buf.data(), kBufferSize, bufStart);
            if (n < 0 && errno == EINTR) continue;
            bufLen = n > 0 ? static_cast<std::size_t>(n) : 0;
            break;
        }
    }

    int Read(char* out, int count)
    {
        int total = 0;
        while (count > 0 && pos < size) {
            if (pos < bufStart || pos >= bufStart + static_cast<std::int64_t>(bufLen)) {
                Reload();
                // Nothing where the file still had bytes: the read failed, or
                // the file was cut short meanwhile. What follows is lost either way.
                if (bufLen == 0) {
                    damaged = true;
                    break;
                }
            }
            std::size_t off = static_cast<std::size_t>(pos - bufStart);
            std::size_t n = std::min<std::size_t>(bufLen - off, static_cast<std::size_t>(count));
            std::memcpy(out + total, buf.data() + off, n);
            total += static_cast<int>(n);
            count -= static_cast<int>(n);
            pos += static_cast<std::int64_t>(n);
        }
        return total;
    }

    int Write(const char* in, int count)
    {
        int total = 0;
        while (count > 0) {
            // The buffer can take the write when the position lies inside it or
            // right at its end, with room left.
            if (pos < bufStart || pos > bufStart + static_cast<std::int64_t>(bufLen) ||
                pos >= bufStart + static_cast<std::int64_t>(kBufferSize)) {
                Reload();
            }
            std::size_t off = static_cast<std::size_t>(pos - bufStart);
            std::size_t n = std::min<std::size_t>(kBufferSize - off, static_cast<std::size_t>(count));
            std::memcpy(buf.data() + off, in + total, n);
            bufLen = std::max(bufLen, off + n);
            dirty = true;
            total += static_cast<int>(n);
            count -= static_cast<int>(n);
            pos += static_cast<std::int64_t>(n);
            size = std::max(size, pos);
        }
        return total;
    }
};

class HandleTable {
public:
    int Add(std::unique_ptr<Stream> s)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation_.fetch_add(1, std::memory_order_release);
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            if (!streams_[i]) {
                streams_[i] = std::move(s);
                return static_cast<int>(i) + kFirstHandle;
            }
        }
        streams_.push_back(std::move(s));
        return static_cast<int>(streams_.size()) - 1 + kFirstHandle;
    }
    Stream* Get(int h)
    {
        // A plan is read and written in many thousands of single-field calls on
        // one handle: each thread keeps the stream it looked up last for as long
        // as no handle is opened or closed anywhere.
        thread_local int lastHandle = 0;
        thread_local Stream* lastStream = nullptr;
        thread_local std::uint64_t lastGeneration = 0;
        const std::uint64_t generation = generation_.load(std::memory_order_acquire);
        if (h == lastHandle && generation == lastGeneration && lastStream) return lastStream;

        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t i = static_cast<std::size_t>(h - kFirstHandle);
        if (h < kFirstHandle || i >= streams_.size()) return nullptr;
        lastHandle = h;
        lastStream = streams_[i].get();
        lastGeneration = generation_.load(std::memory_order_relaxed);
        return lastStream;
    }
    std::unique_ptr<Stream> Remove(int h)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t i = static_cast<std::size_t>(h - kFirstHandle);
        if (h < kFirstHandle || i >= streams_.size()) return nullptr;
        generation_.fetch_add(1, std::memory_order_release);
        return std::move(streams_[i]);
    }

private:
    // Handles start above the standard descriptors so that 0 is never a valid one.
    static constexpr int kFirstHandle = 3;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Stream>> streams_;
    // Counts the openings and closings, so that a remembered lookup is known stale.
    std::atomic<std::uint64_t> generation_{1};
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

int OpenStream(const std::string& path, int flags, bool writable)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    auto s = std::make_unique<Stream>();
    s->fd = fd;
    s->writable = writable;
    s->size = st.st_size;
    return Table().Add(std::move(s));
}

} // namespace

int FileCreate(const std::string& path) { return OpenStream(path, O_RDWR | O_CREAT | O_TRUNC, true); }
int FileCreate(const UnicodeString& path) { return FileCreate(platform::Utf16ToUtf8(path)); }

int FileOpen(const std::string& path, int mode)
{
    switch (mode & 0x3) {
    case fmOpenWrite: return OpenStream(path, O_WRONLY, true);
    case fmOpenReadWrite: return OpenStream(path, O_RDWR, true);
    default: return OpenStream(path, O_RDONLY, false);
    }
}
int FileOpen(const UnicodeString& path, int mode) { return FileOpen(platform::Utf16ToUtf8(path), mode); }

int FileRead(int handle, void* buffer, int count)
{
    Stream* s = Table().Get(handle);
    if (!s) return -1;
    // A damaged file delivers nothing more, so every later count reads as 0 and
    // the rest of the reading ends quickly.
    if (count <= 0 || !buffer || s->damaged) return 0;
    return s->Read(static_cast<char*>(buffer), count);
}

int FileWrite(int handle, const void* buffer, int count)
{
    Stream* s = Table().Get(handle);
    if (!s || !s->writable) return -1;
    if (count <= 0 || !buffer) return 0;
    return s->Write(static_cast<const char*>(buffer), count);
}

std::int64_t FileSeek(int handle, std::int64_t offset, int origin)
{
    Stream* s = Table().Get(handle);
    if (!s) return -1;
    std::int64_t base = origin == soFromCurrent ? s->pos : origin == soFromEnd ? s->size : 0;
    std::int64_t p = base + offset;
    if (p < 0) return -1;
    s->pos = p;
    return p;
}

void FileClose(int handle)
{
    std::unique_ptr<Stream> s = Table().Remove(handle);
    if (!s) return;
    s->FlushBuffer();
    ::close(s->fd);
}

std::int64_t FileBytesLeft(int handle)
{
    Stream* s = Table().Get(handle);
    if (!s) return 0;
    return std::max<std::int64_t>(0, s->size - s->pos);
}

std::int64_t FileSize(int handle)
{
    Stream* s = Table().Get(handle);
    return s ? s->size : -1;
}

void FileMarkDamaged(int handle)
{
    if (Stream* s = Table().Get(handle)) s->damaged = true;
}

bool FileIsDamaged(int handle)
{
    Stream* s = Table().Get(handle);
    return !s || s->damaged;
}

bool FileFlush(int handle)
{
    Stream* s = Table().Get(handle);
    if (!s) return false;
    if (!s->FlushBuffer()) return false;
    if (s->writable && ::fsync(s->fd) != 0) s->writeError = true;
    return !s->writeError;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
bool FileExists(const UnicodeString& path) { return FileExists(platform::Utf16ToUtf8(path)); }

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    if (failIfExists && FileExists(to)) return false;
    int in = FileOpen(from, fmOpenRead);
    if (in < 0) return false;
    TAtomicFile out(to);
    if (out.Handle() < 0) {
        FileClose(in);
        return false;
    }
    std::vector<char> chunk(kBufferSize);
    for (;;) {
        int n = FileRead(in, chunk.data(), static_cast<int>(chunk.size()));
        if (n <= 0) break;
        FileWrite(out.Handle(), chunk.data(), n);
    }
    // A failed read ends the loop as the end of the file does; the copy would
    // be cut short.
    const bool readWhole = !FileIsDamaged(in);
    FileClose(in);
    return readWhole && out.Commit();
}

TAtomicFile::TAtomicFile(const std::string& targetPath) : target_(targetPath)
{
    std::string pattern = targetPath + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return;
    ::close(fd);
    temp_ = name.data();
    handle_ = FileOpen(temp_, fmOpenReadWrite);
    if (handle_ < 0) ::unlink(temp_.c_str());
}

TAtomicFile::~TAtomicFile()
{
    if (done_ || handle_ < 0) return;
    FileClose(handle_);
    ::unlink(temp_.c_str());
}

bool TAtomicFile::Commit()
{
    if (done_ || handle_ < 0) return false;
    done_ = true;
    bool ok = FileFlush(handle_);
    FileClose(handle_);
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (ok) ok = ::chmod(temp_.c_str(), mode) == 0;
    if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temp_.c_str());
    return ok;
}

// ---------------------------------------------------------------------------
// Reading contexts

TFileReadContext::TFileReadContext(int handle) : handle_(handle)
{
    if (Stream* s = Table().Get(handle)) s->readContext = this;
}

TFileReadContext::~TFileReadContext()
{
    // The handle may be closed already, and its number given to another file.
    Stream* s = Table().Get(handle_);
    if (s && s->readContext == this) s->readContext = nullptr;
}

std::size_t TFileReadContext::NewKind()
{
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TFileReadContext* FileReadContext(int handle)
{
    Stream* s = Table().Get(handle);
    return s ? s->readContext : nullptr;
}
