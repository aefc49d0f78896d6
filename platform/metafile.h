// Metafile pictures: a finished picture (EMF or WMF bytes) and the canvas that
// records drawing calls into one.
//
// The canvas maps logical units to device units itself, as the Qt backend does,
// so a picture's records hold device coordinates of a fixed frame (the picture's
// size at 96 dots per inch) and every reader shows the same drawing whatever it
// makes of mapping records. Text is measured as on the screen.
//
// Pens, brushes and fonts become objects of the metafile only when a drawing
// call needs them and they differ from the selected ones: a new object is
// created and selected, then the one it replaces is deleted. Clipping is a saved
// device-context state with a clip rectangle; objects the saved state still
// holds are deleted only after it is restored.
#pragma once

#include "platform/canvas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The records of a metafile as they are written: straight into large blocks,
// each record whole within one block (a record that outgrows its block moves
// to the next), so that writing a record builds nothing apart and growing
// copies nothing already finished. The blocks go to the file as they are.
class TRecordBytes {
public:
    TRecordBytes() = default;
    // A moved-from buffer is empty, so that writing on into it cannot touch the blocks it gave away.
    TRecordBytes(TRecordBytes&& other) noexcept { *this = std::move(other); }
    TRecordBytes& operator=(TRecordBytes&& other) noexcept;

    // Bytes written so far.
    std::size_t Size() const { return finished_ + used_; }
    std::size_t Records() const { return records_; }
    std::size_t LargestRecord() const { return largest_; }

    // A record begins at the end of what is written; it ends with EndRecord.
    void BeginRecord() { start_ = used_; }
    std::size_t RecordSize() const { return used_ - start_; }
    // Overwrites four bytes of the record being written, at an offset within it.
    void PatchRecord32(std::size_t offset, std::uint32_t v) { Store32(block_ + start_ + offset, v); }
    void EndRecord()
    {
        ++records_;
        largest_ = std::max(largest_, used_ - start_);
        start_ = used_;
    }

    // n new bytes at the end; the pointer holds until the next call that writes.
    char* Extend(std::size_t n)
    {
        if (n > capacity_ - used_) NextBlock(n);
        char* at = block_ + used_;
        used_ += n;
        return at;
    }
    void U8(std::uint8_t v) { *Extend(1) = static_cast<char>(v); }
    void U16(std::uint16_t v) { Store16(Extend(2), v); }
    void U32(std::uint32_t v) { Store32(Extend(4), v); }
    void Zeros(std::size_t n) { std::memset(Extend(n), 0, n); }
    void Append(const char* bytes, std::size_t n);

    // Every byte, in order, appended to out.
    void AppendTo(std::string& out) const;
    // Every byte, in order, written to the file; false when writing failed.
    bool WriteTo(std::FILE* file) const;

    // Little-endian stores, as both formats keep their numbers.
    static void Store16(char* at, std::uint16_t v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &v, 2);
        } else {
            at[0] = static_cast<char>(v & 0xFF);
            at[1] = static_cast<char>(v >> 8);
        }
    }
    static void Store32(char* at, std::uint32_t v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &v, 4);
        } else {
            for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

private:
    struct Block {
        std::unique_ptr<char[]> Data;
        std::size_t Used = 0; // of the blocks before the last; the last one's is used_
    };
    // Starts a block with room for n bytes more than the record being written, which moves into it.
    void NextBlock(std::size_t n);

    std::vector<Block> blocks_;
    char* block_ = nullptr; // the last block
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;     // bytes of the last block written
    std::size_t start_ = 0;    // where the record being written begins in the last block
    std::size_t finished_ = 0; // bytes of the blocks before the last
    std::size_t records_ = 0;
    std::size_t largest_ = 0;
};

