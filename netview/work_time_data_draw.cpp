// Measuring, hit-testing and drawing of a work's time parameters on a canvas.
#include "model/work_time_data.h"

#include "core/draw_mode.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>

// The geometry of one label, shared by measuring, hit-testing and drawing. Measure builds it anew
// on each call and nothing is cached, so a change of font, caption, span or scale takes effect at
// the next call.
struct TWorkTimeData::Layout {
    double es = 0, ls = 0, ef = 0, lf = 0, tf = 0, ff = 0; // caption widths, 0 when hidden
    double a1 = 0, a2 = 0, a3 = 0;                         // column widths
    double textWidth = 0, textHeight = 0;
    double width = 0, height = 0;
    // The outer left edge including the gaps, and the y of the line between the two rows.
    double left = 0, middle = 0;
    // The horizontal and vertical scale, used both as the gap between parts and as the thickness
    // of the ruled lines.
    double g = 1, h = 1;
};

// ---- measuring ----

TWorkTimeData::Layout TWorkTimeData::Measure(TPertDrawMode& dm) const
{
    // The canvas must exist. The label font stays selected on it afterwards, and Draw relies on
    // that, since it sets no font itself.
    TCanvas& canvas = *dm.Canvas;
    const TTimeLabelTexts& t = texts_.Get();
    canvas.Font = t.font.GetFont();
    Layout k;
    auto width = [&](std::uint8_t shown, TTimeLabelTexts::Caption which) {
        return shown ? static_cast<double>(canvas.TextWidth(t.captions[which])) : 0.0;
    };
    k.es = width(showES, TTimeLabelTexts::ES);
    k.ls = width(showLS, TTimeLabelTexts::LS);
    k.ef = width(showEF, TTimeLabelTexts::EF);
    k.lf = width(showLF, TTimeLabelTexts::LF);
    k.tf = width(showTF, TTimeLabelTexts::TF);
    k.ff = width(showFF, TTimeLabelTexts::FF);
    // ES stands above EF, LS above LF and TF above FF, so each column is as wide as the wider of
    // its two captions.
    k.a1 = std::max(k.es, k.ef);
    k.a2 = std::max(k.ls, k.lf);
    k.a3 = std::max(k.tf, k.ff);
    k.textWidth = k.a1 + k.a2 + k.a3;
    // Both row heights count even when ES and EF are hidden, so the label keeps two rows whatever
    // is shown.
    k.textHeight = static_cast<double>(canvas.TextHeight(t.captions[TTimeLabelTexts::ES])) +
                   static_cast<double>(canvas.TextHeight(t.captions[TTimeLabelTexts::EF]));
    k.g = dm.GetScaleX();
    k.h = dm.GetScaleY();
    // The rightmost shown column decides, even if a column before it is empty. With ES 30 wide, TF
    // 20 wide and g = 1, the text is 50 and the label 53.
    int gaps = 1;
    if (showLS || showLF) gaps = 2;
    if (showTF || showFF) gaps = 3;
    k.width = k.textWidth + gaps * k.g;
    k.height = k.textHeight + 2 * k.h;
    // Centred in the span and standing on bottom: a span of 80 from 100 puts a label 53 wide at
    // 113.5.
    k.left = spanLeft + (spanWidth - k.width) / 2;
    k.middle = bottom - k.height / 2;
    return k;
}

// Each of these getters repeats the full measurement and changes the canvas font; a caller needing
// several values pays for it each time.
double TWorkTimeData::GetTextWidth(TPertDrawMode& dm) const { return Measure(dm).textWidth; }
double TWorkTimeData::GetTextHeight(TPertDrawMode& dm) const { return Measure(dm).textHeight; }
double TWorkTimeData::GetWidth(TPertDrawMode& dm) const { return Measure(dm).width; }
double TWorkTimeData::GetHeight(TPertDrawMode& dm) const { return Measure(dm).height; }

TPoint TWorkTimeData::GetCenter(TPertDrawMode& dm) const
{
    const Layout k = Measure(dm);
    return {TruncateToInt(k.left + k.width / 2), TruncateToInt(bottom - k.height / 2)};
}

// Returns 1 for a hit and -1 for a miss. The target is the text block without its gaps, slightly
// smaller than the drawn label, and its edges count as inside.
int TWorkTimeData::HitTest(TPoint p, TPertDrawMode& dm) const
{
    // The rows first: they need the two line heights alone, and the mouse asks
    // all labels on every move, of which most lie above or below the point.
    {
        TCanvas& canvas = *dm.Canvas;
        const TTimeLabelTexts& t = texts_.Get();
        canvas.Font = t.font.GetFont();
        const double textHeight = static_cast<double>(canvas.TextHeight(t.captions[TTimeLabelTexts::ES])) +
                                  static_cast<double>(canvas.TextHeight(t.captions[TTimeLabelTexts::EF]));
        // Uses the same truncated limits as the full test below, so this shortcut rejects no point
        // that the full test would accept.
        if (p.y < TruncateToInt(bottom - textHeight) || p.y > TruncateToInt(bottom)) return -1;
    }
    const Layout k = Measure(dm);
    const double l = spanLeft + (spanWidth - k.textWidth) / 2;
    const int left = TruncateToInt(l);
    const int top = TruncateToInt(bottom - k.textHeight);
    const int right = TruncateToInt(l + k.textWidth);
    const int low = TruncateToInt(bottom);
    return (left <= p.x && p.x <= right && top <= p.y && p.y <= low) ? 1 : -1;
}

