// Drawing one work, or one segment of a split work, as a bar of the Gantt
// chart: its shape by kind (rounded bar, square-ended segment, bracket of an
// expanded child plan, milestone diamond), the progress bar, the rest days cut
// out of it, the five texts around it and the focus frame of the current work.
// The bar's place comes from the one bar geometry (gantt_bars.cpp) that the hit
// tests use too.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "gantt/gantt.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "styles/pert_settings.h"

#include <cmath>

namespace {

TPoint Device(const TPosition2D& p, const TPertDrawMode& mode)
{
    double x = p.x, y = p.y;
    mode.ScalePoint(x, y);
    return {TruncateToInt(x), TruncateToInt(y)};
}

enum TBarTextPlace { kTextLeft = 0, kTextAbove = 1, kTextRight = 2, kTextBelow = 3, kTextInside = 4 };

const TShowDataList& TextList(const TGanttgraStyle& style, int place)
{
    switch (place) {
    case kTextLeft: return style.LeftTexts;
    case kTextAbove: return style.AboveTexts;
    case kTextRight: return style.RightTexts;
    case kTextBelow: return style.BelowTexts;
    default: return style.InsideTexts;
    }
}

// What one bar text routine needs: the text, its size in the row's bar-text
// font (already on the canvas), the box in device units and the chart's left edge.
struct TBarTextBox {
    UnicodeString text;
    double w = 0.0, hgt = 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double chartLeft = 0.0;
};

// The text of the place (the row's, or per segment from the level-0 style's
// list) with the canvas set up for it; false when there is nothing to draw.
bool PrepareBarText(const Tedge& work, const TGanttEdgeRow& row, int place, const TPosition2D& a, const TPosition2D& b,
                    const Tpertgra& plan, const TPertgraSet& settings, const TPertDrawMode& mode, TBarTextBox& box)
{
    if (!mode.Canvas) return false;
    box.text = row.GetBarText(place);
    if (work.GetShowPerSegment() != 0) {
        const TGanttgraStyle& style0 = work.GetBarStyle(settings, 0);
        box.text = work.GetBarListText(TextList(style0, place), nullptr, plan);
    }
    if (box.text.empty()) return false;
    TCanvas& canvas = *mode.Canvas;
    TZkFont font;
    row.ApplyTextFont(font, mode);
    canvas.Font.Assign(font.GetFont());
    const TSize extent = canvas.TextExtent(box.text);
    box.w = extent.cx;
    box.hgt = extent.cy;
    const TPoint p1 = Device(a, mode), p2 = Device(b, mode);
    box.x1 = p1.x;
    box.y1 = p1.y;
    box.x2 = p2.x;
    box.y2 = p2.y;
    box.chartLeft = plan.GetChartLeft() * mode.GetScaleX();
    return true;
}

void DrawOneLine(const TPertDrawMode& mode, const UnicodeString& text, const TRect& rect, int alignment, bool clip)
{
    mode.Canvas->Brush.Style = bsClear;
    DrawTextLines(*mode.Canvas, {ConvertToStdString(text)}, rect, 1.0, alignment, kLinesCentred, true, clip);
}

bool HasSideText(const TGanttEdgeRow& row)
{
    return !row.GetBarText(kTextLeft).empty() || !row.GetBarText(kTextRight).empty();
}

// The x of a text centred over the bar, held at the chart's left edge; the
// alignment becomes left when held.
double CentredX(const TBarTextBox& box, int& alignment)
{
    double x = (box.x1 + box.x2) / 2 - box.w / 2;
    alignment = 1;
    if (x < box.chartLeft) {
        x = box.chartLeft;
        alignment = 0;
    }
    return x;
}

} // namespace

void Tedge::SetBarPenAndBrush(const Tpertgra& plan, const TGanttgraStyle& style, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const TPenStyle penStyle = static_cast<TPenStyle>(style.PenStyle);
    canvas.Pen.Width = penStyle == psSolid ? TruncateToInt(mode.GetScaleX() * 1.0) : 1;
    canvas.Pen.Style = penStyle;
    canvas.Pen.Mode = pmCopy;
    const TColor color = mode.IsPrinting() ? style.PrintColor : style.Color;
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Brush.Style = static_cast<TBrushStyle>(style.FillStyle);
    canvas.SetBkColor(plan.GetBackgroundColor(mode.OutputKind));
}

void Tedge::DrawBarBody(const TPoint& a, const TPoint& b, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    if (GetNextSegment() || IsLaterSegment()) {
        mode.Canvas->Rectangle(a.x, a.y, b.x, b.y);
        return;
    }
    const int r = TruncateToInt(0.625 * (b.y - a.y));
    mode.Canvas->RoundRect(a.x, a.y, b.x, b.y, r, r);
}