// A recorded picture: its header and its records. Complete once the canvas
// recording into it is gone.
class TMetafile {
public:
    TMetafile(int width, int height, bool enhanced) : width_(width), height_(height), enhanced_(enhanced) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Enhanced() const { return enhanced_; }
    // The size of the file in bytes.
    std::size_t Size() const { return header_.size() + records_.Size(); }
    // The whole file as one string, joined on the first call: saving the
    // picture writes its parts without joining them.
    const std::string& Bytes() const;
    void SetContent(std::string header, TRecordBytes records);
    // Writes the bytes to the file; false when it cannot be written.
    bool SaveToFile(const std::string& path) const;

private:
    int width_;
    int height_;
    bool enhanced_;
    std::string header_;
    TRecordBytes records_;
    mutable std::string joined_;
    mutable bool isJoined_ = false;
};

// The device-unit values of the drawing objects a metafile holds.
struct TMetaPen {
    int Style = 0; // PS_ values, as TPenStyle
    int Width = 1;
    TColor Rgb = 0;
    friend bool operator==(const TMetaPen&, const TMetaPen&) = default;
};

struct TMetaBrush {
    int Style = 0; // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
    TColor Rgb = 0;
    int Hatch = 0; // HS_ values
    friend bool operator==(const TMetaBrush&, const TMetaBrush&) = default;
};

struct TMetaFont {
    int Height = 0; // device units, negative: character height
    int Escapement = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Charset = 1;
    UnicodeString Name;
    friend bool operator==(const TMetaFont&, const TMetaFont&) = default;
};

class TMetafileCanvas : public TCanvas {
public:
    ~TMetafileCanvas() override;

    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void RoundRect(int left, int top, int right, int bottom, int rx, int ry) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    using TCanvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r) override;
    void DrawFocusRect(const TRect& r) override;
    void SetPixel(int x, int y, TColor c) override;
    void TextOut(int x, int y, const UnicodeString& text) override;
    void TextRect(const TRect& r, int x, int y, const UnicodeString& text) override;
    TSize TextExtent(const UnicodeString& text) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;

    // Ends the recording and hands the bytes to the metafile; later calls do nothing.
    void Finish();

protected:
    // firstObjectIndex: the lowest index of the format's object table.
    TMetafileCanvas(TMetafile& target, int firstObjectIndex);

    void TextRun(int x, int y, const UnicodeString& text, const TRect* clip) override;
    void DrawLine(TPoint a, TPoint b) override;
    void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines) override;
    void MappingChanged() override;

    // ---- the records of one format, in device units ----
    virtual void EmitCreatePen(int index, const TMetaPen& pen) = 0;
    virtual void EmitCreateBrush(int index, const TMetaBrush& brush) = 0;
    virtual void EmitCreateFont(int index, const TMetaFont& font) = 0;
    virtual void EmitSelect(int index) = 0;
    virtual void EmitDelete(int index) = 0;
    virtual void EmitTextColor(TColor rgb) = 0;
    virtual void EmitRop2(int rop2) = 0;
    virtual void EmitSaveDC() = 0;
    virtual void EmitRestoreDC() = 0;
    virtual void EmitIntersectClip(const TRect& r) = 0;
    virtual void EmitMoveTo(TPoint p) = 0;
    virtual void EmitLineTo(TPoint p) = 0;
    virtual void EmitPolyline(const std::vector<TPoint>& points) = 0;
    virtual void EmitPolygon(const std::vector<TPoint>& points) = 0;
    virtual void EmitRectangle(const TRect& r) = 0;
    virtual void EmitRoundRect(const TRect& r, int cornerWidth, int cornerHeight) = 0;
    virtual void EmitEllipse(const TRect& r) = 0;
    virtual void EmitArc(const TRect& box, TPoint start, TPoint end) = 0;
    virtual void EmitPie(const TRect& box, TPoint start, TPoint end) = 0;
    virtual void EmitSetPixel(TPoint p, TColor rgb) = 0;
    // Text with its top-left corner at p; advances holds the device width of each
    // UTF-16 unit; clip, when given, clips the text; bounds (inclusive) is what it covers.
    virtual void EmitText(TPoint p, const UnicodeString& text, const std::vector<int>& advances, const TRect* clip,
                          const TMetaFont& font, const TRect& bounds) = 0;
    // Lines in device units in the selected pen, each drawn as LineTo draws it
    // from its first point, in as few records as the format allows; readers may
    // leave the current position anywhere after them. False when the format has
    // no such records: the lines then go as MoveTo and LineTo.
    virtual bool EmitPolyPolyline(const std::vector<std::pair<TPoint, TPoint>>& lines);
    // The file's header for the records emitted, after the end record is
    // added; objectTableSize is the size of the object table the records need.
    virtual std::string Assemble(int objectTableSize) = 0;

    // Every record after the header, as the formats write them.
    TRecordBytes records_;

    // Device bounds of everything drawn (inclusive), for headers.
    bool HasBounds() const { return hasBounds_; }
    const TRect& Bounds() const { return bounds_; }           // Right and Bottom inclusive
    void AddBounds(int left, int top, int right, int bottom); // inclusive

    // Called once by the format's constructor after its header's first state records.
    void StartDrawing();

