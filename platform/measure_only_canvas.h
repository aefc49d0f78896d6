// Base of canvases that only measure text: every drawing call does nothing, so
// a layout pass can run the drawing code for its sizes without a device.
#pragma once

#include "platform/canvas.h"

#include <vector>

class TMeasureOnlyCanvas : public TCanvas {
public:
    void Polyline(const std::vector<TPoint>&) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void Rectangle(int, int, int, int) override {}
    void RoundRect(int, int, int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    void Pie(int, int, int, int, int, int, int, int) override {}
    void FillRect(const TRect&) override {}
    void FrameRect(const TRect&) override {}
    void DrawFocusRect(const TRect&) override {}
    void SetPixel(int, int, TColor) override {}
    void TextOut(int, int, const UnicodeString&) override {}
    void TextRect(const TRect&, int, int, const UnicodeString&) override {}
    void SetClipRect(const TRect&) override {}
    void ClearClip() override {}

protected:
    void TextRun(int, int, const UnicodeString&, const TRect*) override {}
    void DrawLine(TPoint, TPoint) override {}
};
