/*
 * Checks how fonts and brushes are read from and written to binary records of several versions,
 * including a font buried in the saved stream of an edit control. Most tests build bytes with
 * WriteBytes or by hand, pass them through ReadBytes, and look at three things: the resulting
 * object, the number of bytes left, and ReadBytes's own result, which is true when the data is
 * damaged. The bytes left matter because records follow one another in a file, and a reader that
 * stops at the wrong place spoils whatever comes next.
 */
#include "core/font_brush.h"
#include "core/record_io.h"
#include "platform/read_context.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Charset and style are set directly on the inner font, because SetFont changes the name, size and
// colour and leaves these two alone.
TZkFont MakeFont(const char* name, int size, TColor color, std::uint8_t charset = 1, TFontStyles style = 0)
{
    TZkFont f;
    f.SetFont(name, size, color);
    f.GetFont().Charset = charset;
    f.GetFont().Style = style;
    return f;
}

// The length goes into a single byte, so the text may have at most 255 bytes.
std::string ShortString(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

// The stream of an edit control "Edit1" with the given properties (name, typed value).
std::string EditStream(const std::vector<std::pair<std::string, std::string>>& props)
{
    // The signature is followed by the class name and the object name, then the properties. A
    // value passed in must already begin with its type byte.
    std::string s = "TPF0" + ShortString("TEdit") + ShortString("Edit1");
    for (const auto& [name, value] : props) s += ShortString(name) + value;
    return s + std::string(2, '\0'); // end of properties, end of children
}

// Leaves out the version number, so the result can go straight to ReadFontRecordV2 or, with a 2
// put in front, to LoadFromFile. The marker has two roles: a positive one is the font size, while
// -1 announces a length and a component stream. Other negative markers leave the size as it was.
std::string VersionTwoBody(TColor color, const std::string& name, std::int32_t marker, const std::string& stream = {})
{
    return WriteBytes([&](int h) {
        WriteInt32(h, color);
        WriteCountedString(h, name);
        WriteInt32(h, marker);
        if (marker == -1) {
            WriteInt32(h, static_cast<std::int32_t>(stream.size()));
            FileWrite(h, stream.data(), static_cast<int>(stream.size()));
        }
    });
}

} // namespace

TEST(Brush, RecordsAndVersions)
{
    // A new brush is version 2, style 0 and blue; blue is the third byte of a colour, so it is
    // stored as 00 00 FF 00.
    EXPECT_EQ(Hex(WriteBytes([](int h) { TZkBrush().SaveToFile(h); })),
              Hex(Bytes("02 00 00 00 00 00 00 00 00 00 FF 00")));

    const struct {
        const char* bytes;
        // The old form has no version, so its first number is already the style.
        bool old;
        std::int32_t style;
        TColor color;
        std::int64_t left;
    } cases[] = {
        {"02 00 00 00 06 00 00 00 FF 00 00 00", false, 6, clRed, 0},
        {"01 00 00 00 06 00 00 00", false, bsSolid, clBlue, 4},        // version 1: only the version is consumed
        {"FF FF FF FF 03 00 00 00 00 00 00 00", false, 3, clBlack, 0}, // taken as unsigned: a large version
        {"", false, bsSolid, clBlue, 0},                               // end of the file
        {"05 00 00 00 FF FF 00 00", true, 5, clYellow, 0},
    };
    for (const auto& c : cases) {
        TZkBrush b;
        // Starts at a value that no case expects, so a count that was never filled in cannot pass
        // for zero.
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            Bytes(c.bytes), [&](int h) { c.old ? b.LoadFromFileOld(h) : b.LoadFromFile(h); }, &left));
        EXPECT_EQ(b.Style, c.style) << c.bytes;
        EXPECT_EQ(b.Color, c.color) << c.bytes;
        EXPECT_EQ(left, c.left) << c.bytes;
    }
}

