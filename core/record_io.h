// Text conversion between the interface and the model, and the primitives every
// record of the plan file is built from: counted strings, the stream strings and
// string lists of older records, and counted vectors of integers, doubles, flags
// and strings, each with a writer, a fixed reader and an append reader.
//
// Numbers are little-endian with no gaps. A count or a length that cannot fit in
// the bytes left in the file is damage: the reader marks the handle damaged
// (FileMarkDamaged) and delivers nothing; the caller that opened the file checks
// FileIsDamaged when it is done.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "plan files are little-endian");

class TZkFont;

// UTF-16 -> GBK up to the first character of code 0; characters outside GBK become '?'.
std::string ConvertToStdString(const UnicodeString& text);
// GBK up to the first zero byte -> UTF-16.
UnicodeString ConvertToUnicodeString(const std::string& text);

// Not a number and the infinities are told by their bits, so that no compiler
// option can fold the test away.
template <typename T>
bool IsFiniteNumber(T v)
{
    if constexpr (std::is_same_v<T, float>) return (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) != 0x7F800000u;
    else return (std::bit_cast<std::uint64_t>(v) & 0x7FF0000000000000ull) != 0x7FF0000000000000ull;
}

// A finite double narrowed to a float field: beyond the float range it stops
// at the largest float of its sign, never at an infinity.
inline float NarrowToFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(v < -kMax ? -kMax : (v > kMax ? kMax : v));
}

// Single fields, written and read as their bytes. A read at the end of the file
// delivers nothing and leaves the value as it was.
//
// Every float and double a record keeps is a time, a duration, an amount, a
// width, a position, a scale or a reserved value, none of which may be other
// than finite. So the readers refuse NaN and the infinities (the handle is
// marked damaged and the field keeps the value it had), and the writers never
// put one into a file: what a save writes, the next open reads. Single values
// that no field takes are passed over with SkipBytes, whatever they hold.
template <typename T>
T FiniteForFile(T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        // The plan keeps its numbers finite where it makes them; should one
        // slip through, the file still opens: an infinity is written as the
        // largest value of its sign, NaN as 0.
        if (!IsFiniteNumber(v)) {
            using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;
            constexpr Bits kFraction = std::is_same_v<T, float> ? Bits(0x007FFFFFu) : Bits(0x000FFFFFFFFFFFFFull);
            if (std::bit_cast<Bits>(v) & kFraction) return T(0);
            return std::signbit(v) ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
        }
    }
    return v;
}
// Gives a field the value read for it from the file, or marks the file damaged
// and leaves the field as it was when a float or a double is not finite.
template <typename T>
void TakeReadValue(int handle, T& field, const T& read)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (!IsFiniteNumber(read)) {
            FileMarkDamaged(handle);
            return;
        }
    }
    field = read;
}
template <typename T>
void WriteField(int handle, const T& value)
{
    static_assert(std::is_arithmetic_v<T>);
    const T written = FiniteForFile(value);
    FileWrite(handle, &written, sizeof(T));
}
template <typename T>
void ReadField(int handle, T& value)
{
    static_assert(std::is_arithmetic_v<T>);
    T read = value;
    FileRead(handle, &read, sizeof(T));
    TakeReadValue(handle, value, read);
}
// Passes over bytes that no field takes; at the end of the file it stops.
void SkipBytes(int handle, int count);
inline void WriteInt32(int handle, std::int32_t v) { WriteField(handle, v); }
inline void WriteDouble(int handle, double v) { WriteField(handle, v); }
inline void WriteFlag(int handle, bool v) { WriteField(handle, static_cast<std::uint8_t>(v ? 1 : 0)); }
// Reads an int32 that is 0 when the file has ended (versions, counts, lengths).
inline std::int32_t ReadInt32(int handle)
{
    std::int32_t v = 0;
    ReadField(handle, v);
    return v;
}
// A double or a float that is 0 when the file has ended.
inline double ReadDouble(int handle)
{
    double v = 0;
    ReadField(handle, v);
    return v;
}
inline float ReadFloat(int handle)
{
    float v = 0;
    ReadField(handle, v);
    return v;
}
inline bool ReadFlag(int handle)
{
    std::uint8_t v = 0;
    ReadField(handle, v);
    return v != 0;
}
// Reads a flag byte into a bool (any byte but 0 is true); at the end of the file
// the bool keeps its value, as every other field does.
inline void ReadFlag(int handle, bool& value)
{
    std::uint8_t v = value ? 1 : 0;
    ReadField(handle, v);
    value = v != 0;
}

