// How the explanation panel draws itself: the strip at the right of the chart
// or along its bottom, with the title block (the fixed table or the two title
// bars), the legend of work kinds and the note text.
//
// s is the context's horizontal scale and t its vertical one; x values are
// multiplied by s and y values by t. Every conversion to a device integer
// truncates toward zero.
#include "explain/explanation_panel.h"

#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "core/zktime.h"
#include "model/work_time_data.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Each end point is truncated by itself, so a line between fractional coordinates starts and ends
// on whole device units; 10.9 becomes 10.
void Line(TCanvas& c, double x1, double y1, double x2, double y2)
{
    c.MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    c.LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

// The literals in this source are UTF-8, while ConvertToUnicodeString is fed GBK bytes here, so
// every literal passes through this step before it is measured or drawn.
std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

} // namespace

// ---- fonts coloured for the output ----

TFont Tpertexplain::GetNoteFont(int outputKind) const
{
    // f is a copy, so colouring it for the screen or the printer leaves the stored font as it was.
    TFont f = NoteFont.GetFont();
    f.Color = TPertDrawMode::IsPrintKind(outputKind) ? NotePrintColor : NoteColor;
    return f;
}

TFont Tpertexplain::GetTitleBlockFont(int outputKind) const
{
    TFont f = TitleBlockFont.GetFont();
    f.Color = TPertDrawMode::IsPrintKind(outputKind) ? TitleBlockPrintColor : TitleBlockColor;
    return f;
}

void Tpertexplain::ApplyNoteFont(const TPertDrawMode& mode) const
{
    // Text is measured and drawn with whatever font the canvas holds, so this must come before any
    // TextHeight or drawing call for the note.
    mode.Canvas->Font.Assign(GetNoteFont(mode.OutputKind));
}

void Tpertexplain::ApplyTitleBlockFont(const TPertDrawMode& mode) const
{
    mode.Canvas->Font.Assign(GetTitleBlockFont(mode.OutputKind));
}

// ---- sizes and places ----

double Tpertexplain::GetPanelHeight(Tpertgra* plan, double contentHeight) const
{
    if (ShowMode == RightPanel) return plan->GetTotalHeight(contentHeight);
    if (ShowMode == BottomPanel) return PanelHeight;
    return 0.0;
}

// The table is anchored to the bottom of the chart and its top-left corner is worked back from
// there. As a side effect, the right strip leaves the title block font on the canvas.
TPoint Tpertexplain::GetTableOrigin(TPoint corner, double contentHeight, Tpertgra* plan,
                                    const TPertDrawMode& mode) const
{
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const int bottom = TruncateToInt(plan->GetBottomY(contentHeight) * t);
    TPoint p;
    if (ShowMode == RightPanel) {
        // The font has to be set before TextHeight is asked, since the row height depends on it.
        ApplyTitleBlockFont(mode);
        // This must stay the same formula as the row height in DrawTable, or its eight rows no
        // longer end at the bottom. A text height of 16 at scale 1 gives rows of 20, so the table
        // starts 160 above the bottom.
        const int rowHeight = mode.Canvas->TextHeight(u"工") + 4 * TruncateToInt(s);
        p = TPoint(corner.x, bottom - 8 * rowHeight);
    } else {
        const int w = TruncateToInt(plan->GetImageWidth(mode));
        // The table sits in the bottom right corner of the image: an image 1000 wide with
        // PanelWidth 300 at scale 1 puts it at x 700.
        p = TPoint(TruncateToInt(w - PanelWidth * s), TruncateToInt(bottom - PanelHeight * t));
    }
    // Where the strip is smaller than the table, the table starts at the strip's corner instead of
    // left of it or above it.
    p.x = std::max(p.x, corner.x);
    p.y = std::max(p.y, corner.y);
    return p;
}

int Tpertexplain::GetRightTitleBarOrigin(const TPertDrawMode& mode, const TPosition2D& origin, double /*contentHeight*/,
                                         Tpertgra* plan) const
{
    const double s = mode.GetScaleX();
    // The bar ends at the right edge of the drawing, so its left edge is that edge less its width.
    // A bar wider than the drawing starts at the strip's left edge.
    const int x =
        TruncateToInt(TruncateToInt((origin.x + plan->GetDrawingWidth()) * s) - RightTitleBar.GetDrawWidth(mode));
    return std::max(x, TruncateToInt(origin.x * s));
}

// ---- the strips ----

