/*
 * Turns canvas drawing calls into metafile records through Emit calls that carry the actual
 * format. Each call maps its coordinates to device units, selects the pen, brush, font and modes
 * it needs, emits its record and widens the bounds. The selected state is remembered, so a record
 * is written only for a change, and indexes of deleted objects are used again. Records gather in
 * blocks, so growth does not move finished ones; Finish closes an open clip, has the header
 * assembled and hands both to the TMetafile.
 */
#include "platform/metafile.h"

#include "platform/saturate.h"
#include "platform/screen_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// R2_ raster operations of the pen modes, in TPenMode order.
constexpr int kRop2OfPenMode[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

constexpr int kPsNull = 5;
constexpr int kBsSolid = 0;
constexpr int kBsNull = 1;
constexpr int kBsHatched = 2;
constexpr int kR2CopyPen = 13;
constexpr int kR2XorPen = 7;

// Raster operations under which drawing a pixel twice leaves what drawing it
// once does (black, white, copy, not-copy, no-op and the masks and merges of
// the pen with the pixel): only under these may lines that cross or touch be
// joined into fewer records, which a reader may draw as one stroke.
bool OverdrawsAlike(int rop2)
{
    // kR2XorPen, 7, is not in the list: two crossing lines flip their common pixel twice and leave
    // it as it was, while one joined stroke flips it once.
    switch (rop2) {
    case 1:
    case 3:
    case 4:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16: return true;
    default: return false;
    }
}

} // namespace

TRecordBytes& TRecordBytes::operator=(TRecordBytes&& other) noexcept
{
    // Without this test a self-assignment would clear the block list and zero the counters.
    if (this == &other) return *this;
    blocks_ = std::move(other.blocks_);
    // The source ends empty, with no block and no capacity, so it holds no pointer into memory
    // that now belongs here.
    other.blocks_.clear();
    block_ = std::exchange(other.block_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    start_ = std::exchange(other.start_, 0);
    finished_ = std::exchange(other.finished_, 0);
    records_ = std::exchange(other.records_, 0);
    largest_ = std::exchange(other.largest_, 0);
    return *this;
}

void TRecordBytes::NextBlock(std::size_t n)
{
    // Blocks of a moderate size come from memory the allocator keeps for reuse;
    // only a record larger than that gets a block of its own size.
    constexpr std::size_t kBlock = 64 * 1024;
    // The record in progress begins at start_ and must stay in one piece, so its bytes move to the
    // new block.
    const std::size_t partial = used_ - start_;
    // Twice the need leaves room for growth: 30000 bytes begun and 10000 wanted give 80000, while
    // small needs get the 65536 minimum.
    const std::size_t capacity = std::max(kBlock, 2 * (partial + n));
    std::unique_ptr<char[]> data(new char[capacity]);
    if (partial > 0) std::memcpy(data.get(), block_ + start_, partial);
    if (!blocks_.empty() && start_ == 0) {
        // The block held nothing but the record that moves: it goes.
        blocks_.back().Data = std::move(data);
    } else {
        if (!blocks_.empty()) {
            // The closed block ends where the moved record began; the stale copy behind that point
            // is not counted.
            blocks_.back().Used = start_;
            finished_ += start_;
        }
        blocks_.push_back(Block{std::move(data), 0});
    }
    block_ = blocks_.back().Data.get();
    capacity_ = capacity;
    used_ = partial;
    start_ = 0;
}

void TRecordBytes::Append(const char* bytes, std::size_t n)
{
    if (n > 0) std::memcpy(Extend(n), bytes, n);
}

void TRecordBytes::AppendTo(std::string& out) const
{
    out.reserve(out.size() + Size());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // Used is filled in only when a block is closed, so the length of the last block comes
        // from used_.
        out.append(blocks_[i].Data.get(), i + 1 == blocks_.size() ? used_ : blocks_[i].Used);
    }
}

bool TRecordBytes::WriteTo(std::FILE* file) const
{
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const std::size_t n = i + 1 == blocks_.size() ? used_ : blocks_[i].Used;
        if (std::fwrite(blocks_[i].Data.get(), 1, n, file) != n) return false;
    }
    return true;
}

const std::string& TMetafile::Bytes() const
{
    // Header and records are joined at the first request and kept; later calls return the same
    // string until SetContent marks it as outdated.
    if (!isJoined_) {
        joined_.clear();
        joined_.reserve(Size());
        joined_ += header_;
        records_.AppendTo(joined_);
        isJoined_ = true;
    }
    return joined_;
}