TEST(Font, VersionThreeLayoutAndRoundTrip)
{
    const TZkFont f = MakeFont("abc", 9, 0, 134, fsBold | fsUnderline);
    const std::string bytes = WriteBytes([&](int h) { f.SaveToFile(h); });
    // Version 3, name length 3, the name, colour 0, size 9, then the charset in one byte (86 hex
    // is 134) and four flags of four bytes each: bold, italic, underline, strikeout.
    EXPECT_EQ(Hex(bytes), Hex(Bytes("03 00 00 00 03 00 00 00 61 62 63 00 00 00 00 09 00 00 00 86 "
                                    "01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00")));
    TZkFont back;
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_EQ(back.GetFont(), f.GetFont());

    // Chinese names and system colours survive.
    const TZkFont song = MakeFont(platform::Utf8ToGbk("宋体").c_str(), 10, clWindowText);
    ReadBytes(WriteBytes([&](int h) { song.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); });
    // The file holds the name in GBK and memory holds it in UTF-16; the system colour comes back
    // as itself, not as the RGB value it stands for on screen.
    EXPECT_EQ(back.GetFont().Name, u"宋体");
    EXPECT_EQ(back.GetFont().Color, clWindowText);
}

TEST(Font, ReadingOddRecords)
{
    // The font each record is read into. Whatever of it survives, such as size 11, shows what a
    // record leaves alone.
    const TZkFont start = MakeFont("keep", 11, clRed, 1, fsItalic);
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t left;
        std::function<void(const TFont&)> check;
    } cases[] = {
        {"bold flag of 2 is off",
         Bytes("03 00 00 00 01 00 00 00 78 00 00 00 00 09 00 00 00 01 02 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00"),
         0,
         [](const TFont& f) {
             // A bold flag of 2 does not count as set, while the italic flag of 1 after it does.
             EXPECT_EQ(f.Style, fsItalic);
             EXPECT_EQ(f.Name, u"x");
         }},
        {"version 4 reads only its version", Bytes("04 00 00 00 09 00 00 00"), 4,
         [&](const TFont& f) { EXPECT_EQ(f, start.GetFont()); }},
        {"end of the file", "", 0, [&](const TFont& f) { EXPECT_EQ(f, start.GetFont()); }},
        {"version 2 with a size", Bytes("02 00 00 00") + VersionTwoBody(clLime, "ab", 12), 0,
         [](const TFont& f) {
             EXPECT_EQ(f.Size(), 12);
             EXPECT_EQ(f.Color, clLime);
             EXPECT_EQ(f.Name, u"ab");
             // Version 2 without a stream carries no style, so the italic of the starting font
             // stays.
             EXPECT_EQ(f.Style, fsItalic);
         }},
        {"version 2 ending after its name", Bytes("02 00 00 00") + VersionTwoBody(clLime, "ab", -5).substr(0, 10), 0,
         [](const TFont& f) {
             // Ten bytes are the colour, the name length and the two letters, so the marker is
             // missing. What was read before the end is kept, and the size stays at 11.
             EXPECT_EQ(f.Size(), 11);
             EXPECT_EQ(f.Name, u"ab");
         }},
        {"version 2 marker below -1", Bytes("02 00 00 00") + VersionTwoBody(clLime, "ab", -7), 0,
         [](const TFont& f) {
             EXPECT_EQ(f.Size(), 11);
             EXPECT_EQ(f.Color, clLime);
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one record's result from reaching the next.
        TZkFont f = start;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes, [&](int h) { f.LoadFromFile(h); }, &left))
            << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        c.check(f.GetFont());
    }
}