void Tpertexplain::DrawRightStripRule(TPoint corner, double contentHeight, Tpertgra* plan,
                                      const TPertDrawMode& mode) const
{
    TCanvas& c = *mode.Canvas;
    const double t = mode.GetScaleY();
    c.Pen.Style = psSolid;
    // The rule is half as wide as the pen the caller left, but not thinner than one scaled unit:
    // at scale 1 a width of 4 becomes 2, and a width of 1 stays 1. The colour is the caller's too.
    c.Pen.Width /= 2;
    if (c.Pen.Width < t) c.Pen.Width = TruncateToInt(t);
    c.MoveTo(corner.x, corner.y);
    c.LineTo(corner.x, TruncateToInt(plan->GetBottomY(contentHeight) * t));
}

void Tpertexplain::DrawBottomStripRule(Tpertgra* plan, const TPosition2D& origin, const TPertDrawMode& mode) const
{
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    // Halves the incoming pen width as the right strip's rule does, with the horizontal scale as
    // the lower limit.
    c.Pen.Width /= 2;
    if (c.Pen.Width < s) c.Pen.Width = TruncateToInt(s);
    const int y = TruncateToInt(origin.y * t);
    c.MoveTo(TruncateToInt(origin.x * s), y);
    c.LineTo(TruncateToInt((origin.x + plan->GetDrawingWidth()) * s), y);
}

// Works from the bottom of the strip upwards: the title block stands on the chart's bottom edge
// and the legend sits on top of it, so the block has to be placed first. Drawing writes place,
// size and font into the two title bars, so the method cannot be const.
void Tpertexplain::DrawAtTime(Tpertgra* plan, int x, int y, double contentHeight, TPertDrawMode* mode)
{
    if (ShowMode != RightPanel || !plan || !mode || !mode->Canvas) return;
    TCanvas& c = *mode->Canvas;
    const double s = mode->GetScaleX(), t = mode->GetScaleY();
    const TPoint corner(x, y);
    DrawRightStripRule(corner, contentHeight, plan, *mode);
    DrawNoteText(corner, contentHeight, plan, *mode);
    const TPoint table = GetTableOrigin(corner, contentHeight, plan, *mode);
    const double bottom = plan->GetBottomY(contentHeight) * t;
    int legendTop = table.y;
    if (TitleStyle == 0) {
        DrawTable(table, plan, *mode);
        // TuliHeight is in plan units, so it is scaled before it is taken off: a table at 840 and
        // a legend of 100 at scale 1 put the legend at 740.
        legendTop = TruncateToInt(table.y - Tuli.TuliHeight * t);
    } else {
        // Draws the line along a title bar's top edge, across the full panel width.
        const auto rule = [&](int ruleY) {
            c.Pen.Style = psSolid;
            c.Pen.Width = TruncateToInt(t);
            Line(c, x, ruleY, TruncateToInt(x + PanelWidth * s), ruleY);
        };
        if (TitleStyle == 1 && PanelWidth > 0) {
            // The bar takes over the panel's title block font in the colour for this output, and
            // does so before its height is asked.
            RightTitleBar.Font.GetFont().Assign(GetTitleBlockFont(mode->OutputKind));
            const double h1 = RightTitleBar.GetDrawHeight(*mode);
            RightTitleBar.Height = h1;
            // The right bar is the lower of the two. With the bottom at 1000 and heights of 60 and
            // 80, it starts at 940, the left bar at 860, and a legend of 100 at 760.
            const int y1 = TruncateToInt(bottom - h1);
            RightTitleBar.Left = x;
            RightTitleBar.Top = y1;
            RightTitleBar.SetColumnWidths(RightTitleBar.CaptionWidth, PanelWidth - RightTitleBar.CaptionWidth);
            if (RightTitleBar.Visible) {
                RightTitleBar.Draw(*mode);
                rule(y1);
            }
            legendTop = TruncateToInt(y1 - Tuli.TuliHeight * t);
        }
        LeftTitleBar.Font.GetFont().Assign(GetTitleBlockFont(mode->OutputKind));
        const double h2 = LeftTitleBar.GetDrawHeight(*mode);
        // A hidden right bar counts as height 0, so the left bar moves down to the bottom edge.
        const double h1 = RightTitleBar.Visible ? RightTitleBar.GetDrawHeight(*mode) : 0.0;
        const int y2 = TruncateToInt(bottom - h1 - h2);
        LeftTitleBar.Left = x;
        LeftTitleBar.Top = y2;
        LeftTitleBar.Height = h2;
        // The right bar's caption width is used for both bars, so their columns line up one above
        // the other. With a caption of 80 in a panel of 300 the columns are 80 and 220.
        LeftTitleBar.SetColumnWidths(RightTitleBar.CaptionWidth, PanelWidth - RightTitleBar.CaptionWidth);
        if (LeftTitleBar.Visible) {
            LeftTitleBar.Draw(*mode);
            rule(y2);
            legendTop = TruncateToInt(y2 - Tuli.TuliHeight * t);
        }
    }
    DrawLegendWithRule(TPoint(table.x, legendTop), *mode, plan);
}

