// The one entry through which a plan is painted, for the screen, the preview,
// pictures and paper: the painter of the view kind paints the chart's layers in
// a fixed order. Also the title block of the network chart, the choice of the
// screen or print colours, the layout before an output and the readying of a
// plan's schedule for output.
#include "netview/plan_paint.h"

#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/record_io.h"
#include "core/screen_measure.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/logical_layout.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "plan/plan_utilities.h"
#include "plan/time_axis.h"
#include "platform/canvas.h"
#include "platform/messagebox.h"
#include "platform/saturate.h"

#include <utility>

namespace {

int Trunc(double v) { return TruncateToInt(v); }

// Gives a member of the plan another value for the life of the object and its
// own value back when it ends, whatever happens in between.
template <class T>
class TSetAside {
public:
    TSetAside(T& member, T replacement) : member_(member), kept_(std::move(member))
    {
        member_ = std::move(replacement);
    }
    ~TSetAside() { member_ = std::move(kept_); }
    TSetAside(const TSetAside&) = delete;
    TSetAside& operator=(const TSetAside&) = delete;

private:
    T& member_;
    T kept_;
};

} // namespace

void Tpertgra::Draw(TPertDrawMode mode)
{
    // Labels measured on the screen's terms share one measuring canvas for the
    // whole paint, so a text measured once in a font is not measured again.
    const TScreenMeasurePass measuring;
    if (GetViewKind() == 0) DrawGanttMode(mode);
    else DrawNetwork(mode);
}

bool Tpertgra::IsPrintKind(int outputKind) { return TPertDrawMode::IsPrintKind(outputKind); }

bool Tpertgra::ScreenUsesPrintColors() const { return metrics.useScreenColors == 0; }

void Tpertgra::ApplyColorSetFor(int outputKind)
{
    // The screen set falls back to the print set itself when the plan keeps
    // no screen colours of its own.
    if (IsPrintKind(outputKind)) UsePrintColors();
    else UseScreenColors();
}

TColor Tpertgra::GetTitleColor(int outputKind) const
{
    if (outputKind == kOutputScreen) return titleScreenColor;
    if (IsPrintKind(outputKind)) return titlePrintColor;
    return clBlack;
}

void Tpertgra::DrawGanttMode(TPertDrawMode& mode)
{
    if (nodes.empty()) return;
    ApplyColorSetFor(mode.OutputKind);
    ResizeCustomResourceDays(0, Trunc(GetCalendarLength()));
    if (GetViewKind() == 0) GetGantt()->Draw(mode, *this);
}

void Tpertgra::DrawNetwork(TPertDrawMode& mode)
{
    if (nodes.empty()) return;
    const double h = GetRowsHeight();
    const TPosition2D origin = GetOrigin();
    const TPosition2D frameOrigin(GetChartLeft(), origin.y);
    ApplyColorSetFor(mode.OutputKind);
    ResizeCustomResourceDays(0, Trunc(GetCalendarLength()));
    switch (GetViewKind()) {
    case 1:
        if (showGrid) {
            if (grid) grid->Draw(h, frameOrigin, this, &mode);
            DrawTitle(origin, mode);
            groups.Draw(*this, mode, h);
            if (showResourceCurves) DrawResourceCurves(frameOrigin, h, mode);
        } else if (showTitleWithoutGrid) {
            DrawTitle(origin, mode);
        }
        DrawWorksAndNodes(mode);
        DrawFinishFlag(mode);
        if (showGrid && showProgressLine && grid)
            grid->DrawProgressLine(frameOrigin, h, SecondsToDayOffset(progressDate), this, &mode);
        DrawAnnotations(mode);
        break;
    case 2:
        if (showTitleWithoutGrid) DrawTitle(origin, mode);
        DrawWorksAndNodes(mode);
        DrawFinishFlag(mode);
        break;
    case 3: {
        // The frame and the curves stand on an axis without the room that
        // displaced nodes take, and so do the rest days they shade: the boxes
        // of the last layout are those of the axis with that room.
        const TSetAside<std::vector<std::unique_ptr<Tdisplace>>> aside(displacements, {});
        std::vector<_box2d> boxes;
        BuildRestDayBoxes(frameOrigin, boxes);
        const TSetAside<std::vector<_box2d>> restDayBoxes(restDays->RestDayBoxes, std::move(boxes));
        if (grid) grid->Draw(h, frameOrigin, this, &mode);
        DrawTitle(origin, mode);
        DrawResourceCurves(frameOrigin, h, mode);
        break;
    }
    default: break;
    }
}

