// The WMF writer: the placeable header (bounding box, units per inch, checksum),
// the metafile header, then records of a size in 16-bit words and a function
// number, with their parameters in the format's order; the end record last.
// Coordinates are 16-bit: a larger picture is recorded in coarser units (see
// WmfScaleFor); what still falls outside is clamped.
#include "platform/wmf_canvas.h"

#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iconv.h>

namespace {

enum MetaFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_ROUNDRECT = 0x061C,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_EXTTEXTOUT = 0x0A32,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kTransparent = 1;
constexpr int kAlternate = 1;
constexpr int kEtoClipped = 0x4;
constexpr int kDefaultCharset = 1;
constexpr int kGb2312Charset = 134;

int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

constexpr int kMax16 = 32767;

// v / k rounded to the nearest whole number, halves upwards, for either sign.
int DivideRounded(int v, int k)
{
    const std::int64_t n = 2 * static_cast<std::int64_t>(v) + k;
    const std::int64_t d = 2 * static_cast<std::int64_t>(k);
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<int>(q);
}

// v / k rounded up, for the picture's extent (v >= 0).
int DivideUp(int v, int k) { return static_cast<int>((static_cast<std::int64_t>(v) + k - 1) / k); }

// One record written in place at the end of the buffer: room for its size in
// 16-bit words, its function, then its parameters; Done pads it to whole words,
// and fills in the size.
class Record {
public:
    Record(TRecordBytes& out, std::uint16_t function) : out_(out)
    {
        out_.BeginRecord();
        out_.U32(0);
        out_.U16(function);
    }
    Record& U32(std::uint32_t v)
    {
        out_.U32(v);
        return *this;
    }
    Record& U16(std::uint16_t v)
    {
        out_.U16(v);
        return *this;
    }
    Record& I16(int v) { return U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(Clamp16(v)))); }
    Record& U8(std::uint8_t v)
    {
        out_.U8(v);
        return *this;
    }
    Record& Bytes(const std::string& s)
    {
        out_.Append(s.data(), s.size());
        if (s.size() % 2) out_.U8(0);
        return *this;
    }
    // A box in the order most drawing records take it: bottom, right, top, left.
    Record& BoxReversed(const TRect& r) { return I16(r.Bottom).I16(r.Right).I16(r.Top).I16(r.Left); }
    void Done()
    {
        if (out_.RecordSize() % 2) out_.U8(0);
        out_.PatchRecord32(0, static_cast<std::uint32_t>(out_.RecordSize() / 2));
        out_.EndRecord();
    }

private:
    TRecordBytes& out_;
};

// A record of one point, the most frequent of a picture, written at one go:
// five words, the function, then y and x.
void PointRecord(TRecordBytes& out, std::uint16_t function, TPoint p)
{
    out.BeginRecord();
    char* at = out.Extend(10);
    TRecordBytes::Store32(at, 5);
    TRecordBytes::Store16(at + 4, function);
    TRecordBytes::Store16(at + 6, static_cast<std::uint16_t>(static_cast<std::int16_t>(Clamp16(p.y))));
    TRecordBytes::Store16(at + 8, static_cast<std::uint16_t>(static_cast<std::int16_t>(Clamp16(p.x))));
    out.EndRecord();
}

// The font's charset as written: the program's own code page stands behind the
// default charset, so a reader on any system decodes the text as it was meant.
int WrittenCharset(int charset) { return charset == kDefaultCharset ? kGb2312Charset : charset; }

const char* CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return "CP1252";
    case 128: return "SHIFT_JIS";
    case 129: return "CP949";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return nullptr; // the program's code page, GBK
    }
}

