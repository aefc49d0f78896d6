/*
 * Pins the binary form of record fields: the bytes the writers leave, and what the readers make of
 * good, short and damaged input. A test builds its input with WriteBytes or from hex text through
 * Bytes, then passes it to ReadBytes, which runs a lambda on a file handle and answers true when
 * that handle ended up damaged. The reads in one lambda share the handle, so its position runs on
 * from one to the next, and damage met by one stops those after it. Values are compared by bits or
 * bytes where == would hide a difference.
 */
#include "core/record_io.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(RecordPrimitives, ByteLayouts)
{
    // Declared before the table because the lambdas in it capture this object by reference.
    TZkFile f;
    const struct {
        const char* name;
        std::function<void(int)> write;
        const char* bytes;
    } cases[] = {
        {"empty string", [](int h) { WriteCountedString(h, ""); }, "00 00 00 00"},
        {"abc", [](int h) { WriteCountedString(h, "abc"); }, "03 00 00 00 61 62 63"},
        {"ints",
         [&](int h) {
             f.WriteVector(std::vector<int>{1, -1}, h);
         },
         "02 00 00 00 01 00 00 00 FF FF FF FF"},
        {"longs",
         [&](int h) {
             // A long takes four bytes in the file, also where the platform's own long has eight,
             // so the expected bytes equal those of the int case.
             f.WriteVector(std::vector<long>{1, -1}, h);
         },
         "02 00 00 00 01 00 00 00 FF FF FF FF"},
        {"doubles", [&](int h) { f.WriteVector(std::vector<double>{1.0}, h); }, "01 00 00 00 00 00 00 00 00 00 F0 3F"},
        {"flags",
         [&](int h) {
             // Flags take one byte each after the four-byte count; they are not packed into bits.
             f.WriteVector(std::vector<bool>{true, false, true}, h);
         },
         "03 00 00 00 01 00 01"},
        {"empty vector", [&](int h) { f.WriteVector(std::vector<int>{}, h); }, "00 00 00 00"},
        {"strings",
         [&](int h) {
             // Counts nest here: 2 for the list, then a length before the bytes of each string, so
             // the empty second string is just four zero bytes.
             f.WriteStringVector({"a", ""}, h);
         },
         "02 00 00 00 01 00 00 00 61 00 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(WriteBytes(c.write)), Hex(Bytes(c.bytes))) << c.name;
}

TEST(RecordPrimitives, StringsRoundTripWithZeroBytesAndGbk)
{
    // The length is given because a std::string made from the literal alone would stop at the zero
    // byte and hold only "a".
    const std::string withZero("a\0b", 3);
    std::string back;
    // The counted form carries its length, so a zero byte inside the text survives the round trip.
    EXPECT_FALSE(ReadBytes(WriteBytes([&](int h) { WriteCountedString(h, withZero); }),
                           [&](int h) { back = ReadCountedString(h); }));
    EXPECT_EQ(back, withZero);
    // Conversion, unlike reading, ends at the first zero character: "a\0b" becomes "a", and the
    // next line shows the same in the other direction.
    EXPECT_EQ(ConvertToUnicodeString(withZero), u"a");
    EXPECT_EQ(ConvertToStdString(UnicodeString(u"工\0期", 3)), ConvertToStdString(u"工"));
    // U+0E01 is a Thai letter that GBK cannot express, so a question mark takes its place.
    EXPECT_EQ(ConvertToStdString(u"a\u0E01b"), "a?b");
    EXPECT_EQ(ConvertToUnicodeString(ConvertToStdString(u"网络图")), u"网络图");
    // Texts of characters below 0x80 only convert as every other text does.
    for (const UnicodeString& text : {UnicodeString(u"Tahoma ES 12.5\x7f"), UnicodeString(u"\x7f\x80"),
                                      UnicodeString(u"ab\u20ac"), UnicodeString(u"x\0\u5de5", 3), UnicodeString()}) {
        // Without a zero character find gives npos and substr takes the whole text, so the
        // reference is cut only where the conversion would stop.
        const std::string gbk = platform::Utf16ToGbk(text.substr(0, text.find(u'\0')));
        EXPECT_EQ(ConvertToStdString(text), gbk);
        // The "z" behind the zero byte must not reach the result.
        EXPECT_EQ(ConvertToUnicodeString(gbk + std::string(1, '\0') + "z"), platform::GbkToUtf16(gbk));
    }

    UnicodeString stream;
    // Starts non-empty, so the check below fails if the reader leaves the variable alone.
    std::string empty = "x";
    ReadBytes(Bytes("00 00 00 00 00 00 00 00"), [&](int h) {
        stream = ReadStreamString(h);
        empty = ReadCountedString(h);
    });
    EXPECT_EQ(stream, u"");
    EXPECT_EQ(empty, "");
    // A stream string keeps zero bytes as characters of code 0.
    ReadBytes(Bytes("03 00 00 00 61 00 62"), [&](int h) { stream = ReadStreamString(h); });
    EXPECT_EQ(stream, UnicodeString(u"a\0b", 3));
}

// The Fixed readers overwrite elements from the front and keep the vector's size, while ReadVector
// and ReadStringVector append to what is there. The starting values are chosen to show which
// elements were touched.
TEST(RecordPrimitives, FixedAndAppendReaders)
{
    TZkFile f;
    // The 99 behind the list shows where the handle stands after a read that has room for only
    // three of the five elements.
    const std::string fiveThenMarker = WriteBytes([&](int h) {
        f.WriteVector(std::vector<int>{1, 2, 3, 4, 5}, h);
        WriteInt32(h, 99);
    });
    std::vector<int> v{7, 8, 9};
    std::int32_t next = 0;
    ReadBytes(fiveThenMarker, [&](int h) {
        f.ReadVectorFixed(v, h);
        next = ReadInt32(h);
    });
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(next, 99); // the extra elements were read and dropped

    v = {7, 8, 9};
    ReadBytes(WriteBytes([&](int h) {
                  f.WriteVector(std::vector<int>{1, 2}, h);
              }),
              [&](int h) { f.ReadVectorFixed(v, h); });
    // Two values arrive for three places, so the last one keeps its 9.
    EXPECT_EQ(v, (std::vector<int>{1, 2, 9}));

    v = {7};
    ReadBytes(WriteBytes([&](int h) { f.WriteVector(std::vector<int>{1, 2}, h); }), [&](int h) { f.ReadVector(v, h); });
    EXPECT_EQ(v, (std::vector<int>{7, 1, 2}));

    std::vector<bool> flags{false, false};
    // The first flag byte is 2: a nonzero byte other than 1 also reads as true.
    ReadBytes(Bytes("02 00 00 00 02 00"), [&](int h) { f.ReadVectorFixed(flags, h); });
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));

    std::vector<std::string> strings{"x", "y", "z"};
    ReadBytes(WriteBytes([&](int h) {
                  f.WriteStringVector({"a", "b"}, h);
              }),
              [&](int h) { f.ReadStringVectorFixed(strings, h); });
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "b", "z"}));
    ReadBytes(WriteBytes([&](int h) { f.WriteStringVector({"c"}, h); }),
              [&](int h) { f.ReadStringVector(strings, h); });
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "b", "z", "c"}));

    std::vector<double> doubles{5.0};
    ReadBytes(WriteBytes([&](int h) { f.WriteVector(std::vector<double>{}, h); }),
              [&](int h) { f.ReadVectorFixed(doubles, h); });
    EXPECT_EQ(doubles, (std::vector<double>{5.0}));
}