void Tedge::DrawSummaryBar(const TPoint& a, const TPoint& b, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    const int h = b.y - a.y;
    mode.Canvas->Polygon(
        {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {b.x - h / 2, b.y - h / 2}, {a.x + h / 2, b.y - h / 2}, {a.x, b.y}});
}

void Tedge::DrawMilestoneDiamond(const TPoint& a, const TPoint& b, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    const int h = b.y - a.y;
    const int l = a.x - h / 2, r = b.x + h / 2;
    const int c = (l + r) / 2, m = (a.y + b.y) / 2;
    mode.Canvas->Polygon({{c, a.y}, {r, m}, {c, b.y}, {l, m}});
}

double Tedge::GetProgressX(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft) const
{
    const Tworkdata* data = GetWorkdata();
    const double p = data ? data->GetProgressPoint() : GetStart();
    const TPrjCalendar calendar = plan.GetCalendar();
    double t = 0.0;
    const Tpertgra* childPlan = row.GetParentWork() ? row.GetParentWork()->GetSubNetwork() : nullptr;
    if (childPlan) {
        // A child work's point is a working-day offset of its own plan: dated
        // there, as the bar's end is, and placed by its calendar days in this plan.
        t = calendar.GetDayOffset(childPlan->GetCalendar().OffsetToSeconds(p, TPrjCalendar::ModeFinish));
    } else {
        t = calendar.ShiftOverRestDays(p);
    }
    return plan.GetGantt()->TimeToX(chartLeft, t);
}

void Tedge::DrawProgressBar(const TPertgraSet& settings, const TPosition2D& a, const TPosition2D& b,
                            const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Mode = pmCopy;
    const TPoint p1 = Device(a, mode), p2 = Device(b, mode);
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double h = y2 - y1;
    const double sy = mode.GetScaleY();
    double y = y1 + h / 2;
    switch (settings.GanttSet.ProgressBarPlace) {
    case 0: y = y1 - h / 2; break;
    case 1:
        // The completed part shows hollow, outlined in the bar's pen.
        canvas.Pen.Width = TruncateToInt(sy * 1.0);
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = mode.IsPrinting() ? clWhite : settings.GanttSet.BackColor;
        canvas.Rectangle(TruncateToInt(x1), TruncateToInt(y1), TruncateToInt(x2), TruncateToInt(y2));
        y = y1 + h / 2;
        x1 += sy;
        x2 -= sy;
        break;
    case 2: y = y2 + h / 2; break;
    default: break;
    }
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = TruncateToInt(sy * settings.GanttSet.ProgressLineWidth);
    canvas.Pen.Color = settings.GetProgressLineColor(mode);
    canvas.MoveTo(TruncateToInt(x1), TruncateToInt(y));
    canvas.LineTo(TruncateToInt(x2), TruncateToInt(y));
}

void Tedge::DrawRestDayGaps(const TPertgraSet& settings, const TPosition2D& a, const TPosition2D& b,
                            const Tpertgra& plan, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const TGanttgraStyle& style0 = GetBarStyle(settings, 0);
    SetBarPenAndBrush(plan, style0, mode);
    const TColor background = plan.GetBackgroundColor(mode.OutputKind);
    for (const _box2d& box : plan.GetRestDayBoxes()) {
        if (!(box.p1.x > a.x && box.p2.x < b.x)) continue;
        const TPoint p1 = Device(TPosition2D(box.p1.x, a.y), mode);
        const TPoint p2 = Device(TPosition2D(box.p2.x, b.y), mode);
        canvas.Pen.Style = psSolid;
        canvas.Pen.Color = background;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = background;
        canvas.Rectangle(p1.x, p1.y, p2.x, p2.y);
        SetBarPenAndBrush(plan, style0, mode);
        canvas.Pen.Width = 1;
        canvas.Pen.Style = psDot;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(p1.x, p1.y, p2.x, p2.y);
    }
}

void Tedge::DrawGanttBar(const Tpertgra& plan, const TGanttEdgeRow& row, int k, double chartLeft,
                         const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    const TPertgraSet settings = plan.GetPertgraSet();
    TPosition2D a, b;
    GetBarRect(plan, row, chartLeft, k, mode, a, b);
    const TPoint d1 = Device(a, mode), d2 = Device(b, mode);
    SetBarPenAndBrush(plan, GetBarStyle(settings, row.GetLevel()), mode);
    if (IsMilestone()) DrawMilestoneDiamond(d1, d2, mode);
    if (GetSubNetwork() && GetExpanded() == 1) DrawSummaryBar(d1, d2, mode);
    else DrawBarBody(d1, d2, mode);
    const Tworkdata* data = GetWorkdata();
    if (settings.GanttSet.ShowProgressLine && data && data->completionRatio >= 0.0 && data->completionRatio <= 1.0) {
        const double px = GetProgressX(plan, row, chartLeft);
        DrawProgressBar(settings, a, TPosition2D(px, b.y), mode);
    }
    // Every rest period inside the bar is cut out, the completed part's too:
    // no work is done on a rest day, so the progress line breaks there as well.
    DrawRestDayGaps(settings, a, b, plan, mode);
}

