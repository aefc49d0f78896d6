/*
 * Reads and writes brushes and fonts as versioned binary records, including the older font
 * layouts. A font load goes through the memo in LoadFromFile when the file has one and otherwise
 * straight to Read, which picks the layout by version number. Version 2 records may carry the font
 * inside a component stream, which ComponentStreamReader takes apart value by value and
 * ApplyFontProperty turns into font fields. The readers work at the handle's current position, so
 * each must consume its fields in the order they were written.
 */
#include "core/font_brush.h"

#include "core/record_io.h"
#include "core/record_memo.h"
#include "platform/text.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------
// Brush

void TZkBrush::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteInt32(handle, Style);
    WriteInt32(handle, Color);
}

// The version is compared unsigned, so only 0 and 1 are refused; the fields then keep their values
// and nothing after the version is read.
void TZkBrush::LoadFromFile(int handle)
{
    const std::uint32_t version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version >= 2) LoadFromFileOld(handle);
}

void TZkBrush::LoadFromFileOld(int handle)
{
    ReadField(handle, Style);
    ReadField(handle, Color);
}

// ---------------------------------------------------------------------------
// Font

namespace {

// A plan names a handful of faces thousands of times over (every work has two
// fonts, every chart frame eighteen): the last few names are converted once.
const UnicodeString& ConvertFontName(std::string name)
{
    struct Entry {
        std::string gbk;
        UnicodeString text;
    };
    // One table per thread, so no lock is needed. The returned reference points into a slot that a
    // later miss can overwrite, so callers copy the text at once.
    thread_local std::array<Entry, 4> recent;
    thread_local std::size_t next = 0;
    for (const Entry& e : recent)
        if (!e.gbk.empty() && e.gbk == name) return e.text;
    Entry& e = recent[next];
    // The slot filled longest ago is replaced next: after slot 3 comes (3 + 1) % 4 = 0.
    next = (next + 1) % recent.size();
    e.text = ConvertToUnicodeString(name);
    e.gbk = std::move(name);
    return e.text;
}

} // namespace

TZkFont& TZkFont::Assign(const TZkFont& other)
{
    if (this != &other) font_.Assign(other.font_);
    return *this;
}

void TZkFont::SetFont(const std::string& name, int size, TColor color) { SetFont(ConvertFontName(name), size, color); }

void TZkFont::SetFont(const UnicodeString& name, int size, TColor color)
{
    font_.Name = name;
    font_.SetSize(size);
    font_.Color = color;
}

// A font given only another colour is a change the planner made, so colour
// counts; charset and style follow the name and are left out.
bool TZkFont::IsEqual(const TZkFont& other) const
{
    return font_.Name == other.font_.Name && font_.Size() == other.font_.Size() && font_.Color == other.font_.Color;
}

