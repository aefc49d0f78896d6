// The EMF writer: records of the enhanced metafile format, little-endian, each a
// type, a byte size (a multiple of 4) and its fields; the header first, the end
// record last.
#include "platform/emf_canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// These numbers go into the file as they stand and are fixed by the format. The types ending in 16
// hold their points as 16-bit coordinates, the matching types without it as 32-bit ones.
enum EmrType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYLINE = 7,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYLINE16 = 90,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
// Size in bytes of the header record that Assemble writes, including its type and size fields.
constexpr int kHeaderSize = 108;
constexpr int kTransparent = 1;
constexpr int kAlternate = 1;
constexpr int kEtoClipped = 0x4;
constexpr int kGmCompatible = 1;
// The reference device: a 96 dots-per-inch screen of 1920 by 1080 pixels.
constexpr int kDeviceWidth = 1920;
constexpr int kDeviceHeight = 1080;

// One record written in place at the end of the buffer: its type, room for its
// size, then its fields; Done pads it to a multiple of 4 and fills in the size.
class Record {
public:
    Record(TRecordBytes& out, std::uint32_t type) : out_(out)
    {
        out_.BeginRecord();
        out_.U32(type);
        // The size is not known yet; 0 holds its place at offset 4 until Done. No destructor
        // closes the record, so each use must end with Done.
        out_.U32(0);
    }
    Record& U32(std::uint32_t v)
    {
        out_.U32(v);
        return *this;
    }
    // Negative values are stored as two's complement, so -1 becomes 0xFFFFFFFF.
    Record& I32(int v) { return U32(static_cast<std::uint32_t>(v)); }
    Record& U16(std::uint16_t v)
    {
        out_.U16(v);
        return *this;
    }
    // Keeps just the low 16 bits. Callers choose this form after FitsInt16 has accepted the whole
    // list of points.
    Record& I16(int v) { return U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    Record& U8(std::uint8_t v)
    {
        out_.U8(v);
        return *this;
    }
    Record& Zeros(std::size_t n)
    {
        out_.Zeros(n);
        return *this;
    }
    Record& Rect(const TRect& r)
    {
        char* at = out_.Extend(16);
        TRecordBytes::Store32(at, static_cast<std::uint32_t>(r.Left));
        TRecordBytes::Store32(at + 4, static_cast<std::uint32_t>(r.Top));
        TRecordBytes::Store32(at + 8, static_cast<std::uint32_t>(r.Right));
        TRecordBytes::Store32(at + 12, static_cast<std::uint32_t>(r.Bottom));
        return *this;
    }
    Record& Point(TPoint p)
    {
        char* at = out_.Extend(8);
        TRecordBytes::Store32(at, static_cast<std::uint32_t>(p.x));
        TRecordBytes::Store32(at + 4, static_cast<std::uint32_t>(p.y));
        return *this;
    }
    Record& Point16(TPoint p)
    {
        char* at = out_.Extend(4);
        TRecordBytes::Store16(at, static_cast<std::uint16_t>(static_cast<std::int16_t>(p.x)));
        TRecordBytes::Store16(at + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(p.y)));
        return *this;
    }
    Record& Float(float f)
    {
        std::uint32_t v;
        static_assert(sizeof v == sizeof f);
        // Copies the bits of the float; a cast would convert its value to an integer instead.
        std::memcpy(&v, &f, sizeof v);
        return U32(v);
    }
    // Counts from the start of the record, not of the buffer: at 78 bytes it adds 2 zeros, at 80
    // none. EmitText also uses it in the middle of a record.
    Record& Pad()
    {
        const std::size_t odd = out_.RecordSize() % 4;
        if (odd) out_.Zeros(4 - odd);
        return *this;
    }
    void Done()
    {
        // Padding comes before the size is filled in, because the size must include it.
        Pad();
        out_.PatchRecord32(4, static_cast<std::uint32_t>(out_.RecordSize()));
        out_.EndRecord();
    }

private:
    // Not owned; the buffer must outlive the record.
    TRecordBytes& out_;
};

// A record of one point, the most frequent of a picture, written at one go.
void PointRecord(TRecordBytes& out, std::uint32_t type, TPoint p)
{
    out.BeginRecord();
    char* at = out.Extend(16);
    TRecordBytes::Store32(at, type);
    // The size is known beforehand, four 32-bit fields, and is a multiple of 4, so there is
    // nothing to pad or to patch afterwards.
    TRecordBytes::Store32(at + 4, 16);
    TRecordBytes::Store32(at + 8, static_cast<std::uint32_t>(p.x));
    TRecordBytes::Store32(at + 12, static_cast<std::uint32_t>(p.y));
    out.EndRecord();
}

