#include "core/line_shapes.h"

#include "core/draw_mode.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void Segment(TCanvas& canvas, long long xa, long long ya, long long xb, long long yb)
{
    canvas.MoveTo(ClampInt(xa), ClampInt(ya));
    canvas.LineTo(ClampInt(xb), ClampInt(yb));
}

// A width of 0 (which scaling reaches) would stall the patterns: it draws as 1,
// and the canvas's own width is given back when the routine ends.
class ThinPenAsOne {
public:
    explicit ThinPenAsOne(TCanvas& canvas) : canvas_(canvas), saved_(canvas.Pen.Width)
    {
        if (canvas_.Pen.Width < 1) canvas_.Pen.Width = 1;
    }
    ~ThinPenAsOne() { canvas_.Pen.Width = saved_; }
    ThinPenAsOne(const ThinPenAsOne&) = delete;
    ThinPenAsOne& operator=(const ThinPenAsOne&) = delete;
    int Width() const { return canvas_.Pen.Width; }
    void SetWidth(int w) { canvas_.Pen.Width = w; }

private:
    TCanvas& canvas_;
    int saved_;
};

// Dashes along one row from x1 while they start at or before x2.
void DottedRow(TCanvas& canvas, double x1, double x2, int y, int p, double gap)
{
    long long x = TruncateToInt(x1);
    const double last = std::min(x2, static_cast<double>(INT_MAX));
    while (static_cast<double>(x) <= last) {
        Segment(canvas, x, y, x + p, y);
        long long next = TruncateToInt(static_cast<double>(x) + p + gap);
        x = std::max(next, x + 1);
    }
}

// Dashes down one column from y1 while they start at or before y2.
void DottedColumn(TCanvas& canvas, int y1, int y2, int x, int p, int gap)
{
    const long long step = std::max<long long>(1, static_cast<long long>(p) + gap);
    for (long long y = y1; y <= y2; y += step) Segment(canvas, x, y, x, y + p);
}

} // namespace

void DrawWavyLine(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    if (x1 >= x2) return;
    ThinPenAsOne pen(canvas);
    const long long p = pen.Width();
    const long long half = 6 * p; // one crest or one trough
    long long x = static_cast<long long>(x1) + 3;
    Segment(canvas, x1, y1, x, y1);
    while (x2 - x > half + 1) {
        Segment(canvas, x, y1, x + 3 * p, y1 - 2 * p);
        Segment(canvas, x + 3 * p, y1 - 2 * p, x + half, y1);
        x += half;
        if (x2 - x <= half + 1) break;
        Segment(canvas, x, y1, x + 3 * p, y1 + 2 * p);
        Segment(canvas, x + 3 * p, y1 + 2 * p, x + half, y1);
        x += half;
    }
    Segment(canvas, x, y1, x2, y2);
}

void DrawDottedHLine(TCanvas& canvas, double x1, double x2, double y, double gap)
{
    ThinPenAsOne pen(canvas);
    const int p = pen.Width();
    if (p == 1) {
        DottedRow(canvas, x1, x2, TruncateToInt(y), p, gap);
        return;
    }
    const int y0 = TruncateToInt(y - p / 2);
    pen.SetWidth(1);
    for (int i = 0; i < p; ++i) DottedRow(canvas, x1, x2, y0 + i, p, gap);
}

void DrawDottedVLine(TCanvas& canvas, int y1, int y2, int x, int gap)
{
    ThinPenAsOne pen(canvas);
    const int p = pen.Width();
    if (p == 1) {
        DottedColumn(canvas, y1, y2, x, p, gap);
        return;
    }
    const int x0 = x - p / 2;
    pen.SetWidth(1);
    for (int i = 0; i < p; ++i) DottedColumn(canvas, y1, y2, x0 + i, p, gap);
}

void DrawFocusFrame(TCanvas& canvas, const TPosition2D& a, const TPosition2D& b)
{
    canvas.Brush.Color = clWhite;
    const TRect r(TruncateToInt(std::min(a.x, b.x)), TruncateToInt(std::min(a.y, b.y)),
                  TruncateToInt(std::max(a.x, b.x)), TruncateToInt(std::max(a.y, b.y)));
    canvas.DrawFocusRect(r);
}

void DrawTriangle(TCanvas& canvas, double x1, double y1, double x2, double y2, double x3, double y3)
{
    canvas.Polygon({{TruncateToInt(x1), TruncateToInt(y1)},
                    {TruncateToInt(x2), TruncateToInt(y2)},
                    {TruncateToInt(x3), TruncateToInt(y3)}});
}

void DrawPolygon(const std::vector<TPosition2D>& points, const TPertDrawMode& drawMode)
{
    if (!drawMode.Canvas || points.empty()) return;
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const TPosition2D& p : points) device.push_back({TruncateToInt(p.x), TruncateToInt(p.y)});
    drawMode.Canvas->Polygon(device);
}

void DrawSelectionFrame(const TPosition2D& a, const TPosition2D& b, const TPertDrawMode& drawMode)
{
    if (!drawMode.Canvas) return;
    TPosition2D c1(std::min(a.x, b.x), std::min(a.y, b.y));
    TPosition2D c2(std::max(a.x, b.x), std::max(a.y, b.y));
    drawMode.LogicalToDevice(c1.x, c1.y);
    drawMode.LogicalToDevice(c2.x, c2.y);
    DrawFocusFrame(*drawMode.Canvas, c1, c2);
}
