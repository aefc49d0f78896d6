/*
 * Passes paper setup, metrics and warnings between the program and a printer that Device() picks
 * anew on every call, so nothing about the printer is cached here. Setup joins the other steps: it
 * checks for a printer, writes the plan's paper, runs a dialog and reads the result back.
 * Exceptions from the check, the writing and the dialogs become false; those from reading metrics
 * or paper reach the caller.
 */
#include "core/zk_printer.h"

#include "core/messages.h"
#include "platform/messagebox.h"
#include "platform/printer.h"

namespace {

// Stand-ins for a printer whose resolution cannot be read.
constexpr double kFallbackDpiX = 960.0;
constexpr double kFallbackDpiY = 640.0;
constexpr double kMillimetresPerInch = 25.4;

void Warn(const char16_t* text) { MessageBox(text, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

} // namespace

TPrinter& TZkPrinter::Device() const { return printer_ ? *printer_ : Printer(); }

TCanvas* TZkPrinter::GetCanvas() const { return Device().Canvas(); }

void TZkPrinter::GetDeviceMetrics(double& dpiX, double& dpiY, double& offsetX, double& offsetY) const
{
    // The resolution goes out as the device gives it; the fallback values serve only the page
    // sizes in millimetres.
    dpiX = Device().DpiX();
    dpiY = Device().DpiY();
    offsetX = Device().PhysicalOffsetX();
    offsetY = Device().PhysicalOffsetY();
}

double TZkPrinter::GetPageWidthMM() const
{
    double dpi = Device().DpiX();
    // Guards the division below. A page 4800 pixels wide gives 203.2 mm at 600 dpi, and 127 mm at
    // the fallback of 960.
    if (dpi <= 0) dpi = kFallbackDpiX;
    return Device().PageWidth() / dpi * kMillimetresPerInch;
}

double TZkPrinter::GetPageHeightMM() const
{
    double dpi = Device().DpiY();
    if (dpi <= 0) dpi = kFallbackDpiY;
    return Device().PageHeight() / dpi * kMillimetresPerInch;
}

bool TZkPrinter::HasPrinter() const
{
    try {
        if (Device().HasPrinters()) return true;
    } catch (...) {
        // A device that throws gives false without the warning.
        return false;
    }
    Warn(msg::NoPrinterInstalled);
    return false;
}

std::int32_t TZkPrinter::ReadPaperSetup(TPaperSetup& setup) const
{
    // Paper without a code is no value to store: the plan keeps its own.
    int code = Device().PaperSize();
    if (code > 0) setup.PaperSize = static_cast<std::int16_t>(code);
    // Anything but landscape is stored as portrait.
    setup.Orientation = Device().Orientation() == kLandscape ? 1 : 0;
    return setup.PaperSize;
}

bool TZkPrinter::WritePaperSetup(const TPaperSetup& setup) const
{
    bool accepted = true;
    if (setup.Orientation == 0 || setup.Orientation == 1) {
        // Orientation and paper have a try block each, so a refused orientation does not keep the
        // paper from being set.
        try {
            accepted = Device().SetOrientation(setup.Orientation == 1 ? kLandscape : kPortrait);
        } catch (...) {
            accepted = false;
        }
    }
    try {
        // The call stands before accepted, since the other order would skip it after a refused
        // orientation.
        accepted = Device().SetPaperSize(static_cast<std::int16_t>(setup.PaperSize)) && accepted;
    } catch (...) {
        accepted = false;
    }
    return accepted;
}

bool TZkPrinter::ApplyPaperSetup(const TPaperSetup& setup) const { return HasPrinter() && WritePaperSetup(setup); }

bool TZkPrinter::Setup(TPaperSetup& setup, bool showDialog) const
{
    if (HasPrinter()) {
        const bool applied = WritePaperSetup(setup);
        if (!showDialog) {
            if (!applied) Warn(msg::ChoosePrinterAgain);
            return applied;
        }
        bool ok = false;
        try {
            ok = Device().RunDialog(TPrinterDialogKind::Setup);
        } catch (...) {
            Warn(msg::ChoosePrinterAgain);
            return false;
        }
        // After a cancelled dialog the plan's setup is unchanged, but the printer keeps what was
        // written to it above.
        if (!ok) return false;
        ReadPaperSetup(setup);
        return true;
    }
    // No printer: the print dialog lets the user pick one.
    try {
        // This dialog comes up even when showDialog is false, and the plan's setup is not written
        // first: the chosen printer's paper replaces it.
        if (!Device().RunDialog(TPrinterDialogKind::Print)) return false;
    } catch (...) {
        Warn(msg::ChoosePrinterAgain);
        return false;
    }
    ReadPaperSetup(setup);
    return true;
}