// Fills the strip from both ends: the table or the right title bar goes to the right end, while x
// starts at the left and moves past the left title bar and the legend, leaving the note the room
// between.
void Tpertexplain::DrawBesideTable(TPertDrawMode* mode, Tpertgra* plan, const TPosition2D& origin, double contentHeight)
{
    if (ShowMode != BottomPanel || PanelHeight <= 0 || !plan || !mode || !mode->Canvas) return;
    TCanvas& c = *mode->Canvas;
    const double s = mode->GetScaleX(), t = mode->GetScaleY();
    DrawBottomStripRule(plan, origin, *mode);
    int x = TruncateToInt(origin.x * s);
    const int y = TruncateToInt(origin.y * t);
    if (TitleStyle == 0) {
        DrawTable(GetTableOrigin(TPoint(x, y), contentHeight, plan, *mode), plan, *mode);
    } else {
        c.Pen.Mode = pmCopy;
        c.Pen.Style = psSolid;
        c.Pen.Width = TruncateToInt(s);
        // In the bottom strip both bars are stretched to the full strip height instead of using
        // the height they would ask for.
        const double hs = PanelHeight * t;
        const int yBottom = TruncateToInt(y + hs);
        if (TitleStyle == 1 && PanelWidth > 0 && RightTitleBar.IsShown()) {
            const int xr = GetRightTitleBarOrigin(*mode, origin, contentHeight, plan);
            // This upright line parts the right bar from the note beside it.
            Line(c, xr, y, xr, yBottom);
            RightTitleBar.Font.GetFont().Assign(GetTitleBlockFont(mode->OutputKind));
            RightTitleBar.Left = xr;
            RightTitleBar.Top = y;
            RightTitleBar.Height = hs;
            RightTitleBar.Draw(*mode);
        }
        LeftTitleBar.Font.GetFont().Assign(GetTitleBlockFont(mode->OutputKind));
        LeftTitleBar.Left = x;
        LeftTitleBar.Top = y;
        LeftTitleBar.Height = hs;
        LeftTitleBar.Draw(*mode);
        c.Pen.Style = psSolid;
        // From here on x is the right edge of the left bar, where the legend starts.
        x = TruncateToInt(LeftTitleBar.GetDrawWidth(*mode) + x);
        if (LeftTitleBar.IsShown()) Line(c, x, y, x, yBottom);
    }
    const double w = DrawLegend(TPoint(x, y), *mode, plan);
    // DrawLegend returns 0 when it draws nothing, and the note then starts at x itself. With x at
    // 200 and a legend of 150 it starts at 350.
    DrawNoteText(TPoint(TruncateToInt(x + w), y), contentHeight, plan, *mode);
}

// ---- the fixed table ----

void Tpertexplain::DrawTableCell(const std::string& text, double x, double y, double w, double h,
                                 const TPertDrawMode& mode) const
{
    TCanvas& c = *mode.Canvas;
    ApplyTitleBlockFont(mode);
    const int p = TruncateToInt(1.0 * mode.GetScaleX());
    c.Pen.Width = p;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    // The text starts one pen width in, and its width shrinks by the same amount, so it stays
    // clear of the left side.
    DrawTextInRect(c, TPosition2D(x + p, y), w - p, h, text, 0);
    Line(c, x, y, x, y + h);
    c.MoveTo(TruncateToInt(x), TruncateToInt(y + h));
    c.LineTo(TruncateToInt(x + w), TruncateToInt(y + h));
}

void Tpertexplain::DrawTitleBlockMemo(TPoint corner, double width, double height, const TPertDrawMode& mode) const
{
    TCanvas& c = *mode.Canvas;
    ApplyTitleBlockFont(mode);
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    // The memo keeps to its own cell: a long memo is cut at the cell's bottom
    // instead of running over the rows below.
    const int top = TruncateToInt(corner.y + t * 5.0);
    // The maximum keeps the box from turning upside down when the cell is lower than the 5-unit
    // inset: a cell of height 4 at y 100 gives top and bottom 105, an empty box.
    const TRect box(corner.x, top, TruncateToInt(corner.x + width), std::max(top, TruncateToInt(corner.y + height)));
    DrawTextLines(c, TitleBlockLines, box, 1.0 * s, 0, kLinesFromTop, false, true);
}

