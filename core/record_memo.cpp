#include "core/record_memo.h"

#include "platform/file.h"

#include <cstring>
#include <limits>

namespace {

// Readers that stop short of a field for want of bytes (the font records stop
// with fewer than 4 left) do so without marking damage; a record that ended
// this close to the end of the file may have been cut short that way.
constexpr std::int64_t kClearOfEnd = 16;

} // namespace

namespace recordmemo {

std::int64_t Position(int handle) { return FileSeek(handle, 0, soFromCurrent); }

bool PassOverIfNext(int handle, const std::string& bytes, std::string& scratch)
{
    const int size = static_cast<int>(bytes.size());
    if (size == 0 || FileIsDamaged(handle) || FileBytesLeft(handle) < size) return false;
    scratch.resize(bytes.size());
    const int got = FileRead(handle, scratch.data(), size);
    if (got == size && std::memcmp(scratch.data(), bytes.data(), bytes.size()) == 0) return true;
    if (got > 0) FileSeek(handle, -got, soFromCurrent);
    return false;
}

std::optional<std::string> RecordBytes(int handle, std::int64_t start)
{
    if (FileIsDamaged(handle) || FileBytesLeft(handle) < kClearOfEnd) return std::nullopt;
    const std::int64_t end = Position(handle);
    if (start < 0 || end <= start || end - start > std::numeric_limits<int>::max()) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(end - start), '\0');
    FileSeek(handle, start, soFromBeginning);
    const int got = FileRead(handle, bytes.data(), static_cast<int>(bytes.size()));
    FileSeek(handle, end, soFromBeginning);
    if (got != static_cast<int>(bytes.size())) return std::nullopt;
    return bytes;
}

} // namespace recordmemo