// Shifts the anchor by the difference of the two points and keeps the span's width, so the label
// stays centred in the moved span.
void TWorkTimeData::MoveByDrag(const TPosition2D& from, const TPosition2D& to)
{
    spanLeft += to.x - from.x;
    bottom += to.y - from.y;
}

// ---- drawing ----

void TWorkTimeData::Draw(TPertDrawMode& dm) const
{
    const Layout k = Measure(dm);
    TCanvas& c = *dm.Canvas;
    const UnicodeString* text = texts_.Get().captions;
    const double top = bottom - k.height;
    // This kind fills the background first; the clear pen keeps the rectangle from getting a
    // border.
    if (dm.OutputKind == 0) {
        c.Pen.Mode = pmCopy;
        c.Pen.Width = 1;
        c.Pen.Style = psClear;
        c.Pen.Color = lineColor;
        c.Brush.Style = bsSolid;
        c.Brush.Color = backColor;
        c.Rectangle(TruncateToInt(k.left), TruncateToInt(top), TruncateToInt(k.left + k.width), TruncateToInt(bottom));
    } else if (dm.OutputKind == 3) {
        double dx = spanLeft;
        double dy = bottom;
        dm.LogicalToDevice(dx, dy);
        // A context whose zoom nobody set (1.0) draws 1:1, as at 100.
        const double z = dm.Zoom == 1.0 ? 1.0 : dm.Zoom / 100.0;
        // The centring offset is scaled here because only the anchor went through LogicalToDevice:
        // at zoom 200, an offset of 13.5 becomes 27.
        const double x1 = dx + (spanWidth - k.width) / 2 * z;
        // The outline is an inverting focus frame: drawn twice, it is gone.
        const _box2d box = NormalizeRect(x1, dy - k.height * z, x1 + k.width * z, dy);
        c.Brush.Color = clWhite;
        c.DrawFocusRect(
            TRect(TruncateToInt(box.p1.x), TruncateToInt(box.p1.y), TruncateToInt(box.p2.x), TruncateToInt(box.p2.y)));
        // This kind shows the frame alone, without lines or captions.
        return;
    }
    c.Pen.Style = psSolid;
    c.Pen.Color = lineColor;
    // A horizontal line takes its thickness from the vertical scale, and the upright ones below
    // from the horizontal scale.
    c.Pen.Width = TruncateToInt(k.h);
    // Without the clear brush, each caption would paint its own background.
    c.Brush.Style = bsClear;
    c.MoveTo(TruncateToInt(k.left), TruncateToInt(k.middle));
    c.LineTo(TruncateToInt(k.left + k.width), TruncateToInt(k.middle));
    c.Pen.Width = TruncateToInt(k.g);

    const double lower = k.middle + k.h;
    if (showES) c.TextOut(TruncateToInt(k.left), TruncateToInt(top), text[TTimeLabelTexts::ES]);
    if (showEF) c.TextOut(TruncateToInt(k.left), TruncateToInt(lower), text[TTimeLabelTexts::EF]);

    const double x1 = k.left + k.a1;
    // A separator is drawn only when something is shown on both sides of it.
    if ((showLS || showLF || showTF || showFF) && (showES || showEF)) {
        c.MoveTo(TruncateToInt(x1), TruncateToInt(bottom));
        c.LineTo(TruncateToInt(x1), TruncateToInt(top));
    }
    if (showLS) c.TextOut(TruncateToInt(x1 + k.g), TruncateToInt(top), text[TTimeLabelTexts::LS]);
    if (showLF) c.TextOut(TruncateToInt(x1 + k.g), TruncateToInt(lower), text[TTimeLabelTexts::LF]);

    // With left = 100, a1 = 30, a2 = 25 and g = 1, the second column's text runs from 131 to 156,
    // this separator stands at 156 and the third column starts at 157.
    const double x2 = k.left + k.a1 + k.a2 + k.g;
    if ((showLS || showLF) && (showTF || showFF)) {
        c.MoveTo(TruncateToInt(x2), TruncateToInt(bottom));
        c.LineTo(TruncateToInt(x2), TruncateToInt(top));
    }
    // Both gaps are kept even when the second column is empty, which matches the three gaps
    // counted in Measure.
    const double x3 = k.left + k.a1 + k.a2 + 2 * k.g;
    if (showTF) c.TextOut(TruncateToInt(x3), TruncateToInt(top), text[TTimeLabelTexts::TF]);
    if (showFF) c.TextOut(TruncateToInt(x3), TruncateToInt(lower), text[TTimeLabelTexts::FF]);
}
