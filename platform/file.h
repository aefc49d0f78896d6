// Integer file handles over buffered streams.
//
// Records are written and read field by field; a handle names a buffered stream,
// so thousands of small reads and writes cost no system call each, and every read
// and write on one handle goes through the same buffer in program order.
//
// A handle also carries a damage flag: a record reader that finds a count or a
// length that cannot fit in the bytes left marks the handle damaged and reads
// nothing more for that field; a read that fails, or finds the file ended
// before its size, marks it too. From then on the handle delivers nothing, and
// whoever opened the file checks the flag at the end.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string>

// Open modes, as the callers pass them.
constexpr int fmOpenRead = 0x0000;
constexpr int fmOpenWrite = 0x0001;
constexpr int fmOpenReadWrite = 0x0002;
constexpr int fmShareDenyNone = 0x0040;

// Seek origins.
constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;

// Paths are UTF-8 (the file system's own encoding) or UTF-16.
// A failed create or open gives -1.
int FileCreate(const std::string& path);
int FileCreate(const UnicodeString& path);
int FileOpen(const std::string& path, int mode);
int FileOpen(const UnicodeString& path, int mode);
// Copies the bytes actually read (at most count) and returns their number;
// at the end of the file nothing is copied and the destination stays as it was.
int FileRead(int handle, void* buffer, int count);
// Returns the number of bytes taken (count, or -1 for a bad handle).
int FileWrite(int handle, const void* buffer, int count);
// Returns the new position, or -1.
std::int64_t FileSeek(int handle, std::int64_t offset, int origin);
void FileClose(int handle);

// Bytes between the current position and the end of the file (0 at or past the end).
std::int64_t FileBytesLeft(int handle);
std::int64_t FileSize(int handle);
// Damage state of a handle (see above).
void FileMarkDamaged(int handle);
bool FileIsDamaged(int handle);
// Writes out the buffer and flushes it to the disk; false when any write on the
// handle failed so far.
bool FileFlush(int handle);

bool FileExists(const std::string& path);
bool FileExists(const UnicodeString& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Copies a file through a TAtomicFile; an existing target is replaced only when
// failIfExists is false. False, and the target as it was, when any read or write failed.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// A file written whole or not at all. The bytes go to a temporary file in the
// target's folder, which replaces the target only when it is complete and on
// the disk, so the old file stays intact until then, whenever the process dies.
// - The temporary file has no name where the file system allows (it vanishes
//   with a killed process); elsewhere it is named ".<name>.pertplan-save-XXXXXX"
//   and locked while the save runs, and the next save into the folder removes
//   such files whose save has ended.
// - A symbolic link is followed: the file it names is replaced, the link stays.
// - A file that is read-only (no write permission for anyone, or none for this
//   user) is refused: no handle, and nothing is written. So is a target that
//   is no regular file (a folder, a pipe, a device, a socket).
// - A replaced file keeps its permissions, and its owner and group as far as
//   this user may give them (root both, a member of the file's group the
//   group); a new one gets those a new file of the folder gets (0666 less the
//   umask, this user and group).
class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& targetPath);
    ~TAtomicFile(); // discards the temporary file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    int Handle() const { return handle_; } // -1 when the target is refused or no temporary file could be made
    // Flushes the file to the disk, puts it in the target's place and syncs the
    // folder, so the new name survives a power cut; false (and the target
    // untouched, unless only the folder's sync failed) when anything failed.
    bool Commit();

private:
    bool PutInPlace(int fd);
    void KeepOwner(int fd) const;

    std::string target_; // links followed
    std::string folder_;
    std::string name_;     // the target's name in its folder
    std::string temp_;     // path of the named temporary file; empty while it has no name
    unsigned mode_ = 0;    // permissions the file gets on commit
    long long owner_ = -1; // the replaced file's user and group, -1 when the file keeps those it was made with
    long long group_ = -1;
    int handle_ = -1;
    bool done_ = false;
};

// Makes every TAtomicFile use a named temporary file, as on file systems
// without unnamed ones.
void UseNamedTempFilesForTests(bool on);