void Tedge::DrawBarTexts(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                         const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    DrawBarTextRight(row, a, b, plan, settings, mode);
    DrawBarTextAbove(row, a, b, plan, settings, mode);
    DrawBarTextBelow(row, a, b, plan, settings, mode);
    DrawBarTextLeft(row, a, b, plan, settings, mode);
    DrawBarTextInside(row, a, b, plan, settings, mode);
}

void Tedge::DrawBarTextRight(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                             const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    TBarTextBox box;
    if (!PrepareBarText(*this, row, kTextRight, a, b, plan, settings, mode, box)) return;
    // Four units right of the bar; the text runs on past the narrow box.
    const double x = (b.x + 4) * mode.GetScaleX();
    const TRect rect(TruncateToInt(x), TruncateToInt(box.y1), TruncateToInt(x + 10), TruncateToInt(box.y2));
    DrawOneLine(mode, box.text, rect, 0, false);
}

void Tedge::DrawBarTextAbove(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                             const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    TBarTextBox box;
    if (!PrepareBarText(*this, row, kTextAbove, a, b, plan, settings, mode, box)) return;
    int alignment = 1;
    const double x = CentredX(box, alignment);
    const int left = TruncateToInt(x);
    const int right = TruncateToInt(left + box.w);
    double top = box.y1 - box.hgt;
    // Wider than the bar beside a side text: up clear of that text.
    if (right > box.x2 && HasSideText(row)) top = (box.y1 + box.y2) / 2 - 1.5 * box.hgt;
    const TRect rect(left, TruncateToInt(top), right, TruncateToInt(top + box.hgt));
    DrawOneLine(mode, box.text, rect, alignment, false);
}

void Tedge::DrawBarTextBelow(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                             const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    TBarTextBox box;
    if (!PrepareBarText(*this, row, kTextBelow, a, b, plan, settings, mode, box)) return;
    int alignment = 1;
    const double x = CentredX(box, alignment);
    const int left = TruncateToInt(x);
    const int right = TruncateToInt(left + box.w);
    double top = box.y2;
    if (right > box.x2 && HasSideText(row)) top = (box.y1 + box.y2) / 2 + box.hgt / 2;
    const TRect rect(left, TruncateToInt(top), right, TruncateToInt(top + box.hgt));
    DrawOneLine(mode, box.text, rect, alignment, false);
}

void Tedge::DrawBarTextLeft(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                            const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    TBarTextBox box;
    if (!PrepareBarText(*this, row, kTextLeft, a, b, plan, settings, mode, box)) return;
    int left = TruncateToInt(box.x1 - box.w);
    const int right = TruncateToInt(box.x1);
    // Cut at the chart's left edge rather than reaching into the table.
    if ((left + right - box.w) / 2 < box.chartLeft) left = TruncateToInt(box.chartLeft);
    const TRect rect(left, TruncateToInt((box.y1 + box.y2 - box.hgt) / 2), right,
                     TruncateToInt((box.y1 + box.y2 + box.hgt) / 2));
    DrawOneLine(mode, box.text, rect, 0, true);
}

void Tedge::DrawBarTextInside(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b,
                              const Tpertgra& plan, const TPertgraSet& settings, const TPertDrawMode& mode) const
{
    TBarTextBox box;
    if (!PrepareBarText(*this, row, kTextInside, a, b, plan, settings, mode, box)) return;
    int alignment = 1;
    const double x = CentredX(box, alignment);
    const double top = (box.y1 + box.y2) / 2 - box.hgt / 2;
    const TRect rect(TruncateToInt(x), TruncateToInt(top), TruncateToInt(x + box.w), TruncateToInt(top + box.hgt));
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = plan.GetBackgroundColor(mode.OutputKind);
    canvas.Rectangle(rect);
    canvas.Pen.Style = psSolid;
    DrawOneLine(mode, box.text, rect, alignment, false);
}

void Tedge::DrawBarSelection(const Tpertgra& plan, const TGanttEdgeRow& row, int k, double chartLeft,
                             const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TPosition2D a, b;
    GetBarRect(plan, row, chartLeft, k, mode, a, b);
    double x1 = a.x, y1 = row.GetPosition().y, x2 = b.x, y2 = row.GetPosition().y + row.GetHeight();
    mode.LogicalToDevice(x1, y1);
    mode.LogicalToDevice(x2, y2);
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = clWhite;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmXor;
    canvas.Brush.Style = bsClear;
    DrawFocusFrame(canvas, TPosition2D(x1, y1), TPosition2D(x2, y2));
    canvas.Pen.Mode = pmCopy;
}
