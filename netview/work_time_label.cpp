// The label of a work's six time parameters: laid out on top of the work's name,
// moved by the user's offset, drawn in the frame's line colour with an optional
// connector back to the work line, and hit-tested for dragging.
#include "model/edge.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "calendar/time_data_flags.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <cmath>

namespace {

// The shortest decimal form of a day number or a float.
UnicodeString NumberText(double v) { return ConvertToUnicodeString(FormatGeneralNumber(v, 15)); }

} // namespace

TColor Tpertgra::GetRowLineColor(const TPertDrawMode& mode) const
{
    const Tpertgrid* frame = GetActiveGrid();
    return frame ? frame->GetLineColor(mode) : clBlack;
}

void Tedge::GetWorkStyle(TPertWorkStyle& style) const
{
    style.lineWidth = workdata_->lineWidth;
    style.lineColor = workdata_->lineColor;
    style.lineStyle = workdata_->lineStyle;
    style.milestoneWidth = workdata_->milestoneWidth;
}

double Tedge::DrawNameAndTimeData(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass)
{
    const double hn = DrawName(mode, plan, pass);
    if (!plan.showWorkTimeData) return hn;
    double x1 = 0.0, x2 = 0.0;
    GetLabelExtent(plan, GetNamePosition(), true, x1, x2);
    // The label stands on top of the name, moved by the user's offset.
    const auto x = TruncateToInt(x1 + GetLabelOffsetX());
    const auto y = TruncateToInt(GetLabelOffsetY() + (GetRowY(plan) - GetLineWidth(plan)) - hn);
    LayoutTimeDataLabel(timeData_, mode, plan, x2 - x1, x, y);
    DrawTimeDataLabel(mode, plan);
    return hn;
}

void Tedge::LayoutTimeDataLabel(TWorkTimeData& label, const TPertDrawMode& mode, const Tpertgra& plan, double width,
                                std::int32_t x, std::int32_t y) const
{
    const double xs = mode.ScaleX;
    label.spanLeft = x * xs;
    label.bottom = y * mode.ScaleY;
    label.spanWidth = width * xs;
    if (mode.Canvas) {
        // The name font just selected on the output, in the colour of time texts.
        TFont font = mode.Canvas->Font;
        font.Color = plan.GetDrawMetrics().reservedColorB;
        label.SetFont(&font);
    }
    const TTimeDataShowMode& flags = plan.timeDataShowMode;
    if (flags.Get(TTimeDataShowMode::ProjectDays)) {
        label.SetCaptions(NumberText(GetEarliestStart()), NumberText(GetLatestStart()), NumberText(GetEarliestFinish()),
                          NumberText(GetLatestFinish()), NumberText(GetTotalFloat()), NumberText(GetFreeFloat()));
        return;
    }
    const TPrjCalendar calendar = plan.GetCalendar();
    label.FormatCaptions(GetEarliestStartDate(calendar), GetLatestStartDate(calendar), GetEarliestFinishDate(calendar),
                         GetLatestFinishDate(calendar), GetTotalFloat(), GetFreeFloat(), flags);
}

void Tedge::DrawTimeDataLabel(const TPertDrawMode& mode, const Tpertgra& plan)
{
    timeData_.lineColor = plan.GetRowLineColor(mode);
    timeData_.backColor = plan.GetBackgroundColor(mode.OutputKind);
    const TTimeDataShowMode& flags = plan.timeDataShowMode;
    if (flags.Get(TTimeDataShowMode::NonCriticalOnly) && IsCritical()) return;
    if (!mode.Canvas) return;
    if (flags.Get(TTimeDataShowMode::ConnectorLine)) DrawTimeDataConnector(mode, plan);
    TPertDrawMode dm(mode);
    timeData_.Draw(dm);
}

void Tedge::DrawTimeDataConnector(const TPertDrawMode& mode, const Tpertgra& plan) const
{
    const double xs = mode.ScaleX;
    if (!mode.Canvas) return;
    if (!(std::abs(GetLabelOffsetX()) > 10 * xs || std::abs(GetLabelOffsetY()) > 10 * mode.ScaleY)) return;
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Width = TruncateToInt(xs);
    // The metrics block has no colour of its own for this line: it takes the
    // block's spare colour, which nothing else draws with.
    canvas.Pen.Color = plan.GetDrawMetrics().reservedColorA;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psSolid;
    TPertDrawMode dm(mode);
    const TPoint from = timeData_.GetCenter(dm);
    const TPoint to = GetLineMidPoint();
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

int Tedge::TimeDataLabelHitTest(double x, double y, const Tpertgra& plan, const TPertDrawMode& mode) const
{
    if (!plan.showWorkTimeData) return -1;
    TPertDrawMode dm(mode);
    // Measuring needs a canvas: without one, the screen's measures stand in.
    std::unique_ptr<TCanvas> screen;
    if (!dm.Canvas) {
        screen = CreateScreenCanvas();
        dm.Canvas = screen.get();
    }
    return timeData_.HitTest(TPoint{TruncateToInt(x), TruncateToInt(y)}, dm);
}

void Tedge::SetTimeDataShowFlags(const TTimeDataShowMode& flags) { timeData_.SetShowFlags(flags); }