// True when count elements of at least bytesEach bytes can still be in the file;
// otherwise marks the handle damaged and returns false. Every reader checks a
// count or a length read from a file with it before allocating or looping.
bool FitsInFile(int handle, std::uint64_t count, std::uint64_t bytesEach);

// Counted string: int32 byte length, then the bytes (zero bytes included).
void WriteCountedString(int handle, const std::string& s);
std::string ReadCountedString(int handle);
// Stream string of older records: a counted string decoded to UTF-16 (all bytes).
UnicodeString ReadStreamString(int handle);
// String list of older records: int32 count (signed), then stream strings.
void ReadStreamStringList(int handle, std::vector<AnsiString>& list);

// The counted vectors. Integers of any width are stored as int32.
class TZkFile {
public:
    template <typename T>
    void WriteVector(const std::vector<T>& v, int handle);
    // Fills the elements the vector already has; extra file elements are read and
    // dropped. A std::array serves as well, where a record is read often enough
    // that a vector for each list would cost.
    template <typename Sequence>
    void ReadVectorFixed(Sequence& v, int handle);
    // Appends every file element.
    template <typename T>
    void ReadVector(std::vector<T>& v, int handle);

    void WriteStringVector(const std::vector<std::string>& v, int handle);
    void ReadStringVectorFixed(std::span<std::string> v, int handle);
    void ReadStringVector(std::vector<std::string>& v, int handle);

    // int32 count, then that many version-3 font records. The fixed reader gives
    // element i the font of record i; a record of an unknown version gives it
    // the default font.
    void WriteFontVector(const std::vector<TZkFont>& v, int handle);
    void ReadFontVectorFixed(std::vector<TZkFont>& v, int handle);

    void WriteString(int handle, const std::string& s) { WriteCountedString(handle, s); }
    std::string ReadString(int handle) { return ReadCountedString(handle); }

private:
    template <typename T>
    static void WriteElement(int handle, const T& e);
    template <typename T>
    static T ReadElement(int handle);
    template <typename T>
    static constexpr std::uint64_t ElementBytes()
    {
        if constexpr (std::is_same_v<T, bool>) return 1;
        else if constexpr (std::is_floating_point_v<T>) return 8;
        else return 4;
    }
    // The element count of a vector in the file, 0 (and the file damaged) when it cannot fit.
    static std::uint32_t ReadCount(int handle, std::uint64_t bytesEach);
};

template <typename T>
void TZkFile::WriteElement(int handle, const T& e)
{
    if constexpr (std::is_same_v<T, bool>) {
        WriteFlag(handle, e);
    } else if constexpr (std::is_floating_point_v<T>) {
        WriteDouble(handle, static_cast<double>(e));
    } else {
        static_assert(std::is_integral_v<T>);
        WriteInt32(handle, static_cast<std::int32_t>(e));
    }
}

template <typename T>
T TZkFile::ReadElement(int handle)
{
    if constexpr (std::is_same_v<T, bool>) {
        return ReadFlag(handle);
    } else if constexpr (std::is_same_v<T, float>) {
        return NarrowToFloat(ReadDouble(handle));
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadDouble(handle);
    } else {
        return static_cast<T>(ReadInt32(handle));
    }
}

template <typename T>
void TZkFile::WriteVector(const std::vector<T>& v, int handle)
{
    WriteInt32(handle, static_cast<std::int32_t>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) WriteElement<T>(handle, v[i]);
}

template <typename Sequence>
void TZkFile::ReadVectorFixed(Sequence& v, int handle)
{
    using T = typename Sequence::value_type;
    const std::size_t size = v.size();
    const std::uint32_t count = ReadCount(handle, ElementBytes<T>());
    for (std::uint32_t i = 0; i < count; ++i) {
        T value = ReadElement<T>(handle);
        if (i < size) v[i] = value;
    }
}

template <typename T>
void TZkFile::ReadVector(std::vector<T>& v, int handle)
{
    const std::uint32_t count = ReadCount(handle, ElementBytes<T>());
    v.reserve(v.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) v.push_back(ReadElement<T>(handle));
}
