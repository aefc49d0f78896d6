// The one drawing surface every output goes through: screen image, pictures,
// print preview, printer, metafiles and the recording canvas of the tests.
//
// Coordinates are integers in logical units; the mapping (mode, extents,
// viewport origin) turns them into device units. The backends keep the drawing
// rules the charts rely on: a line does not draw its end point, a rectangle's
// fill excludes its right and bottom edge, TextOut anchors the text's top-left
// corner, and a brush that is not solid leaves text and hatch backgrounds
// transparent.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <utility>
#include <vector>

enum TPenStyle : int { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TPenMode : int {
    pmBlack = 0,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

// Numbered as stored in files.
enum TBrushStyle : int {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7
};

// Font style flags (a set).
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// Text is measured at this resolution on every machine, so layouts never vary.
constexpr int kPixelsPerInch = 96;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// A font. Its height in pixels is the primary value (negative: character height
// without internal leading), its size in points derived at 96 dots per inch.
// An unset font has fixed attributes, since they reach the files.
class TFont {
public:
    UnicodeString Name = u"Tahoma";
    TColor Color = clWindowText;
    std::uint8_t Charset = 1; // DEFAULT_CHARSET
    TFontStyles Style = 0;
    int Orientation = 0; // escapement in tenths of a degree, counter-clockwise

    int Height() const { return height_; }
    void SetHeight(int h) { height_ = h; }
    int Size() const;
    void SetSize(int points);
    void Assign(const TFont& other) { *this = other; }
    friend bool operator==(const TFont&, const TFont&) = default;

private:
    int height_ = -11; // 8 points
};

// DrawText flags.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// Background modes: whether hatch gaps are painted in the background colour.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

class TCanvas {
public:
    TCanvas() = default;
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Lines and shapes.
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    virtual void RoundRect(int left, int top, int right, int bottom, int rx, int ry) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Counter-clockwise arc of the ellipse in the box, from the ray to (x3,y3) to the ray to (x4,y4).
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;
    // A one-unit frame in the brush colour.
    virtual void FrameRect(const TRect& r) = 0;
    // A dotted frame drawn by exclusive-or: drawing it again removes it.
    virtual void DrawFocusRect(const TRect& r) = 0;
    virtual void SetPixel(int x, int y, TColor c) = 0;

    // Text.
    virtual void TextOut(int x, int y, const UnicodeString& text) = 0;
    // Text at (x, y), clipped to the rectangle, whose background is filled first.
    virtual void TextRect(const TRect& r, int x, int y, const UnicodeString& text) = 0;
    // Formatted text in a rectangle; returns the height of the drawn text (with
    // DT_SINGLELINE and DT_VCENTER or DT_BOTTOM, the offset from the top to the
    // bottom of the text). With DT_CALCRECT nothing is drawn and the rectangle
    // receives the text's extent.
    virtual int DrawText(const UnicodeString& text, TRect& r, unsigned flags);
    virtual TSize TextExtent(const UnicodeString& text) = 0;
    int TextWidth(const UnicodeString& text) { return TextExtent(text).cx; }
    // A canvas whose text height does not depend on the text answers it
    // without measuring the text.
    virtual int TextHeight(const UnicodeString& text) { return TextExtent(text).cy; }

    // Clipping in logical units.
    virtual void SetClipRect(const TRect& r) = 0;
    virtual void ClearClip() = 0;

    // Mapping of logical to device units.
    int SaveDC();
    bool RestoreDC(int saved = -1);
    int SetMapMode(int mode);
    int GetMapMode() const { return map_.mode; }
    void SetWindowExt(int cx, int cy);
    void SetViewportExt(int cx, int cy);
    void SetViewportOrg(int x, int y);
    TPoint GetViewportOrg() const { return {map_.vorgX, map_.vorgY}; }
    TSize GetWindowExt() const { return {map_.wextX, map_.wextY}; }
    TSize GetViewportExt() const { return {map_.vextX, map_.vextY}; }
    void LPtoDP(TPoint& p) const;
    void DPtoLP(TPoint& p) const;