bool FitsInt16(const std::vector<TPoint>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const TPoint& p) { return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767; });
}

// Inclusive bounds of points.
TRect PointBounds(const std::vector<TPoint>& points)
{
    // Starts from the first point, so the list must not be empty.
    TRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const TPoint& p : points) {
        r.Left = std::min(r.Left, p.x);
        r.Top = std::min(r.Top, p.y);
        r.Right = std::max(r.Right, p.x);
        r.Bottom = std::max(r.Bottom, p.y);
    }
    return r;
}

} // namespace

TEmfCanvas::TEmfCanvas(TMetafile& target) : TMetafileCanvas(target, 1), width_(target.Width()), height_(target.Height())
{
    // The picture's frame is its size in device units, one unit per pixel.
    Record(records_, EMR_SETMAPMODE).I32(MM_ANISOTROPIC).Done();
    Record(records_, EMR_SETWINDOWORGEX).Point({0, 0}).Done();
    // Window and viewport get the same extents, which makes the mapping one to one. The minimum of
    // 1 keeps an empty picture from writing a zero extent, by which nothing can be scaled.
    Record(records_, EMR_SETWINDOWEXTEX).I32(std::max(1, width_)).I32(std::max(1, height_)).Done();
    Record(records_, EMR_SETVIEWPORTORGEX).Point({0, 0}).Done();
    Record(records_, EMR_SETVIEWPORTEXTEX).I32(std::max(1, width_)).I32(std::max(1, height_)).Done();
    Record(records_, EMR_SETBKMODE).U32(kTransparent).Done();
    Record(records_, EMR_SETPOLYFILLMODE).U32(kAlternate).Done();
    Record(records_, EMR_SETTEXTALIGN).U32(0).Done(); // TA_LEFT | TA_TOP | TA_NOUPDATECP
    // Comes after the set-up records, so that what is drawn from here on follows the mapping and
    // modes they set.
    StartDrawing();
}

// Finishing must happen while the object is still a TEmfCanvas: from the base class's destructor,
// virtual calls would no longer reach the overrides here.
TEmfCanvas::~TEmfCanvas() { Finish(); }

void TEmfCanvas::EmitCreatePen(int index, const TMetaPen& pen)
{
    // The pen width is a point in the format, of which only x counts; the 0 after the width is its
    // y.
    Record(records_, EMR_CREATEPEN).U32(index).U32(pen.Style).I32(pen.Width).I32(0).U32(pen.Rgb).Done();
}

void TEmfCanvas::EmitCreateBrush(int index, const TMetaBrush& brush)
{
    Record(records_, EMR_CREATEBRUSHINDIRECT).U32(index).U32(brush.Style).U32(brush.Rgb).U32(brush.Hatch).Done();
}

void TEmfCanvas::EmitCreateFont(int index, const TMetaFont& font)
{
    Record r(records_, EMR_EXTCREATEFONTINDIRECTW);
    r.U32(index);
    // LOGFONTW
    r.I32(font.Height).I32(0).I32(font.Escapement).I32(font.Escapement).I32(font.Weight);
    r.U8(font.Italic).U8(font.Underline).U8(font.StrikeOut).U8(static_cast<std::uint8_t>(font.Charset));
    r.U8(0).U8(0).U8(0).U8(0); // out precision, clip precision, quality, pitch and family
    // The name field is always 32 units long. At most 31 come from the name, so the last one is 0
    // and ends the string.
    for (int i = 0; i < 32; ++i) r.U16(i < static_cast<int>(font.Name.size()) && i < 31 ? font.Name[i] : 0);
    // The rest of the extended record: full name, style, version, style size,
    // match, reserved, vendor id, culture and panose, all empty.
    r.Zeros((64 + 32) * 2 + 6 * 4 + 10);
    r.Done();
}