TEST(Font, ComparisonAssignAndSetFont)
{
    const TZkFont a = MakeFont("A", 9, clRed, 1, 0);
    EXPECT_FALSE(a.IsEqual(MakeFont("A", 9, clBlue))); // a change of colour alone is a change
    EXPECT_FALSE(MakeFont("A", 9, clBlue).IsEqual(a));
    EXPECT_FALSE(a.IsEqual(MakeFont("a", 9, clRed)));
    EXPECT_FALSE(a.IsEqual(MakeFont("A", 10, clRed)));
    // IsEqual looks at the name with its case, the size and the colour, but passes over charset
    // and style.
    EXPECT_TRUE(a.IsEqual(MakeFont("A", 9, clRed, 134, fsBold)));
    // operator== compares what IsEqual leaves out as well.
    EXPECT_FALSE(a == MakeFont("A", 9, clRed, 134, fsBold));
    EXPECT_TRUE(a == MakeFont("A", 9, clRed, 1, 0));

    TZkFont b = MakeFont("B", 12, clLime, 134, fsBold);
    b.SetFont("C", 14, clRed);
    EXPECT_EQ(b.GetFont().Style, fsBold);
    EXPECT_EQ(b.GetFont().Charset, 134);
    EXPECT_EQ(b.GetFont().Size(), 14);

    // Assign must copy into the existing inner font, so that a pointer taken earlier stays good.
    // The second call of the chain has b as its source and must not disturb what came from a.
    TFont* held = &b.GetFont();
    b.Assign(a).Assign(b);
    EXPECT_EQ(&b.GetFont(), held);
    EXPECT_EQ(b.GetFont(), a.GetFont());
}

TEST(Font, ComponentStreamOfAnEdit)
{
    // The first byte of a value gives its type: 02 a one-byte number, 06 a string, 07 an
    // identifier, 0B a set closed by an empty name. Left comes before the font properties and
    // Items.Strings among the others, so the reader must skip values it has no use for by their
    // exact length.
    const std::string full = EditStream({
        {"Left", "\x02\x10"},
        {"Font.Charset", "\x07" + ShortString("GB2312_CHARSET")},
        {"Font.Color", "\x07" + ShortString("clRed")},
        {"Font.Height", std::string("\x02\xF0", 2)}, // -16 pixels
        {"Font.Name", "\x06" + ShortString(platform::Utf8ToGbk("黑体"))},
        {"Font.Style", "\x0B" + ShortString("fsBold") + ShortString("fsStrikeOut") + std::string(1, '\0')},
        {"Items.Strings", "\x01\x06" + ShortString("x") + std::string(1, '\0')},
        {"ParentFont", "\x08"},
    });
    const TFont f = FontFromComponentStream(full);
    EXPECT_EQ(f.Charset, 134);
    EXPECT_EQ(f.Color, clRed);
    // F0 is a signed byte, -16. A negative height is a character height in pixels, and at 96
    // pixels per inch 16 of them make 16 * 72 / 96 = 12 points.
    EXPECT_EQ(f.Height(), -16);
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.Name, u"黑体");
    EXPECT_EQ(f.Style, fsBold | fsStrikeOut);

    // Numbers instead of names, and the flags byte in front of the class name.
    std::string numeric = EditStream({{"Font.Color", Bytes("04 80 FF 00 00")}, {"Font.Charset", "\x02\x01"}});
    // Position 4 is just behind the signature. The low bits of F2 announce a child position, which
    // follows as the one-byte number 3 and has to be consumed before the class name.
    numeric.insert(4, "\xF2\x02\x03", 3);
    EXPECT_EQ(FontFromComponentStream(numeric).Color, MakeColor(0xFF80));

    // What it cannot understand gives a new font's defaults, never a crash.
    const std::string damaged[] = {
        "",
        "TPF",
        "XXXX",
        full.substr(0, full.size() - 9),
        EditStream({{"Font.Name", "\x63"}}),
        EditStream({{"Font.Name", Bytes("0C FF FF FF 7F 41")}}),
        EditStream({{"X", std::string(200, '\x01')}}),
    };
    // The result is all or nothing. Dropping nine bytes from the full stream cuts into the name
    // ParentFont, after the font properties have gone by whole, and still none of them is used.
    // The other rows include a string that claims 2147483647 bytes where one follows, and lists
    // nested 200 deep.
    for (const std::string& s : damaged) EXPECT_EQ(FontFromComponentStream(s), TFont()) << Hex(s);
}