// ReadStreamStringList replaces the list instead of appending to it, so even a count of zero must
// remove "old".
TEST(RecordPrimitives, StringListOfOlderRecords)
{
    std::vector<AnsiString> list{"old"};
    ReadBytes(Bytes("00 00 00 00"), [&](int h) { ReadStreamStringList(h, list); });
    EXPECT_TRUE(list.empty());
    const std::string two = WriteBytes([](int h) {
        WriteInt32(h, 2);
        WriteCountedString(h, ConvertToStdString(u"工期"));
        WriteCountedString(h, "b");
    });
    ReadBytes(two, [&](int h) { ReadStreamStringList(h, list); });
    EXPECT_EQ(list, (std::vector<AnsiString>{ConvertToStdString(u"工期"), "b"}));
    // The list still holds two strings here, so an empty result proves that a count of -1 clears
    // it too.
    ReadBytes(Bytes("FF FF FF FF"), [&](int h) { ReadStreamStringList(h, list); });
    EXPECT_TRUE(list.empty());
}

// Input that ends before a count or length is not damage: ReadBytes answers false, the string
// becomes empty and the vectors stay as they were, just as if a zero had been read.
TEST(RecordPrimitives, EndOfFileReadsZero)
{
    TZkFile f;
    std::string s = "x";
    std::vector<int> v{4};
    std::vector<double> fixed{1.5, 2.5};
    EXPECT_FALSE(ReadBytes("", [&](int h) {
        s = ReadCountedString(h);
        f.ReadVector(v, h);
        f.ReadVectorFixed(fixed, h);
    }));
    EXPECT_EQ(s, "");
    EXPECT_EQ(v, (std::vector<int>{4}));
    EXPECT_EQ(fixed, (std::vector<double>{1.5, 2.5}));
}

