// Drawing of nodes and of the drag feedback of nodes and works.
#include "model/edge.h"
#include "model/vertex.h"

#include "core/line_shapes.h"
#include "core/record_io.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <cstdint>
#include <string>

void Tvertex::Draw(const TPertDrawMode& mode, const Tpertgra& plan) const
{
    if (!IsDrawn() || !mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const int cx = TruncateToInt(position_.x * mode.ScaleX);
    const int cy = TruncateToInt(position_.y * mode.ScaleY);
    const TDrawMetrics m = plan.GetDrawMetrics();
    canvas.Pen.Mode = pmCopy;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = plan.GetBackgroundColor(mode.OutputKind);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = IsCritical() ? m.criticalColor : m.workLineColor;
    canvas.Pen.Width = TruncateToInt(mode.ScaleX);
    const double rx = m.nodeHalfWidth * mode.ScaleX;
    const double ry = m.nodeHalfHeight * mode.ScaleY;
    if (IsSegmentJoint()) {
        canvas.Rectangle(TruncateToInt(cx - rx * 0.5), TruncateToInt(cy - ry * 0.25), TruncateToInt(cx + rx * 0.5),
                         TruncateToInt(cy + ry * 0.25));
        return;
    }
    canvas.Ellipse(TruncateToInt(cx - rx), TruncateToInt(cy - ry), TruncateToInt(cx + rx), TruncateToInt(cy + ry));
    canvas.Brush.Style = bsClear;
    canvas.Font = plan.nodeFont->GetFont();
    canvas.Font.Color = plan.GetNodeNumberColor(mode);
    const UnicodeString text = ConvertToUnicodeString(std::to_string(GetDisplayNumber()));
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    canvas.TextOut(SaturateToInt(std::int64_t{cx} - w / 2), SaturateToInt(std::int64_t{cy} - h / 2), text);
}

namespace {

void DrawFeedbackFrame(TPosition2D a, TPosition2D b, const TPertDrawMode& mode)
{
    mode.LogicalToDevice(a.x, a.y);
    mode.LogicalToDevice(b.x, b.y);
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = clWhite;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmXor;
    canvas.Brush.Style = bsClear;
    DrawFocusFrame(canvas, a, b);
}

} // namespace

void Tvertex::DrawDragFrame(const Tpertgra& plan, double dy, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    double rx, ry;
    plan.GetNodeRadius(rx, ry);
    DrawFeedbackFrame(TPosition2D(position_.x - rx, position_.y - ry + dy),
                      TPosition2D(position_.x + rx, position_.y + ry + dy), mode);
}

void Tedge::DrawDragRect(const Tpertgra& plan, double dy, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    double rx, ry;
    plan.GetNodeRadius(rx, ry);
    DrawFeedbackFrame(TPosition2D(drawn_[1].x, drawn_[1].y - ry + dy), TPosition2D(drawn_[2].x, drawn_[2].y + ry + dy),
                      mode);
}
