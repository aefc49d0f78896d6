/*
 * Converts text between UTF-16 and GBK and moves counted strings and lists to and from a file
 * handle. A count or length comes first, then the content, and calls must follow the order of the
 * fields because they share the handle's position. Readers test that number with FitsInFile before
 * allocating, so a corrupt one marks the handle damaged and yields nothing. No error is returned;
 * the damage stays with the handle.
 */
#include "core/record_io.h"

#include "platform/text.h"

#include <algorithm>

// GBK keeps the characters below 0x80 as they are, so a text made of them only
// (captions, numbers, most font names) needs no converter.
std::string ConvertToStdString(const UnicodeString& text)
{
    std::size_t end = text.find(u'\0');
    if (end == UnicodeString::npos) end = text.size();
    if (std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), [](char16_t c) { return c < 0x80; }))
        return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end));
    return platform::Utf16ToGbk(text.substr(0, end));
}

UnicodeString ConvertToUnicodeString(const std::string& text)
{
    std::size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    const auto first = text.begin(), last = text.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::all_of(first, last, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return UnicodeString(first, last);
    return platform::GbkToUtf16(text.substr(0, end));
}

void SkipBytes(int handle, int count)
{
    char scratch[64];
    // Goes in pieces of up to 64 bytes: a count of 150 reads 64, 64 and 22. A count of 0 or less
    // reads nothing.
    while (count > 0) {
        const int n = count < static_cast<int>(sizeof scratch) ? count : static_cast<int>(sizeof scratch);
        if (FileRead(handle, scratch, n) < n) return;
        count -= n;
    }
}

bool FitsInFile(int handle, std::uint64_t count, std::uint64_t bytesEach)
{
    if (count == 0) return true;
    const std::int64_t left = FileBytesLeft(handle);
    // Dividing the bytes left avoids a product that could overflow: 10 bytes left at 4 each allow
    // 2 elements. The zero test must come first to guard the division.
    if (bytesEach == 0 || count <= static_cast<std::uint64_t>(left) / bytesEach) return true;
    FileMarkDamaged(handle);
    return false;
}

void WriteCountedString(int handle, const std::string& s)
{
    WriteInt32(handle, static_cast<std::int32_t>(s.size()));
    if (!s.empty()) FileWrite(handle, s.data(), static_cast<int>(s.size()));
}

namespace {

// The bytes of one counted string; "" (and the file damaged) when the length cannot fit.
std::string ReadStringBytes(int handle)
{
    const std::int32_t n = ReadInt32(handle);
    if (n == 0) return {};
    if (n < 0) {
        FileMarkDamaged(handle);
        return {};
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(n), 1)) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    int got = FileRead(handle, s.data(), n);
    // After a short or failed read only the bytes that arrived are kept, not the zeros the string
    // was filled with.
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

} // namespace

std::string ReadCountedString(int handle) { return ReadStringBytes(handle); }

UnicodeString ReadStreamString(int handle) { return platform::GbkToUtf16(ReadStringBytes(handle)); }

void ReadStreamStringList(int handle, std::vector<AnsiString>& list)
{
    list.clear();
    const std::int32_t count = ReadInt32(handle);
    // Even an empty string takes the 4 bytes of its length, so 4 is the least an element can need.
    if (count <= 0 || !FitsInFile(handle, static_cast<std::uint64_t>(count), 4)) return;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) list.push_back(platform::Utf16ToGbk(ReadStreamString(handle)));
}

std::uint32_t TZkFile::ReadCount(int handle, std::uint64_t bytesEach)
{
    // Unsigned, so a stored -1 becomes 4294967295 and is caught by the fit test unless the file
    // really has that much left; at the end of the file the count stays 0.
    std::uint32_t count = 0;
    ReadField(handle, count);
    return FitsInFile(handle, count, bytesEach) ? count : 0;
}

void TZkFile::WriteStringVector(const std::vector<std::string>& v, int handle)
{
    WriteInt32(handle, static_cast<std::int32_t>(v.size()));
    for (const std::string& s : v) WriteString(handle, s);
}

void TZkFile::ReadStringVectorFixed(std::span<std::string> v, int handle)
{
    const std::size_t size = v.size();
    const std::uint32_t count = ReadCount(handle, 4);
    // Runs over the file's count, not the size of v: surplus strings must still be read to reach
    // the next field. Elements beyond the count keep their values.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string s = ReadString(handle);
        if (i < size) v[i] = std::move(s);
    }
}

void TZkFile::ReadStringVector(std::vector<std::string>& v, int handle)
{
    const std::uint32_t count = ReadCount(handle, 4);
    // Existing elements stay, so a caller wanting only the file's strings passes an empty vector.
    v.reserve(v.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) v.push_back(ReadString(handle));
}
