/*
 * Measures, draws and hit-tests a text prefix with a round expand button. Text is measured in
 * whatever font the canvas holds, so drawing and hit testing assign the prefix's font before they
 * ask for the button square; callers of the width methods must do so themselves. Both take the
 * square from one method, which keeps the clickable area near the painted circle.
 */
#include "model/cell_prefix.h"

#include "core/record_io.h"
#include "core/text_layout.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

namespace {

// Paper and pictures; the screen redraw in print colours still shows the button.
bool IsPaperOutput(const TPertDrawMode& drawMode)
{
    return TPertDrawMode::IsPrintKind(drawMode.OutputKind) && drawMode.OutputKind != kOutputScreenPrintColors;
}

} // namespace

void TCellPrefix::SetDefaults()
{
    Text.clear();
    Height = 0.0;
    ButtonSize = 9.0;
    Kind = kNoChildren;
    Shown = false;
}

double TCellPrefix::GetWidth(const TPertDrawMode& drawMode) const
{
    if (!Shown || !drawMode.Canvas) return 0;
    // Text width is already in device units, so only the button size is scaled.
    const double buttonRoom = IsPaperOutput(drawMode) ? 0.0 : drawMode.GetScaleX() * ButtonSize;
    return drawMode.Canvas->TextWidth(ConvertToUnicodeString(Text)) + buttonRoom;
}

double TCellPrefix::GetRightX(const TPertDrawMode& drawMode) const
{
    return Position.x * drawMode.GetScaleX() + GetWidth(drawMode);
}

TCellPrefix::ButtonSquare TCellPrefix::GetButtonSquare(const TPertDrawMode& drawMode) const
{
    ButtonSquare b{Position.x, Position.y, GetWidth(drawMode), ButtonSize, Height};
    drawMode.ScalePoint(b.x, b.y);
    // Size follows the x scale and height the y scale; width stays out because it was measured in
    // device units.
    drawMode.ScalePoint(b.size, b.height);
    return b;
}

bool TCellPrefix::HitTestButton(const TPertDrawMode& drawMode, const TPosition2D& point) const
{
    if (Kind == kNoChildren || !drawMode.Canvas) return false;
    drawMode.Canvas->Font.Assign(Font.GetFont());
    const ButtonSquare b = GetButtonSquare(drawMode);
    double px = point.x, py = point.y;
    drawMode.ScalePoint(px, py);
    const double left = b.Left(), top = b.Top();
    // Strict comparisons: a point exactly on an edge misses.
    return left < px && px < left + b.size && top < py && py < top + b.size;
}

void TCellPrefix::Draw(const TPertDrawMode& drawMode) const
{
    if (!Shown || IsPaperOutput(drawMode) || !drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
    canvas.Font.Assign(Font.GetFont());
    canvas.Pen.Color = Color;

    const ButtonSquare b = GetButtonSquare(drawMode);
    const double g = drawMode.GetScaleX();
    DrawTextLines(
        canvas, {Text},
        TRect(TruncateToInt(b.x), TruncateToInt(b.y), TruncateToInt(b.x + b.width), TruncateToInt(b.y + b.height)),
        g * 1.0, 0, kLinesCentred, true, true);

    const int left = TruncateToInt(b.Left());
    // Centres the circle in the row: y 100, height 20 and size 9 give 105.5, cut to 105.
    const int top = TruncateToInt((b.height - b.size) * 0.5 + b.y);
    const int right = TruncateToInt(left + b.size);
    const int bottom = TruncateToInt(top + b.size);
    canvas.Pen.Color = Color;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psSolid;
    canvas.Brush.Style = bsClear;
    canvas.Ellipse(left, top, right, bottom);
    // A work without children keeps the bare circle.
    if (Kind != kCollapsed && Kind != kExpanded) return;

    const int l2 = TruncateToInt(left + 2 * g), t2 = TruncateToInt(top + 2 * g), r2 = TruncateToInt(right - 2 * g),
              b2 = TruncateToInt(bottom - 2 * g);
    const int middle = TruncateToInt((t2 + b2) * 0.5);
    canvas.MoveTo(l2, middle);
    canvas.LineTo(r2, middle);
    // The vertical stroke turns the minus into a plus, meaning there are rows to open.
    if (Kind == kCollapsed) {
        const int centre = TruncateToInt((l2 + r2) * 0.5);
        canvas.MoveTo(centre, t2);
        canvas.LineTo(centre, b2);
    }
}
