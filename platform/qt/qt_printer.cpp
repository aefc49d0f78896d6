/*
 * Prints through QPrinter, to a device or a PDF file, one job at a time. The canvas_ pointer is
 * the job's state: BeginDoc creates it over printer_, NewPage needs it, and EndDoc or Abort drops
 * it. The program-wide printer is created on first use and released by a Qt post routine.
 */
#include "platform/qt/qt_printer.h"

#include "platform/qt/component_utils.h"
#include "platform/screen_canvas.h"

#include <cmath>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>

TQtPrinter::TQtPrinter() : printer_(QPrinter::HighResolution) {}

TQtPrinter::TQtPrinter(const std::string& pdfPath) : printer_(QPrinter::HighResolution), toFile_(true)
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdfPath));
    // With no margins PaintRect equals FullRect, so both physical offsets are 0 until
    // SetUnprintableMarginsMM is called.
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

TQtPrinter::~TQtPrinter()
{
    // A job still open is finished, not aborted, and its painter ends while printer_ still exists.
    if (canvas_) EndDoc();
}

void TQtPrinter::SetUnprintableMarginsMM(double left, double top, double right, double bottom)
{
    printer_.setPageMargins(QMarginsF(left, top, right, bottom), QPageLayout::Millimeter);
}

bool TQtPrinter::HasPrinters() const
{
    // Writing a PDF file is printing too: a machine without a printer still
    // prints, and previews, through it (Qt chooses it when no printer is
    // installed, and its print dialog asks for the file).
    return toFile_ || printer_.isValid() || !QPrinterInfo::availablePrinters().isEmpty();
}

int TQtPrinter::PaperSize() const
{
    // The code whose paper matches the printer's page, either way round.
    QSizeF mm = printer_.pageLayout().pageSize().size(QPageSize::Millimeter);
    // The lowest matching code wins. The tolerance of under 1 mm on both sides absorbs rounding,
    // so a 215.9 mm width matches a table entry of 216. The result is 0 when no entry fits.
    for (int code = 1; code < 256; ++code) {
        const TPaperSize* p = FindPaperSize(code);
        if (!p) continue;
        if (std::fabs(p->WidthMM - mm.width()) < 1.0 && std::fabs(p->HeightMM - mm.height()) < 1.0) return code;
    }
    return 0;
}

bool TQtPrinter::SetPaperSize(int code)
{
    const TPaperSize* p = FindPaperSize(code);
    if (!p) return false;
    QPageSize size(QSizeF(p->WidthMM, p->HeightMM), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return printer_.setPageSize(size);
}

int TQtPrinter::Orientation() const
{
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

bool TQtPrinter::SetOrientation(int orientation)
{
    // Any other value is refused and leaves the layout as it was, rather than counting as
    // portrait.
    if (orientation != kPortrait && orientation != kLandscape) return false;
    return printer_.setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TQtPrinter::DpiX() const { return printer_.logicalDpiX(); }
int TQtPrinter::DpiY() const { return printer_.logicalDpiY(); }

QRect TQtPrinter::PaintRect() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()); }
QRect TQtPrinter::FullRect() const { return printer_.pageLayout().fullRectPixels(printer_.resolution()); }

// The offsets are the left and top margins in device pixels: at 600 dpi a 5 mm margin gives about
// 118.
int TQtPrinter::PhysicalOffsetX() const { return PaintRect().left() - FullRect().left(); }
int TQtPrinter::PhysicalOffsetY() const { return PaintRect().top() - FullRect().top(); }
int TQtPrinter::PageWidth() const { return PaintRect().width(); }
int TQtPrinter::PageHeight() const { return PaintRect().height(); }

bool TQtPrinter::BeginDoc(const UnicodeString& title)
{
    // A second BeginDoc is refused and the running job goes on untouched.
    if (canvas_) return false;
    printer_.setDocName(ToQString(title));
    canvas_ = std::make_unique<TQtCanvas>(&printer_);
    // The painter is inactive when it could not start on the device, for instance when the PDF
    // file cannot be written. Dropping the canvas keeps Printing() false.
    if (!canvas_->Painter().isActive()) {
        canvas_.reset();
        return false;
    }
    // Font sizes in points come out at the printer's resolution, as on paper.
    canvas_->SetFontResolution(DpiY());
    return true;
}

// The pointer changes when a job begins and dies with EndDoc or Abort, so callers must fetch it
// again rather than keep it. The measuring canvas is made once and reused between jobs.
TCanvas* TQtPrinter::Canvas()
{
    if (canvas_) return canvas_.get();
    // Before a job begins, layouts measure text on the canvas; nothing drawn there is kept.
    if (!measure_) measure_ = CreateMeasureCanvas();
    return measure_.get();
}

bool TQtPrinter::NewPage() { return canvas_ && printer_.newPage(); }

bool TQtPrinter::EndDoc()
{
    if (!canvas_) return false;
    // Ending the painter completes the output, so its result is taken before the canvas goes. The
    // canvas is dropped even on failure, which lets another job begin.
    bool ok = canvas_->Painter().end();
    canvas_.reset();
    return ok;
}

void TQtPrinter::Abort()
{
    if (!canvas_) return;
    // Abort must come while the painter is still active; dropping the canvas first would end the
    // painter and complete the job.
    printer_.abort();
    canvas_.reset();
}

bool TQtPrinter::ShowPlatformDialog(TPrinterDialogKind kind)
{
    if (kind == TPrinterDialogKind::Setup) {
        QPageSetupDialog dialog(&printer_, platform::DialogOwner());
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer_, platform::DialogOwner());
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<TPrinter> CreatePlatformPrinter() { return std::make_unique<TQtPrinter>(); }
std::unique_ptr<TPrinter> CreatePdfPrinter(const std::string& path) { return std::make_unique<TQtPrinter>(path); }

namespace {

std::unique_ptr<TPrinter>& ProgramPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

// The printer goes before the application does: its print engine needs it.
void ReleaseProgramPrinter() { ProgramPrinter().reset(); }

void ReleaseWithTheApplication()
{
    // One registration is enough, because the routine resets whatever printer is held when it
    // runs, including one swapped in later. Without an application nothing is registered and the
    // flag stays false, so a later call can still do it.
    static bool registered = false;
    if (registered || !QCoreApplication::instance()) return;
    qAddPostRoutine(ReleaseProgramPrinter);
    registered = true;
}

} // namespace

TPrinter& Printer()
{
    std::unique_ptr<TPrinter>& p = ProgramPrinter();
    if (!p) {
        p = CreatePlatformPrinter();
        ReleaseWithTheApplication();
    }
    return *p;
}

// Ownership of the previous printer passes to the caller, who can put it back later. Passing null
// makes the next Printer() call create a platform printer.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer)
{
    std::unique_ptr<TPrinter> old = std::move(ProgramPrinter());
    ProgramPrinter() = std::move(printer);
    if (ProgramPrinter()) ReleaseWithTheApplication();
    return old;
}
