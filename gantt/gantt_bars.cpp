// Where a work's bar lies in its Gantt row: its x from the work's times through
// the calendar and the Gantt time axis, its top from the row's middle, the bar
// height and the text lines above and below it. Painting and hit tests share it.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "gantt/gantt.h"
#include "gantt/gantt_bar_tops.h"
#include "gantt/gantt_row.h"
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

namespace {

// One bar-text line in the row's bar-text font, whatever font the canvas holds:
// painting and hit tests then place the bar alike.
double MeasureBarTextLine(const Tedge& work, const TGanttEdgeRow& row, const std::vector<TGanttShowData>& items,
                          const TPertDrawMode& drawMode)
{
    const TFont saved = drawMode.Canvas->Font;
    TZkFont font;
    row.ApplyTextFont(font, drawMode);
    drawMode.Canvas->Font = font.GetFont();
    const double line = work.GetBarTextHeight(items, drawMode);
    drawMode.Canvas->Font = saved;
    return line;
}

} // namespace

double TGanttBarTops::LineHeight(const Tedge& work, const TGanttEdgeRow& row, const std::vector<TGanttShowData>& items,
                                 const TPertDrawMode& drawMode)
{
    const TGanttCell* look = row.GetLook();
    if (!look) return MeasureBarTextLine(work, row, items, drawMode);
    if (look != lastLook_) {
        const auto [at, added] = heights_.try_emplace(look, 0.0);
        if (added) at->second = MeasureBarTextLine(work, row, items, drawMode);
        lastLook_ = look;
        lastHeight_ = at->second;
    }
    return lastHeight_;
}

double Tedge::GetBarTop(const TPertgraSet& settings, const TGanttEdgeRow& row, int k,
                        const TPertDrawMode& drawMode) const
{
    return GetBarTop(settings.GanttSet, row, k, drawMode);
}

namespace {

// The bar's top, and the height of its level-0 style (the bar's height).
double PlaceBarTop(const Tedge& work, const TGanttSet& settings, const TGanttEdgeRow& row, int k,
                   const TPertDrawMode& drawMode, TGanttBarTops* tops, double& h0)
{
    const int level = row.GetLevel();
    const TGanttgraStyle& style = work.GetBarStyle(settings, level);
    // Choosing a style reads the work's kind: a row of level 0 has it already.
    h0 = (level == 0 ? style : work.GetBarStyle(settings, 0)).Height;
    const double y = row.GetPosition().y + row.GetHeight() / 2 + h0 * k / 4;
    // The texts above and below take one line each, of the same height.
    double line = 0.0;
    if (drawMode.Canvas && !(style.AboveTexts.empty() && style.BelowTexts.empty())) {
        const std::vector<TGanttShowData>& items = style.AboveTexts.empty() ? style.BelowTexts : style.AboveTexts;
        line = tops ? tops->LineHeight(work, row, items, drawMode) : MeasureBarTextLine(work, row, items, drawMode);
    }
    const double above = style.AboveTexts.empty() ? 0.0 : line;
    const double below = style.BelowTexts.empty() ? 0.0 : line;
    return y - h0 / 2 + (above - below) / 2;
}

} // namespace

double Tedge::GetBarTop(const TGanttSet& settings, const TGanttEdgeRow& row, int k, const TPertDrawMode& drawMode,
                        TGanttBarTops* tops) const
{
    double h0 = 0.0;
    return PlaceBarTop(*this, settings, row, k, drawMode, tops, h0);
}

void Tedge::GetBarRect(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft, int k,
                       const TPertDrawMode& drawMode, TPosition2D& topLeft, TPosition2D& bottomRight,
                       const TPrjCalendar* planCalendar, TGanttBarTops* tops) const
{
    // The Gantt chart's own settings, read in place: the geometry runs for
    // every bar, line end and hit test.
    const TGanttSet& settings = plan.GetGantt()->ganttSet;
    double x1 = 0.0, x2 = 0.0;
    GetBarXRange(plan, row, chartLeft, x1, x2, planCalendar);
    double h0 = 0.0;
    const double top = PlaceBarTop(*this, settings, row, k, drawMode, tops, h0);
    topLeft = TPosition2D(x1, top);
    bottomRight = TPosition2D(x2, top + h0);
}