// Here a count or length is present but cannot be true for the bytes that follow. The handle must
// be marked damaged and the result stay empty, without elements made up to match the count.
TEST(RecordPrimitives, DamagedCountsAndLengthsAreRefused)
{
    TZkFile f;
    const struct {
        const char* name;
        const char* bytes;
        std::function<void(int)> read;
    } cases[] = {
        {"huge vector count", "FF FF FF FF 01 00 00 00",
         [&](int h) {
             std::vector<int> v;
             f.ReadVector(v, h);
             EXPECT_TRUE(v.empty());
         }},
        {"count beyond the file", "03 00 00 00 01 00 00 00",
         [&](int h) {
             // Three doubles need 24 bytes and only four follow the count.
             std::vector<double> v;
             f.ReadVector(v, h);
             EXPECT_TRUE(v.empty());
         }},
        {"negative string length", "FE FF FF FF 61", [&](int h) { EXPECT_EQ(ReadCountedString(h), ""); }},
        {"string past the end", "10 00 00 00 61 62", [&](int h) { EXPECT_EQ(ReadCountedString(h), ""); }},
        {"string vector count", "00 00 00 40 00 00 00 00",
         [&](int h) {
             // Even an empty string takes four bytes for its length, so the four bytes left could
             // hold one string at most, far fewer than the count claims.
             std::vector<std::string> v;
             f.ReadStringVector(v, h);
             EXPECT_TRUE(v.empty());
         }},
        {"string list count", "FF FF FF 7F",
         [&](int h) {
             std::vector<AnsiString> v;
             ReadStreamStringList(h, v);
             EXPECT_TRUE(v.empty());
         }},
    };
    for (const auto& c : cases) EXPECT_TRUE(ReadBytes(Bytes(c.bytes), c.read)) << c.name;

    // After damage the handle delivers nothing more.
    std::int32_t after = 5;
    // The length says 16 but eight bytes follow. If reading went on behind the bad string, the
    // final four could still give 7; the 5 must stay instead.
    ReadBytes(Bytes("10 00 00 00 61 62 63 64 07 00 00 00"), [&](int h) {
        ReadCountedString(h);
        ReadField(h, after);
    });
    EXPECT_EQ(after, 5);
}

