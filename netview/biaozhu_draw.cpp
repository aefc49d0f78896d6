#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/record_io.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "plan/time_axis.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

namespace {

// The rectangle's size in device units: width by the horizontal scale, height
// by the vertical one.
TPosition2D ScaledSize(double width, double height, const TPertDrawMode& mode)
{
    double w = width, h = height;
    mode.ScalePoint(w, h);
    return {w, h};
}

// The top-left corner on a time axis and chart left edge taken once: the plan
// checks its axis against the plan on every conversion, which a search of a
// whole list need not repeat per annotation.
TPosition2D TopLeftOn(const TBiaoZhu& a, const Tpertgra& plan, const TNetTimeAxis& axis, double chartLeft)
{
    return {axis.TimeToX(chartLeft, a.anchorTime) + a.xOffset, plan.RowToY(a.rowPosition)};
}

// Strictly inside the rectangle grown by 3.5 on every side.
bool HitsAt(const TBiaoZhu& a, const TPosition2D& topLeft, const TPosition2D& point)
{
    const TPosition2D b = topLeft + TPosition2D(a.width, a.height);
    return PointInRectStrict(NormalizeRect(topLeft.x - 3.5, topLeft.y - 3.5, b.x + 3.5, b.y + 3.5), point);
}

} // namespace

void TBiaoZhu::Draw(const TPosition2D& topLeft, const TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    // Each coordinate by its own scale, so printers with unequal resolutions
    // put the annotation where the screen shows it.
    TPosition2D p = topLeft;
    mode.ScalePoint(p.x, p.y);
    if (mode.OutputKind != kOutputDragFeedback) DrawText(p, mode);
    DrawFrame(p, mode);
}

void TBiaoZhu::DrawText(const TPosition2D& p, const TPertDrawMode& mode)
{
    TCanvas& canvas = *mode.Canvas;
    const TPosition2D size = ScaledSize(width, height, mode);
    // The margins are output units, added after scaling.
    TRect r(TruncateToInt(p.x + leftMargin), TruncateToInt(p.y + topMargin), TruncateToInt(p.x + size.x - rightMargin),
            TruncateToInt(p.y + size.y - bottomMargin));
    font.GetFont().Color = mode.IsPrinting() ? textPrintColor : textDisplayColor;
    canvas.Font.Assign(font.GetFont());
    canvas.Brush.Style = bsClear;
    // Wrapped at words and never clipped: a long text runs on below the frame.
    canvas.DrawText(ConvertToUnicodeString(text), r, DT_WORDBREAK | DT_NOCLIP);
}

void TBiaoZhu::DrawFrame(const TPosition2D& p, const TPertDrawMode& mode) const
{
    if (!frameShown) return;
    TCanvas& canvas = *mode.Canvas;
    if (mode.OutputKind == kOutputDragFeedback) {
        canvas.Pen.Mode = pmXor;
        canvas.Pen.Style = psDot;
        canvas.Pen.Width = 1;
        canvas.Pen.Color = clWhite;
    } else {
        canvas.Pen.Width = TruncateToInt(frameWidth * mode.GetScaleX());
        canvas.Pen.Style = psSolid;
        canvas.Pen.Color = mode.IsPrinting() ? framePrintColor : frameDisplayColor;
    }
    canvas.Brush.Style = bsClear;
    DrawPolygon(GetFramePoints(p, mode), mode);
}

std::vector<TPosition2D> TBiaoZhu::GetFramePoints(const TPosition2D& p, const TPertDrawMode& mode) const
{
    const TPosition2D size = ScaledSize(width, height, mode);
    return {{p.x, p.y}, {p.x + size.x, p.y}, {p.x + size.x, p.y + size.y}, {p.x, p.y + size.y}};
}

TBiaoZhu::TBiaoZhu(const Tpertgra& plan, double time, double row, double offset, const TPosition2D& corner) : TBiaoZhu()
{
    anchorTime = time;
    rowPosition = row;
    xOffset = offset;
    const TPosition2D topLeft = GetTopLeft(plan);
    text = ConvertToStdString(u"标注");
    width = corner.x - topLeft.x;
    height = corner.y - topLeft.y;
}

TPosition2D TBiaoZhu::GetTopLeft(const Tpertgra& plan) const
{
    return TopLeftOn(*this, plan, *plan.GetTimeAxis(), plan.GetChartLeft());
}

TPosition2D TBiaoZhu::GetBottomRight(const Tpertgra& plan) const
{
    return GetTopLeft(plan) + TPosition2D(width, height);
}

bool TBiaoZhu::HitTest(const Tpertgra& plan, const TPosition2D& point) const
{
    return HitsAt(*this, GetTopLeft(plan), point);
}

TBiaoZhu* FindAnnotationIn(const TBiaoZhuList& list, const Tpertgra& plan, const TPosition2D& point)
{
    if (list.empty()) return nullptr;
    const auto axis = plan.GetTimeAxis();
    const double chartLeft = plan.GetChartLeft();
    for (const auto& a : list)
        if (a && HitsAt(*a, TopLeftOn(*a, plan, *axis, chartLeft), point)) return a.get();
    return nullptr;
}

bool TBiaoZhu::HitSizeHandle(const Tpertgra& plan, const TPosition2D& point, double distance) const
{
    return point.IsNear(GetBottomRight(plan), distance);
}

void TBiaoZhu::MoveBy(const Tpertgra& plan, const TPosition2D& from, const TPosition2D& to)
{
    const TPosition2D moved = GetTopLeft(plan) + to - from;
    anchorTime = plan.XToTime(moved, xOffset);
    rowPosition = plan.YToRow(moved.y);
}

void TBiaoZhu::ResizeTo(const Tpertgra& plan, const TPosition2D& point)
{
    const TPosition2D topLeft = GetTopLeft(plan);
    width = point.x - topLeft.x;
    height = point.y - topLeft.y;
    if (width <= 10.0 || height <= 10.0) {
        width = 10.0;
        height = 10.0;
    }
}

void TBiaoZhu::DrawSizeHandle(const Tpertgra& plan, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    // The top-left corner by the scales, as Draw places it; the size is added
    // unscaled, since the grip is only ever drawn on the screen's scale of 1.
    TPosition2D corner = GetTopLeft(plan);
    mode.ScalePoint(corner.x, corner.y);
    corner = corner + TPosition2D(width, height);
    mode.LogicalToDevice(corner.x, corner.y);
    TCanvas& c = *mode.Canvas;
    c.Pen.Mode = pmCopy;
    c.Pen.Width = 1;
    c.Pen.Color = clRed;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    c.Rectangle(TruncateToInt(corner.x - 4), TruncateToInt(corner.y - 4), TruncateToInt(corner.x + 4),
                TruncateToInt(corner.y + 4));
}