void TMetafile::SetContent(std::string header, TRecordBytes records)
{
    header_ = std::move(header);
    records_ = std::move(records);
    joined_.clear();
    isJoined_ = false;
}

bool TMetafile::SaveToFile(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Writes the parts straight to the file, so saving does not need the joined copy in memory.
    bool ok = std::fwrite(header_.data(), 1, header_.size(), f) == header_.size();
    ok = ok && records_.WriteTo(f);
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

TMetafileCanvas::TMetafileCanvas(TMetafile& target, int firstObjectIndex)
    : target_(target), firstIndex_(firstObjectIndex), measure_(CreateMeasureCanvas())
{
}

TMetafileCanvas::~TMetafileCanvas() = default;

void TMetafileCanvas::StartDrawing() {}

void TMetafileCanvas::Finish()
{
    if (finished_) return;
    // An open clip still has a saved state. Restoring it emits records, so it must come before the
    // header is assembled and the records are moved out.
    if (saved_) Restore();
    finished_ = true;
    std::string header = Assemble(tableSize_);
    target_.SetContent(std::move(header), std::move(records_));
}

// ---- mapping ----

void TMetafileCanvas::MappingChanged()
{
    // At a scale of exactly 1 MapPoint needs only an addition, and the two origins are read only
    // in that case.
    unitScale_ = MapScaleX() == 1.0 && MapScaleY() == 1.0;
    originX_ = static_cast<int>(MapOffsetX());
    originY_ = static_cast<int>(MapOffsetY());
}

TPoint TMetafileCanvas::MapPoint(int x, int y) const
{
    // The same as the mapping's rounding: a whole number plus a whole number.
    if (unitScale_) {
        // The sum is formed in 64 bits and then limited, so coordinates near the ends of int do
        // not wrap around.
        return TPoint(SaturateToInt(static_cast<std::int64_t>(x) + originX_),
                      SaturateToInt(static_cast<std::int64_t>(y) + originY_));
    }
    TPoint p(x, y);
    LPtoDP(p);
    return p;
}

TRect TMetafileCanvas::MapRect(int left, int top, int right, int bottom) const
{
    TPoint a = MapPoint(left, top);
    TPoint b = MapPoint(right, bottom);
    // A negative scale swaps the corners; sorting them keeps left <= right and top <= bottom,
    // which the IsEmpty tests of the callers rely on.
    return TRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

int TMetafileCanvas::MapWidth(int w) const
{
    // A pen of width 1 or less stays one device unit wide at every scale. Wider ones are scaled
    // but do not vanish: 3 at a scale of 0.1 rounds to 0 and becomes 1.
    if (w <= 1) return 1;
    return std::max(1, static_cast<int>(std::lround(w * std::fabs(MapScaleX()))));
}

TMetaPen TMetafileCanvas::DevicePen(const TPen& pen) const
{
    TMetaPen p;
    p.Style = pen.Style;
    p.Width = MapWidth(pen.Width);
    // Dashes only show on thin pens, as on the screen.
    if (p.Width > 1 && p.Style != psClear && p.Style != psInsideFrame) p.Style = psSolid;
    p.Rgb = pen.Mode == pmBlack ? clBlack : pen.Mode == pmWhite ? clWhite : ColorToRGB(pen.Color);
    // Comes last because it replaces the whole pen. With fixed width and colour all such pens
    // compare equal, so UsePen does not create a new object for each colour.
    if (pen.Mode == pmNop) p = TMetaPen{kPsNull, 1, 0};
    return p;
}

TMetaBrush TMetafileCanvas::DeviceBrush(const TBrush& brush) const
{
    TMetaBrush b;
    b.Rgb = ColorToRGB(brush.Color);
    if (brush.Style == bsSolid) {
        b.Style = kBsSolid;
    } else if (brush.Style == bsClear) {
        // The colour is dropped too, so clear brushes of different colours count as one object.
        b = TMetaBrush{kBsNull, 0, 0};
    } else {
        b.Style = kBsHatched;
        b.Hatch = brush.Style - bsHorizontal; // HS_HORIZONTAL 0 ... HS_DIAGCROSS 5
    }
    return b;
}

TMetaFont TMetafileCanvas::DeviceFont() const
{
    TMetaFont f;
    double h = Font.Height() * std::fabs(MapScaleY());
    f.Height = static_cast<int>(std::lround(h));
    // Height 0 would ask for a default size in GDI. The sign is kept because it tells character
    // height from cell height: -12 at a scale of 0.02 rounds to 0 and becomes -1.
    if (f.Height == 0) f.Height = Font.Height() < 0 ? -1 : 1;
    f.Escapement = Font.Orientation;
    f.Weight = (Font.Style & fsBold) ? 700 : 400;
    f.Italic = Font.Style & fsItalic;
    f.Underline = Font.Style & fsUnderline;
    f.StrikeOut = Font.Style & fsStrikeOut;
    f.Charset = Font.Charset;
    f.Name = Font.Name;
    return f;
}

std::vector<int> TMetafileCanvas::Advances(const UnicodeString& text, const TMetaFont& font, int& height)
{
    measure_->Font = Font;
    // Measures at the device height, so the advances are in device units and need no further
    // scaling.
    measure_->Font.SetHeight(font.Height);
    const TSize whole = measure_->TextExtent(text);
    height = whole.cy;
    // Widths are kept per font, so a character that returns in a later text of the same font is
    // not measured again.
    auto cache = std::find_if(charWidths_.begin(), charWidths_.end(),
                              [this](const CharWidths& c) { return c.Font == measure_->Font; });
    if (cache == charWidths_.end()) {
        charWidths_.push_back(CharWidths{measure_->Font, {}});
        cache = charWidths_.end() - 1;
    }
    std::vector<int> advances;
    advances.reserve(text.size());
    // If the single widths are 18, 17 and 16, sum 51, and the whole text measures 50, the last
    // advance becomes 15. The advances thus add up to the measured width.
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is measured whole on its second unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            advances.push_back(0);
            continue;
        }
        int w;
        if (c >= 0xDC00 && c < 0xE000 && i > 0) {
            // Not cached, as the cache is keyed by one 16-bit unit and this width belongs to two.
            w = measure_->TextWidth(text.substr(i - 1, 2));
        } else {
            auto found = cache->Widths.find(c);
            if (found == cache->Widths.end())
                found = cache->Widths.emplace(c, measure_->TextWidth(UnicodeString(1, c))).first;
            w = found->second;
        }
        advances.push_back(w);
        sum += w;
    }
    // Kerning and rounding: the last character takes up the difference.
    if (!advances.empty()) advances.back() += whole.cx - sum;
    return advances;
}