std::string Encode(const UnicodeString& text, int charset)
{
    const char* codePage = CodePageOfCharset(charset);
    if (!codePage) return platform::Utf16ToGbk(text);
    iconv_t cd = iconv_open(codePage, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return platform::Utf16ToGbk(text);
    std::string out;
    std::string in;
    for (char16_t c : text) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    char* src = in.data();
    std::size_t srcLeft = in.size();
    std::string buf(8, '\0');
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the code page cannot hold becomes '?'.
            out.push_back('?');
            src += 2;
            srcLeft = srcLeft >= 2 ? srcLeft - 2 : 0;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

TWmfScale WmfScaleFor(int width, int height)
{
    const int extent = std::max({1, width, height});
    if (extent <= kMax16) return {};
    // Factors that divide the 96 units per inch keep the physical size exact.
    for (int k : {2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 96}) {
        if (DivideUp(extent, k) <= kMax16) return {k, kPixelsPerInch / k};
    }
    // Beyond 96 times the 16-bit range no whole units per inch are left to divide.
    const int k = DivideUp(extent, kMax16);
    return {k, std::max(1, DivideRounded(kPixelsPerInch, k))};
}

int TWmfCanvas::ToFile(int v) const
{
    if (unitsPerFileUnit_ == 1) return v;
    // DivideRounded by a multiplication: a large picture has millions of
    // coordinates, and a division each costs more than all else done for them.
    const std::int64_t n = 2 * static_cast<std::int64_t>(v) + unitsPerFileUnit_;
    const std::int64_t d = 2 * static_cast<std::int64_t>(unitsPerFileUnit_);
    std::int64_t q = static_cast<std::int64_t>(std::floor(static_cast<double>(n) * halfInverse_));
    // The product may fall a hair to either side of a whole quotient.
    if (q * d > n) {
        --q;
    } else if ((q + 1) * d <= n) {
        ++q;
    }
    return static_cast<int>(q);
}
TPoint TWmfCanvas::ToFile(TPoint p) const { return TPoint(ToFile(p.x), ToFile(p.y)); }
TRect TWmfCanvas::ToFile(const TRect& r) const
{
    return TRect(ToFile(r.Left), ToFile(r.Top), ToFile(r.Right), ToFile(r.Bottom));
}

int TWmfCanvas::SizeToFile(int v) const
{
    if (unitsPerFileUnit_ == 1 || v == 0) return v;
    const int scaled = DivideRounded(std::abs(v), unitsPerFileUnit_);
    return (v < 0 ? -1 : 1) * std::max(1, scaled);
}

TWmfCanvas::TWmfCanvas(TMetafile& target) : TMetafileCanvas(target, 0), width_(target.Width()), height_(target.Height())
{
    const TWmfScale scale = WmfScaleFor(width_, height_);
    unitsPerFileUnit_ = scale.Factor;
    unitsPerInch_ = scale.UnitsPerInch;
    halfInverse_ = 1.0 / (2.0 * unitsPerFileUnit_);
    Record(records_, META_SETMAPMODE).U16(MM_ANISOTROPIC).Done();
    Record(records_, META_SETWINDOWORG).I16(0).I16(0).Done();
    Record(records_, META_SETWINDOWEXT)
        .I16(std::max(1, DivideUp(height_, unitsPerFileUnit_)))
        .I16(std::max(1, DivideUp(width_, unitsPerFileUnit_)))
        .Done();
    Record(records_, META_SETBKMODE).U16(kTransparent).U16(0).Done();
    Record(records_, META_SETPOLYFILLMODE).U16(kAlternate).U16(0).Done();
    Record(records_, META_SETTEXTALIGN).U16(0).U16(0).Done(); // TA_LEFT | TA_TOP | TA_NOUPDATECP
    StartDrawing();
}

TWmfCanvas::~TWmfCanvas() { Finish(); }

void TWmfCanvas::EmitCreatePen(int, const TMetaPen& pen)
{
    Record(records_, META_CREATEPENINDIRECT)
        .U16(static_cast<std::uint16_t>(pen.Style))
        .I16(SizeToFile(pen.Width))
        .I16(0)
        .U32(pen.Rgb)
        .Done();
}

void TWmfCanvas::EmitCreateBrush(int, const TMetaBrush& brush)
{
    Record(records_, META_CREATEBRUSHINDIRECT)
        .U16(static_cast<std::uint16_t>(brush.Style))
        .U32(brush.Rgb)
        .U16(static_cast<std::uint16_t>(brush.Hatch))
        .Done();
}

void TWmfCanvas::EmitCreateFont(int, const TMetaFont& font)
{
    const int charset = WrittenCharset(font.Charset);
    Record r(records_, META_CREATEFONTINDIRECT);
    r.I16(SizeToFile(font.Height)).I16(0).I16(font.Escapement).I16(font.Escapement).I16(font.Weight);
    r.U8(font.Italic).U8(font.Underline).U8(font.StrikeOut).U8(static_cast<std::uint8_t>(charset));
    r.U8(0).U8(0).U8(0).U8(0);
    // Face names are in the program's code page, whatever the charset of the text.
    std::string face = platform::Utf16ToGbk(font.Name);
    face.resize(31);
    face.resize(32, '\0');
    r.Bytes(face);
    r.Done();
}

void TWmfCanvas::EmitSelect(int index)
{
    Record(records_, META_SELECTOBJECT).U16(static_cast<std::uint16_t>(index)).Done();
}
void TWmfCanvas::EmitDelete(int index)
{
    Record(records_, META_DELETEOBJECT).U16(static_cast<std::uint16_t>(index)).Done();
}
void TWmfCanvas::EmitTextColor(TColor rgb) { Record(records_, META_SETTEXTCOLOR).U32(rgb).Done(); }
void TWmfCanvas::EmitRop2(int rop2)
{
    Record(records_, META_SETROP2).U16(static_cast<std::uint16_t>(rop2)).U16(0).Done();
}
void TWmfCanvas::EmitSaveDC() { Record(records_, META_SAVEDC).Done(); }
void TWmfCanvas::EmitRestoreDC() { Record(records_, META_RESTOREDC).I16(-1).Done(); }
void TWmfCanvas::EmitIntersectClip(const TRect& r)
{
    Record(records_, META_INTERSECTCLIPRECT).BoxReversed(ToFile(r)).Done();
}
void TWmfCanvas::EmitMoveTo(TPoint p) { PointRecord(records_, META_MOVETO, ToFile(p)); }
void TWmfCanvas::EmitLineTo(TPoint p) { PointRecord(records_, META_LINETO, ToFile(p)); }

void TWmfCanvas::EmitPoints(std::uint16_t function, const std::vector<TPoint>& points)
{
    // A record holds at most 32767 points; longer lines go in parts that share their ends.
    constexpr std::size_t kMax = 32767;
    for (std::size_t start = 0; start < points.size();) {
        std::size_t end = std::min(points.size(), start + kMax);
        Record r(records_, function);
        r.I16(static_cast<int>(end - start));
        for (std::size_t i = start; i < end; ++i) r.I16(ToFile(points[i].x)).I16(ToFile(points[i].y));
        r.Done();
        if (end == points.size() || function == META_POLYGON) break;
        start = end - 1;
    }
}

void TWmfCanvas::EmitPolyline(const std::vector<TPoint>& points) { EmitPoints(META_POLYLINE, points); }
void TWmfCanvas::EmitPolygon(const std::vector<TPoint>& points) { EmitPoints(META_POLYGON, points); }
void TWmfCanvas::EmitRectangle(const TRect& r) { Record(records_, META_RECTANGLE).BoxReversed(ToFile(r)).Done(); }

void TWmfCanvas::EmitRoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    Record(records_, META_ROUNDRECT)
        .I16(SizeToFile(cornerHeight))
        .I16(SizeToFile(cornerWidth))
        .BoxReversed(ToFile(r))
        .Done();
}

void TWmfCanvas::EmitEllipse(const TRect& r) { Record(records_, META_ELLIPSE).BoxReversed(ToFile(r)).Done(); }

void TWmfCanvas::EmitArc(const TRect& box, TPoint start, TPoint end)
{
    const TPoint s = ToFile(start), e = ToFile(end);
    Record(records_, META_ARC).I16(e.y).I16(e.x).I16(s.y).I16(s.x).BoxReversed(ToFile(box)).Done();
}

void TWmfCanvas::EmitPie(const TRect& box, TPoint start, TPoint end)
{
    const TPoint s = ToFile(start), e = ToFile(end);
    Record(records_, META_PIE).I16(e.y).I16(e.x).I16(s.y).I16(s.x).BoxReversed(ToFile(box)).Done();
}

void TWmfCanvas::EmitSetPixel(TPoint p, TColor rgb)
{
    const TPoint q = ToFile(p);
    Record(records_, META_SETPIXEL).U32(rgb).I16(q.y).I16(q.x).Done();
}

void TWmfCanvas::EmitText(TPoint at, const UnicodeString& text, const std::vector<int>&, const TRect* deviceClip,
                          const TMetaFont& font, const TRect&)
{
    const TPoint p = ToFile(at);
    TRect fileClip;
    if (deviceClip) fileClip = ToFile(*deviceClip);
    const TRect* clip = deviceClip ? &fileClip : nullptr;
    std::string bytes = Encode(text, WrittenCharset(font.Charset));
    if (bytes.size() > 32767) bytes.resize(32767);
    Record r(records_, META_EXTTEXTOUT);
    r.I16(p.y).I16(p.x).I16(static_cast<int>(bytes.size())).U16(clip ? kEtoClipped : 0);
    if (clip) r.I16(clip->Left).I16(clip->Top).I16(clip->Right).I16(clip->Bottom);
    r.Bytes(bytes);
    r.Done();
}

std::string TWmfCanvas::Assemble(int objectTableSize)
{
    Record(records_, META_EOF).Done();
    constexpr std::uint32_t kHeaderWords = 9;
    const std::uint32_t totalWords = kHeaderWords + static_cast<std::uint32_t>(records_.Size() / 2);

    std::string out;
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    auto u32 = [&u16](std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    };
    // Placeable header: the picture's box in the file's units, and their units per
    // inch (96 unless the picture was too large for 16-bit coordinates).
    u32(kPlaceableKey);
    u16(0);
    u16(0);
    u16(0);
    u16(static_cast<std::uint16_t>(Clamp16(std::max(1, DivideUp(width_, unitsPerFileUnit_)))));
    u16(static_cast<std::uint16_t>(Clamp16(std::max(1, DivideUp(height_, unitsPerFileUnit_)))));
    u16(static_cast<std::uint16_t>(unitsPerInch_));
    u32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) {
        checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(out[i]) |
                                               (static_cast<unsigned char>(out[i + 1]) << 8));
    }
    u16(checksum);
    // Metafile header.
    u16(1);            // in memory
    u16(kHeaderWords); // header size
    u16(0x0300);       // version
    u32(totalWords);
    u16(static_cast<std::uint16_t>(objectTableSize));
    u32(static_cast<std::uint32_t>(std::max<std::size_t>(3, records_.LargestRecord() / 2)));
    u16(0);
    return out;
}

std::unique_ptr<TMetafileCanvas> CreateWmfCanvas(TMetafile& target) { return std::make_unique<TWmfCanvas>(target); }
