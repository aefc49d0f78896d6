// The printer: paper (as the codes plans store, 9 being A4), orientation,
// resolution along x and y, the printable area and its offsets, the pages of a
// job, and the dialogs that let the user choose. The dialogs are run through a
// replaceable function, so that tests print without showing them.
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>

class TCanvas;

enum class TPrinterDialogKind { Setup, Print };

class TPrinter;
// Shows a dialog on the printer; true when the user confirmed it. May throw when
// the dialog cannot be shown.
using TPrinterDialogRunner = std::function<bool(TPrinter& printer, TPrinterDialogKind kind)>;

// Paper codes of plans (the Windows paper numbers) and their sizes in millimetres.
struct TPaperSize {
    int Code;
    double WidthMM;
    double HeightMM;
};
// The size of a paper code; nullptr for a code no printer here knows.
const TPaperSize* FindPaperSize(int code);

constexpr int kPortrait = 0;
constexpr int kLandscape = 1;

class TPrinter {
public:
    virtual ~TPrinter() = default;

    // True when a printer can be used: one is installed, or output goes to a
    // PDF file (which needs no printer).
    virtual bool HasPrinters() const = 0;

    // The code of the printer's paper; 0 when its paper has no code.
    virtual int PaperSize() const = 0;
    // False when the printer refuses the code.
    virtual bool SetPaperSize(int code) = 0;
    virtual int Orientation() const = 0;
    virtual bool SetOrientation(int orientation) = 0;

    // Device pixels per inch.
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The printable area: its offset from the paper's corner and its size, in device pixels.
    virtual int PhysicalOffsetX() const = 0;
    virtual int PhysicalOffsetY() const = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    // A print job. The canvas draws on the current page in device pixels, its
    // origin at the printable area's corner, font sizes taken at the device's
    // resolution, from BeginDoc to EndDoc or Abort;
    // outside a job it only measures text (as the screen does), and what is
    // drawn on it is dropped.
    virtual bool BeginDoc(const UnicodeString& title) = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    virtual TCanvas* Canvas() = 0;

    // Shows a dialog through the installed runner, or the platform's own.
    bool RunDialog(TPrinterDialogKind kind);
    void SetDialogRunner(TPrinterDialogRunner runner) { runner_ = std::move(runner); }

protected:
    virtual bool ShowPlatformDialog(TPrinterDialogKind kind) = 0;

private:
    TPrinterDialogRunner runner_;
};

// The program's printer, made on first use (as the platform's default printer).
TPrinter& Printer();
// Replaces the program's printer (tests print into files this way); returns the old one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);
// A new printer on the platform's default printer.
std::unique_ptr<TPrinter> CreatePlatformPrinter();
// A new printer that writes PDF files to the path (no printer needed).
std::unique_ptr<TPrinter> CreatePdfPrinter(const std::string& path);
