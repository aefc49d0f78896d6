#include "core/line_shapes.h"

#include "core/draw_mode.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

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

using TLines = std::vector<std::pair<TPoint, TPoint>>;

// What of the canvas can show, in logical units, widened so that neither the
// rounding of the mapping nor the caps of a pen of the given width hide a
// pixel that would be drawn. Dashes wholly outside are left out: a long dotted
// line across a scrolled chart draws only what is seen, pixel for pixel the same.
struct TShownPart {
    bool known = false;
    long long left = 0, top = 0, right = 0, bottom = 0;

    bool HoldsRow(long long y) const { return !known || (y >= top && y <= bottom); }
    bool HoldsColumn(long long x) const { return !known || (x >= left && x <= right); }
    bool HoldsDash(long long a, long long b) const { return !known || (b >= left && a <= right); }
    bool HoldsDashDown(long long a, long long b) const { return !known || (b >= top && a <= bottom); }
};

TShownPart ShownPart(const TCanvas& canvas, int penWidth)
{
    TShownPart shown;
    TRect visible;
    if (!canvas.GetVisibleBounds(visible)) return shown;
    // Device pixels per logical unit, each way.
    TPoint o(0, 0), u(1 << 16, 1 << 16);
    canvas.LPtoDP(o);
    canvas.LPtoDP(u);
    const double px = std::fabs(static_cast<double>(u.x) - o.x) / 65536.0;
    const double py = std::fabs(static_cast<double>(u.y) - o.y) / 65536.0;
    if (!(px > 0) || !(py > 0)) return shown;
    const long long mx = penWidth + 2 + static_cast<long long>(std::ceil(4.0 / px));
    const long long my = penWidth + 2 + static_cast<long long>(std::ceil(4.0 / py));
    shown.known = true;
    shown.left = visible.Left - mx;
    shown.right = static_cast<long long>(visible.Right) + mx;
    shown.top = visible.Top - my;
    shown.bottom = static_cast<long long>(visible.Bottom) + my;
    return shown;
}

void AddLine(TLines& lines, long long xa, long long ya, long long xb, long long yb)
{
    lines.push_back({TPoint(ClampInt(xa), ClampInt(ya)), TPoint(ClampInt(xb), ClampInt(yb))});
}

// Dashes along one row from x1 while they start at or before x2; those that
// can show are added to the lines. Gives the start of the last dash, or false
// when there is none.
// Dashes that stand a fixed step apart: one dash, repeated.
struct TRepeatedDash {
    TLines unit;
    int step = 0;
    int count = 0;
};

bool DottedRow(const TShownPart& shown, double x1, double x2, int y, int p, double gap, TLines& lines,
               long long& lastStart, TRepeatedDash* repeated = nullptr)
{
    long long x = TruncateToInt(x1);
    const double last = std::min(x2, static_cast<double>(INT_MAX));
    if (static_cast<double>(x) > last) return false;
    const bool row = shown.HoldsRow(y);
    if (gap == std::floor(gap) && std::fabs(gap) < INT_MAX) {
        // A whole gap: the dashes stand a fixed step apart, and those before the
        // shown part are stepped over at once.
        const long long step = std::max(static_cast<long long>(p) + static_cast<long long>(gap), 1LL);
        const long long count =
            static_cast<long long>(std::floor((last - static_cast<double>(x)) / static_cast<double>(step)));
        lastStart = x + count * step;
        if (!row) return true;
        long long k = 0;
        if (shown.known && x + p < shown.left) k = std::min(count + 1, (shown.left - p - x + step - 1) / step);
        if (repeated) {
            // The loop below stops at the first dash right of what shows.
            long long end = count;
            if (shown.known) end = shown.right < x ? -1 : std::min(count, (shown.right - x) / step);
            const long long first = x + k * step;
            if (end >= k && step <= INT_MAX && end - k < INT_MAX && first >= INT_MIN && x + end * step + p <= INT_MAX) {
                repeated->unit.clear();
                AddLine(repeated->unit, first, y, first + p, y);
                repeated->step = static_cast<int>(step);
                repeated->count = static_cast<int>(end - k + 1);
                return true;
            }
        }
        for (; k <= count; ++k) {
            const long long d = x + k * step;
            if (shown.known && d > shown.right) break;
            AddLine(lines, d, y, d + p, y);
        }
        return true;
    }
    while (static_cast<double>(x) <= last) {
        if (row && shown.HoldsDash(x, x + p)) AddLine(lines, x, y, x + p, y);
        lastStart = x;
        const long long next = TruncateToInt(static_cast<double>(x) + p + gap);
        x = std::max(next, x + 1);
    }
    return true;
}