TSize TMetafileCanvas::TextExtent(const UnicodeString& text)
{
    // Uses the font unscaled, so callers get logical units here, unlike in Advances.
    measure_->Font = Font;
    return measure_->TextExtent(text);
}

void TMetafileCanvas::AddBounds(int left, int top, int right, int bottom)
{
    if (right < left || bottom < top) return;
    // The first box replaces the initial rectangle; merging with it would pull the origin into the
    // bounds. Right and bottom are inclusive here, which is why the shape calls pass them less
    // one.
    if (!hasBounds_) {
        bounds_ = TRect(left, top, right, bottom);
        hasBounds_ = true;
        return;
    }
    bounds_.Left = std::min(bounds_.Left, left);
    bounds_.Top = std::min(bounds_.Top, top);
    bounds_.Right = std::max(bounds_.Right, right);
    bounds_.Bottom = std::max(bounds_.Bottom, bottom);
}

// ---- object table ----

int TMetafileCanvas::AllocateIndex()
{
    // Takes the lowest free slot, which keeps the table as small as the number of objects alive at
    // once.
    for (std::size_t i = 0; i < used_.size(); ++i) {
        if (!used_[i]) {
            used_[i] = true;
            return static_cast<int>(i) + firstIndex_;
        }
    }
    used_.push_back(true);
    // A high-water mark, one above the highest index: with a first index of 1 and three slots the
    // indexes are 1 to 3 and the size is 4. Freed slots do not lower it.
    tableSize_ = std::max(tableSize_, static_cast<int>(used_.size()) + firstIndex_);
    return static_cast<int>(used_.size()) - 1 + firstIndex_;
}

void TMetafileCanvas::FreeIndex(int index) { used_[static_cast<std::size_t>(index - firstIndex_)] = false; }

void TMetafileCanvas::Replace(int& selectedIndex, int newIndex, int savedIndex)
{
    // The new object is selected before the old one is deleted, because GDI does not allow
    // deleting an object that is still selected.
    EmitSelect(newIndex);
    int old = selectedIndex;
    selectedIndex = newIndex;
    if (old < 0) return;
    // The restore will select this object again, so it must neither be deleted nor lose its index
    // while the clip is open.
    if (saved_ && old == savedIndex) {
        deferredDeletes_.push_back(old);
        return;
    }
    EmitDelete(old);
    FreeIndex(old);
}

