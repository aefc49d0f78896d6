// Where a work's bar lies in its Gantt row: its x from the work's times through
// the calendar and the Gantt time axis, its top from the row's middle, the bar
// height and the text lines above and below it. Painting and hit tests share it.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "gantt/gantt.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "styles/pert_settings.h"

#include <optional>

double Tedge::GetBarHeight(const TPertgraSet& settings) const { return GetBarStyle(settings, 0).Height; }

void Tedge::GetBarXRange(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft, double& x1, double& x2,
                         const TPrjCalendar* planCalendar) const
{
    std::optional<TPrjCalendar> own;
    if (!planCalendar) own.emplace(plan.GetCalendar());
    const TPrjCalendar& calendar = planCalendar ? *planCalendar : *own;
    double t1 = 0.0, t2 = 0.0;
    const Tpertgra* childPlan = row.GetParentWork() ? row.GetParentWork()->GetSubNetwork() : nullptr;
    if (childPlan) {
        // A child work's times count in its own plan's calendar.
        const TPrjCalendar childCalendar = childPlan->GetCalendar();
        t1 = calendar.GetDayOffset(GetStartSeconds(childCalendar, TPrjCalendar::ModeStart));
        t2 = calendar.GetDayOffset(GetFinishSeconds(childCalendar, false, TPrjCalendar::ModeFinish));
    } else {
        t1 = calendar.ShiftOverRestDaysInclusive(GetStart());
        t2 = calendar.ShiftOverRestDays(GetStart() + GetDuration());
    }
    const Tgantt& gantt = *plan.GetGantt();
    x1 = gantt.TimeToX(chartLeft, t1);
    x2 = gantt.TimeToX(chartLeft, t2);
}

double Tedge::GetBarTop(const TPertgraSet& settings, const TGanttEdgeRow& row, int k,
                        const TPertDrawMode& drawMode) const
{
    return GetBarTop(settings.GanttSet, row, k, drawMode);
}

double Tedge::GetBarTop(const TGanttSet& settings, const TGanttEdgeRow& row, int k, const TPertDrawMode& drawMode) const
{
    const double h0 = GetBarStyle(settings, 0).Height;
    const double y = row.GetPosition().y + row.GetHeight() / 2 + h0 * k / 4;
    const TGanttgraStyle& style = GetBarStyle(settings, row.GetLevel());
    // The text lines are measured in the row's bar-text font, whatever font the
    // canvas holds: painting and hit tests then place the bar alike.
    const bool measure = drawMode.Canvas && !(style.AboveTexts.empty() && style.BelowTexts.empty());
    TFont saved;
    if (measure) {
        saved = drawMode.Canvas->Font;
        TZkFont font;
        row.ApplyTextFont(font, drawMode);
        drawMode.Canvas->Font = font.GetFont();
    }
    const double above = GetBarTextHeight(style.AboveTexts, drawMode);
    const double below = GetBarTextHeight(style.BelowTexts, drawMode);
    if (measure) drawMode.Canvas->Font = saved;
    return y - h0 / 2 + (above - below) / 2;
}

void Tedge::GetBarRect(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft, int k,
                       const TPertDrawMode& drawMode, TPosition2D& topLeft, TPosition2D& bottomRight,
                       const TPrjCalendar* planCalendar) const
{
    // The Gantt chart's own settings, read in place: the geometry runs for
    // every bar, line end and hit test.
    const TGanttSet& settings = plan.GetGantt()->ganttSet;
    double x1 = 0.0, x2 = 0.0;
    GetBarXRange(plan, row, chartLeft, x1, x2, planCalendar);
    const double top = GetBarTop(settings, row, k, drawMode);
    topLeft = TPosition2D(x1, top);
    bottomRight = TPosition2D(x2, top + GetBarStyle(settings, 0).Height);
}
