// The test picture every output is checked with, drawn with the ordinary canvas
// calls, and the places a reader of the output probes.
#pragma once

#include "platform/canvas.h"

#include <string>

namespace sample {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Probe points and the colours expected there.
constexpr TColor kFillColor = RGBColor(0, 160, 255); // filled rectangle
constexpr TPoint kInFill{60, 60};
constexpr TColor kLineColor = RGBColor(220, 0, 0); // thick red line along y = 150
constexpr TPoint kOnLine{200, 150};
constexpr TColor kEllipseColor = RGBColor(0, 150, 0); // filled ellipse around (320, 70)
constexpr TPoint kInEllipse{320, 70};
constexpr TPoint kBackground{200, 280};
// Inside the clip rectangle's shape, but cut away by the clip.
constexpr TPoint kClippedAway{300, 265};
constexpr TPoint kClipKept{250, 265};
// The drawing's extent: a frame around the whole picture (readers that fit the
// drawing to their image then keep its scale).
constexpr TRect kFrame(0, 0, kWidth, kHeight);

inline const char16_t* kSongText = u"工作一";
inline const char16_t* kArialText = u"Work A";

inline void Draw(TCanvas& c)
{
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Brush.Style = bsClear;
    c.Rectangle(kFrame);

    c.Brush.Style = bsSolid;
    c.Brush.Color = kFillColor;
    c.Pen.Color = clNavy;
    c.Rectangle(20, 20, 120, 100);

    c.Brush.Color = kEllipseColor;
    c.Pen.Color = clBlack;
    c.Ellipse(280, 40, 360, 100);

    c.Pen.Color = kLineColor;
    c.Pen.Width = 3;
    c.MoveTo(20, 150);
    c.LineTo(380, 150);

    c.Pen.Width = 1;
    c.Pen.Color = clGreen;
    c.Polyline({{20, 200}, {80, 170}, {140, 200}, {200, 170}});
    c.Brush.Color = clYellow;
    c.Polygon({{220, 200}, {260, 170}, {300, 200}});
    c.Pen.Color = clPurple;
    c.Brush.Style = bsClear;
    c.RoundRect(140, 20, 240, 80, 20, 20);
    c.Arc(20, 220, 80, 260, 80, 240, 20, 240);
    c.Brush.Style = bsSolid;
    c.Brush.Color = clSilver;
    c.Pie(100, 220, 160, 260, 160, 240, 130, 220);

    c.Brush.Style = bsClear;
    c.Font.Name = u"宋体";
    c.Font.SetSize(12);
    c.Font.Color = clBlack;
    c.TextOut(150, 100, kSongText);
    c.Font.Name = u"Arial";
    c.Font.SetSize(10);
    c.Font.Color = clBlue;
    c.TextOut(30, 110, kArialText);

    // A filled rectangle cut by a clip rectangle.
    c.SetClipRect(TRect(200, 250, 280, 290));
    c.Brush.Style = bsSolid;
    c.Brush.Color = clRed;
    c.Pen.Color = clRed;
    c.Rectangle(220, 255, 340, 285);
    c.ClearClip();
}

} // namespace sample