namespace {

// Gives the bytes as they lie in memory, which match the file's layout on a little-endian machine.
template <typename T>
std::string BytesOf(T v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
template <typename T>
std::uint64_t BitsOf(T v)
{
    // bit_cast needs source and target of one size, so the unfitting branch must be discarded at
    // compile time; a plain if would not compile.
    if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(v);
    else return std::bit_cast<std::uint64_t>(v);
}

} // namespace

TEST(RecordPrimitives, NumbersThatAreNotFiniteAreRefusedWhereverAFieldIsRead)
{
    using D = std::numeric_limits<double>;
    using F = std::numeric_limits<float>;
    TZkFile f;
    // Each reader meets the bytes of a value it must refuse: the file is damaged
    // and the field keeps what it held.
    const struct {
        const char* name;
        std::string bytes;
        std::function<bool(int)> read; // true when the field kept its value
    } cases[] = {
        {"double NaN", BytesOf(D::quiet_NaN()),
         [](int h) {
             double v = 4.5;
             ReadField(h, v);
             return v == 4.5;
         }},
        {"double NaN of other bits", Bytes("00 00 00 00 00 00 F7 FF"),
         [](int h) {
             // Any exponent of all ones with a nonzero fraction is a NaN, so a reader that looked
             // for one particular pattern would miss this one.
             double v = 4.5;
             ReadField(h, v);
             return v == 4.5;
         }},
        {"double infinity", BytesOf(D::infinity()),
         [](int h) {
             double v = 4.5;
             ReadField(h, v);
             return v == 4.5;
         }},
        {"float NaN of other bits", Bytes("F7 FF FF FF"),
         [](int h) {
             float v = 4.5f;
             ReadField(h, v);
             return v == 4.5f;
         }},
        {"float -infinity", BytesOf(-F::infinity()),
         [](int h) {
             float v = 4.5f;
             ReadField(h, v);
             return v == 4.5f;
         }},
        {"ReadDouble", BytesOf(-D::infinity()), [](int h) { return ReadDouble(h) == 0.0; }},
        {"ReadFloat", BytesOf(F::quiet_NaN()), [](int h) { return ReadFloat(h) == 0.0f; }},
        {"counted doubles", Bytes("02 00 00 00") + BytesOf(1.5) + BytesOf(D::quiet_NaN()),
         [&](int h) {
             // In a counted list a refused element becomes 0 rather than keeping its old 8.0,
             // while the good 1.5 before it is still stored.
             std::vector<double> v{7.0, 8.0};
             f.ReadVectorFixed(v, h);
             return v[0] == 1.5 && v[1] == 0.0;
         }},
        {"counted floats", Bytes("01 00 00 00") + BytesOf(D::infinity()),
         [&](int h) {
             // A float list holds doubles in the file, hence the eight-byte infinity. It is
             // refused, not narrowed to the largest float.
             std::vector<float> v;
             f.ReadVector(v, h);
             return v == std::vector<float>{0.0f};
         }},
    };
    for (const auto& c : cases) {
        // Starts false so that a reader lambda that never ran would fail the check.
        bool kept = false;
        EXPECT_TRUE(ReadBytes(c.bytes, [&](int h) { kept = c.read(h); })) << c.name;
        EXPECT_TRUE(kept) << c.name;
    }

    // The finite extremes read as they are, sign of zero included; an int of
    // the same bytes as a NaN is a plain number.
    for (double v : {D::max(), D::lowest(), D::min(), D::denorm_min(), -0.0}) {
        // 1.0 is none of the values tried, so a field left unread is noticed.
        double back = 1.0;
        EXPECT_FALSE(ReadBytes(BytesOf(v), [&](int h) { ReadField(h, back); })) << v;
        EXPECT_EQ(BitsOf(back), BitsOf(v)) << v;
    }
    for (float v : {F::max(), F::lowest(), F::denorm_min(), -0.0f}) {
        float back = 1.0f;
        EXPECT_FALSE(ReadBytes(BytesOf(v), [&](int h) { ReadField(h, back); })) << v;
        EXPECT_EQ(BitsOf(back), BitsOf(v)) << v;
    }
    std::int32_t i = 0;
    // The bytes that made a float NaN above are -9 as an int32, so the check for finite values
    // must depend on the field's type.
    EXPECT_FALSE(ReadBytes(Bytes("F7 FF FF FF"), [&](int h) { ReadField(h, i); }));
    EXPECT_EQ(i, -9);

    // Bytes no field takes are passed over whatever they hold.
    std::int32_t next = 0;
    EXPECT_FALSE(ReadBytes(BytesOf(D::quiet_NaN()) + Bytes("05 00 00 00"), [&](int h) {
        // Skips exactly the eight bytes of the NaN, leaving the handle at the 5.
        SkipBytes(h, 8);
        next = ReadInt32(h);
    }));
    EXPECT_EQ(next, 5);
}

// The counterpart of the test above: values are brought into the finite range before they are
// narrowed or written, so the readers accept what the writers produce.
TEST(RecordPrimitives, NarrowingAndWritingNeverMakeWhatTheReadersRefuse)
{
    using D = std::numeric_limits<double>;
    using F = std::numeric_limits<float>;
    const struct {
        double wide;
        float narrow;
    } narrowed[] = {
        {1e39, F::max()},
        {-1e39, F::lowest()},
        {D::max(), F::max()},
        {D::lowest(), F::lowest()},
        {D::infinity(), F::max()},
        {static_cast<double>(F::max()), F::max()},
        {2.5, 2.5f},
        {-0.0, -0.0f},
        {D::denorm_min(), 0.0f},
    };
    // Too large a magnitude stops at the float limit of its sign, and a double too small for a
    // float rounds to zero. Comparing bits keeps the -0.0 case meaningful.
    for (const auto& c : narrowed) EXPECT_EQ(BitsOf(NarrowToFloat(c.wide)), BitsOf(c.narrow)) << c.wide;

    // A float list read from doubles beyond the float range stops at its ends.
    std::vector<float> floats;
    // These doubles are finite, so going beyond the float range is no damage: 1e39 becomes the
    // largest float and -1e300 the lowest.
    EXPECT_FALSE(ReadBytes(Bytes("02 00 00 00") + BytesOf(1e39) + BytesOf(-1e300),
                           [&](int h) { TZkFile().ReadVector(floats, h); }));
    EXPECT_EQ(floats, (std::vector<float>{F::max(), F::lowest()}));

    // What no reader accepts is never written: infinities stop at the largest
    // value of their sign, NaN becomes 0; finite values keep their bits.
    const struct {
        double value;
        double written;
    } doubles[] = {
        {D::infinity(), D::max()},
        {-D::infinity(), D::lowest()},
        {D::quiet_NaN(), 0.0},
        {-D::quiet_NaN(), 0.0},
        {D::max(), D::max()},
        {-0.0, -0.0},
        {D::denorm_min(), D::denorm_min()},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(Hex(WriteBytes([&](int h) { WriteDouble(h, c.value); })), Hex(BytesOf(c.written))) << c.value;
        // The vector writer must apply the same rule to its elements as WriteDouble does to a
        // single value.
        EXPECT_EQ(Hex(WriteBytes([&](int h) { TZkFile().WriteVector(std::vector<double>{c.value}, h); })),
                  Hex(Bytes("01 00 00 00") + BytesOf(c.written)))
            << c.value;
    }
    const struct {
        float value;
        float written;
    } singles[] = {{F::infinity(), F::max()}, {-F::infinity(), F::lowest()}, {F::quiet_NaN(), 0.0f}, {-0.0f, -0.0f}};
    // A single float field is written as four bytes, unlike the elements of a float list, which
    // are read as doubles.
    for (const auto& c : singles)
        EXPECT_EQ(Hex(WriteBytes([&](int h) { WriteField(h, c.value); })), Hex(BytesOf(c.written))) << c.value;
}