// Lays out eight rows: Danwei across the top, six rows of caption and value on the left, two such
// rows and the memo on the right, and a last row split in halves.
void Tpertexplain::DrawTable(TPoint corner, Tpertgra* plan, const TPertDrawMode& mode)
{
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    ApplyTitleBlockFont(mode);
    c.Pen.Color = plan->GetFrameLineColor(mode);
    const int p = TruncateToInt(s);
    c.Pen.Width = p;
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;

    double rowHeight = 0, firstRow = 0;
    if (ShowMode == RightPanel) {
        rowHeight = c.TextHeight(u"工") + 4 * p;
        firstRow = rowHeight;
        if (PanelHeight == 0) return;
    } else {
        rowHeight = TruncateToInt(PanelHeight * t * 0.125);
        // The first row takes the remainder so that the table fills the strip exactly: a height of
        // 165 gives rows of 20 and a first row of 25, and 25 + 7 * 20 is 165.
        firstRow = TruncateToInt(rowHeight + PanelHeight * t - 8 * rowHeight); // what the truncation left over
        if (PanelWidth == 0) return;
    }
    const double a = corner.x, b = corner.y;
    const double W = PanelWidth * s;
    Line(c, a, b, TruncateToInt(a + W), b);

    const double Q = W * 0.25, H = W * 0.5;
    // The right half starts one pen width before the middle. With a = 0, W = 300 and p = 1, Q is
    // 75 and xm is 149; the left value cell runs from 75 to 149, the right one from 224 to 300.
    const double xm = TruncateToInt(a + H - p);
    // Indexed from 1, so rows[k] is the top of row k.
    double rows[9];
    rows[1] = b;
    rows[2] = rows[1] + firstRow;
    for (int k = 3; k <= 8; ++k) rows[k] = rows[k - 1] + rowHeight;
    const double leftValueX = TruncateToInt(a + Q);

    DrawTableCell(Danwei, a, rows[1], W, firstRow, mode);
    // An automatic text replaces the stored one, so drawing changes the panel itself. With the
    // flag off, the text entered by hand is drawn.
    if (AutoStartTime)
        StartTimeText = FormatDateTimeAsDate(TimeValueToDateTime(plan->GetProjectStart()), plan->dateMode);
    if (AutoEndTime) EndTimeText = FormatDateTimeAsDate(plan->GetProjectFinishDate(), plan->dateMode);
    // The table holds pointers, so the cells show the start and end texts just refreshed.
    const std::string* left[6][2] = {{&Cell1, &Cell2},
                                     {&Cell3, &Cell4},
                                     {&Cell5, &Cell6},
                                     {&Cell7, &Cell8},
                                     {&StartTimeCaption, &StartTimeText},
                                     {&EndTimeCaption, &EndTimeText}};
    for (int r = 0; r < 6; ++r) {
        // Row r of the array goes to table row r + 2, because row 1 belongs to Danwei.
        DrawTableCell(*left[r][0], a, rows[r + 2], Q, rowHeight, mode);
        DrawTableCell(*left[r][1], leftValueX, rows[r + 2], H - Q - p, rowHeight, mode);
    }
    DrawTableCell(Cell9, a, rows[8], H - p, rowHeight, mode);
    DrawTableCell(Cell10, TruncateToInt(a + (H - p)), rows[8], W - (H - p), rowHeight, mode);
    // The duration shares Cell14 with hand-entered text and must be refreshed before that cell is
    // drawn below.
    if (AutoDuration) Cell14 = FormatGeneralNumber(plan->GetProjectEndForDisplay(), 6);
    const double rightValueX = TruncateToInt(xm + Q);
    DrawTableCell(Cell11, xm, rows[2], Q, rowHeight, mode);
    DrawTableCell(Cell12, rightValueX, rows[2], H - Q + p, rowHeight, mode);
    DrawTableCell(Cell13, xm, rows[3], Q, rowHeight, mode);
    DrawTableCell(Cell14, rightValueX, rows[3], H - Q + p, rowHeight, mode);

    // The memo takes rows 4 to 7 of the right half. It is not drawn by DrawTableCell, so its left
    // and bottom sides are drawn separately afterwards.
    DrawTitleBlockMemo(TPoint(TruncateToInt(xm + p), TruncateToInt(rows[4])), TruncateToInt(H), 4 * rowHeight, mode);
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(s);
    c.MoveTo(TruncateToInt(xm), TruncateToInt(rows[4]));
    c.LineTo(TruncateToInt(xm), TruncateToInt(rows[4] + 4 * rowHeight));
    c.LineTo(TruncateToInt(xm + H), TruncateToInt(rows[4] + 4 * rowHeight));
}