// Dashes down one column from y1 while they start at or before y2.
bool DottedColumn(const TShownPart& shown, int y1, int y2, int x, int p, int gap, TLines& lines, long long& lastStart)
{
    if (y1 > y2) return false;
    const long long step = std::max<long long>(1, static_cast<long long>(p) + gap);
    const long long count = (static_cast<long long>(y2) - y1) / step;
    lastStart = y1 + count * step;
    if (!shown.HoldsColumn(x)) return true;
    long long k = 0;
    if (shown.known && static_cast<long long>(y1) + p < shown.top)
        k = std::min(count + 1, (shown.top - p - y1 + step - 1) / step);
    for (; k <= count; ++k) {
        const long long d = y1 + k * step;
        if (shown.known && d > shown.bottom) break;
        AddLine(lines, x, d, x, d + p);
    }
    return true;
}

// A wide dotted line is p one-pixel rows (columns) of dashes p long: each dash
// a p by p square. Where one logical unit is one device pixel each way and the
// pen is plain (solid, copying), the square filled in the pen's colour sets
// exactly the pixels of its p rows, so a dash costs one fill instead of p
// lines: the printer's and the pictures' wide pens give thousands of dashes.
// Other mappings (rows a zoom spreads apart or merges) and pens (dotted
// patterns, raster modes) keep the row by row drawing.
bool SquareDashesFill(const TCanvas& canvas)
{
    if (canvas.Pen.Style != psSolid || canvas.Pen.Mode != pmCopy) return false;
    TPoint o(0, 0), u(1 << 16, 1 << 16);
    canvas.LPtoDP(o);
    canvas.LPtoDP(u);
    return u.x - o.x == (1 << 16) && u.y - o.y == (1 << 16);
}

// Each line from a dash's first row (column) becomes the square of p units
// below (to the right of) its start, filled in the pen's colour.
void FillSquares(TCanvas& canvas, const TLines& lines, int p)
{
    if (lines.empty()) return;
    std::vector<TRect> squares;
    squares.reserve(lines.size());
    for (const auto& [a, b] : lines) {
        squares.emplace_back(a.x, a.y, a.x == b.x ? ClampInt(static_cast<long long>(a.x) + p) : b.x,
                             a.y == b.y ? ClampInt(static_cast<long long>(a.y) + p) : b.y);
    }
    const TBrush saved = canvas.Brush;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Brush.Style = bsSolid;
    canvas.FillRects(squares);
    canvas.Brush = saved;
}

// The strokes of a wave, kept from one wave to the next: a repaint draws
// thousands of float lines and need not allocate their strokes for each.
struct TWaveStrokes {
    TLines head, unit, tail;
};

TWaveStrokes& WaveStrokes()
{
    thread_local TWaveStrokes strokes;
    strokes.head.clear();
    strokes.unit.clear();
    strokes.tail.clear();
    return strokes;
}

} // namespace

TWavePeriods WholeWavePeriods(int x1, int x2, int penWidth)
{
    // A period runs both its halves while more than one period and a unit
    // remain to the end.
    const long long period = 12LL * std::max(1, penWidth);
    const long long first = static_cast<long long>(x1) + 3;
    const long long runs = static_cast<long long>(x2) - first - period - 1;
    return {first, runs > 0 ? (runs + period - 1) / period : 0};
}

void DrawWavyLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TPeriodsOver over)
{
    if (x1 >= x2) return;
    ThinPenAsOne pen(canvas);
    const long long p = pen.Width();
    // A wave across a wide chart is drawn where it can show: strokes wholly
    // outside are left out and whole periods before the shown part are stepped
    // over in the same phase, pixel for pixel the same as the whole wave.
    const TShownPart shown = ShownPart(canvas, pen.Width());
    const bool rows = shown.known ? std::max<long long>(y1 + 2 * p, y2) >= shown.top &&
                                        std::min<long long>(y1 - 2 * p, y2) <= shown.bottom
                                  : true;
    // The strokes before the whole periods that repeat (head), one such period
    // (unit) and those after them (tail).
    TWaveStrokes& strokes = WaveStrokes();
    TLines& head = strokes.head;
    TLines& unit = strokes.unit;
    TLines& tail = strokes.tail;
    TLines* lines = &head;
    auto stroke = [&](long long xa, long long ya, long long xb, long long yb) {
        if (rows && shown.HoldsDash(std::min(xa, xb), std::max(xa, xb))) AddLine(*lines, xa, ya, xb, yb);
    };
    const long long half = 6 * p; // one crest or one trough
    long long x = static_cast<long long>(x1) + 3;
    stroke(x1, y1, x, y1);
    if (shown.known && x < shown.left) {
        const long long skip = (std::min<long long>(shown.left, x2) - x) / (2 * half) - 1;
        if (skip > 0) x += skip * 2 * half;
    }
    long long copies = 0;
    long long unitStart = 0;
    // Whole periods from x on that run both their halves and keep all four
    // strokes are one period moved along: handed on as copies of it.
    auto repeatedPeriods = [&]() -> long long {
        const long long period = 2 * half;
        const long long runs = x2 - x - period - 1; // both halves run while positive
        if (!rows || runs <= 0 || period > INT_MAX || y1 - 2 * p < INT_MIN || y1 + 2 * p > INT_MAX) return 0;
        long long n = (runs + period - 1) / period;
        if (shown.known) {
            if (x + 3 * p < shown.left) return 0;
            const long long room = shown.right - x - half - 3 * p; // the last stroke still starts inside
            if (room < 0) return 0;
            n = std::min(n, room / period + 1);
        }
        return std::min<long long>(n, INT_MAX);
    };
    while (x2 - x > half + 1) {
        if (shown.known && x > shown.right) break;
        if (lines == &head) {
            copies = repeatedPeriods();
            if (copies >= 2) {
                lines = &unit;
                unitStart = x;
                stroke(x, y1, x + 3 * p, y1 - 2 * p);
                stroke(x + 3 * p, y1 - 2 * p, x + half, y1);
                stroke(x + half, y1, x + half + 3 * p, y1 + 2 * p);
                stroke(x + half + 3 * p, y1 + 2 * p, x + 2 * half, y1);
                x += copies * 2 * half;
                lines = &tail;
                continue;
            }
            copies = 0;
        }
        stroke(x, y1, x + 3 * p, y1 - 2 * p);
        stroke(x + 3 * p, y1 - 2 * p, x + half, y1);
        x += half;
        if (x2 - x <= half + 1) break;
        stroke(x, y1, x + 3 * p, y1 + 2 * p);
        stroke(x + 3 * p, y1 + 2 * p, x + half, y1);
        x += half;
    }
    stroke(x, y1, x2, y2);
    if (copies > 0) {
        // The copies painted over later are left out: those before them go
        // with the head, those after them with the tail.
        const long long period = 2 * half;
        const long long skipFirst = std::max<long long>(0, over.from - unitStart + period - 1) / period;
        const long long skipLast = std::min(copies - 1, over.to >= unitStart ? (over.to - unitStart) / period : -1);
        // The strokes of one wave set the same pixels in any order.
        if (skipFirst > skipLast || unitStart + copies * period > INT_MAX) {
            canvas.LineSegmentsRepeated(head, unit, static_cast<int>(period), static_cast<int>(copies), tail);
        } else {
            const long long after = copies - skipLast - 1;
            if (skipFirst > 0)
                canvas.LineSegmentsRepeated(head, unit, static_cast<int>(period), static_cast<int>(skipFirst),
                                            after > 0 ? TLines{} : tail);
            const long long shift = (skipLast + 1) * period;
            for (auto& [a, b] : unit) {
                a.x = ClampInt(a.x + shift);
                b.x = ClampInt(b.x + shift);
            }
            if (after > 0 || skipFirst == 0)
                canvas.LineSegmentsRepeated(skipFirst > 0 ? TLines{} : head, unit, static_cast<int>(period),
                                            static_cast<int>(after), tail);
        }
    } else {
        canvas.LineSegments(head);
    }
    // The pen ends at the wave's end, shown or not.
    canvas.MoveTo(x2, y2);
}