    // ---- background colour and mode ----
    // With the mode OPAQUE a hatched brush paints its gaps in the background
    // colour; TRANSPARENT (the start) leaves them as they were. A clear brush
    // fills nothing either way, and text backgrounds follow the brush alone.
    // Both return the previous value.
    TColor SetBkColor(TColor c);
    TColor GetBkColor() const { return bkColor_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }

    // ---- visible part ----
    // The part of the surface that can show anything, in logical units (the
    // device's extent within the clip), so that long charts can leave out what
    // lies wholly outside it. False when unknown: then everything is drawn.
    virtual bool GetVisibleBounds(TRect& bounds) const;
    // True when a shape drawn again in copy mode, with the same points, pen
    // and brush in opaque colours, sets every pixel its earlier drawing set,
    // whatever was drawn over it in between: a raster picture painted without
    // smoothing. A painter may then leave out a shape that a later identical
    // one paints over. False where every call is kept (metafiles, printers,
    // the recording canvas).
    virtual bool RepaintsShapesOver() const { return false; }

    // ---- many short lines at once ----
    // Each line drawn as MoveTo(first) and LineTo(second) would draw it, in the
    // current pen, one after another; the pen position ends at the last line's
    // end (unchanged when there is none). Dotted lines give hundreds of dashes
    // a row, which a backend may hand on in one call.
    void LineSegments(const std::vector<std::pair<TPoint, TPoint>>& lines);
    // LineSegments of head, then count copies of unit, copy k moved k * step
    // along x, then tail. A wave across the chart repeats one period hundreds
    // of times, which a backend may set without making every line.
    void LineSegmentsRepeated(const std::vector<std::pair<TPoint, TPoint>>& head,
                              const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                              const std::vector<std::pair<TPoint, TPoint>>& tail);

    // ---- many fills at once ----
    // Each rectangle filled as FillRect fills it, in the current brush, one
    // after another. The wide dashes of printed dotted lines are thousands of
    // small squares, which a backend may hand on in one call; by default one
    // FillRect each.
    virtual void FillRects(const std::vector<TRect>& rects);

protected:
    // The lines of LineSegments; by default one DrawLine each.
    virtual void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines);
    // The lines of LineSegmentsRepeated; by default the copies made and handed
    // to DrawLines in one list.
    virtual void DrawRepeatedLines(const std::vector<std::pair<TPoint, TPoint>>& head,
                                   const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                                   const std::vector<std::pair<TPoint, TPoint>>& tail);
    // The lines drawn as copies: head, the copies of unit, tail.
    static std::vector<std::pair<TPoint, TPoint>> ExpandRepeated(const std::vector<std::pair<TPoint, TPoint>>& head,
                                                                 const std::vector<std::pair<TPoint, TPoint>>& unit,
                                                                 int step, int count,
                                                                 const std::vector<std::pair<TPoint, TPoint>>& tail);
    // One run of text with its top-left corner at (x, y), clipped to clip when given;
    // the background is filled when the brush is solid.
    virtual void TextRun(int x, int y, const UnicodeString& text, const TRect* clip) = 0;
    // A line from a to b without its end point.
    virtual void DrawLine(TPoint a, TPoint b) = 0;
    // Called after any change of the mapping.
    virtual void MappingChanged() {}
    // The mapping as scale and offset: device = logical * scale + offset.
    double MapScaleX() const;
    double MapScaleY() const;
    double MapOffsetX() const { return map_.vorgX; }
    double MapOffsetY() const { return map_.vorgY; }

private:
    struct Mapping {
        int mode = MM_TEXT;
        int wextX = 1, wextY = 1;
        int vextX = 1, vextY = 1;
        int vorgX = 0, vorgY = 0;
    };
    TPoint penPos_;
    TColor bkColor_ = clWhite;
    int bkMode_ = TRANSPARENT;
    Mapping map_;
    std::vector<Mapping> saved_;
};
