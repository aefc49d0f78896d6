// The printer over QPrinter. Paper codes map to page sizes through the one
// table of platform/printer.h; the dialogs are QPrintDialog and QPageSetupDialog
// unless a runner is installed.
#pragma once

#include "platform/printer.h"
#include "platform/qt/qt_canvas.h"

#include <memory>
#include <QPrinter>

class TQtPrinter : public TPrinter {
public:
    TQtPrinter();
    // Output into a PDF file at the path instead of a printer.
    explicit TQtPrinter(const std::string& pdfPath);
    ~TQtPrinter() override;

    QPrinter& Device() { return printer_; }
    // The part of the paper a PDF page keeps free, as a printer's unprintable border.
    void SetUnprintableMarginsMM(double left, double top, double right, double bottom);

    bool HasPrinters() const override;
    int PaperSize() const override;
    bool SetPaperSize(int code) override;
    int Orientation() const override;
    bool SetOrientation(int orientation) override;
    int DpiX() const override;
    int DpiY() const override;
    int PhysicalOffsetX() const override;
    int PhysicalOffsetY() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    bool BeginDoc(const UnicodeString& title) override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Printing() const override { return canvas_ != nullptr; }
    TCanvas* Canvas() override;

protected:
    bool ShowPlatformDialog(TPrinterDialogKind kind) override;

private:
    QRect PaintRect() const;
    QRect FullRect() const;

    QPrinter printer_;
    bool toFile_ = false;
    std::unique_ptr<TQtCanvas> canvas_;
    std::unique_ptr<TCanvas> measure_; // the canvas outside a job
};
