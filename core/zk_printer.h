// The program's printer as the views and the main window use it: whether one is
// installed, its canvas and metrics, the printable page in millimetres, and the
// plan's paper setup moved into and out of it, with the set-up dialogs between.
#pragma once

#include <cstdint>

class TCanvas;
class TPrinter;

// The paper setup a plan keeps: the paper code (9 is A4) and the orientation
// (0 portrait, 1 landscape), two int32 values in this order.
struct TPaperSetup {
    std::int32_t PaperSize = 9;
    std::int32_t Orientation = 1;
    friend bool operator==(const TPaperSetup&, const TPaperSetup&) = default;
};

class TZkPrinter {
public:
    // On the program's printer, looked up when first used: making it loads the
    // platform's print support, which a window that never prints need not wait
    // for, and a printer replaced later is the one used.
    TZkPrinter() = default;
    // On the given printer, not owned.
    explicit TZkPrinter(TPrinter* printer) : printer_(printer) {}

    TPrinter* GetHandle() const { return &Device(); }
    // The printer's canvas: the page of the job in progress; outside a job a
    // canvas that measures text only.
    TCanvas* GetCanvas() const;
    // Pixels per inch along x and y and the printable area's offsets in device pixels.
    void GetDeviceMetrics(double& dpiX, double& dpiY, double& offsetX, double& offsetY) const;
    double GetPageWidthMM() const;
    double GetPageHeightMM() const;
    // False, after the warning "未安装打印机！", when no printer is installed.
    bool HasPrinter() const;
    // Paper code and orientation from the printer; a printer whose paper has no
    // code leaves the record's paper code. Returns the record's paper code.
    std::int32_t ReadPaperSetup(TPaperSetup& setup) const;
    // Orientation 0 or 1 and the paper code into the printer (another
    // orientation leaves it); false when the printer refused either.
    bool WritePaperSetup(const TPaperSetup& setup) const;
    // False when there is no printer or it refused the setup.
    bool ApplyPaperSetup(const TPaperSetup& setup) const;
    // Applies the setup, lets the user change it in the set-up dialog when asked,
    // and reads it back. Without a printer the print dialog is offered instead.
    // A refused setup without the dialog says "请重新选择或设置打印机！" and answers
    // false; with the dialog the user may choose another paper.
    bool Setup(TPaperSetup& setup, bool showDialog) const;

private:
    TPrinter& Device() const;

    TPrinter* printer_ = nullptr; // null: the program's printer
};
