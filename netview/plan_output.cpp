// A plan leaving the program: the current view drawn into a picture (bitmap,
// JPEG, EMF or WMF) or printed over as many pages as it needs.
#include "netview/plan_output.h"

#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/metafile_canvas.h"
#include "core/zk_printer.h"
#include "netview/plan_paint.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/saturate.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Lays the plan out at the draw mode's scale and paints it: what every
// picture and every printed page does.
void LayOutAndDraw(Tpertgra& plan, const TPertDrawMode& mode)
{
    // Works store their drawn points already multiplied by one scale and cut to whole pixels, so
    // the layout must be redone at this mode's scale before Draw reads them.
    LayoutPlanForOutput(plan, mode.ScaleX);
    plan.Draw(mode);
}

// The name the print job carries: the title of the chart that is printed.
UnicodeString JobTitle(const Tpertgra& plan)
{
    // The chart and plan titles are converted from GBK to UTF-16 for the job name; kind 3 uses
    // fixed text instead.
    switch (plan.GetViewKind()) {
    case 0: return platform::GbkToUtf16(plan.GetGanttTitle());
    case 3: return u"资源图";
    default: return platform::GbkToUtf16(plan.GetTitle());
    }
}

void Warn(const char16_t* text) { MessageBox(text, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

} // namespace

// The tiles are filled in even when the result is false. False means there is no page to print: no
// tile in one direction, or margins that leave no width or height.
bool GetPageTiles(const Tpertgra& plan, const TZkPrinter& printer, TPageTiles& tiles)
{
    double dpiX = 0, dpiY = 0, offsetX = 0, offsetY = 0;
    printer.GetDeviceMetrics(dpiX, dpiY, offsetX, offsetY);
    double drawingWidth = 0, drawingHeight = 0;
    plan.GetDrawingSizeMM(drawingWidth, drawingHeight, kOutputPrinter);
    plan.GetPageCounts(printer, drawingWidth, drawingHeight, tiles.Across, tiles.Down);
    double left = 0, top = 0, width = 0, height = 0;
    plan.GetPrintableArea(printer, left, top, width, height);
    tiles.Left = TruncateToInt(left / kMillimetresPerInch * dpiX);
    tiles.Top = TruncateToInt(top / kMillimetresPerInch * dpiY);
    // The right edge is truncated first and the left one subtracted, so the tile ends on the pixel
    // where that edge falls. At 300 dpi, a left of 15 mm and a width of 180 mm give 2303 - 177 =
    // 2126; converting the width alone would give 2125.
    tiles.Width = TruncateToInt((left + width) / kMillimetresPerInch * dpiX) - tiles.Left;
    tiles.Height = TruncateToInt((top + height) / kMillimetresPerInch * dpiY) - tiles.Top;
    return tiles.Across > 0 && tiles.Down > 0 && tiles.Width > 0 && tiles.Height > 0;
}

// Each page lays out and paints the whole plan; the shifted origin and the clip pick out the part
// belonging to this row and column. The print colours stay on afterwards, so the caller has to
// switch back, as Print does.
void PrintPlanPage(Tpertgra& plan, const TPertDrawMode& mode, const TPageTiles& tiles, std::int32_t row,
                   std::int32_t column)
{
    TCanvas& c = *mode.Canvas;
    c.SetBkColor(clWhite);
    // The page before may have left its zoom and origin on the canvas. Both are reset so that the
    // clip is set in plain device pixels.
    c.SetMapMode(MM_TEXT);
    c.SetViewportOrg(0, 0);
    c.SetClipRect(tiles.Clip());
    const TDrawMetrics m = plan.GetDrawMetrics();
    SetZoomMapping(c, static_cast<float>(m.printZoomX), static_cast<float>(m.printZoomY));
    const TPoint origin = tiles.Origin(row, column);
    c.SetViewportOrg(origin.x, origin.y);
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWhite;
    plan.UsePrintColors();
    c.SetBkColor(clWhite);
    LayOutAndDraw(plan, mode);
    c.ClearClip();
}

// Sizes are cut to whole pixels and negative ones become 0: 800.9 gives 800.
std::unique_ptr<TBitmap> Tpertgra::RenderToBitmap(int bitsPerPixel, double width, double height)
{
    (void)bitsPerPixel; // always 32-bit: see the declaration
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(std::max(0, TruncateToInt(width)), std::max(0, TruncateToInt(height)));
    TPertDrawMode mode;
    mode.Canvas = &bitmap->Canvas();
    mode.OutputKind = kOutputPicture;
    LayOutAndDraw(*this, mode);
    bitmap->ReleaseCanvas();
    return bitmap;
}

std::unique_ptr<TJPEGImage> Tpertgra::ExportJpeg(double width, double height)
{
    // The 16 has no effect, since RenderToBitmap ignores its depth argument.
    std::unique_ptr<TBitmap> bitmap = RenderToBitmap(16, width, height);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(*bitmap);
    jpeg->Grayscale = false;
    jpeg->CompressionQuality = 100;
    return jpeg;
}

std::unique_ptr<TMetafile> Tpertgra::ExportMetafile(double width, double height, bool enhanced)
{
    std::unique_ptr<TMetafileCanvas> canvas;
    // The call yields two owned objects: the canvas to record on and the metafile that receives
    // the recording.
    std::unique_ptr<TMetafile> metafile = CreateMetafileCanvas(canvas, width, height, enhanced);
    TPertDrawMode mode;
    mode.Canvas = canvas.get();
    mode.OutputKind = kOutputPicture;
    LayOutAndDraw(*this, mode);
    canvas.reset(); // completes the recording
    return metafile;
}

// Margins wider than the paper give a negative width or height, which GetPageTiles turns down. A
// 210 mm page with 10 mm at each side leaves 190.
void Tpertgra::GetPrintableArea(const TZkPrinter& printer, double& left, double& top, double& width,
                                double& height) const
{
    double right = 0, bottom = 0;
    GetPageMargins(left, top, right, bottom);
    width = printer.GetPageWidthMM() - left - right;
    height = printer.GetPageHeightMM() - top - bottom;
}

void Tpertgra::GetPageCounts(const TZkPrinter& printer, double drawingWidth, double drawingHeight, std::int32_t& across,
                             std::int32_t& down) const
{
    double left = 0, top = 0, width = 0, height = 0;
    GetPrintableArea(printer, left, top, width, height);
    GetPageCounts(drawingWidth, drawingHeight, width, height, across, down);
}

// True comes back only once EndDoc has succeeded. A cancelled dialog returns false without a
// warning from here.
bool Tpertgra::Print(const TZkPrinter& printer)
{
    if (!PrepareOutput()) return false;

    TPaperSetup paper;
    GetPaperSetup(paper.PaperSize, paper.Orientation);
    if (!printer.Setup(paper, false)) return false; // Setup has said why

    TPrinter& device = *printer.GetHandle();
    try {
        if (!device.RunDialog(TPrinterDialogKind::Print)) return false;
    } catch (...) {
        Warn(msg::ChoosePrinterAgain);
        return false;
    }

    double dpiX = 0, dpiY = 0, offsetX = 0, offsetY = 0;
    printer.GetDeviceMetrics(dpiX, dpiY, offsetX, offsetY);
    TPertDrawMode mode;
    mode.OutputKind = kOutputPrinter;
    // Read after the dialog, where the user can change the resolution. A printer with twice
    // kPixelsPerInch gets a scale of 2, which keeps sizes in inches the same.
    mode.ScaleX = dpiX / kPixelsPerInch;
    mode.ScaleY = dpiY / kPixelsPerInch;

    // Margins that take the whole paper leave no page to print on.
    TPageTiles tiles;
    if (!GetPageTiles(*this, printer, tiles)) {
        Warn(msg::NoRoomBetweenMargins);
        return false;
    }

    // Switched after the last early return, so none of those has to restore the screen colours.
    UsePrintColors();
    bool printed = false;
    try {
        if (!device.BeginDoc(JobTitle(*this))) throw std::runtime_error("the print job did not start");
        // Asked for once the document has begun, because the pages are drawn within it.
        mode.Canvas = printer.GetCanvas();
        if (!mode.Canvas) throw std::runtime_error("the printer has no page to draw on");
        TCanvas& c = *mode.Canvas;
        c.Pen.Style = psSolid;
        c.Brush.Style = bsSolid;
        c.Brush.Color = clWhite;
        c.FillRect(TRect(0, 0, device.PageWidth(), device.PageHeight()));
        for (std::int32_t i = 0; i < tiles.Down; ++i) {
            for (std::int32_t j = 0; j < tiles.Across; ++j) {
                PrintPlanPage(*this, mode, tiles, i, j);
                // NewPage runs only between tiles, so no blank sheet follows the last. Two rows of
                // three tiles make five calls, row by row.
                const bool last = i == tiles.Down - 1 && j == tiles.Across - 1;
                if (!last && !device.NewPage()) throw std::runtime_error("no new page");
            }
        }
        if (!device.EndDoc()) throw std::runtime_error("the print job did not end");
        printed = true;
    } catch (...) {
        // A job cut short is not sent half: it is aborted, and the user told.
        if (device.Printing()) device.Abort();
        Warn(msg::PrintJobFailed);
    }
    // The catch above swallows every exception, so success and failure both reach this line and
    // the screen colours come back.
    UseScreenColors();
    return printed;
}