// ---- note text ----

void Tpertexplain::DrawNoteText(TPoint corner, double contentHeight, Tpertgra* plan, const TPertDrawMode& mode) const
{
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    double width = (PanelWidth - NoteLeftMargin - NoteRightMargin) * s;
    // In the bottom strip the note keeps PanelWidth free at the right end for the title block.
    // With an image of 1000, corner.x 150, a panel of 300 and margins of 20, the width is 510 and
    // the note runs from 170 to 680.
    if (ShowMode == BottomPanel)
        width =
            TruncateToInt(plan->GetImageWidth(mode)) - corner.x - (PanelWidth + NoteLeftMargin + NoteRightMargin) * s;
    const double height = GetPanelHeight(plan, contentHeight) * t;
    const int left = TruncateToInt(corner.x + NoteLeftMargin * s);
    const int top = TruncateToInt(corner.y + t * 8.0);
    const TRect box(left, top, TruncateToInt(left + width), TruncateToInt(top + height));
    ApplyNoteFont(mode);
    DrawTextLines(c, NoteLines, box, 1.0 * s, 0, kLinesFromTop, false, true);
}

// ---- legend ----

double Tpertexplain::DrawLegend(TPoint corner, const TPertDrawMode& mode, Tpertgra* plan) const
{
    if (plan->GetViewKind() != 1) return 0.0;
    double W = 0, H = 0;
    if (ShowMode == RightPanel) {
        // A size of 1 or less means no legend. The right strip has columns of panel width and the
        // legend's height, the bottom strip columns of the legend's width and the strip's height.
        if (Tuli.TuliHeight <= 1.0) return 0.0;
        W = PanelWidth;
        H = Tuli.TuliHeight;
    } else {
        if (Tuli.TuliWidth <= 1.0) return 0.0;
        W = Tuli.TuliWidth;
        H = PanelHeight;
    }
    // Turns W and H into device units in place; all code below relies on that.
    mode.ScalePoint(W, H);
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX(), t = mode.GetScaleY();
    const TColor frameColor = plan->GetFrameLineColor(mode);
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(s);
    c.Pen.Color = frameColor;
    ApplyTitleBlockFont(mode);
    Tuli.DrawColumnLine(ShowMode, corner.x, corner.y, mode, W, H);

    const TDrawMetrics metrics = plan->GetDrawMetrics();
    const double x = corner.x, y = corner.y;
    const double m = 2.0 * s;
    double tx = x + m, ty = y + m, cx = x;
    double th = 0;
    bool first = true;
    // Places the next sample: below the previous one, or at the top of a new column.
    const auto place = [&](double height) {
        if (!first) ty += th + s;
        th = height;
        if (!first && H - 0.5 * s < ty + th - y) {
            tx += W;
            ty = y + m;
            // The previous sample left its own pen width and colour, so the frame's are restored
            // for the column line.
            c.Pen.Width = TruncateToInt(s);
            c.Pen.Color = frameColor;
            cx = TruncateToInt(cx + W);
            Tuli.DrawColumnLine(ShowMode, TruncateToInt(cx), corner.y, mode, W, H);
        }
        first = false;
    };
    const auto text = [&](const char* utf8) {
        c.Brush.Style = bsClear;
        c.TextOut(TruncateToInt(tx), TruncateToInt(ty), ConvertToUnicodeString(Gbk(utf8)));
    };
    const auto pen = [&](TColor colour, double width) {
        c.Pen.Color = colour;
        c.Pen.Width = TruncateToInt(width);
        c.Pen.Style = psSolid;
        c.Pen.Mode = pmCopy;
    };
    // A sample: its text, then its line from xs to xe at the middle of the text.
    const auto sample = [&](const char* utf8, auto drawLine) {
        place(c.TextHeight(ConvertToUnicodeString(Gbk(utf8))));
        text(utf8);
        const double yl = ty + th * 0.5;
        const double xe = tx + W - 2 * m;
        // The line is at most 50 units long and ends near the column's right edge: with tx = 2 and
        // W = 150 at scale 1 it runs from 98 to 148. In a narrow column it starts at tx.
        const double xs = std::max(tx, xe - 50 * s);
        drawLine(xs, xe, yl);
    };
    const auto solid = [&](double xs, double xe, double yl) { Line(c, xs, yl, xe, yl); };

    sample("关键工作", [&](double xs, double xe, double yl) {
        pen(metrics.criticalColor, metrics.criticalLineWidth * s);
        solid(xs, xe, yl);
        // The double line is a wide line with a narrower one in the background colour over its
        // middle: width 4 is overdrawn with 2. At width 2 or less nothing would remain to
        // overdraw.
        if (plan->criticalDoubleLine && metrics.criticalLineWidth > 2) {
            pen(plan->GetBackgroundColor(mode.OutputKind), (metrics.criticalLineWidth - 2) * s);
            solid(xs, xe, yl);
        }
    });
    sample("一般工作", [&](double xs, double xe, double yl) {
        pen(metrics.workLineColor, metrics.workLineWidth * t);
        solid(xs, xe, yl);
    });
    if (Tuli.ShowDummy)
        sample("虚工作", [&](double xs, double xe, double yl) {
            pen(metrics.workLineColor, metrics.dummyLineWidth * s);
            DrawDottedHLine(c, xs, xe, yl, 2 * s);
        });
    if (Tuli.ShowAuxiliary)
        sample("辅助工作", [&](double xs, double xe, double yl) {
            pen(plan->GetAuxiliaryWorkColor(mode.OutputKind), plan->auxiliaryLineWidth * s);
            solid(xs, xe, yl);
        });
    if (Tuli.ShowSuspended)
        sample("挂起工作", [&](double xs, double xe, double yl) {
            pen(plan->GetSuspendedWorkColor(mode.OutputKind), plan->suspendedLineWidth * s);
            DrawDottedHLine(c, xs, xe, yl, 2 * s);
        });
    sample("时差", [&](double xs, double xe, double yl) {
        pen(metrics.floatLineColor, metrics.floatLineWidth * s);
        DrawWavyLine(c, TruncateToInt(xs), TruncateToInt(yl), TruncateToInt(xe), TruncateToInt(yl));
    });
    if (plan->showWorkTimeData == 1) {
        // labelMode below is a copy but shares the canvas, so the font colour is saved here and
        // put back before the caption is written.
        const TColor savedColour = c.Font.Color;
        TWorkTimeData label;
        TFont font = c.Font;
        const TColor textColour = plan->GetPrintTextColor(mode);
        font.Color = textColour;
        label.SetFont(&font);
        label.SetShowFlags(plan->timeDataShowMode);
        label.lineColor = textColour;
        label.backColor = plan->GetBackgroundColor(mode.OutputKind);
        TPertDrawMode labelMode = mode;
        const double h = label.GetHeight(labelMode);
        // Must come before the label is positioned, since it may move tx and ty to a new column.
        place(h);
        const double v = label.GetWidth(labelMode);
        label.spanLeft = TruncateToInt(std::max(tx, tx + W - v - 4.0 * s));
        label.bottom = TruncateToInt(ty + h);
        label.spanWidth = v;
        label.Draw(labelMode);
        c.Font.Color = savedColour;
        const double th2 = c.TextHeight(ConvertToUnicodeString(Gbk("工作时间参数")));
        // Centres the caption beside the label: heights of 40 and 16 move it down by 12. This
        // shifts ty itself, so a sample added after this one would start too low.
        ty += (h - th2) * 0.5;
        text("工作时间参数");
    }
    // Both margins cancel out, leaving the column count times W: two columns of 150 give 300.
    return (tx + W) - (x + m);
}

void Tpertexplain::DrawLegendWithRule(TPoint corner, const TPertDrawMode& mode, Tpertgra* plan) const
{
    // The legend is drawn first because its width tells whether there is one; without it the rule
    // is left out too.
    const double w = DrawLegend(corner, mode, plan);
    if (TruncateToInt(w) == 0) return;
    TCanvas& c = *mode.Canvas;
    const double s = mode.GetScaleX();
    c.Pen.Style = psSolid;
    c.Pen.Width = TruncateToInt(s);
    c.Pen.Color = plan->GetFrameLineColor(mode);
    Line(c, corner.x, corner.y, TruncateToInt(corner.x + PanelWidth * s), corner.y);
}