TEST(Font, VersionTwoBodyWithComponentStream)
{
    const std::string stream =
        EditStream({{"Font.Height", std::string("\x02\xF4", 2)}, {"Font.Name", "\x06" + ShortString("Arial")}});
    TFont f;
    f.Style = fsItalic;
    std::int32_t next = 0;
    // The number 42 behind the body proves that the reader stops exactly at the end of the
    // embedded stream.
    EXPECT_FALSE(ReadBytes(VersionTwoBody(clRed, "ignored", -1, stream) + Bytes("2A 00 00 00"), [&](int h) {
        ReadFontRecordV2(h, f);
        next = ReadInt32(h);
    }));
    EXPECT_EQ(next, 42);
    EXPECT_EQ(f.Name, u"Arial");
    EXPECT_EQ(f.Size(), 9);
    // Neither the red of the body nor the earlier italic survives, although the stream names no
    // colour or style: what it leaves out takes a new font's value.
    EXPECT_EQ(f.Color, clWindowText); // the stream decides every attribute
    EXPECT_EQ(f.Style, 0);

    // A stream length that is negative or runs past the file is damage.
    for (const char* tail : {"FF FF FF FF", "00 01 00 00 54 50"}) {
        // The first 13 bytes are the colour, the name length, one letter and the marker, so the
        // tail supplies the stream length: once -1, once 256 with two bytes behind it.
        const std::string bytes = VersionTwoBody(clRed, "n", -1).substr(0, 13) + Bytes(tail);
        EXPECT_TRUE(ReadBytes(bytes, [&](int h) { ReadFontRecordV2(h, f); })) << tail;
    }
}

TEST(Font, OldNamesAreReadAsASaveWritesThem)
{
    // A current record holds a name up to its first zero byte, in GBK: an older
    // body's name, or one from an edit's stream, is read as that record keeps it.
    const struct {
        std::string body;
        std::u16string name;
    } cases[] = {
        {VersionTwoBody(clRed, std::string("A\0ial", 5), 9), u"A"},
        {VersionTwoBody(clRed, std::string("\0Arial", 6), 9), u""},
        {VersionTwoBody(clRed, "Arial", 9), u"Arial"},
        {VersionTwoBody(clRed, "x", -1, EditStream({{"Font.Name", "\x06" + ShortString(std::string("Ar\0al", 5))}})),
         u"Ar"},
        {VersionTwoBody(
             clRed, "x", -1,
             EditStream({{"Font.Name", "\x12" + std::string("\x02\x00\x00\x00", 4) + std::string("A\0\x01\x0E", 4)}})),
         u"A?"},
    };
    // In the last row the edit's name is two UTF-16 units, A and U+0E01. GBK has no character for
    // the second, so reading already gives the question mark that a save would write.
    for (const auto& c : cases) {
        TZkFont read;
        ASSERT_FALSE(ReadBytes(c.body, [&](int h) { ReadFontRecordV2(h, read.GetFont()); })) << Hex(c.body);
        EXPECT_EQ(read.GetFont().Name, c.name) << Hex(c.body);
        TZkFont again;
        ReadBytes(WriteBytes([&](int h) { read.SaveToFile(h); }), [&](int h) { again.LoadFromFile(h); });
        // If reading kept characters that a save drops, the font would differ from its own saved
        // copy and look changed after a reload.
        EXPECT_TRUE(again.IsEqual(read)) << Hex(c.body);
    }
}

