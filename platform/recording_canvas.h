// A canvas that keeps every call with its arguments, for tests: a test asserts
// what was drawn, where and in which pen, brush and font.
// Text is measured by a fixed rule: the line height is the font's pixel height,
// a character below U+0080 is half as wide as that, any other character as wide.
#pragma once

#include "platform/canvas.h"

#include <string>
#include <vector>

struct TCanvasCall {
    std::string Op;        // "LineTo", "Rectangle", "TextOut", "DrawText", ...
    std::vector<int> Args; // coordinates as passed, in logical units
    UnicodeString Text;
    unsigned Flags = 0;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor BkColor = clWhite;
    int BkMode = TRANSPARENT;
};

class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasCall> Calls;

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
    int DrawText(const UnicodeString& text, TRect& r, unsigned flags) override;
    TSize TextExtent(const UnicodeString& text) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;

    // The calls of one operation, in order.
    std::vector<const TCanvasCall*> Find(const std::string& op) const;
    void Clear() { Calls.clear(); }

protected:
    void TextRun(int x, int y, const UnicodeString& text, const TRect* clip) override;
    void DrawLine(TPoint a, TPoint b) override;

private:
    TCanvasCall& Record(const std::string& op, std::vector<int> args);
};