private:
    struct Selected {
        int pen = -1, brush = -1, font = -1;
        TMetaPen penValue;
        TMetaBrush brushValue;
        TMetaFont fontValue;
        TColor textColor = 0;
        int rop2 = 13; // R2_COPYPEN
    };

    TPoint MapPoint(int x, int y) const;
    TRect MapRect(int left, int top, int right, int bottom) const; // normalised, right/bottom exclusive
    int MapWidth(int w) const;
    TMetaPen DevicePen(const TPen& pen) const;
    TMetaBrush DeviceBrush(const TBrush& brush) const;
    TMetaFont DeviceFont() const;
    // The device font's width of each UTF-16 unit of the text, adding up to the
    // width of the whole text as the screen measures it; the text's height in height.
    std::vector<int> Advances(const UnicodeString& text, const TMetaFont& font, int& height);

    int AllocateIndex();
    void FreeIndex(int index);
    // Replaces the selected object of one kind; the replaced one is deleted unless a saved state holds it.
    void Replace(int& selectedIndex, int newIndex, int savedIndex);
    void UsePen(const TMetaPen& pen);
    void UseBrush(const TMetaBrush& brush);
    void UseFont(const TMetaFont& font);
    void UseRop2(int rop2);
    void UseTextColor(TColor rgb);
    void UseShapeObjects(); // the canvas pen and brush
    void Restore();

    TMetafile& target_;
    bool finished_ = false;
    int firstIndex_;
    std::vector<bool> used_; // object table slots
    int tableSize_ = 0;
    Selected sel_;
    bool saved_ = false; // one saved state: the clip
    Selected savedSel_;
    std::vector<int> deferredDeletes_;
    bool hasPenPos_ = false;
    TPoint devicePenPos_;
    bool hasBounds_ = false;
    TRect bounds_;
    std::unique_ptr<TCanvas> measure_;
    // Widths of single characters per device font, measured once each: a chart
    // writes thousands of texts in a few fonts from a small set of characters.
    // Compared with measuring every prefix of every text, the advances differ at
    // most in how kerning is shared out; their sum is the same.
    struct CharWidths {
        TFont Font;
        std::unordered_map<char16_t, int> Widths;
    };
    std::vector<CharWidths> charWidths_;
    std::vector<std::pair<TPoint, TPoint>> deviceLines_; // the lines of one DrawLines call, mapped
    // A mapping of scale 1 moves points by whole units: mapped without rounding.
    bool unitScale_ = true;
    int originX_ = 0, originY_ = 0;
};

// A canvas recording into an EMF (enhanced) or WMF picture of the size in device units.
std::unique_ptr<TMetafileCanvas> CreateEmfCanvas(TMetafile& target);
std::unique_ptr<TMetafileCanvas> CreateWmfCanvas(TMetafile& target);
