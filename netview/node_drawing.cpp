// Drawing of nodes and of the drag feedback of nodes and works.
#include "model/edge.h"
#include "model/vertex.h"

#include "core/line_shapes.h"
#include "core/record_io.h"
#include "netview/network_paint_pass.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <cstdint>
#include <string>

namespace {

// The node's ellipse as Tvertex::Draw draws it: its box in device units and
// the pen and brush it sets. False for a segment joint, drawn as a rectangle.
struct TNodeEllipse {
    int left = 0, top = 0, right = 0, bottom = 0;
    TPen pen;
    TBrush brush;
    // Fills six of the seven values; the last stays zero, so equal ellipses always compare equal.
    // Colours are not in the key.
    TShapeKey Key() const { return {{TShapeKey::NodeEllipse, left, top, right, bottom, pen.Width}}; }
};

} // namespace

// Listing and drawing both get their geometry here, so the key noted for a node describes exactly
// the ellipse Draw would paint. Change the two together, or a node could be left out under a
// different shape.
static bool NodeEllipse(const Tvertex& node, const TPertDrawMode& mode, const Tpertgra& plan, int& cx, int& cy,
                        TNodeEllipse& ellipse)
{
    // The centre is cut to whole pixels first and the corners are then cut again from it: cx = 100
    // with rx = 7.5 gives left 92 and right 107.
    cx = TruncateToInt(node.GetPosition().x * mode.ScaleX);
    cy = TruncateToInt(node.GetPosition().y * mode.ScaleY);
    const TDrawMetrics m = plan.GetDrawMetrics();
    ellipse.brush.Style = bsSolid;
    ellipse.brush.Color = plan.GetBackgroundColor(mode.OutputKind);
    ellipse.pen.Mode = pmCopy;
    ellipse.pen.Style = psSolid;
    ellipse.pen.Color = node.IsCritical() ? m.criticalColor : m.workLineColor;
    ellipse.pen.Width = TruncateToInt(mode.ScaleX);
    const double rx = m.nodeHalfWidth * mode.ScaleX;
    const double ry = m.nodeHalfHeight * mode.ScaleY;
    // A joint reaches half of rx and a quarter of ry from its centre: with both radii 8, a box 8
    // wide and 4 high.
    if (node.IsSegmentJoint()) {
        ellipse.left = TruncateToInt(cx - rx * 0.5);
        ellipse.top = TruncateToInt(cy - ry * 0.25);
        ellipse.right = TruncateToInt(cx + rx * 0.5);
        ellipse.bottom = TruncateToInt(cy + ry * 0.25);
        return false;
    }
    ellipse.left = TruncateToInt(cx - rx);
    ellipse.top = TruncateToInt(cy - ry);
    ellipse.right = TruncateToInt(cx + rx);
    ellipse.bottom = TruncateToInt(cy + ry);
    return true;
}

void Tvertex::NoteShapes(const TPertDrawMode& mode, const Tpertgra& plan, TNetworkPaintPass& pass) const
{
    if (!IsDrawn() || !mode.Canvas) return;
    int cx = 0, cy = 0;
    TNodeEllipse ellipse;
    // A joint gets no note.
    if (NodeEllipse(*this, mode, plan, cx, cy, ellipse)) pass.NoteNode(*this, ellipse.Key());
}

void Tvertex::Draw(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass) const
{
    if (!IsDrawn() || !mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    int cx = 0, cy = 0;
    TNodeEllipse ellipse;
    const bool round = NodeEllipse(*this, mode, plan, cx, cy, ellipse);
    canvas.Pen = ellipse.pen;
    canvas.Brush = ellipse.brush;
    if (!round) {
        canvas.Rectangle(ellipse.left, ellipse.top, ellipse.right, ellipse.bottom);
        return;
    }
    // Only the ellipse can be left out; the number below is drawn either way. Joints have returned
    // already, and without a pass the ellipse is always drawn.
    if (!pass || !pass->LeavesOut(*this)) canvas.Ellipse(ellipse.left, ellipse.top, ellipse.right, ellipse.bottom);
    canvas.Brush.Style = bsClear;
    canvas.Font = plan.nodeFont->GetFont();
    // Set after the font, whose assignment would replace the colour.
    canvas.Font.Color = plan.GetNodeNumberColor(mode);
    const UnicodeString text = ConvertToUnicodeString(std::to_string(GetDisplayNumber()));
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    // Widened to 64 bits so that the subtraction cannot overflow near the int limits.
    canvas.TextOut(SaturateToInt(std::int64_t{cx} - w / 2), SaturateToInt(std::int64_t{cy} - h / 2), text);
}

namespace {

// The corners come by value, so the conversion to device units leaves the caller's points alone.
void DrawFeedbackFrame(TPosition2D a, TPosition2D b, const TPertDrawMode& mode)
{
    mode.LogicalToDevice(a.x, a.y);
    mode.LogicalToDevice(b.x, b.y);
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = clWhite;
    canvas.Pen.Width = 1;
    // White in xor mode inverts the pixels beneath, so drawing the same frame again restores them.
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
    // The shift dy is in plan units, added before scaling; the node's own position does not
    // change.
    DrawFeedbackFrame(TPosition2D(position_.x - rx, position_.y - ry + dy),
                      TPosition2D(position_.x + rx, position_.y + ry + dy), mode);
}

void Tedge::DrawDragRect(const Tpertgra& plan, double dy, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    double rx, ry;
    plan.GetNodeRadius(rx, ry);
    // Spans the two middle drawn points across, and ry above the first and below the second; rx is
    // not used.
    DrawFeedbackFrame(TPosition2D(drawn_[1].x, drawn_[1].y - ry + dy), TPosition2D(drawn_[2].x, drawn_[2].y + ry + dy),
                      mode);
}
