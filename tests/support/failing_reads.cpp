/*
 * Replaces pread for the whole test executable and makes reads of one chosen file fail from a
 * given offset. TFailingReads fills a single shared record and arms it; its destructor disarms it,
 * so keep only one such object alive at a time.
 */
#include "tests/support/failing_reads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct Failure {
    std::atomic<bool> armed{false};
    dev_t device = 0;
    ino_t inode = 0;
    off_t from = 0;
    testsupport::TFailingReads::Kind kind = testsupport::TFailingReads::IoError;
};

Failure& Armed()
{
    static Failure failure;
    return failure;
}

// Enters the kernel directly, since calling pread here would recurse into the replacement.
ssize_t SystemPread(int fd, void* buffer, size_t count, off_t offset)
{
    return static_cast<ssize_t>(::syscall(SYS_pread64, fd, buffer, count, offset));
}

} // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    const Failure& f = Armed();
    struct stat st {};
    if (!f.armed.load(std::memory_order_acquire) || ::fstat(fd, &st) != 0 || st.st_dev != f.device ||
        st.st_ino != f.inode)
        return SystemPread(fd, buffer, count, offset);
    // With from 100, a read of 50 bytes at 90 is cut to 10; the next one, at 100, fails.
    if (offset < f.from) {
        const size_t before = static_cast<size_t>(f.from - offset);
        return SystemPread(fd, buffer, count < before ? count : before, offset);
    }
    if (f.kind == testsupport::TFailingReads::EndsEarly) return 0;
    errno = EIO;
    return -1;
}

namespace testsupport {

TFailingReads::TFailingReads(const std::string& path, std::int64_t from, Kind kind)
{
    Failure& f = Armed();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ADD_FAILURE() << "no file whose reads could fail: " << path;
        return;
    }
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.from = static_cast<off_t>(from);
    f.kind = kind;
    // Armed last, with release order, so a thread that sees the flag also sees the fields above.
    f.armed.store(true, std::memory_order_release);
}

TFailingReads::~TFailingReads() { Armed().armed.store(false, std::memory_order_release); }

} // namespace testsupport
