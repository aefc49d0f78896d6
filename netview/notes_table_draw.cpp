// Drawing and hit tests of the notes table: the column's right border, each
// cell's wrapped text and the divider lines that cut the chart into bands.
#include "plan/notes_table.h"

#include "calendar/chart_frame.h"
#include "core/text_layout.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>

namespace {

// The pen of the border and the divider lines: the frame's border colour, half
// the frame's line width, but never thinner than the horizontal scale, so that
// a print at a high resolution still shows the lines.
void SelectFramePen(const Tpertgra& plan, const TPertDrawMode& mode)
{
    TCanvas& canvas = *mode.Canvas;
    const Tpertgrid* frame = plan.GetActiveGrid();
    canvas.Pen.Color = frame ? frame->GetBorderColor(mode) : clBlack;
    const int scaled = TruncateToInt(mode.GetScaleX());
    canvas.Pen.Width = std::max((frame ? frame->FrameLineWidth : 0) / 2, scaled);
    canvas.Pen.Style = psSolid;
}

} // namespace

// ---- cell ----

void Tfenzu::Draw(Tpertgra& plan, TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    const TRect rect(TruncateToInt(position.x * sx), TruncateToInt(position.y * sy),
                     TruncateToInt((position.x + width) * sx), TruncateToInt((position.y + height) * sy));
    canvas.Font.Assign(font.GetFont());
    if (mode.IsPrinting()) canvas.Font.Color = printColor;
    DrawWrappedTextInRect(mode, rect, text, 1, false); // centred, wrapped at words
    if (lineShown) DrawLine(plan, mode);
}

void Tfenzu::DrawLine(Tpertgra& plan, TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    SelectFramePen(plan, mode);
    mode.Canvas->Pen.Mode = pmCopy;
    plan.DrawLineToRightEdge(TPosition2D(position.x, position.y + height), mode);
}

// ---- column ----

void Tfenzuarray::Draw(Tpertgra& plan, TPertDrawMode& mode)
{
    if (mode.Canvas) Draw(plan, mode, plan.GetContentHeight(mode.OutputKind));
}

void Tfenzuarray::Draw(Tpertgra& plan, TPertDrawMode& mode, double contentHeight)
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    SelectFramePen(plan, mode);
    canvas.Brush.Style = bsClear;
    // The border runs down the rows and the rulers below them, and stops at the
    // explanation panel, which has a frame of its own.
    const Tpertgrid* frame = plan.GetActiveGrid();
    const double total = plan.GetTotalHeight(contentHeight);
    const double explain = frame ? frame->GetExplainHeight() : 0.0;
    const double x = position.x + columnWidth;
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    canvas.MoveTo(TruncateToInt(x * sx), TruncateToInt(position.y * sy));
    canvas.LineTo(TruncateToInt(x * sx), TruncateToInt((position.y + total - explain) * sy));
    LayoutCells();
    for (Tfenzu& cell : cells) cell.Draw(plan, mode);
}

bool Tfenzuarray::HitColumn(const TPosition2D& p, const Tpertgra& plan) const
{
    if (!(position.x < p.x && p.x < position.x + columnWidth && position.y < p.y)) return false;
    // Measured on the screen's rows whatever the output; asked last, since the
    // height walks the plan's works for their largest row.
    return p.y < position.y + plan.GetTotalHeight(plan.GetContentHeight(kOutputScreen));
}

int Tfenzuarray::CellAt(const TPosition2D& p, const Tpertgra& plan) const
{
    return HitColumn(p, plan) ? FindCell(p) : -1;
}

int Tfenzuarray::LineAt(const TPosition2D& p, const Tpertgra& plan) const
{
    return HitColumn(p, plan) ? FindLine(p) : -1;
}

int Tfenzuarray::FindCell(const TPosition2D& p) const
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].Contains(p)) return static_cast<int>(i);
    return -1;
}

int Tfenzuarray::FindLine(const TPosition2D& p) const
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].HitLine(p)) return static_cast<int>(i);
    return -1;
}
