// The Gantt chart's title above the chart frame: its lines centred over the
// drawing width, stacked upward from the title gap above the origin, with an
// optional three-sided frame and underline.
#include "gantt/gantt.h"

#include "plan/pertgra.h"
#include "plan/plan_utilities.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

void Tgantt::DrawTitle(const TPosition2D& origin, const Tpertgra& plan, const TPertDrawMode& drawMode) const
{
    if (!drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
    const double sx = drawMode.GetScaleX(), sy = drawMode.GetScaleY();
    const double g = titleDistance;
    const double x0 = origin.x * sx;
    double yt = (origin.y - g) * sy;
    const double x1 = (plan.GetDrawingWidth() + origin.x) * sx;

    canvas.Brush.Style = bsClear;
    canvas.Font.Assign(ganttSet.TitleFont.GetFont());
    canvas.Font.Color = plan.GetGanttTitleColor(drawMode);
    std::vector<UnicodeString> lines;
    const double total = SplitTextAtBackslashes(title, lines, drawMode);
    for (const UnicodeString& line : lines) {
        const double w = canvas.TextWidth(line);
        const double h = canvas.TextHeight(line);
        yt -= h;
        canvas.TextOut(TruncateToInt((x0 + x1) / 2 - w / 2), TruncateToInt(yt), line);
    }

    // The gap is a height: it takes the vertical scale, as every y does.
    const double r = chartFrame.FrameLineWidth * sx;
    const double gap = g * sy;
    const double yb = origin.y * sy;
    const double frameTop = yb - total - 2 * gap;
    const TColor color = chartFrame.GetBorderColor(drawMode);
    if (titleFrame) {
        canvas.Pen.Width = TruncateToInt(r);
        canvas.Pen.Color = color;
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Style = bsClear;
        canvas.MoveTo(TruncateToInt(x0 - r / 2), TruncateToInt(yb - r / 2));
        canvas.LineTo(TruncateToInt(x0 - r / 2), TruncateToInt(frameTop));
        canvas.LineTo(TruncateToInt(x1), TruncateToInt(frameTop));
        canvas.LineTo(TruncateToInt(x1), TruncateToInt(yb - r / 2));
    }
    if (titleUnderline) {
        canvas.Pen.Width = TruncateToInt(r / 2);
        canvas.Pen.Color = color;
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Style = bsClear;
        canvas.MoveTo(TruncateToInt(x0 + r), TruncateToInt(yb - 2 * r));
        canvas.LineTo(TruncateToInt(x1 - r), TruncateToInt(yb - 2 * r));
    }
}