void TMetafileCanvas::UsePen(const TMetaPen& pen)
{
    if (sel_.pen >= 0 && sel_.penValue == pen) return;
    // Allocated while the old pen still holds its slot, so the two never share an index during the
    // change. Brushes and fonts follow the same order.
    int index = AllocateIndex();
    EmitCreatePen(index, pen);
    Replace(sel_.pen, index, savedSel_.pen);
    sel_.penValue = pen;
}

void TMetafileCanvas::UseBrush(const TMetaBrush& brush)
{
    if (sel_.brush >= 0 && sel_.brushValue == brush) return;
    int index = AllocateIndex();
    EmitCreateBrush(index, brush);
    Replace(sel_.brush, index, savedSel_.brush);
    sel_.brushValue = brush;
}

void TMetafileCanvas::UseFont(const TMetaFont& font)
{
    if (sel_.font >= 0 && sel_.fontValue == font) return;
    int index = AllocateIndex();
    EmitCreateFont(index, font);
    Replace(sel_.font, index, savedSel_.font);
    sel_.fontValue = font;
}

void TMetafileCanvas::UseRop2(int rop2)
{
    // Not an object in the table: a change is one record and leaves nothing to delete. The text
    // colour works the same way.
    if (sel_.rop2 == rop2) return;
    EmitRop2(rop2);
    sel_.rop2 = rop2;
}

void TMetafileCanvas::UseTextColor(TColor rgb)
{
    if (sel_.textColor == rgb) return;
    EmitTextColor(rgb);
    sel_.textColor = rgb;
}

void TMetafileCanvas::UseShapeObjects()
{
    UsePen(DevicePen(Pen));
    UseBrush(DeviceBrush(Brush));
    UseRop2(kRop2OfPenMode[Pen.Mode]);
}

void TMetafileCanvas::Restore()
{
    EmitRestoreDC();
    // The restored state selects the saved objects again; those selected since
    // are now free to go, and the saved ones whose deletion waited are in use again.
    if (sel_.pen != savedSel_.pen) {
        // Deleted only after the restore record, when the object is no longer selected. The saved
        // index is spared, since it is the one in use again.
        EmitDelete(sel_.pen);
        FreeIndex(sel_.pen);
    }
    if (sel_.brush != savedSel_.brush) {
        EmitDelete(sel_.brush);
        FreeIndex(sel_.brush);
    }
    // If no font had been selected at the save, the saved index is negative and a font chosen
    // since then is deleted here.
    if (sel_.font != savedSel_.font && sel_.font >= 0) {
        EmitDelete(sel_.font);
        FreeIndex(sel_.font);
    }
    deferredDeletes_.clear();
    // Operation and text colour go back along with the objects, so the next Use calls compare with
    // what the reader now has.
    sel_ = savedSel_;
    saved_ = false;
    // The next line starts with a MoveTo, whatever point was reached inside the clip.
    hasPenPos_ = false;
}

// ---- clipping ----

void TMetafileCanvas::SetClipRect(const TRect& r)
{
    // An intersection can only narrow the region, so the previous clip is undone first. A new clip
    // therefore replaces the old one and saves do not nest.
    if (saved_) Restore();
    // The saved state must hold objects, so that the restore brings back known ones.
    UseShapeObjects();
    EmitSaveDC();
    // Copied after the shape objects are selected, so the saved pen and brush indexes are valid.
    savedSel_ = sel_;
    saved_ = true;
    // Must follow the save record, since the restore is what removes the clip again.
    EmitIntersectClip(MapRect(r.Left, r.Top, r.Right, r.Bottom));
}

void TMetafileCanvas::ClearClip()
{
    if (saved_) Restore();
}

// ---- drawing ----