void DrawDottedHLine(TCanvas& canvas, double x1, double x2, double y, double gap)
{
    ThinPenAsOne pen(canvas);
    const int p = pen.Width();
    TShownPart shown = ShownPart(canvas, 1);
    TLines lines;
    long long lastStart = 0;
    int lastRow = 0;
    bool any = false;
    TRepeatedDash repeated;
    if (p == 1) {
        lastRow = TruncateToInt(y);
        any = DottedRow(shown, x1, x2, lastRow, p, gap, lines, lastStart, &repeated);
    } else if (SquareDashesFill(canvas)) {
        const int y0 = TruncateToInt(y - p / 2);
        // The row of the first dash stands for all p rows of the square.
        if (shown.known) shown.top -= p - 1;
        lastRow = y0 + p - 1;
        any = DottedRow(shown, x1, x2, y0, p, gap, lines, lastStart);
        FillSquares(canvas, lines, p);
        lines.clear();
    } else {
        const int y0 = TruncateToInt(y - p / 2);
        pen.SetWidth(1);
        for (int i = 0; i < p; ++i) {
            lastRow = y0 + i;
            any = DottedRow(shown, x1, x2, lastRow, p, gap, lines, lastStart);
        }
    }
    if (repeated.count > 0) canvas.LineSegmentsRepeated({}, repeated.unit, repeated.step, repeated.count, {});
    else canvas.LineSegments(lines);
    // The pen ends where the last dash ends, shown or not.
    if (any) canvas.MoveTo(ClampInt(lastStart + p), lastRow);
}

void DrawDottedVLine(TCanvas& canvas, int y1, int y2, int x, int gap)
{
    ThinPenAsOne pen(canvas);
    const int p = pen.Width();
    TShownPart shown = ShownPart(canvas, 1);
    TLines lines;
    long long lastStart = 0;
    int lastColumn = 0;
    bool any = false;
    if (p == 1) {
        lastColumn = x;
        any = DottedColumn(shown, y1, y2, x, p, gap, lines, lastStart);
    } else if (SquareDashesFill(canvas)) {
        const int x0 = x - p / 2;
        // The column of the first dash stands for all p columns of the square.
        if (shown.known) shown.left -= p - 1;
        lastColumn = x0 + p - 1;
        any = DottedColumn(shown, y1, y2, x0, p, gap, lines, lastStart);
        FillSquares(canvas, lines, p);
        lines.clear();
    } else {
        const int x0 = x - p / 2;
        pen.SetWidth(1);
        for (int i = 0; i < p; ++i) {
            lastColumn = x0 + i;
            any = DottedColumn(shown, y1, y2, lastColumn, p, gap, lines, lastStart);
        }
    }
    canvas.LineSegments(lines);
    if (any) canvas.MoveTo(lastColumn, ClampInt(lastStart + p));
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
