// Where things stand in the views of a plan: time to x and back through the
// ruler scale and the displacement records, rows to y and back, the free-row
// searches, the node and the date under a point, the drawing origin and the
// sizes of the whole drawing for each view kind.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/hit_index.h"
#include "netview/logical_layout.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// One tenth of a second in days: a point inside a displacement's smallest
// offset reads as just before the displacement's time.
constexpr double kTenthSecond = 1.1574074074074074e-6;

// How far right of the last node's edge the finish flag reaches, in chart
// units: the pennant's far corner stands 34 units out (Tpertgra::DrawFinishFlag),
// and its outline, one unit wide and mitred at that sharp corner, reaches
// about 1.2 units further.
constexpr double kFinishFlagReach = 34.0 + 2.0;

// The x where the finish flag ends, or nothing when no flag is drawn: the
// flag belongs to the two network views and stands at the highest-numbered
// node when that node is drawn.
std::optional<double> FinishFlagRight(const Tpertgra& plan)
{
    const int kind = plan.GetViewKind();
    if (!plan.GetShowFinishFlag() || (kind != 1 && kind != 2)) return std::nullopt;
    const Tvertex* node = plan.GetHighestNumberedNode();
    if (!node || !node->IsDrawn()) return std::nullopt;
    double rx = 0.0, ry = 0.0;
    plan.GetNodeRadius(rx, ry);
    return node->GetPosition().x + rx + kFinishFlagReach;
}

} // namespace

// ---- time axis ----

std::shared_ptr<const TNetTimeAxis> Tpertgra::GetTimeAxis() const
{
    if (!timeAxis_ || !timeAxis_->Matches(*this)) timeAxis_ = std::make_shared<const TNetTimeAxis>(*this);
    return timeAxis_;
}

std::vector<Tdisplace> Tpertgra::GetCalendarDisplacements() const { return GetTimeAxis()->GetCalendarDisplacements(); }

double Tpertgra::TimeToX(double o, double t) const { return GetTimeAxis()->TimeToX(o, t); }

double Tpertgra::TimeToXInDisplace(double o, double t) const { return GetTimeAxis()->TimeToXInDisplace(o, t); }

double Tpertgra::TimeToXAfter(double o, double t) const { return GetTimeAxis()->TimeToXAfter(o, t); }

double Tpertgra::TimeToXWithOffset(double o, double extra, double t) const
{
    return GetTimeAxis()->TimeToXWithOffset(o, extra, t);
}

double Tpertgra::TimeToViewX(double t) const { return TimeToX(GetChartLeft(), t); }

double Tpertgra::TimeToViewXAfter(double t) const { return TimeToXAfter(GetChartLeft(), t); }

double Tpertgra::WorkdayToViewX(double workingDays) const
{
    const auto axis = GetTimeAxis();
    return axis->TimeToX(GetChartLeft(), axis->ShiftOverRestDays(workingDays));
}

double Tpertgra::GetNodeX(const Tvertex* node) const { return TimeToViewX(node->GetTime()) + node->GetXOffset(); }

double Tpertgra::XToTime(const TPosition2D& p, double& xOffset) const
{
    xOffset = 0.0;
    if (GetViewKind() == 0) return ganttChart->XToTime(p.x);
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    double last = 0.0;
    double acc = 0.0;
    for (const Tdisplace& d : axis->GetCalendarDisplacements()) {
        const double xd = axis->TimeToXWithOffset(left, acc, d.time);
        const double xs = xd + d.smallestOffset;
        const double xw = xd + d.width;
        if (xd < p.x && p.x < xs) return d.time - kTenthSecond;
        if (std::fabs(p.x - xw) < 1e-9 || std::fabs(p.x - xs) < 1e-9) {
            xOffset = p.x - xd;
            return d.time;
        }
        if (p.x > xw && last < d.time) last = d.time;
        if (xs < p.x && p.x < xw) {
            xOffset = p.x - xd;
            return d.time;
        }
        acc += d.width;
    }
    const double xl = axis->TimeToXAfter(left, last);
    const Tlistdurinterval_x& scale = axis->GetScale();
    return last + scale.XToTime(p.x) - scale.XToTime(xl);
}

// ---- rows ----

double Tpertgra::RowToY(double row) const { return GetChartTop() + GetRowHeight() * row; }

double Tpertgra::YToRow(double y) const { return (y - GetChartTop()) / GetRowHeightDivisor(); }

bool Tpertgra::IsNearRowLine(double y, double tolerance) const
{
    const double top = GetChartTop();
    if (top - y > tolerance) return false;
    const double h = GetRowHeightDivisor();
    const double q = (y - top) / h;
    return std::fabs(y - (top + h * std::floor(q))) < tolerance || std::fabs(top + h * std::ceil(q) - y) < tolerance;
}