void TEmfCanvas::EmitSelect(int index) { Record(records_, EMR_SELECTOBJECT).U32(index).Done(); }
void TEmfCanvas::EmitDelete(int index) { Record(records_, EMR_DELETEOBJECT).U32(index).Done(); }
void TEmfCanvas::EmitTextColor(TColor rgb) { Record(records_, EMR_SETTEXTCOLOR).U32(rgb).Done(); }
void TEmfCanvas::EmitRop2(int rop2) { Record(records_, EMR_SETROP2).U32(rop2).Done(); }
void TEmfCanvas::EmitSaveDC() { Record(records_, EMR_SAVEDC).Done(); }
// -1 is relative: it returns to the state saved last, so saves and restores must nest.
void TEmfCanvas::EmitRestoreDC() { Record(records_, EMR_RESTOREDC).I32(-1).Done(); }
void TEmfCanvas::EmitIntersectClip(const TRect& r) { Record(records_, EMR_INTERSECTCLIPRECT).Rect(r).Done(); }
void TEmfCanvas::EmitMoveTo(TPoint p) { PointRecord(records_, EMR_MOVETOEX, p); }
void TEmfCanvas::EmitLineTo(TPoint p) { PointRecord(records_, EMR_LINETO, p); }

// Writes the shorter 16-bit record when every coordinate fits, at 4 bytes a point instead of 8; a
// single point out of range puts the whole list into the 32-bit type. The list must not be empty,
// because PointBounds reads its first point.
void TEmfCanvas::EmitPoints(std::uint32_t type16, std::uint32_t type32, const std::vector<TPoint>& points)
{
    bool small = FitsInt16(points);
    Record r(records_, small ? type16 : type32);
    r.Rect(PointBounds(points)).U32(static_cast<std::uint32_t>(points.size()));
    for (const TPoint& p : points) {
        if (small) {
            r.I16(p.x).I16(p.y);
        } else {
            r.Point(p);
        }
    }
    r.Done();
}

void TEmfCanvas::EmitPolyline(const std::vector<TPoint>& points) { EmitPoints(EMR_POLYLINE16, EMR_POLYLINE, points); }
void TEmfCanvas::EmitPolygon(const std::vector<TPoint>& points) { EmitPoints(EMR_POLYGON16, EMR_POLYGON, points); }
bool TEmfCanvas::EmitPolyPolyline(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    // Lines that go on from where the one before ended join it in one polyline,
    // which draws the same pixels as the run of LineTo it stands for.
    polyCounts_.clear();
    polyPoints_.clear();
    for (const auto& [a, b] : lines) {
        // A new polyline starts only where the line does not begin at the last point. (0,0)-(5,0),
        // (5,0)-(5,5), (9,9)-(9,0) give the counts 3 and 2 and five points in all.
        if (polyPoints_.empty() || polyPoints_.back() != a) {
            polyCounts_.push_back(1);
            polyPoints_.push_back(a);
        }
        ++polyCounts_.back();
        polyPoints_.push_back(b);
    }
    const bool small = FitsInt16(polyPoints_);
    Record r(records_, small ? EMR_POLYPOLYLINE16 : EMR_POLYPOLYLINE);
    // Needs at least one line, since the bounds start from the first point.
    r.Rect(PointBounds(polyPoints_));
    // The format wants the number of polylines, the total of points, then the count for each
    // polyline, and the points of all of them last.
    r.U32(static_cast<std::uint32_t>(polyCounts_.size())).U32(static_cast<std::uint32_t>(polyPoints_.size()));
    for (std::uint32_t n : polyCounts_) r.U32(n);
    for (const TPoint& p : polyPoints_) {
        if (small) {
            r.Point16(p);
        } else {
            r.Point(p);
        }
    }
    r.Done();
    return true;
}

void TEmfCanvas::EmitRectangle(const TRect& r) { Record(records_, EMR_RECTANGLE).Rect(r).Done(); }

void TEmfCanvas::EmitRoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    Record(records_, EMR_ROUNDRECT).Rect(r).I32(cornerWidth).I32(cornerHeight).Done();
}

void TEmfCanvas::EmitEllipse(const TRect& r) { Record(records_, EMR_ELLIPSE).Rect(r).Done(); }
void TEmfCanvas::EmitArc(const TRect& box, TPoint s, TPoint e)
{
    // The two points give the directions from the centre of the box in which the arc starts and
    // ends; they need not lie on the curve.
    Record(records_, EMR_ARC).Rect(box).Point(s).Point(e).Done();
}
void TEmfCanvas::EmitPie(const TRect& box, TPoint s, TPoint e)
{
    Record(records_, EMR_PIE).Rect(box).Point(s).Point(e).Done();
}
void TEmfCanvas::EmitSetPixel(TPoint p, TColor rgb) { Record(records_, EMR_SETPIXELV).Point(p).U32(rgb).Done(); }