void TMetafileCanvas::DrawLine(TPoint a, TPoint b)
{
    TPoint p = MapPoint(a.x, a.y);
    TPoint q = MapPoint(b.x, b.y);
    UsePen(DevicePen(Pen));
    UseRop2(kRop2OfPenMode[Pen.Mode]);
    // A line that starts where the last one ended needs no MoveTo: (0,0)-(5,5) followed by
    // (5,5)-(9,0) becomes one MoveTo and two LineTo records.
    if (!hasPenPos_ || devicePenPos_ != p) EmitMoveTo(p);
    EmitLineTo(q);
    devicePenPos_ = q;
    hasPenPos_ = true;
    AddBounds(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
}

void TMetafileCanvas::DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    if (lines.empty()) return;
    UsePen(DevicePen(Pen));
    UseRop2(kRop2OfPenMode[Pen.Mode]);
    deviceLines_.clear();
    deviceLines_.reserve(lines.size());
    // Starts inside out, so the first line sets all four sides; the list is known not to be empty.
    TRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const auto& [a, b] : lines) {
        const TPoint p = MapPoint(a.x, a.y);
        const TPoint q = MapPoint(b.x, b.y);
        deviceLines_.emplace_back(p, q);
        box.Left = std::min({box.Left, p.x, q.x});
        box.Top = std::min({box.Top, p.y, q.y});
        box.Right = std::max({box.Right, p.x, q.x});
        box.Bottom = std::max({box.Bottom, p.y, q.y});
    }
    AddBounds(box.Left, box.Top, box.Right, box.Bottom);
    // Dashed and dotted pens stay with MoveTo and LineTo: readers differ in
    // where a pen's pattern starts over, and some leave it out of polylines.
    const bool plainPen =
        sel_.penValue.Style == psSolid || sel_.penValue.Style == psInsideFrame || sel_.penValue.Style == kPsNull;
    if (deviceLines_.size() > 1 && plainPen && OverdrawsAlike(sel_.rop2) && EmitPolyPolyline(deviceLines_)) {
        // The position is treated as unknown after the joined record, so the next single line
        // emits its own MoveTo.
        hasPenPos_ = false;
        return;
    }
    for (const auto& [p, q] : deviceLines_) {
        if (!hasPenPos_ || devicePenPos_ != p) EmitMoveTo(p);
        EmitLineTo(q);
        devicePenPos_ = q;
        hasPenPos_ = true;
    }
}

// False sends DrawLines on to single records. An override that returns true must have written all
// the lines, because DrawLines then writes none.
bool TMetafileCanvas::EmitPolyPolyline(const std::vector<std::pair<TPoint, TPoint>>&) { return false; }

void TMetafileCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.size() < 2) return;
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const TPoint& p : points) {
        device.push_back(MapPoint(p.x, p.y));
        AddBounds(device.back().x, device.back().y, device.back().x, device.back().y);
    }
    UsePen(DevicePen(Pen));
    UseRop2(kRop2OfPenMode[Pen.Mode]);
    // A GDI polyline neither uses nor moves the current position, so the remembered pen position
    // stays valid.
    EmitPolyline(device);
}

void TMetafileCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty()) return;
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const TPoint& p : points) {
        device.push_back(MapPoint(p.x, p.y));
        AddBounds(device.back().x, device.back().y, device.back().x, device.back().y);
    }
    UseShapeObjects();
    EmitPolygon(device);
}