void Tpertgra::DrawAnnotations(TPertDrawMode& mode)
{
    for (const auto& a : annotations) a->Draw(a->GetTopLeft(*this), mode);
}

void Tpertgra::DrawTitle(const TPosition2D& origin, TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const double xs = mode.ScaleX;
    const double ys = mode.ScaleY;
    const double L = origin.x * xs;
    const double T = origin.y * ys;
    const double R = (origin.x + GetDrawingWidth()) * xs;
    const double gap = titleGap * ys;
    canvas.Brush.Style = bsClear;
    canvas.Font = titleFont->GetFont();
    canvas.Font.Color = GetTitleColor(mode.OutputKind);
    std::vector<UnicodeString> lines;
    const double H = SplitTextAtBackslashes(title, lines, mode);
    // The last line stands just above the chart, the first on top.
    double y = T - gap;
    for (const UnicodeString& line : lines) {
        y -= canvas.TextHeight(line);
        canvas.TextOut(Trunc((L + R) / 2 - canvas.TextWidth(line) / 2.0), Trunc(y), line);
    }
    const double d = GetGridMargin() * xs;
    if (showTitleFrame) {
        canvas.Pen.Width = Trunc(d);
        canvas.Pen.Color = GetFrameLineColor(mode);
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Style = bsClear;
        // Open at the bottom, where the chart begins.
        const double top = T - H - 2 * gap;
        canvas.MoveTo(Trunc(L - d / 2), Trunc(T - d / 2));
        canvas.LineTo(Trunc(L - d / 2), Trunc(top));
        canvas.LineTo(Trunc(R), Trunc(top));
        canvas.LineTo(Trunc(R), Trunc(T - d / 2));
    }
    if (showTitleLine) {
        canvas.Pen.Color = GetFrameLineColor(mode);
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Width = Trunc(d / 2);
        canvas.MoveTo(Trunc(L + d), Trunc(T - 2 * d));
        canvas.LineTo(Trunc(R - d), Trunc(T - 2 * d));
    }
}

void Tpertgra::DrawSelection(TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    if (GetViewKind() == 0) {
        GetGantt()->DrawSelection(*this, mode);
        return;
    }
    for (const Tedge* w : selection) w->DrawDragRect(*this, 0.0, mode);
}

bool Tpertgra::PrepareOutput()
{
    orderedNodes.clear();
    // A loop would give every time a wrong value: the output stops here, and
    // the planner is told once (the order's own check stays quiet here).
    bool sound = true;
    if (!nodes.empty()) {
        std::vector<Tvertex*> all = GetNodes();
        sound = SortPartTopologically(all);
        if (sound) {
            try {
                sound = CheckStructure();
            } catch (...) {
                sound = false;
            }
        }
    }
    if (!sound) {
        orderedNodes.clear();
        MessageBox(msg::NetworkHasLoopFullWidth, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    CalculateTimes();
    return true;
}

void LayoutPlanForOutput(Tpertgra& plan, double scale)
{
    switch (plan.GetViewKind()) {
    case 2: Tlogicpert(10).Arrange(plan, scale); break;
    case 1: {
        const auto axis = plan.GetTimeAxis();
        const double left = plan.GetChartLeft();
        const double top = plan.GetChartTop();
        bool dummy = false, auxiliary = false, suspended = false;
        for (Tvertex* v : plan.GetNodes()) {
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                w->LayoutTimeScaled(plan, *axis, left, scale, top);
                dummy = dummy || w->IsDummy();
                auxiliary = auxiliary || w->IsAuxiliary();
                suspended = suspended || w->IsSuspended();
            }
        }
        plan.SetLegendShowsDummy(dummy);
        plan.SetLegendShowsAuxiliary(auxiliary);
        plan.SetLegendShowsSuspended(suspended);
        break;
    }
    default: break;
    }
}