void TEmfCanvas::EmitText(TPoint p, const UnicodeString& text, const std::vector<int>& advances, const TRect* clip,
                          const TMetaFont&, const TRect& bounds)
{
    // 8 for type and size, 16 bounds, 4 graphics mode, 8 scales, 8 position, 4 length, 4 string
    // offset, 4 options, 16 clip rectangle and 4 advances offset. It is also the offset of the
    // string, so a change to the fields below must change it too.
    constexpr std::uint32_t kFixed = 76; // record fields before the string
    // Rounded up to a multiple of 4, because the 32-bit advances follow: 3 characters take 6 bytes
    // and are given 8, which puts the advances at 84.
    const std::uint32_t stringBytes = static_cast<std::uint32_t>((text.size() * 2 + 3) / 4 * 4);
    Record r(records_, EMR_EXTTEXTOUTW);
    r.Rect(bounds).U32(kGmCompatible).Float(0.0f).Float(0.0f);
    r.Point(p).U32(static_cast<std::uint32_t>(text.size())).U32(kFixed).U32(clip ? kEtoClipped : 0);
    // The rectangle has its place in the record with or without clipping; the option before it
    // says whether it applies.
    r.Rect(clip ? *clip : TRect());
    r.U32(kFixed + stringBytes);
    for (char16_t c : text) r.U16(c);
    // Must add exactly the bytes that stringBytes allowed for, or the advances would not start at
    // the offset written above.
    r.Pad();
    // Their number is not written: a reader expects one for each UTF-16 unit of the text, so both
    // must have the same length.
    for (int a : advances) r.I32(a);
    r.Done();
}

std::string TEmfCanvas::Assemble(int objectTableSize)
{
    // No palette entries, the offset where they would start, and the record's size of 20 bytes
    // once more as its last field. It has to be written before the total size and the record count
    // are taken.
    Record(records_, EMR_EOF).U32(0).U32(16).U32(20).Done();
    const std::uint32_t total = static_cast<std::uint32_t>(kHeaderSize + records_.Size());
    TRecordBytes head;
    Record h(head, EMR_HEADER);
    if (HasBounds()) {
        h.Rect(Bounds());
    } else {
        // The bounds are inclusive, so a right edge left of the left edge means that nothing was
        // drawn.
        h.Rect(TRect(0, 0, -1, -1));
    }
    // The frame in hundredths of a millimetre, inclusive, at 96 dots per inch.
    auto hmm = [](int px) { return static_cast<int>(static_cast<long long>(px) * 2540 / kPixelsPerInch); };
    h.Rect(TRect(0, 0, hmm(width_) - 1, hmm(height_) - 1));
    // The header is in a buffer of its own, hence the 1 added to the record count.
    h.U32(kEmfSignature).U32(0x10000).U32(total).U32(static_cast<std::uint32_t>(records_.Records() + 1));
    // Index 0 of the object table is reserved for the metafile itself, so the table has at least
    // one entry even when no object was created.
    h.U16(static_cast<std::uint16_t>(std::max(1, objectTableSize))).U16(0);
    h.U32(0).U32(0).U32(0); // description, palette
    h.I32(kDeviceWidth).I32(kDeviceHeight);
    // The device size in millimetres, 508 by 286. The height is 285.75 and needs the added half to
    // round up; the width comes out even.
    h.I32(kDeviceWidth * 254 / (kPixelsPerInch * 10))
        .I32((kDeviceHeight * 254 + kPixelsPerInch * 5) / (kPixelsPerInch * 10));
    h.U32(0).U32(0).U32(0); // pixel format, OpenGL
    // The same size in micrometres, 508000 by 285750, where nothing is lost to rounding.
    h.I32(kDeviceWidth * 25400 / kPixelsPerInch).I32(kDeviceHeight * 25400 / kPixelsPerInch);
    // The fields written up to here come to the 108 bytes of kHeaderSize, which the total above
    // relies on.
    h.Done();
    std::string header;
    head.AppendTo(header);
    // Only the header is returned. The other records stay in records_ and belong directly after
    // it.
    return header;
}

std::unique_ptr<TMetafileCanvas> CreateEmfCanvas(TMetafile& target) { return std::make_unique<TEmfCanvas>(target); }