double Tpertgra::GetWorkLineY(double top, const Tedge* work) const
{
    switch (GetViewKind()) {
    case 1: {
        double y = top + GetRowHeight() * work->GetRow();
        if (showGrid && grid) y += GetRulerHeight() + grid->TopMargin;
        return y;
    }
    case 0:
        // The Gantt chart answers from its rows.
        return GetGantt()->GetWorkRowMidY(top, work);
    default: return 0.0;
    }
}

double Tpertgra::FindFreeRow(double x1, double x2, int mode, const Tedge* ignore)
{
    int row = metrics.firstRow;
    while (FindWorkInRow(x1, x2, row, mode, ignore)) ++row;
    return row;
}

double Tpertgra::FindFreeRowAtY(double x1, double x2, double y, int mode, const Tedge* ignore)
{
    auto isFree = [&](int row) { return FindWorkInRow(x1, x2, row, mode, ignore) == nullptr; };
    const double top = GetChartTop();
    if (y < top) {
        const int row = metrics.firstRow;
        if (!isFree(row)) ShiftRows(row, 1);
        return row;
    }
    const double q = (y - top) / GetRowHeightDivisor();
    const int k = static_cast<int>(q);
    const double f = q - k;
    if (f < 0.5) {
        if (isFree(k)) return k;
        if (isFree(k + 1)) return k + 1;
    } else {
        if (isFree(k + 1)) return k + 1;
        if (isFree(k)) return k;
    }
    ShiftRows(k + 1, 1);
    return k + 1;
}

// ---- node and date under a point ----

Tvertex* Tpertgra::NodeAtPoint(const TPosition2D& p) const
{
    if (nodes.empty() || !IsNearRowLine(p.y, 8.0)) return nullptr;
    // The last drawn node of the list within 8 in x and y, found through the
    // index of the layout rather than a walk of every node.
    return GetHitIndex().FindNode(p);
}

bool Tpertgra::IsMilestoneOnlyNode(const Tvertex* node) const
{
    if (!node) return false;
    const Tedge* first = node->GetFirstWork();
    if (node->GetInDegree() == 0 && node->GetOutDegree() == 1 && first && first->IsMilestone()) return true;
    if (node->GetInDegree() != 1 || node->GetOutDegree() != 0) return false;
    const Tedge* latest = FindLatestIncomingWork(node);
    return latest && latest->IsMilestone();
}

TDateTime Tpertgra::TimeAtPoint(const TPosition2D& p) const
{
    // A node's date is where it stands on the axis: its time moved over the
    // rest days that begin before it, as its drawn x is.
    if (const Tvertex* node = NodeAtPoint(p))
        return GetCalendar().OffsetToDate(node->GetTime(), TPrjCalendar::ModeFinish);
    double xOffset = 0.0;
    return OffsetToDate(XToTime(p, xOffset));
}

// ---- origin, edges and sizes ----

TPosition2D Tpertgra::GetViewOrigin(int kind) const
{
    switch (kind) {
    case 0: return TPosition2D(ganttChart->originX, ganttChart->originY);
    case 1:
    case 2:
    case 3: return groups.position;
    default: return TPosition2D(0.0, 0.0);
    }
}

double Tpertgra::GetChartLeft() const
{
    const int kind = GetViewKind();
    if (kind == 0) return ganttChart->GetChartLeft();
    const double x = GetOrigin().x;
    if ((kind == 1 && showGrid) || kind == 3)
        return x + GetGroupColumnWidth() + (grid ? grid->GetRulerTitleWidth() : 0.0);
    return x;
}

double Tpertgra::GetChartTop() const
{
    const int kind = GetViewKind();
    const double y = GetOrigin().y;
    if (grid && ((kind == 1 && showGrid) || kind == 3)) return y + grid->GetUpperRulersHeight() + grid->TopMargin;
    return y;
}

double Tpertgra::GetRulerHeight() const
{
    switch (GetViewKind()) {
    case 0: return ganttChart->chartFrame.GetUpperRulersHeight();
    case 1: return showGrid && grid ? grid->GetUpperRulersHeight() : 0.0;
    case 3: return grid ? grid->GetUpperRulersHeight() : 0.0;
    default: return 0.0;
    }
}

double Tpertgra::GetResourceBandsHeight() const
{
    const double bands = static_cast<double>(shownResources.size()) * metrics.resourceRowHeight;
    switch (GetViewKind()) {
    case 0: return ganttChart->showResourceGraph ? bands : 0.0;
    case 1: return showResourceCurves ? bands : 0.0;
    case 3: return bands;
    default: return 0.0;
    }
}

