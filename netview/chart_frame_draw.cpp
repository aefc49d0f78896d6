// How the chart frame draws itself around a chart. x values are multiplied by
// the horizontal scale and y values by the vertical one, so on a printer with
// unequal resolutions the lines stay beside their dates.
#include "calendar/chart_frame.h"

#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "platform/text.h"

#include <cmath>

namespace {

// Expects coordinates already multiplied by the scales, and draws with whatever pen the caller has
// set.
void Line(TCanvas& c, double x1, double y1, double x2, double y2)
{
    c.MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    c.LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

// Upper rulers from the top, and lower rulers from the top, which mirrors them.
constexpr int kUpperOrder[] = {Tpertgrid::ProjectMonthRuler, Tpertgrid::ProjectWeekRuler, Tpertgrid::ProjectDayRuler,
                               Tpertgrid::YearRuler,         Tpertgrid::MonthRuler,       Tpertgrid::DayRuler,
                               Tpertgrid::WeekdayRuler};
constexpr int kLowerOrder[] = {Tpertgrid::WeekdayRuler,     Tpertgrid::DayRuler,        Tpertgrid::MonthRuler,
                               Tpertgrid::YearRuler,        Tpertgrid::ProjectDayRuler, Tpertgrid::ProjectWeekRuler,
                               Tpertgrid::ProjectMonthRuler};

} // namespace

// In the plan's own units, before any scaling; the drawing methods below add the same height and
// then multiply by the vertical scale.
double Tpertgrid::GetChartTop(Tpertgra* plan) const { return plan->GetOrigin().y + GetUpperRulersHeight(); }

double Tpertgrid::GetRulersAndChartHeight(Tpertgra* plan, double chartHeight) const
{
    return GetRulersAndChartHeightFrom(plan->GetResourceBandsHeight(), chartHeight);
}

void Tpertgrid::DrawRuler(int ruler, const TPosition2D& at, int lineMode, const TPertDrawMode& mode, Tpertgra* plan)
{
    Tprojectscale& r = Rulers[static_cast<std::size_t>(ruler)];
    // Month labels leave out the year when the year ruler is shown above the chart.
    const bool yearShown = UpperFlags[0];
    // Project months and weeks are fixed periods of 30 and 7, whereas the calendar rulers have
    // drawing methods of their own. The position is handed on unscaled, together with the mode.
    switch (ruler) {
    case ProjectDayRuler: r.DrawProjectDayScale(at, plan, lineMode, mode); break;
    case YearRuler: r.DrawYearScale(at, plan, 1.0f, lineMode, mode); break;
    case MonthRuler: r.DrawMonthScale(at, plan, 1.0f, yearShown, lineMode, mode); break;
    case ProjectMonthRuler: r.DrawPeriodScale(at, plan, 30.0f, lineMode, mode); break;
    case ProjectWeekRuler: r.DrawPeriodScale(at, plan, 7.0f, lineMode, mode); break;
    case WeekdayRuler: r.DrawWeekdayScale(at, plan, DayStep, lineMode, mode); break;
    case DayRuler: r.DrawDayScale(at, plan, DayStep, platform::Utf8ToGbk("日"), lineMode, mode); break;
    default: break;
    }
}

// The time range is set before any ruler is drawn, since it applies to upper and lower rulers
// alike. The shading follows the upper rulers and so is painted over what they drew in the chart
// area; the border comes last and lies on top of everything else.
void Tpertgrid::Draw(double chartHeight, const TPosition2D& origin, Tpertgra* plan, TPertDrawMode* mode)
{
    if (!plan || !mode || !mode->Canvas) return;
    const double length = plan->GetCalendarLength();
    SetRulerTimeRange(0.0, length);
    DrawUpperRulers(origin, chartHeight, mode, plan);
    DrawRestDayShading(origin, chartHeight, plan, mode);
    // The lower rulers begin below the upper rulers, the chart and the resource bands: with an
    // origin of 0 and heights of 40, 300 and 60 they start at 400.
    DrawLowerRulers(
        TPosition2D(origin.x, origin.y + GetUpperRulersHeight() + chartHeight + plan->GetResourceBandsHeight()), mode,
        plan);
    DrawExplanation(origin, chartHeight, length, mode, plan);
    // Only this view marks both ends of the calendar, time 0 and its full length, with red date
    // lines.
    if (plan->GetViewKind() == 1) {
        DrawProgressDateLine(origin, chartHeight, plan->TimeToX(origin.x, 0.0), plan, clRed, mode);
        DrawProgressDateLine(origin, chartHeight, plan->TimeToXAfter(origin.x, length), plan, clRed, mode);
    }
    DrawBorder(origin, chartHeight, plan, mode);
}

void Tpertgrid::DrawUpperRulers(const TPosition2D& origin, double chartHeight, TPertDrawMode* mode, Tpertgra* plan)
{
    // Grid lines run from the chart top through the chart and the resource bands.
    SetGridLineRange(origin.y + GetUpperRulersHeight(), plan->GetResourceBandsHeight() + chartHeight);
    double y = origin.y;
    int lineMode = 2; // only the topmost ruler draws its top edge
    for (int ruler : kUpperOrder) {
        // A hidden ruler is skipped before y advances, so it leaves no gap. With y at 100 and
        // shown rulers of height 20 and 15, the second starts at 120 and the next at 135.
        if (!UpperFlags[static_cast<std::size_t>(kUpperFlagOfRuler[static_cast<std::size_t>(ruler)])]) continue;
        DrawRuler(ruler, TPosition2D(origin.x, y), lineMode, *mode, plan);
        y += Rulers[static_cast<std::size_t>(ruler)].GetHeight();
        lineMode = 1;
    }
}

void Tpertgrid::DrawLowerRulers(const TPosition2D& position, TPertDrawMode* mode, Tpertgra* plan)
{
    SetGridLineRange(0.0, -1.0); // no grid lines below the chart
    // One line mode serves all the lower rulers, unlike above the chart, where the first one shown
    // differs from the rest.
    const int lineMode = plan->GetViewKind() == 0 ? 1 : 0;
    double y = position.y;
    for (int ruler : kLowerOrder) {
        // Both flag arrays share one index table, with the lower flags shifted by one place: a
        // ruler with upper flag 0 has lower flag 1.
        if (!LowerFlags[static_cast<std::size_t>(kUpperFlagOfRuler[static_cast<std::size_t>(ruler)] + 1)]) continue;
        DrawRuler(ruler, TPosition2D(position.x, y), lineMode, *mode, plan);
        y += Rulers[static_cast<std::size_t>(ruler)].GetHeight();
    }
}

void Tpertgrid::DrawRestDayShading(const TPosition2D& origin, double chartHeight, Tpertgra* plan,
                                   TPertDrawMode* mode) const
{
    // Leaves before the brush and background are touched when the plan has no rest days.
    if (plan->GetRestDayList().Intervals.empty()) return;
    TCanvas& c = *mode->Canvas;
    SelectShadeBrush(&c, mode->OutputKind);
    // The hatch is laid on the plan's background colour; the canvas is given back
    // transparent, as every later hatch and text expects.
    c.SetBkColor(plan->GetBackgroundColor(mode->OutputKind));
    const int savedMode = c.SetBkMode(OPAQUE);
    // Top and bottom are the same for every box and cover the chart and the resource bands; from
    // the boxes themselves only the x values are used.
    const double top = (origin.y + GetUpperRulersHeight()) * mode->GetScaleY();
    const double bottom = top + (plan->GetResourceBandsHeight() + chartHeight) * mode->GetScaleY();
    // Boxes wholly beside the visible part are left out: no pixel changes.
    TRect visible;
    const bool culled = c.GetVisibleBounds(visible);
    for (const _box2d& box : plan->GetRestDayBoxes()) {
        const int left = TruncateToInt(box.p1.x * mode->GetScaleX()),
                  right = TruncateToInt(box.p2.x * mode->GetScaleX());
        // The margin of 2 keeps boxes whose outline may still touch the visible part: with a left
        // limit of 0, a box ending at -3 is skipped and one ending at -2 is drawn. Taking the
        // larger and smaller x makes the test hold for a box with its corners in either order.
        // When no visible bounds are known, all boxes are drawn.
        if (culled && (std::max(left, right) < visible.Left - 2 || std::min(left, right) > visible.Right + 2)) continue;
        c.Rectangle(left, TruncateToInt(top), right, TruncateToInt(bottom));
    }
    c.SetBkMode(savedMode);
}

void Tpertgrid::DrawExplanation(const TPosition2D& origin, double chartHeight, double calendarLength,
                                TPertDrawMode* mode, Tpertgra* plan)
{
    switch (Explain.ShowMode) {
    case Tpertexplain::RightPanel: {
        // DrawAtTime is given whole device coordinates, so the scaling happens here;
        // DrawBesideTable below gets its position unscaled.
        const int x = TruncateToInt((plan->TimeToXAfter(origin.x, calendarLength) + RightMargin) * mode->GetScaleX());
        const int y = TruncateToInt((origin.y - FrameLineWidth / 2) * mode->GetScaleY());
        Explain.DrawAtTime(plan, x, y, chartHeight, mode);
        break;
    }
    case Tpertexplain::BottomPanel: {
        double left = 0.0;
        // The bottom panel starts where the content left of the chart starts, and what stands
        // there depends on the view: ruler titles and group column, the Gantt table, or the titles
        // alone. With an origin of 200, titles of 50 and a group column of 30, view 1 starts at
        // 120.
        switch (plan->GetViewKind()) {
        case 1: left = origin.x - GetRulerTitleWidth() - plan->GetGroupColumnWidth(); break;
        case 0: left = origin.x - plan->GetGantt()->GetTableWidth(); break;
        case 3: left = origin.x - GetRulerTitleWidth(); break;
        default: left = 0.0; break;
        }
        Explain.DrawBesideTable(mode, plan, TPosition2D(left, origin.y + GetRulersAndChartHeight(plan, chartHeight)),
                                chartHeight);
        break;
    }
    default: break;
    }
}

// Draws the outer frame around rulers, chart, bands and explanation, for view kinds 1 and 3 only.
void Tpertgrid::DrawBorder(const TPosition2D& origin, double chartHeight, Tpertgra* plan, TPertDrawMode* mode) const
{
    const int kind = plan->GetViewKind();
    if (kind != 1 && kind != 3) return;
    TCanvas& c = *mode->Canvas;
    const double sx = mode->GetScaleX(), sy = mode->GetScaleY();
    const double w = FrameLineWidth * sx;
    const double length = plan->GetCalendarLength();
    double leftX = origin.x - GetRulerTitleWidth();
    if (kind == 1) leftX -= plan->GetGroupColumnWidth();
    // Moved out by half the line width, as are the top and bottom edges, so that the thick line
    // lies beside the content and does not cover it. The half width is applied after scaling
    // because w is already in device units.
    const double left = leftX * sx - w / 2;
    const double top = origin.y * sy - w / 2;
    const double bottom = (origin.y + GetUpperRulersHeight() + chartHeight + plan->GetResourceBandsHeight() +
                           GetLowerRulersHeight() + GetExplainHeight()) *
                              sy +
                          w / 2;
    const int pen = TruncateToInt(w);
    // The drawing, and so every picture of it, ends where the right strip
    // ends: the right edge is not moved out by half the line as the others
    // are, but drawn wholly inside that end, its pen centred half its width
    // (rounded up) to the left, so that no picture cuts the thick line.
    const double drawingRight = (plan->TimeToXAfter(origin.x, length) + RightMargin + GetExplainWidth()) * sx;
    // For an end at 1000 and a pen of 5 this gives 1000 - 3 = 997, and the line covers 995 to 999.
    const double right = TruncateToInt(drawingRight) - (pen + 1) / 2;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = GetBorderColor(*mode);
    c.Pen.Width = pen;
    Line(c, left, top, right, top);
    Line(c, right, top, right, bottom);
    Line(c, left, top, left, bottom);
    Line(c, right, bottom, left, bottom);
}

// Takes x unscaled and multiplies it here. The line spans the chart alone and stops above the
// resource bands, unlike the grid lines. It serves both the calendar ends and the check date, and
// leaves its own pen settings on the canvas.
void Tpertgrid::DrawProgressDateLine(const TPosition2D& origin, double chartHeight, double x, Tpertgra* plan,
                                     TColor colour, TPertDrawMode* mode) const
{
    TCanvas& c = *mode->Canvas;
    const double sx = mode->GetScaleX(), sy = mode->GetScaleY();
    const double top = (origin.y + GetUpperRulersHeight()) * sy;
    const double bottom = (origin.y + GetUpperRulersHeight() + chartHeight) * sy;
    const double xs = x * sx;
    // The width comes from the project day ruler's settings, whether or not that ruler is shown.
    c.Pen.Width = TruncateToInt(Rulers[ProjectDayRuler].ScaleLineWidth * sx);
    c.Pen.Color = colour;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    const double arrow = plan->GetDrawMetrics().arrowLength;
    // Each arrowhead is as wide as it is high before scaling. With an arrow length of 8 at scale 1
    // and the top of the line at (100, 50), the tip is there and the base runs from (104, 58) to
    // (96, 58), inside the chart.
    const double ax = arrow * sx, ay = arrow * sy;
    Line(c, xs, top, xs, bottom);
    // Arrowheads as outlines pointing outward.
    c.MoveTo(TruncateToInt(xs), TruncateToInt(top));
    c.LineTo(TruncateToInt(xs + ax / 2), TruncateToInt(top + ay));
    c.LineTo(TruncateToInt(xs - ax / 2), TruncateToInt(top + ay));
    c.LineTo(TruncateToInt(xs), TruncateToInt(top));
    c.MoveTo(TruncateToInt(xs), TruncateToInt(bottom));
    c.LineTo(TruncateToInt(xs + ax / 2), TruncateToInt(bottom - ay));
    c.LineTo(TruncateToInt(xs - ax / 2), TruncateToInt(bottom - ay));
    c.LineTo(TruncateToInt(xs), TruncateToInt(bottom));
}

// Draws the check date as a straight line and over it a broken line through the progress point of
// each work under way. A point later than the check date pulls the line to the right, an earlier
// one to the left.
void Tpertgrid::DrawProgressLine(const TPosition2D& origin, double chartHeight, double checkDay, Tpertgra* plan,
                                 TPertDrawMode* mode) const
{
    if (!plan || !mode || !mode->Canvas) return;
    TCanvas& c = *mode->Canvas;
    const double sx = mode->GetScaleX(), sy = mode->GetScaleY();
    const TColor colour = plan->pertgraSet.GetProgressLineColor(*mode);
    const double xc = plan->TimeToX(origin.x, checkDay);
    DrawProgressDateLine(origin, chartHeight, xc, plan, colour, mode);
    const double top = (origin.y + GetUpperRulersHeight()) * sy;
    const double bottom = (origin.y + GetUpperRulersHeight() + chartHeight) * sy;
    // The pen is set again because DrawProgressDateLine has just left its own width on the canvas.
    // For the same reason the MoveTo below must follow that call, which also moved the current
    // position.
    c.Pen.Width = TruncateToInt(plan->pertgraSet.GetProgressLineWidth(*mode));
    c.Pen.Color = colour;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.MoveTo(TruncateToInt(xc * sx), TruncateToInt(top));
    // The points are joined in the order of this list, so that order decides the shape of the
    // line.
    for (Tedge* work : plan->GetWorksInProgress()) {
        // The progress point is converted to calendar days first, the measure in which checkDay is
        // also passed to TimeToX.
        const double t = plan->StartToCalendarDays(work->GetWorkdata()->GetProgressPoint());
        c.LineTo(TruncateToInt(plan->TimeToX(origin.x, t) * sx),
                 TruncateToInt(plan->GetWorkLineY(origin.y, work) * sy));
    }
    // Returns to the check date at the chart's bottom; with no work under way the broken line
    // falls on the date line.
    c.LineTo(TruncateToInt(xc * sx), TruncateToInt(bottom));
}
