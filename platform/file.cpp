#include "platform/file.h"

#include "platform/read_context.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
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
        // Most reads are one field that lies inside the buffer: a copy of a
        // known size, without the loop.
        const std::int64_t off = pos - bufStart;
        if (off >= 0 && off + count <= static_cast<std::int64_t>(bufLen) && pos + count <= size) {
            const char* from = buf.data() + off;
            if (count == 4) std::memcpy(out, from, 4);
            else if (count == 8) std::memcpy(out, from, 8);
            else std::memcpy(out, from, static_cast<std::size_t>(count));
            pos += count;
            return count;
        }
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

// Made before any code runs and never destroyed, so that a lookup needs no
// guard of a first use and a file closed during the program's exit still
// finds its handle.
union ImmortalTable {
    HandleTable table;
    constexpr ImmortalTable() : table() {}
    ~ImmortalTable() {}
};
constinit ImmortalTable immortalTable;

HandleTable& Table() { return immortalTable.table; }

// A handle for an open descriptor, which the handle owns from then on.
int AddStream(int fd, std::int64_t size, bool writable)
{
    auto s = std::make_unique<Stream>();
    s->fd = fd;
    s->writable = writable;
    s->size = size;
    return Table().Add(std::move(s));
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
    return AddStream(fd, st.st_size, writable);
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

// ---------------------------------------------------------------------------
// Replacing a file whole

namespace {

// The name of a save's temporary file: "." + the target's name (shortened to
// fit) + the mark + random letters and digits.
constexpr char kTempMark[] = ".pertplan-save-";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempRandomLength = 6;
constexpr std::size_t kMaxNameLength = 255;
constexpr int kMaxLinkHops = 40;
constexpr int kTempNameTries = 100;

std::atomic<bool> namedTempFilesOnly{false};

std::string TempName(const std::string& targetName)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t room = kMaxNameLength - 1 - kTempMarkLength - kTempRandomLength;
    std::string name = "." + targetName.substr(0, room) + kTempMark;
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (std::size_t i = 0; i < kTempRandomLength; ++i) name += kLetters[pick(random)];
    return name;
}

bool IsTempName(const std::string& name)
{
    const std::size_t tail = kTempMarkLength + kTempRandomLength;
    return name.size() > tail + 1 && name[0] == '.' &&
           name.compare(name.size() - tail, kTempMarkLength, kTempMark) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A save locks its temporary file for as long as it runs; a process that dies
// loses its locks, so an unlocked temporary file belongs to a save that ended.
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The file a path names in the end: symbolic links at its end are followed (a
// dangling one to the file it would name). Empty when the links loop.
std::string FollowLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return {};
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return {};
}

bool SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t cut = path.rfind('/');
    folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    name = cut == std::string::npos ? path : path.substr(cut + 1);
    return !name.empty() && name != "." && name != "..";
}

// No one may write the file, or this user may not.
bool IsReadOnly(const std::string& path, const struct stat& st)
{
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Removes the temporary files that saves into the folder left when they were
// killed: those whose lock can be taken.
void RemoveLeftTempFiles(const std::string& folder)
{
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTempName(name)) continue;
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        // The name must still be the file that was locked.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && TryLock(fd) &&
            ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in the folder, or -1 where the file system has none
// (or where it could not be given a name later).
int OpenUnnamed(const std::string& folder)
{
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::lstat(ProcName(fd).c_str(), &st) != 0 || !TryLock(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)folder;
    return -1;
#endif
}

// A new, locked file of a temporary name in the folder; its path goes to path.
int CreateNamed(const std::string& folder, const std::string& targetName, std::string& path)
{
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        const std::string candidate = folder + "/" + TempName(targetName);
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another save's clean-up may have taken the file between its creation
        // and the lock; then it is gone, or about to go, and another name is
        // tried. Where the file system has no locks, the file is used as it is.
        const bool locked = TryLock(fd) || errno != EWOULDBLOCK;
        struct stat opened {
        }, named{};
        if (locked && ::fstat(fd, &opened) == 0 && ::stat(candidate.c_str(), &named) == 0 && SameFile(opened, named)) {
            path = candidate;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// After a rename the new name lives in the folder's own data: syncing the
// folder keeps it over a power cut. Folders that cannot be synced (EINVAL)
// are taken as they are.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

void UseNamedTempFilesForTests(bool on) { namedTempFilesOnly = on; }

TAtomicFile::TAtomicFile(const std::string& targetPath) : target_(FollowLinks(targetPath))
{
    if (target_.empty() || !SplitPath(target_, folder_, name_)) return;
    struct stat old {};
    const bool replaces = ::stat(target_.c_str(), &old) == 0;
    // A folder, a pipe, a device or a socket is no file to replace: a rename
    // would put a plain file where a reader or writer expects something else.
    if (replaces && (!S_ISREG(old.st_mode) || IsReadOnly(target_, old))) return;
    RemoveLeftTempFiles(folder_);
    int fd = namedTempFilesOnly ? -1 : OpenUnnamed(folder_);
    if (fd < 0) fd = CreateNamed(folder_, name_, temp_);
    if (fd < 0) return;
    // The file was made as a new file of the folder is; until it is complete
    // only the owner may read it.
    struct stat made {};
    if (::fstat(fd, &made) != 0 || ::fchmod(fd, 0600) != 0) {
        if (!temp_.empty()) ::unlink(temp_.c_str());
        ::close(fd);
        return;
    }
    mode_ = (replaces ? old.st_mode : made.st_mode) & 07777;
    if (replaces && (old.st_uid != made.st_uid || old.st_gid != made.st_gid)) {
        owner_ = old.st_uid;
        group_ = old.st_gid;
    }
    handle_ = AddStream(fd, 0, true);
}

TAtomicFile::~TAtomicFile()
{
    if (done_ || handle_ < 0) return;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    FileClose(handle_);
}

// The replaced file's owner and group, as far as this user may give them: a
// shared plan stays its owner's and its group's after another member saves it.
// A user who may give neither keeps the file as made.
void TAtomicFile::KeepOwner(int fd) const
{
    if (owner_ < 0) return;
    const auto owner = static_cast<uid_t>(owner_);
    const auto group = static_cast<gid_t>(group_);
    if (::fchown(fd, owner, group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), group);
}

// Gives the complete file the target's name.
bool TAtomicFile::PutInPlace(int fd)
{
    if (temp_.empty()) {
        // An unnamed file takes the target's name at once when there is no
        // target; otherwise it takes a temporary name first and is renamed.
        if (::linkat(AT_FDCWD, ProcName(fd).c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
        for (int attempt = 0; attempt < kTempNameTries && temp_.empty(); ++attempt) {
            const std::string candidate = folder_ + "/" + TempName(name_);
            if (::linkat(AT_FDCWD, ProcName(fd).c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temp_ = candidate;
            else if (errno != EEXIST) return false;
        }
        if (temp_.empty()) return false;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) == 0) return true;
    ::unlink(temp_.c_str());
    return false;
}

bool TAtomicFile::Commit()
{
    if (done_ || handle_ < 0) return false;
    done_ = true;
    Stream* s = Table().Get(handle_);
    // The owner and permissions go first, so that the sync of the file covers
    // them too; the owner before the permissions, since a change of owner
    // clears the set-id bits.
    if (s) KeepOwner(s->fd);
    bool ok = s && ::fchmod(s->fd, static_cast<mode_t>(mode_)) == 0 && FileFlush(handle_);
    if (ok) ok = PutInPlace(s->fd) && SyncFolder(folder_);
    else if (!temp_.empty()) ::unlink(temp_.c_str());
    // Closing releases the lock, after the temporary name is gone.
    FileClose(handle_);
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