double Tpertgra::GetRowsHeight() const
{
    switch (GetViewKind()) {
    case 1: {
        double h = GetRowHeight() * GetMaxRow();
        if (showGrid && grid) h += grid->TopMargin + grid->BottomMargin;
        return h;
    }
    case 2: return GetRowHeight() * GetMaxRow();
    default: return 0.0;
    }
}

double Tpertgra::GetContentHeight(int outputKind) const
{
    switch (GetViewKind()) {
    case 1:
    case 2: return GetRowsHeight();
    case 0: {
        // The Gantt chart's drawn rows give its content height.
        int first = 0, last = -1;
        const Tgantt* gantt = GetGantt();
        gantt->GetDrawnRowRange(outputKind, gantt->ganttSet, first, last);
        return gantt->GetRowsHeight(first, last);
    }
    default: return 0.0;
    }
}

double Tpertgra::GetTotalHeight(double contentHeight) const
{
    const int kind = GetViewKind();
    if (kind == 2) return contentHeight;
    if (kind < 0 || kind > 3) return 0.0;
    const Tpertgrid* frame = kind == 0 ? &ganttChart->chartFrame : grid.get();
    double h = contentHeight + GetRulerHeight() + GetResourceBandsHeight();
    if (frame) h += frame->GetLowerRulersHeight() + frame->GetExplainHeight();
    return h;
}

double Tpertgra::GetDrawingWidth() const
{
    const int kind = GetViewKind();
    const double axisLength = TimeToXAfter(0.0, GetCalendarLength());
    const Tpertgrid* frame = kind == 0 ? &ganttChart->chartFrame : grid.get();
    const double right = frame ? frame->RightMargin + frame->GetExplainWidth() : 0.0;
    const double titleWidth = frame ? frame->GetRulerTitleWidth() : 0.0;
    // The finish flag stands right of the last node and may reach past the
    // axis: the drawing takes it in, so that no picture or page cuts it off.
    // The frameless views keep their two side margins after the flag; the framed
    // view's right strip is its margin, so it only grows when the flag would
    // leave the frame's strip.
    const std::optional<double> flagRight = FinishFlagRight(*this);
    const double flagWidth = flagRight ? *flagRight - GetOrigin().x : 0.0;
    switch (kind) {
    case 0: return ganttChart->GetTableWidth() + axisLength + right;
    case 1:
        if (showGrid) return std::max(GetGroupColumnWidth() + titleWidth + axisLength + right, flagWidth);
        return std::max(axisLength, flagWidth) + 2.0 * metrics.chartMargin;
    case 2: return std::max(Tlogicpert::GetMaxX(*this) - GetOrigin().x, flagWidth) + 2.0 * metrics.chartMargin;
    case 3: return titleWidth + axisLength + right;
    default: return axisLength;
    }
}

double Tpertgra::GetImageWidth(const TPertDrawMode& mode) const
{
    return mode.ScaleX * (GetOrigin().x + GetDrawingWidth());
}

double Tpertgra::GetImageHeight(const TPertDrawMode& mode) const
{
    return mode.ScaleY * GetBottomY(GetContentHeight(mode.OutputKind));
}

double Tpertgra::GetSideLegendWidth(const TPertDrawMode& mode) const
{
    return grid ? grid->GetScaledExplainWidth(mode) : 0.0;
}

double Tpertgra::GetGridTopMargin() const
{
    const Tpertgrid* frame = GetActiveGrid();
    return frame ? frame->TopMargin : 0.0;
}

double Tpertgra::GetGridBottomMargin() const
{
    const Tpertgrid* frame = GetActiveGrid();
    return frame ? frame->BottomMargin : 0.0;
}

double Tpertgra::GetTimeAxisEndX() const
{
    switch (GetViewKind()) {
    case 0: return ganttChart->TimeToX(GetChartLeft(), GetCalendarLength());
    case 1:
    case 3: return TimeToXAfter(GetChartLeft(), GetCalendarLength());
    case 2: return Tlogicpert::GetMaxX(*this);
    default: return 0.0;
    }
}

// ---- days and dates ----

TDateTime Tpertgra::OffsetToDate(double calendarOffset) const
{
    return GetCalendar().OffsetToDate(calendarOffset, TPrjCalendar::ModeCalendarDays);
}

double Tpertgra::DateToDayOffset(TDateTime date) const { return SecondsToDayOffset(DateTimeToSeconds(date)); }

double Tpertgra::SecondsToDayOffset(std::int32_t seconds) const
{
    // Taken in 64 bits: two moments far apart do not wrap around.
    const std::int64_t diff = static_cast<std::int64_t>(seconds) - projectStart;
    return static_cast<double>(diff) * (1.0 / 86400.0);
}
