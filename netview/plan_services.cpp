// Answers of the plan to its views, printing and dialogs: colours by output
// kind, drawing size and pages, print settings, days between points, titles,
// the Gantt chart frame's colour sets, annotations of the current view.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/biaozhu.h"
#include "platform/canvas.h"

#include <cmath>
#include <limits>

namespace {

// The field of the print set for print kinds, of the screen set on the screen
// while the plan keeps its own screen colours (else the print set's), black
// for any other output.
TColor ByOutput(const Tpertgra& plan, const TPertDrawMode& mode, TColor TDrawMetrics::*field)
{
    if (TPertDrawMode::IsPrintKind(mode.OutputKind)) return plan.printMetrics.*field;
    if (mode.OutputKind == kOutputScreen)
        return plan.metrics.useScreenColors ? plan.screenMetrics.*field : plan.printMetrics.*field;
    return 0;
}

// Rounds up, so a part page counts as a whole one: 420 over 190 is 2.21 and gives 3. A drawing of
// length 0 gives 0.
std::int32_t PageCount(double drawing, double printable)
{
    const double pages = std::ceil(drawing / printable);
    // Written as a negation so that NaN, which fails every comparison, leaves here together with
    // infinity and oversized counts; casting any of them would be undefined.
    if (!(pages < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(pages);
}

} // namespace

std::int32_t Tpertgra::GetGridMargin() const
{
    if (networkView) return showGrid && grid ? grid->FrameLineWidth : 0;
    return ganttChart->chartFrame.FrameLineWidth;
}

TColor Tpertgra::GetNodeNumberColor(const TPertDrawMode& mode) const
{
    return ByOutput(*this, mode, &TDrawMetrics::nodeNumberColor);
}

TColor Tpertgra::GetCriticalWorkColor(const TPertDrawMode& mode) const
{
    return ByOutput(*this, mode, &TDrawMetrics::criticalColor);
}

TColor Tpertgra::GetWorkLineColor(const TPertDrawMode& mode) const
{
    return ByOutput(*this, mode, &TDrawMetrics::workLineColor);
}

// Print kinds get white whatever the view. In view kind 3 the networkView flag decides whether the
// network's or the Gantt chart's background is used.
TColor Tpertgra::GetBackgroundColor(std::int32_t outputKind) const
{
    if (TPertDrawMode::IsPrintKind(outputKind)) return 0xFFFFFF;
    switch (GetViewKind()) {
    case 1:
    case 2: return metrics.backgroundColor;
    case 3: return networkView ? metrics.backgroundColor : ganttChart->ganttSet.BackColor;
    default: return ganttChart->ganttSet.BackColor;
    }
}

TColor Tpertgra::GetPrintTextColor(const TPertDrawMode& mode) const
{
    return TPertDrawMode::IsPrintKind(mode.OutputKind) ? workTextPrintColor : workTextScreenColor;
}

// The origin is added to each extent, so the room left of and above the drawing counts towards the
// pages. Units become inches, then millimetres, and the zooms are percentages: 10 × kPixelsPerInch
// units at zoom 50 give 10 × 0.5 × 25.4 = 127 mm.
void Tpertgra::GetDrawingSizeMM(double& width, double& height, int outputKind) const
{
    const double zx = metrics.printZoomX * 0.01;
    const double zy = metrics.printZoomY * 0.01;
    const TPosition2D origin = GetOrigin();
    width = (GetDrawingWidth() + origin.x) * zx / kPixelsPerInch * 25.4;
    height = (GetTotalHeight(GetContentHeight(outputKind)) + origin.y) * zy / kPixelsPerInch * 25.4;
}

// Drawing and printable lengths must share a unit, as only their quotient counts: 420 × 250 on 190
// × 277 gives 3 across and 1 down.
void Tpertgra::GetPageCounts(double drawingWidth, double drawingHeight, double printableWidth, double printableHeight,
                             std::int32_t& across, std::int32_t& down)
{
    // A page without printable room holds nothing: no count of pages fits it.
    if (!(printableWidth > 0) || !(printableHeight > 0)) {
        across = down = 0;
        return;
    }
    across = PageCount(drawingWidth, printableWidth);
    down = PageCount(drawingHeight, printableHeight);
}

void Tpertgra::SetPrintSettings(double left, double top, double right, double bottom)
{
    pertgraSet.LeftMargin = left;
    pertgraSet.TopMargin = top;
    pertgraSet.RightMargin = right;
    pertgraSet.BottomMargin = bottom;
}

void Tpertgra::GetPageMargins(double& left, double& top, double& right, double& bottom) const
{
    left = pertgraSet.LeftMargin;
    top = pertgraSet.TopMargin;
    right = pertgraSet.RightMargin;
    bottom = pertgraSet.BottomMargin;
}

void Tpertgra::GetPrintLayout(TPosition2D& point, double& y) const
{
    const TPosition2D origin = GetViewOrigin(1);
    point.x = origin.x;
    y = origin.y;
}

void Tpertgra::IncreasePrintZoom(std::int32_t step)
{
    metrics.printZoomX += step;
    metrics.printZoomY += step;
}

// Both zooms shrink together or not at all, and neither may reach 0. With zooms 10 and 12 a step
// of 5 gives 5 and 7, while a step of 10 changes nothing.
void Tpertgra::DecreasePrintZoom(std::int32_t step)
{
    if (step < metrics.printZoomX && step < metrics.printZoomY) {
        metrics.printZoomX -= step;
        metrics.printZoomY -= step;
    }
}

// A point on a node counts as that node's own time, any other point as the time its x has on the
// axis. The order of the points does not matter, and a part day counts as a full one: 2.1 days
// give 3.
double Tpertgra::GetDaysBetweenPoints(const TPosition2D& p1, const TPosition2D& p2) const
{
    auto timeAt = [&](const TPosition2D& p) {
        if (const Tvertex* node = NodeAtPoint(p)) return node->GetTime();
        double offset = 0.0;
        return XToTime(p, offset);
    };
    return std::ceil(std::fabs(timeAt(p2) - timeAt(p1)));
}

std::vector<Tedge*> Tpertgra::GetSuccessorWorks(const Tedge* work) const
{
    std::vector<Tedge*> out;
    if (work && work->GetEndNode()) work->GetEndNode()->CollectSuccessorWorks(out);
    return out;
}

std::string Tpertgra::GetGanttTitle() const { return ganttChart->title; }

void Tpertgra::SetGanttTitle(const std::string& text) { ganttChart->title = text; }

void Tpertgra::ApplyGanttGridPrintColors() { ganttChart->chartFrame.ApplyPrintColors(); }

void Tpertgra::ApplyGanttGridScreenColors()
{
    ganttChart->lineWidthFactor = ganttScreen->lineWidthFactor;
    ganttChart->chartFrame.ApplyScreenColors();
}

// Takes ownership and files the annotation under the current view, by the same test
// FindAnnotationAt uses to choose where it searches. The views other than kind 0 share one list.
void Tpertgra::AddAnnotation(std::unique_ptr<TBiaoZhu> annotation)
{
    if (GetViewKind() == 0) ganttChart->annotations.push_back(std::move(annotation));
    else annotations.push_back(std::move(annotation));
}
