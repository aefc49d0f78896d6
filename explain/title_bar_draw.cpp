/*
 * Draws the bar in two passes over the same rows, captions first and texts second, with the rule
 * between the columns drawn in between. The passes switch the canvas pen between clear for text
 * and solid for rules, so the order of the steps decides which lines appear. The rows divide
 * Height evenly, so Left, Top and Height have to be set before the call.
 */
#include "core/draw_mode.h"
#include "core/text_layout.h"
#include "explain/title_bar.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

namespace {

void Line(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    canvas.MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    canvas.LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

// A missing cell shows a single space.
const std::string& CellText(const std::vector<std::string>& column, int row)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string blank = " ";
    return row < static_cast<int>(column.size()) ? column[static_cast<std::size_t>(row)] : blank;
}

} // namespace

void TTitleBar::Draw(const TPertDrawMode& mode) const
{
    if (!Visible || !mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const double lw = 1.0 * mode.GetScaleY();
    canvas.Pen.Width = TruncateToInt(lw);
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsClear;
    canvas.Font.Assign(Font.GetFont());

    const int rows = GetRowCount();
    const double h = rows > 0 ? Height / rows : 0.0;
    const double w1 = CaptionWidth * mode.GetScaleX();
    const double w2 = TextWidth * mode.GetScaleX();

    double x = Left + 0.5 * lw;
    double y = Top;
    for (int i = 0; i < rows; ++i) {
        canvas.Pen.Style = psClear;
        DrawTextInRect(canvas, {x + lw, y}, w1, h - lw, CellText(Captions, i), 1);
        canvas.Pen.Style = psSolid;
        // Rules run only between rows: 3 rows in a Height of 60 give rules 20 and 40 below Top.
        if (i + 1 < rows) Line(canvas, x, y + h, x + w1, y + h);
        y += h;
    }
    // Drawn with the pen the caption column left: clear when there are no rows.
    Line(canvas, x + w1, Top, x + w1, Top + Height);

    // Half a line width right of the column rule: with Left 10, w1 100 and lw 2 the rule is at 111
    // and this column starts at 112.
    x = Left + w1 + lw;
    y = Top;
    for (int i = 0; i < rows; ++i) {
        canvas.Pen.Style = psClear;
        DrawTextInRect(canvas, {x + lw, y}, w2, h - lw, CellText(Texts, i), 1);
        y += h;
        if (i + 1 < rows) {
            canvas.Pen.Style = psSolid;
            Line(canvas, x, y, x + w2, y);
        }
    }
}