// Read takes the fields back in this order, the style as four separate integers in the sequence
// bold, italic, underline, strikeout; a change of layout here needs a new version number and a
// branch for it there.
void TZkFont::SaveToFile(int handle) const
{
    WriteInt32(handle, 3);
    WriteCountedString(handle, ConvertToStdString(font_.Name));
    WriteInt32(handle, font_.Color);
    WriteInt32(handle, font_.Size());
    WriteField(handle, font_.Charset);
    for (TFontStyles flag : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        WriteInt32(handle, (font_.Style & flag) ? 1 : 0);
}

void TZkFont::LoadFromFile(int handle)
{
    // Every work's record holds two fonts, nearly always the same two read into
    // new fonts: the same bytes read into the same font give the same font.
    struct Reading {
        TFont before, after;
    };
    auto* memo = MemoOf<TRecordMemo<Reading, 2>>(handle);
    if (!memo) {
        Read(handle);
        return;
    }
    // The font held before the load is part of the match: a record of unknown version or one cut
    // short leaves fields alone, so the same bytes can end in different fonts.
    if (const Reading* r = memo->Recall(handle, [this](const Reading& r) { return r.before == font_; })) {
        font_ = r->after;
        return;
    }
    // Position and old font are both taken before Read, which moves the one and overwrites the
    // other.
    const std::int64_t start = recordmemo::Position(handle);
    TFont before = font_;
    Read(handle);
    memo->Remember(handle, start, Reading{std::move(before), font_});
}

// Fields are overwritten one at a time, and a version other than 2 or 3 leaves the font untouched.
void TZkFont::Read(int handle)
{
    const std::int32_t version = ReadInt32(handle);
    if (version == 2) {
        ReadFontRecordV2(handle, font_);
        return;
    }
    if (version != 3) return;
    // A file that ends inside the record leaves the fields it no longer holds.
    if (FileBytesLeft(handle) < 4) return;
    font_.Name = ConvertFontName(ReadCountedString(handle));
    ReadField(handle, font_.Color);
    std::int32_t size = font_.Size();
    ReadField(handle, size);
    font_.SetSize(size);
    ReadField(handle, font_.Charset);
    // Built from nothing, so old style bits do not survive; only the value 1 turns a flag on.
    TFontStyles style = 0;
    for (TFontStyles flag : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        if (ReadInt32(handle) == 1) style |= flag;
    }
    font_.Style = style;
}

// After colour and name, a marker tells where the rest comes from. Marker 0 or more is the size
// itself, so 9 gives size 9 and ends the record; -1 announces a length and a component stream;
// other negative values end it with colour and name only.
void ReadFontRecordV2(int handle, TFont& font)
{
    ReadField(handle, font.Color);
    if (FileBytesLeft(handle) < 4) return;
    // The name as the current record keeps it, up to its first zero byte, so
    // that a save writes what was read.
    font.Name = ConvertFontName(ReadCountedString(handle));
    std::int32_t marker = -2; // nothing follows when the file has ended
    ReadField(handle, marker);
    if (marker >= 0) {
        font.SetSize(marker);
        return;
    }
    if (marker != -1) return;
    const std::int32_t length = ReadInt32(handle);
    if (length < 0) {
        FileMarkDamaged(handle);
        return;
    }
    // The length is checked against the bytes left before the buffer is allocated, so a damaged
    // length cannot ask for up to 2 GB.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(length), 1)) return;
    std::string stream(static_cast<std::size_t>(length), '\0');
    if (length > 0) FileRead(handle, stream.data(), length);
    // Replaces the whole font, the colour and name read above included.
    font.Assign(FontFromComponentStream(stream));
}

// Only the text and the font are kept; every other field is read just to bring the handle to the
// end of the record.
void ReadLegacyLabelRecord(int handle, std::string& text, TZkFont& font)
{
    ReadCountedString(handle);
    for (int i = 0; i < 7; ++i) ReadInt32(handle);
    SkipBytes(handle, 4 * 16); // four points of two doubles, dropped
    text = ReadCountedString(handle);
    TFont body;
    ReadFontRecordV2(handle, body);
    font.GetFont().Assign(body);
    ReadInt32(handle);
    std::uint8_t spare = 0;
    ReadField(handle, spare);
}

// ---------------------------------------------------------------------------
// Font vectors

void TZkFile::WriteFontVector(const std::vector<TZkFont>& v, int handle)
{
    WriteInt32(handle, static_cast<std::int32_t>(v.size()));
    for (const TZkFont& f : v) f.SaveToFile(handle);
}

// The vector keeps its size. With three fonts and five records, the last two are read and dropped
// so the handle ends after the vector; with two records, v[2] stays as it was.
void TZkFile::ReadFontVectorFixed(std::vector<TZkFont>& v, int handle)
{
    const std::size_t size = v.size();
    const std::uint32_t count = ReadCount(handle, 4); // a record is at least its version
    for (std::uint32_t i = 0; i < count; ++i) {
        TZkFont temp;
        temp.LoadFromFile(handle);
        if (i < size) v[i].Assign(temp);
    }
}

// ---------------------------------------------------------------------------
// Component stream of an edit control
//
// The stream is "TPF0", then one component: an optional flags byte (0xF0 | flags,
// followed by an integer value when flag 2 is set), the class name and the object
// name as short strings (one length byte, then the bytes), then its properties,
// each a short-string name and a typed value, up to an empty name.

namespace {

// The order gives the type bytes found in the stream, from vaNull 0 to vaDouble 21, so entries
// must not be moved or inserted.
enum ValueType : std::uint8_t {
    vaNull = 0,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDouble
};

// kind says which one member is filled; Other marks a value that was read past or has no use for a
// font.
struct StreamValue {
    enum Kind { Other, Integer, Text, Ident, Set } kind = Other;
    std::int64_t integer = 0;
    UnicodeString text;
    std::string ident;
    std::vector<std::string> members;
};

// A cursor over the bytes with a lasting failure flag: after the first read that does not fit,
// every later read yields 0 or an empty string and does not move, so callers may test Failed after
// several reads. It keeps a reference, so the string must outlive the reader.
class ComponentStreamReader {
public:
    explicit ComponentStreamReader(const std::string& bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }

    bool Expect(const char* text, std::size_t n)
    {
        if (!Need(n) || std::memcmp(bytes_.data() + pos_, text, n) != 0) return Fail();
        pos_ += n;
        return true;
    }

    std::uint8_t PeekByte()
    {
        if (!Need(1)) return 0;
        return static_cast<std::uint8_t>(bytes_[pos_]);
    }

    std::uint8_t Byte()
    {
        std::uint8_t b = PeekByte();
        if (!failed_) ++pos_;
        return b;
    }

    std::string ShortString()
    {
        std::size_t n = Byte();
        return Raw(n);
    }

    // One value with its type byte; lists, collections and binary data are skipped.
    StreamValue Value(int depth = 0)
    {
        StreamValue v;
        // Lists and collections recurse; the limit keeps a deeply nested stream from using up the
        // stack.
        if (depth > kMaxDepth) {
            Fail();
            return v;
        }
        const std::uint8_t type = Byte();
        switch (type) {
        case vaInt8:
            v.kind = StreamValue::Integer;
            // The cast restores the sign: byte 0xF4 is 244 unsigned and becomes -12.
            v.integer = static_cast<std::int8_t>(Byte());
            break;
        case vaInt16:
            v.kind = StreamValue::Integer;
            v.integer = Int<std::int16_t>();
            break;
        case vaInt32:
            v.kind = StreamValue::Integer;
            v.integer = Int<std::int32_t>();
            break;
        case vaInt64:
            v.kind = StreamValue::Integer;
            v.integer = Int<std::int64_t>();
            break;
        case vaString:
            v.kind = StreamValue::Text;
            v.text = platform::GbkToUtf16(ShortString());
            break;
        case vaLString:
            v.kind = StreamValue::Text;
            v.text = platform::GbkToUtf16(Raw(Length()));
            break;
        case vaUTF8String:
            v.kind = StreamValue::Text;
            v.text = platform::Utf8ToUtf16(Raw(Length()));
            break;
        case vaWString: {
            // The length counts 16-bit characters, low byte first: the bytes 2D 4E make 0x4E2D.
            const std::uint32_t chars = Length();
            const std::string raw = Raw(static_cast<std::size_t>(chars) * 2);
            for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
                v.text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                       (static_cast<std::uint8_t>(raw[i + 1]) << 8)));
            v.kind = StreamValue::Text;
            break;
        }
        case vaIdent:
            v.kind = StreamValue::Ident;
            v.ident = ShortString();
            break;
        case vaFalse:
        case vaTrue:
        case vaNull:
        case vaNil: break;
        case vaSet:
            v.kind = StreamValue::Set;
            for (std::string m = ShortString(); !failed_ && !m.empty(); m = ShortString()) v.members.push_back(m);
            break;
        // Floating-point, currency and date values are passed over by their fixed widths, so that
        // the next property name is found.
        case vaExtended: Raw(10); break;
        case vaSingle: Raw(4); break;
        case vaCurrency:
        case vaDate:
        case vaDouble: Raw(8); break;
        case vaBinary: Raw(Length()); break;
        case vaList:
            while (!failed_ && PeekByte() != vaNull) Value(depth + 1);
            Byte();
            break;
        case vaCollection:
            // Each item is an optional integer, a vaList byte, then name and value pairs up to a
            // zero; another zero ends the collection.
            while (!failed_ && PeekByte() != vaNull) {
                const std::uint8_t next = PeekByte();
                if (next == vaInt8 || next == vaInt16 || next == vaInt32) Value(depth + 1); // item order
                if (Byte() != vaList) Fail();
                while (!failed_ && PeekByte() != 0) {
                    ShortString();
                    Value(depth + 1);
                }
                Byte();
            }
            Byte();
            break;
        // The width of an unknown type is not known, so nothing after it could be located.
        default: Fail(); break;
        }
        return v;
    }

private:
    static constexpr int kMaxDepth = 32;

    bool Fail()
    {
        failed_ = true;
        return false;
    }
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a
    // large n.
    bool Need(std::size_t n)
    {
        if (failed_ || bytes_.size() - pos_ < n) return Fail();
        return true;
    }
    std::string Raw(std::size_t n)
    {
        if (!Need(n)) return {};
        std::string s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    template <typename T>
    T Int()
    {
        T value = 0;
        if (Need(sizeof(T))) {
            std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
            pos_ += sizeof(T);
        }
        return value;
    }
    std::uint32_t Length() { return Int<std::uint32_t>(); }

    const std::string& bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

struct NamedValue {
    const char* name;
    std::int64_t value;
};

constexpr NamedValue kCharsetNames[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

constexpr NamedValue kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", MakeColor(0x8000001A)},
    {"clGradientActiveCaption", MakeColor(0x8000001B)},
    {"clGradientInactiveCaption", MakeColor(0x8000001C)},
    {"clMenuHighlight", MakeColor(0x8000001D)},
    {"clMenuBar", MakeColor(0x8000001E)},
};

// A stream may give these properties as a number or as a name: 134 and GB2312_CHARSET come to the
// same. Any other kind, or a name not in the table, gives no value and the caller leaves the
// property alone.
template <std::size_t N>
std::optional<std::int64_t> NumberOf(const StreamValue& v, const NamedValue (&names)[N])
{
    if (v.kind == StreamValue::Integer) return v.integer;
    if (v.kind != StreamValue::Ident) return std::nullopt;
    for (const NamedValue& n : names) {
        if (v.ident == n.name) return n.value;
    }
    return std::nullopt;
}

// Other properties of the control, and values of an unexpected kind, are ignored.
void ApplyFontProperty(TFont& font, const std::string& name, const StreamValue& v)
{
    if (name == "Font.Charset") {
        if (auto n = NumberOf(v, kCharsetNames)) font.Charset = static_cast<std::uint8_t>(*n);
    } else if (name == "Font.Color") {
        if (auto n = NumberOf(v, kColorNames)) font.Color = static_cast<TColor>(*n);
    } else if (name == "Font.Height") {
        if (v.kind == StreamValue::Integer) font.SetHeight(static_cast<int>(v.integer));
    } else if (name == "Font.Name") {
        // Only what a font record can hold: up to the first character of code 0,
        // in GBK.
        if (v.kind == StreamValue::Text) font.Name = ConvertToUnicodeString(ConvertToStdString(v.text));
    } else if (name == "Font.Style") {
        if (v.kind != StreamValue::Set) return;
        // The set replaces the whole style, so an empty set clears it.
        TFontStyles style = 0;
        for (const std::string& m : v.members) {
            if (m == "fsBold") style |= fsBold;
            else if (m == "fsItalic") style |= fsItalic;
            else if (m == "fsUnderline") style |= fsUnderline;
            else if (m == "fsStrikeOut") style |= fsStrikeOut;
        }
        font.Style = style;
    }
}

} // namespace

// Gives a complete font or, when the stream cannot be read up to the end of its property list, a
// default one. Properties the stream lacks keep the defaults of a new TFont.
TFont FontFromComponentStream(const std::string& stream)
{
    ComponentStreamReader r(stream);
    TFont font;
    if (!r.Expect("TPF0", 4)) return TFont();
    // This byte is either flags or the length of the class name. 0xF2 has the high four bits set
    // and flag 2, so a value follows; 0x05 is the length of a five-letter class name and stays for
    // ShortString.
    const std::uint8_t prefix = r.PeekByte();
    if ((prefix & 0xF0) == 0xF0) {
        r.Byte();
        if (prefix & 0x02) r.Value(); // position among the parent's children
    }
    r.ShortString(); // class name
    r.ShortString(); // object name
    while (!r.Failed()) {
        const std::string name = r.ShortString();
        // An empty name closes the property list; child components after it are not read.
        if (name.empty()) break;
        const StreamValue v = r.Value();
        if (!r.Failed()) ApplyFontProperty(font, name, v);
    }
    return r.Failed() ? TFont() : font;
}
