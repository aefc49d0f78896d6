// The special lines and small shapes of the charts: a wavy line, dotted lines
// that stay dotted at any pen width, the exclusive-or focus frame of drag and
// selection feedback, a filled triangle and a polygon through plan points.
// Every routine draws with the canvas's current pen and brush, holds no state,
// and hands the canvas device units truncated toward zero.
#pragma once

#include <vector>

class TCanvas;
class TPertDrawMode;
struct TPosition2D;

// A triangle wave of amplitude 2p and period 12p along y1 from x1 to x2 (p the
// pen width), after a straight lead of 3 units and before a straight tail to
// (x2, y2). Nothing when x1 is not less than x2. A pen width below 1 draws as 1.
// Whole periods run from the lead's end, x1 + 3; those whose start lies in
// [over.from, over.to] are left out: a wave drawn later paints them over.
struct TWavePeriods {
    long long first = 0; // the start of the first whole period
    long long count = 0; // how many whole periods, 12p apart
};
struct TPeriodsOver {
    long long from = 1, to = 0; // none
};
TWavePeriods WholeWavePeriods(int x1, int x2, int penWidth);
void DrawWavyLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TPeriodsOver over = {});

// Dashes p long that start p + gap apart (truncated), the last starting at or
// before the end; a pen wider than 1 becomes p one-pixel rows (columns) centred
// on the line, drawn as one filled square per dash where a logical unit is one
// pixel and the pen is solid and copying. The pen and brush are the same
// afterwards. A pen width below 1 draws as 1, and the dashes advance at least
// one unit whatever the gap.
void DrawDottedHLine(TCanvas& canvas, double x1, double x2, double y, double gap);
void DrawDottedVLine(TCanvas& canvas, int y1, int y2, int x, int gap);

// The exclusive-or dotted frame of the rectangle two corners span, in either
// order; drawing it again removes it. Leaves the brush colour white.
void DrawFocusFrame(TCanvas& canvas, const TPosition2D& a, const TPosition2D& b);

// A filled triangle through three corners.
void DrawTriangle(TCanvas& canvas, double x1, double y1, double x2, double y2, double x3, double y3);

// The closed, filled polygon through device points, on the context's canvas.
// An empty list draws nothing.
void DrawPolygon(const std::vector<TPosition2D>& points, const TPertDrawMode& drawMode);

// The focus frame of the rectangle two chart points span, converted to device
// units by the context, on its canvas.
void DrawSelectionFrame(const TPosition2D& a, const TPosition2D& b, const TPertDrawMode& drawMode);
