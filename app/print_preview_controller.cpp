/*
 * Computes the page layout of a print preview: how large the pages are on screen, how many the
 * plan needs, and where its parts land on the sheets. ReadPageSize and ReadPlanPages fill the
 * shared page size, margins and counts, and SelectMagnification sets the scale; the size and sheet
 * methods then derive their results from these fields, so they must be asked again after a change.
 */
#include "app/print_preview_controller.h"

#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/zk_printer.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/saturate.h"

#include <string>

namespace {

constexpr double kMillimetresPerInch = 25.4;

} // namespace

// Device dots divided by the resolution give inches, which kPixelsPerInch turns into screen pixels
// at full scale. On a missing handle, a non-positive metric or an exception the user is told and
// the previous page size stays.
bool TpreviewfmCtr::ReadPageSize(const TZkPrinter& printer)
{
    double dpiX = 0, dpiY = 0, offsetX = 0, offsetY = 0;
    bool read = false;
    try {
        printer.GetDeviceMetrics(dpiX, dpiY, offsetX, offsetY);
        const TPrinter* p = printer.GetHandle();
        if (p && dpiX > 0 && dpiY > 0 && p->PageWidth() > 0 && p->PageHeight() > 0) {
            PageWidth = p->PageWidth() * kPixelsPerInch / dpiX;
            PageHeight = p->PageHeight() * kPixelsPerInch / dpiY;
            read = true;
        }
    } catch (...) {
        read = false;
    }
    if (!read) MessageBox(msg::ChoosePrinterAgain, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
    return read;
}

bool TpreviewfmCtr::SetPageCounts(int across, int down)
{
    // Rejected counts leave the earlier pair in place.
    if (across <= 0 || down <= 0) return false;
    PagesAcross = across;
    PagesDown = down;
    return true;
}

// The margins are stored before the counts are checked, so they are already replaced when this
// returns false.
bool TpreviewfmCtr::ReadPlanPages(const Tpertgra& plan, const TZkPrinter& printer)
{
    plan.GetPageMargins(MarginLeft, MarginTop, MarginRight, MarginBottom);
    double width = 0, height = 0;
    plan.GetDrawingSizeMM(width, height, kOutputPrintPreview);
    std::int32_t across = 0, down = 0;
    plan.GetPageCounts(printer, width, height, across, down);
    if (SetPageCounts(across, down)) return true;
    MessageBox(msg::NoRoomBetweenMargins, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
    return false;
}

void TpreviewfmCtr::SelectMagnification(int index)
{
    if (index < 0 || index >= static_cast<int>(kMagnifications.size())) return;
    MagnificationIndex = index;
    std::u16string entry = kMagnifications[static_cast<std::size_t>(index)];
    entry.pop_back(); // the "%"
    // An entry reading "50%" loses its last character and gives a scale of 0.5.
    Scale = std::stoi(std::string(entry.begin(), entry.end())) * 0.01;
}

// Wheel up selects the previous entry of the list, wheel down the next. At either end the
// selection stays and the result is false.
bool TpreviewfmCtr::WheelWithShift(bool up)
{
    int index = MagnificationIndex + (up ? -1 : 1);
    if (index < 0 || index >= static_cast<int>(kMagnifications.size())) return false;
    SelectMagnification(index);
    return true;
}

TSize TpreviewfmCtr::PictureSize() const
{
    // The picture covers the full pages without gaps. The added 1 comes before truncation: 100.6
    // pixels become 101.
    return {TruncateToInt(PagesAcross * PageWidth * Scale + 1), TruncateToInt(PagesDown * PageHeight * Scale + 1)};
}

void TpreviewfmCtr::PictureZoom(double printZoomX, double printZoomY, float& sx, float& sy) const
{
    sx = static_cast<float>(printZoomX * Scale);
    sy = static_cast<float>(printZoomY * Scale);
}

TSize TpreviewfmCtr::PaintBoxSize() const
{
    // The last sheet in a row or column is followed by a gap too.
    return {TruncateToInt((SheetWidth() + kSheetGap) * PagesAcross),
            TruncateToInt((SheetHeight() + kSheetGap) * PagesDown)};
}

// Lists the sheets row by row. Margins are converted from millimetres to pixels at the current
// scale, and what they leave of a sheet is the part of the picture it shows.
std::vector<TPreviewSheet> TpreviewfmCtr::Sheets() const
{
    const double pw = SheetWidth();
    const double ph = SheetHeight();
    auto toPixels = [this](double mm) { return mm * kPixelsPerInch / kMillimetresPerInch * Scale; };
    const double mL = toPixels(MarginLeft), mT = toPixels(MarginTop);
    const double mR = toPixels(MarginRight), mB = toPixels(MarginBottom);
    const double cw = pw - mL - mR;
    const double ch = ph - mT - mB;
    std::vector<TPreviewSheet> sheets;
    sheets.reserve(static_cast<std::size_t>(PagesAcross) * static_cast<std::size_t>(std::max(0, PagesDown)));
    for (int r = 0; r < PagesDown; ++r) {
        for (int i = 0; i < PagesAcross; ++i) {
            const double left = i * (pw + kSheetGap);
            const double top = r * (ph + kSheetGap);
            const double right = left + pw;
            const double bottom = top + ph;
            TPreviewSheet s;
            s.Row = r;
            s.Column = i;
            s.Sheet = TRect(TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom));
            // The size is truncated apart from the position, so all sources are equally large.
            // With a cw of 100.6 the columns start at 0, 100 and 201, and each is 100 wide.
            s.Source = TRect(TruncateToInt(i * cw), TruncateToInt(r * ch), TruncateToInt(i * cw) + TruncateToInt(cw),
                             TruncateToInt(r * ch) + TruncateToInt(ch));
            // The picture part starts inside the left and top margins.
            s.Dest = TPoint(TruncateToInt(left + mL), TruncateToInt(top + mT));
            const int w = kShadowWidth;
            // The three points are the sheet's top right, bottom right and bottom left corners,
            // moved right and down by the shadow width.
            s.ShadowTop = TPoint(TruncateToInt(right + w), TruncateToInt(top + w));
            s.ShadowCorner = TPoint(TruncateToInt(right + w), TruncateToInt(bottom + w));
            s.ShadowLeft = TPoint(TruncateToInt(left + w), TruncateToInt(bottom + w));
            sheets.push_back(s);
        }
    }
    return sheets;
}
