// The finish flag: a pennant on a pole beside the highest-numbered node, growing
// with the horizontal scale of the output.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/canvas.h"

// Draws a short line out of the right side of the highest-numbered node, a slanted pole from its
// end and a filled pennant at the tip, scaling every length by the horizontal scale alone.
void Tpertgra::DrawFinishFlag(TPertDrawMode& mode) const
{
    if (!showFinishFlag || !mode.Canvas) return;
    const Tvertex* node = GetHighestNumberedNode();
    if (!node || !node->IsDrawn()) return;
    const double s = mode.GetScaleX();
    double rx = 0.0, ry = 0.0;
    GetNodeRadius(rx, ry);
    const TPosition2D p = node->GetPosition();
    const double x0 = (p.x + rx) * s;
    const double y0 = p.y * s;
    // With p.x 100, rx 8 and s 2, x0 is 216 and x1 is 224.
    const double x1 = x0 + 4 * s;
    auto at = [](double v) { return static_cast<int>(v); };
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Color = metrics.workLineColor;
    canvas.Pen.Width = at(s);
    canvas.MoveTo(at(x0), at(y0));
    canvas.LineTo(at(x1), at(y0));
    canvas.MoveTo(at(x1), at(y0));
    canvas.LineTo(at(x1 + 8 * s), at(y0 - 8 * s));
    canvas.Brush.Color = metrics.criticalColor;
    canvas.Brush.Style = bsSolid;
    // The first corner repeats the pole's tip, so the two stay joined after truncation; the
    // outline keeps the pen set above.
    canvas.Polygon({{at(x1 + 8 * s), at(y0 - 8 * s)},
                    {at(x1 + 16 * s), at(y0 - 16 * s)},
                    {at(x1 + 30 * s), at(y0 - 16 * s)},
                    {at(x1 + 22 * s), at(y0 - 8 * s)}});
}