TEST(Font, LegacyLabelAndFontVectors)
{
    // The leading string, the seven integers and the eight doubles are passed over. The text,
    // colour, font name and size after them are used, and nothing may be left at the end, so the
    // last two fields are consumed as well.
    const std::string label = WriteBytes([](int h) {
        WriteCountedString(h, "drop");
        for (int i = 0; i < 7; ++i) WriteInt32(h, i);
        for (int i = 0; i < 8; ++i) WriteDouble(h, i);
        WriteCountedString(h, "text");
        WriteInt32(h, clRed);
        WriteCountedString(h, "F");
        WriteInt32(h, 14);
        WriteInt32(h, 5);
        WriteField(h, std::uint8_t{1});
    });
    std::string text;
    TZkFont font;
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        label, [&](int h) { ReadLegacyLabelRecord(h, text, font); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(font.GetFont().Name, u"F");
    EXPECT_EQ(font.GetFont().Size(), 14);
    EXPECT_EQ(font.GetFont().Color, clRed);

    TZkFile zk;
    const std::vector<TZkFont> three{MakeFont("a", 8, clRed), MakeFont("b", 9, clLime), MakeFont("c", 10, clBlue)};
    const std::string bytes = WriteBytes([&](int h) {
        zk.WriteFontVector(three, h);
        WriteInt32(h, 77);
    });
    // The vector keeps its size of two. The third font in the file is read and dropped, without
    // which the next number would not be 77.
    std::vector<TZkFont> two(2);
    std::int32_t next = 0;
    ReadBytes(bytes, [&](int h) {
        zk.ReadFontVectorFixed(two, h);
        next = ReadInt32(h);
    });
    EXPECT_EQ(next, 77);
    EXPECT_EQ(two[0].GetFont(), three[0].GetFont());
    EXPECT_EQ(two[1].GetFont(), three[1].GetFont());

    // A record of an unknown version gives the element the default font.
    std::vector<TZkFont> one{MakeFont("z", 20, clRed)};
    // A count of one, then version 7. A plain LoadFromFile would keep the old font on such a
    // version; here the element is not allowed to keep its "z".
    ReadBytes(Bytes("01 00 00 00 07 00 00 00"), [&](int h) { zk.ReadFontVectorFixed(one, h); });
    EXPECT_EQ(one[0].GetFont(), TFont());

    // The count is 268435456 with four bytes behind it, which is reported as damage.
    EXPECT_TRUE(ReadBytes(Bytes("00 00 00 10 03 00 00 00"), [&](int h) { zk.ReadFontVectorFixed(one, h); }));
}

TEST(Font, ARecordReadAgainGivesWhatReadingItAfreshGives)
{
    const std::string padding(16, '\0'); // keeps each record clear of the end of the file
    const std::string current = WriteBytes([](int h) { MakeFont("abc", 9, 5, 134, fsBold).SaveToFile(h); });
    // Version 2 without a size leaves the size as it was.
    const std::string older = Bytes("02 00 00 00") + VersionTwoBody(7, "x", -3);
    TZkFont turned;
    // A reader that copied a remembered font over the whole target would lose this value.
    turned.GetFont().Orientation = 900; // not in the record
    const struct {
        const char* name;
        const std::string& bytes;
        TZkFont before;
    } reads[] = {
        {"current into new", current, TZkFont()},
        {"current into new again", current, TZkFont()},
        {"current into a turned font", current, turned},
        {"older into new", older, TZkFont()},
        {"older into another size", older, MakeFont("y", 20, 1)},
        {"older into new again", older, TZkFont()},
    };
    // One after the other in one open that remembers them, as a plan file is
    // read, and each alone, field by field: the same fonts.
    std::string file;
    for (const auto& r : reads) file += r.bytes;
    std::vector<TZkFont> remembered;
    ReadBytes(file + padding, [&](int h) {
        // Attached to the handle for the length of this block, so the loads below share one
        // memory.
        TFileReadContext memory(h);
        for (const auto& r : reads) remembered.emplace_back(r.before).LoadFromFile(h);
        // A remembered read must move the file on as far as a real one, leaving just the padding.
        EXPECT_EQ(FileBytesLeft(h), 16);
    });
    ASSERT_EQ(remembered.size(), std::size(reads));
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        TZkFont alone = reads[i].before;
        ReadBytes(reads[i].bytes + padding, [&](int h) {
            // Makes sure this pass has no memory behind it; otherwise the comparison would set the
            // remembered path against itself.
            ASSERT_EQ(FileReadContext(h), nullptr);
            alone.LoadFromFile(h);
            EXPECT_EQ(FileBytesLeft(h), 16) << reads[i].name;
        });
        EXPECT_EQ(remembered[i].GetFont(), alone.GetFont()) << reads[i].name;
    }
}
