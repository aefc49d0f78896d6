/*
 * Turns drawing calls into a list of records instead of pixels. The drawing, text and clip methods
 * pack their coordinates into a flat list of ints and pass it to Record, which adds the canvas
 * state of that moment and appends the result to Calls. Text methods fill in their text afterwards
 * through the reference Record returns. Find later picks records out of Calls by operation name.
 */
#include "platform/recording_canvas.h"
#include "platform/saturate.h"

#include <cstdlib>

// The pen, brush, font and background are copied, so changing them later leaves earlier records as
// they were. The returned reference points into Calls and may dangle after the next Record, so use
// it at once.
TCanvasCall& TRecordingCanvas::Record(const std::string& op, std::vector<int> args)
{
    TCanvasCall call;
    call.Op = op;
    call.Args = std::move(args);
    call.Pen = Pen;
    call.Brush = Brush;
    call.Font = Font;
    call.BkColor = GetBkColor();
    call.BkMode = GetBkMode();
    Calls.push_back(std::move(call));
    return Calls.back();
}

// Points become x, y pairs in order: (1,2), (3,4) gives 1, 2, 3, 4.
static std::vector<int> Flatten(const std::vector<TPoint>& points)
{
    std::vector<int> args;
    for (const TPoint& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    return args;
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& points) { Record("Polyline", Flatten(points)); }
void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) { Record("Polygon", Flatten(points)); }
void TRecordingCanvas::Rectangle(int l, int t, int r, int b) { Record("Rectangle", {l, t, r, b}); }
void TRecordingCanvas::RoundRect(int l, int t, int r, int b, int rx, int ry)
{
    Record("RoundRect", {l, t, r, b, rx, ry});
}
void TRecordingCanvas::Ellipse(int l, int t, int r, int b) { Record("Ellipse", {l, t, r, b}); }
void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
}
void TRecordingCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Pie", {x1, y1, x2, y2, x3, y3, x4, y4});
}
void TRecordingCanvas::FillRect(const TRect& r) { Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom}); }
void TRecordingCanvas::FrameRect(const TRect& r) { Record("FrameRect", {r.Left, r.Top, r.Right, r.Bottom}); }
void TRecordingCanvas::DrawFocusRect(const TRect& r) { Record("DrawFocusRect", {r.Left, r.Top, r.Right, r.Bottom}); }
void TRecordingCanvas::SetPixel(int x, int y, TColor c) { Record("SetPixel", {x, y, c}); }
// Lines are stored under "LineTo", so a search for "DrawLine" finds nothing.
void TRecordingCanvas::DrawLine(TPoint a, TPoint b) { Record("LineTo", {a.x, a.y, b.x, b.y}); }

void TRecordingCanvas::TextOut(int x, int y, const UnicodeString& text) { Record("TextOut", {x, y}).Text = text; }

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text)
{
    Record("TextRect", {r.Left, r.Top, r.Right, r.Bottom, x, y}).Text = text;
}

int TRecordingCanvas::DrawText(const UnicodeString& text, TRect& r, unsigned flags)
{
    // Recorded before the base class runs, because r is passed on by reference and may be changed
    // there; Args keep the rectangle as the caller gave it.
    TCanvasCall& call = Record("DrawText", {r.Left, r.Top, r.Right, r.Bottom});
    call.Text = text;
    call.Flags = flags;
    return TCanvas::DrawText(text, r, flags);
}

// The lines of a DrawText are part of its call; they are not recorded again.
void TRecordingCanvas::TextRun(int, int, const UnicodeString&, const TRect*) {}

TSize TRecordingCanvas::TextExtent(const UnicodeString& text)
{
    const int h = SaturatedAbs(Font.Height());
    std::int64_t w = 0;
    // The sum is kept in 64 bits and saturated at the end. With a height of -15, h is 15, an ASCII
    // letter adds 7 and any other UTF-16 unit 15, so a surrogate pair adds 30.
    for (char16_t c : text) w += c < 0x80 ? h / 2 : h;
    return {SaturateToInt(w), h};
}

void TRecordingCanvas::SetClipRect(const TRect& r) { Record("SetClipRect", {r.Left, r.Top, r.Right, r.Bottom}); }
void TRecordingCanvas::ClearClip() { Record("ClearClip", {}); }

// The pointers lead into Calls itself: recording another call or clearing the list can invalidate
// them.
std::vector<const TCanvasCall*> TRecordingCanvas::Find(const std::string& op) const
{
    std::vector<const TCanvasCall*> found;
    for (const TCanvasCall& c : Calls)
        if (c.Op == op) found.push_back(&c);
    return found;
}
