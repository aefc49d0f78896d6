// The EMF backend of TCanvas: records drawing calls as an enhanced metafile.
#pragma once

#include "platform/metafile.h"

#include <cstdint>
#include <string>
#include <vector>

// Supplies the EMF side of a recording: the base class TMetafileCanvas provides the Emit hooks,
// and this class overrides them for one output format. The hooks are protected, so code that
// merely holds a TEmfCanvas can't call them. Pens, brushes and fonts are created, selected and
// deleted by integer index, and Assemble is given the size of the object table.
class TEmfCanvas : public TMetafileCanvas {
public:
    explicit TEmfCanvas(TMetafile& target);
    ~TEmfCanvas() override;

protected:
    void EmitCreatePen(int index, const TMetaPen& pen) override;
    void EmitCreateBrush(int index, const TMetaBrush& brush) override;
    void EmitCreateFont(int index, const TMetaFont& font) override;
    void EmitSelect(int index) override;
    void EmitDelete(int index) override;
    void EmitTextColor(TColor rgb) override;
    void EmitRop2(int rop2) override;
    void EmitSaveDC() override;
    void EmitRestoreDC() override;
    void EmitIntersectClip(const TRect& r) override;
    void EmitMoveTo(TPoint p) override;
    void EmitLineTo(TPoint p) override;
    void EmitPolyline(const std::vector<TPoint>& points) override;
    void EmitPolygon(const std::vector<TPoint>& points) override;
    bool EmitPolyPolyline(const std::vector<std::pair<TPoint, TPoint>>& lines) override;
    void EmitRectangle(const TRect& r) override;
    void EmitRoundRect(const TRect& r, int cornerWidth, int cornerHeight) override;
    void EmitEllipse(const TRect& r) override;
    void EmitArc(const TRect& box, TPoint start, TPoint end) override;
    void EmitPie(const TRect& box, TPoint start, TPoint end) override;
    void EmitSetPixel(TPoint p, TColor rgb) override;
    void EmitText(TPoint p, const UnicodeString& text, const std::vector<int>& advances, const TRect* clip,
                  const TMetaFont& font, const TRect& bounds) override;
    // The string carries binary data that can contain zero bytes, so its length must come from
    // size().
    std::string Assemble(int objectTableSize) override;

private:
    // EMF has separate point records for 16-bit and 32-bit coordinates, so the caller names both
    // types: a coordinate of 40000 doesn't fit a signed 16-bit field.
    void EmitPoints(std::uint32_t type16, std::uint32_t type32, const std::vector<TPoint>& points);

    int width_;
    int height_;
    // The polylines of one EmitPolyPolyline call: their point counts and points.
    std::vector<std::uint32_t> polyCounts_;
    std::vector<TPoint> polyPoints_;
};