void TMetafileCanvas::Rectangle(int left, int top, int right, int bottom)
{
    TRect r = MapRect(left, top, right, bottom);
    if (r.IsEmpty()) return;
    UseShapeObjects();
    EmitRectangle(r);
    // Right and bottom lie outside the shape: a rectangle from 0 to 10 covers the units 0 to 9.
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::RoundRect(int left, int top, int right, int bottom, int rx, int ry)
{
    TRect r = MapRect(left, top, right, bottom);
    if (r.IsEmpty()) return;
    UseShapeObjects();
    EmitRoundRect(r, static_cast<int>(std::lround(rx * std::fabs(MapScaleX()))),
                  static_cast<int>(std::lround(ry * std::fabs(MapScaleY()))));
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::Ellipse(int left, int top, int right, int bottom)
{
    TRect r = MapRect(left, top, right, bottom);
    if (r.IsEmpty()) return;
    UseShapeObjects();
    EmitEllipse(r);
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    TRect r = MapRect(x1, y1, x2, y2);
    if (r.IsEmpty()) return;
    // An arc has no interior, so no brush is selected and no brush record is written.
    UsePen(DevicePen(Pen));
    UseRop2(kRop2OfPenMode[Pen.Mode]);
    EmitArc(r, MapPoint(x3, y3), MapPoint(x4, y4));
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    TRect r = MapRect(x1, y1, x2, y2);
    if (r.IsEmpty()) return;
    UseShapeObjects();
    EmitPie(r, MapPoint(x3, y3), MapPoint(x4, y4));
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::FillRect(const TRect& rect)
{
    TRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.IsEmpty() || Brush.Style == bsClear) return;
    UsePen(TMetaPen{kPsNull, 1, 0});
    UseBrush(DeviceBrush(Brush));
    // A fill ignores the pen mode of the canvas and always copies.
    UseRop2(kR2CopyPen);
    // Without a pen a rectangle fills one unit less to the right and below.
    EmitRectangle(TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
    // The bounds come from r and not from the enlarged rectangle: for 0 to 10 the record says 11,
    // but the area filled is 0 to 9.
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::FrameRect(const TRect& rect)
{
    TRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.IsEmpty()) return;
    // The frame takes the brush's colour and is one device unit wide at any scale; the canvas pen
    // plays no part.
    UsePen(TMetaPen{psSolid, 1, ColorToRGB(Brush.Color)});
    UseBrush(TMetaBrush{kBsNull, 0, 0});
    UseRop2(kR2CopyPen);
    EmitRectangle(r);
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::DrawFocusRect(const TRect& rect)
{
    TRect r = MapRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.IsEmpty()) return;
    UsePen(TMetaPen{psDot, 1, clWhite});
    UseBrush(TMetaBrush{kBsNull, 0, 0});
    // White combined by XOR inverts what lies below, so drawing the same rectangle a second time
    // removes it.
    UseRop2(kR2XorPen);
    EmitRectangle(r);
    AddBounds(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

void TMetafileCanvas::SetPixel(int x, int y, TColor c)
{
    TPoint p = MapPoint(x, y);
    EmitSetPixel(p, ColorToRGB(c));
    AddBounds(p.x, p.y, p.x, p.y);
}

void TMetafileCanvas::TextRun(int x, int y, const UnicodeString& text, const TRect* clip)
{
    if (text.empty()) return;
    TPoint p = MapPoint(x, y);
    TMetaFont font = DeviceFont();
    int height = 0;
    std::vector<int> advances = Advances(text, font, height);
    int width = 0;
    for (int a : advances) width += a;
    TRect deviceClip;
    if (clip) deviceClip = MapRect(clip->Left, clip->Top, clip->Right, clip->Bottom);

    // The text's box, turned counter-clockwise about its anchor by the escapement.
    const double angle = Font.Orientation / 10.0 * M_PI / 180.0;
    // Orientation counts tenths of a degree. At 900 the cosine is 0 and the sine 1, so the corner
    // (width, 0) lands at (p.x, p.y - width), straight above the anchor, as y grows downwards.
    const double c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](double dx, double dy) {
        return TPoint(p.x + static_cast<int>(std::lround(dx * c + dy * s)),
                      p.y + static_cast<int>(std::lround(-dx * s + dy * c)));
    };
    const std::vector<TPoint> corners = {corner(0, 0), corner(width, 0), corner(width, height), corner(0, height)};
    TRect box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const TPoint& q : corners) {
        box =
            TRect(std::min(box.Left, q.x), std::min(box.Top, q.y), std::max(box.Right, q.x), std::max(box.Bottom, q.y));
    }
    // Only the part inside the clip counts for the bounds; if nothing is left, the background is
    // skipped as well.
    if (clip) IntersectRect(box, box, deviceClip);

    if (Brush.Style == bsSolid && !box.IsEmpty()) {
        // The text's background, as the screen fills it; drawn before the text.
        UsePen(TMetaPen{kPsNull, 1, 0});
        UseBrush(DeviceBrush(Brush));
        UseRop2(kR2CopyPen);
        if (Font.Orientation == 0) {
            // One unit larger because there is no pen, as in FillRect.
            EmitRectangle(TRect(box.Left, box.Top, box.Right + 1, box.Bottom + 1));
        } else {
            EmitPolygon(corners);
        }
    }
    UseFont(font);
    UseTextColor(ColorToRGB(Font.Color));
    // With nothing visible the right and bottom sides lie before left and top, an inside-out box
    // that stands for no area. The text record is still written, but the bounds are not widened.
    const TRect bounds =
        box.IsEmpty() ? TRect(p.x, p.y, p.x - 1, p.y - 1) : TRect(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
    EmitText(p, text, advances, clip ? &deviceClip : nullptr, font, bounds);
    if (!box.IsEmpty()) AddBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
}

void TMetafileCanvas::TextOut(int x, int y, const UnicodeString& text) { TextRun(x, y, text, nullptr); }

void TMetafileCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text)
{
    if (Brush.Style == bsSolid) FillRect(r);
    TBrushStyle saved = Brush.Style;
    // The whole rectangle is already filled, so the brush is cleared for the moment to keep
    // TextRun from painting a background of its own.
    Brush.Style = bsClear;
    TextRun(x, y, text, &r);
    Brush.Style = saved;
}
