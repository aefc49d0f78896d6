// The WMF backend of TCanvas: records drawing calls as a Windows metafile with
// the placeable header. Text is written in the code page of the font's charset.
// The format's coordinates are 16-bit: a picture larger than that is recorded
// in units of a whole number of device units, with the header's units per inch
// lowered to match, so it keeps its physical size.
#pragma once

#include "platform/metafile.h"

#include <cstdint>
#include <string>

class TWmfCanvas : public TMetafileCanvas {
public:
    explicit TWmfCanvas(TMetafile& target);
    ~TWmfCanvas() override;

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
    void EmitRectangle(const TRect& r) override;
    void EmitRoundRect(const TRect& r, int cornerWidth, int cornerHeight) override;
    void EmitEllipse(const TRect& r) override;
    void EmitArc(const TRect& box, TPoint start, TPoint end) override;
    void EmitPie(const TRect& box, TPoint start, TPoint end) override;
    void EmitSetPixel(TPoint p, TColor rgb) override;
    void EmitText(TPoint p, const UnicodeString& text, const std::vector<int>& advances, const TRect* clip,
                  const TMetaFont& font, const TRect& bounds) override;
    std::string Assemble(int objectTableSize) override;

private:
    void EmitPoints(std::uint16_t function, const std::vector<TPoint>& points);

    // Device units to the file's units: every coordinate divided by the factor, rounded.
    int ToFile(int v) const;
    TPoint ToFile(TPoint p) const;
    TRect ToFile(const TRect& r) const;
    // A size (pen width, font height, corner): divided and rounded, kept from vanishing.
    int SizeToFile(int v) const;

    int width_;
    int height_;
    int unitsPerFileUnit_ = 1; // device units in one unit of the file
    int unitsPerInch_ = 96;    // of the file's units, as the placeable header holds it
    double halfInverse_ = 0.5; // 1 / (2 × units per file unit)
};

// The whole factor by which a picture of the device size (units at 96 per inch)
// is divided so that its extent fits 16-bit coordinates, and the units per inch
// the placeable header then holds: 1 and 96 for a picture that fits; else the
// smallest factor that fits among those that divide 96, so that the picture
// keeps its physical size exactly.
struct TWmfScale {
    int Factor = 1;
    int UnitsPerInch = 96;
};
TWmfScale WmfScaleFor(int width, int height);
