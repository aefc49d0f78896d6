// The printer over Qt's print support, printing into PDF files read back with
// poppler's pdfinfo and pdftoppm, and the program's printer utilities on it and
// on a scripted printer.
#include "core/messages.h"
#include "core/zk_printer.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/qt/qt_printer.h"
#include "platform/text.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/output/sample_picture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <regex>
#include <stdexcept>

using namespace outputtest;

namespace {

// A printer whose answers the test sets, and which records what it was told.
class TScriptedPrinter : public TPrinter {
public:
    bool Installed = true;
    int Paper = 9;
    int Orient = kPortrait;
    bool RefusePaper = false;
    int Dpi = 600;
    int Width = 4800, Height = 6800;

    bool HasPrinters() const override { return Installed; }
    int PaperSize() const override { return Paper; }
    bool SetPaperSize(int code) override
    {
        if (RefusePaper || !FindPaperSize(code)) return false;
        Paper = code;
        return true;
    }
    int Orientation() const override { return Orient; }
    bool SetOrientation(int o) override
    {
        Orient = o;
        return true;
    }
    int DpiX() const override { return Dpi; }
    int DpiY() const override { return Dpi; }
    int PhysicalOffsetX() const override { return 10; }
    int PhysicalOffsetY() const override { return 20; }
    int PageWidth() const override { return Width; }
    int PageHeight() const override { return Height; }
    bool BeginDoc(const UnicodeString&) override { return true; }
    bool NewPage() override { return true; }
    bool EndDoc() override { return true; }
    void Abort() override {}
    bool Printing() const override { return false; }
    TCanvas* Canvas() override { return nullptr; }

protected:
    bool ShowPlatformDialog(TPrinterDialogKind) override { throw std::logic_error("no dialog in tests"); }
};

double MmToPt(double mm) { return mm / 25.4 * 72.0; }

// A block of one colour at the printable area's corner, one inch wide.
void DrawCornerBlock(TPrinter& printer, TColor color)
{
    TCanvas& c = *printer.Canvas();
    c.Brush.Style = bsSolid;
    c.Brush.Color = color;
    c.FillRect(TRect(0, 0, printer.DpiX(), printer.DpiY()));
}

} // namespace

struct PaperCase {
    int Code;
    int Orientation;
    double WidthMM; // of the page as printed
    double HeightMM;
};

class PdfPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PdfPaper, PageSizeAndOrientationReachTheFile)
{
    testsupport::EnsureQtApp();
    const PaperCase& pc = GetParam();
    const std::string path =
        OutputFile("paper_" + std::to_string(pc.Code) + "_" + std::to_string(pc.Orientation) + ".pdf");
    TQtPrinter printer(path);
    TZkPrinter zk(&printer);
    ASSERT_TRUE(zk.ApplyPaperSetup(TPaperSetup{pc.Code, pc.Orientation}));
    TPaperSetup back{0, 7};
    EXPECT_EQ(zk.ReadPaperSetup(back), pc.Code == 10 ? 9 : pc.Code); // one code per paper
    EXPECT_EQ(back.Orientation, pc.Orientation);
    // Qt keeps page sizes and margins in whole points.
    EXPECT_NEAR(zk.GetPageWidthMM(), pc.WidthMM, 0.4);
    EXPECT_NEAR(zk.GetPageHeightMM(), pc.HeightMM, 0.4);

    ASSERT_TRUE(printer.BeginDoc(u"纸张"));
    DrawCornerBlock(printer, clBlue);
    ASSERT_TRUE(printer.EndDoc());
    PdfInfo info = ReadPdfInfo(path);
    EXPECT_EQ(info.Pages, 1);
    EXPECT_NEAR(info.WidthPt, MmToPt(pc.WidthMM), 1.0);
    EXPECT_NEAR(info.HeightPt, MmToPt(pc.HeightMM), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Codes, PdfPaper,
                         ::testing::Values(PaperCase{9, 0, 210, 297}, PaperCase{9, 1, 297, 210},
                                           PaperCase{8, 0, 297, 420}, PaperCase{8, 1, 420, 297},
                                           PaperCase{11, 0, 148, 210}, PaperCase{1, 0, 215.9, 279.4},
                                           PaperCase{5, 1, 355.6, 215.9}, PaperCase{10, 0, 210, 297},
                                           PaperCase{66, 1, 594, 420}));

TEST(PdfPrinter, PagesCountAndTheFirstPageShowsTheDrawingAtThePrintableCorner)
{
    testsupport::EnsureQtApp();
    const std::string path = OutputFile("pages.pdf");
    TQtPrinter printer(path);
    printer.SetUnprintableMarginsMM(10, 15, 10, 10);
    TZkPrinter zk(&printer);
    ASSERT_TRUE(zk.ApplyPaperSetup(TPaperSetup{9, 0}));
    double dpiX, dpiY, offX, offY;
    zk.GetDeviceMetrics(dpiX, dpiY, offX, offY);
    EXPECT_EQ(dpiX, 1200);
    EXPECT_EQ(dpiY, 1200);
    // Qt keeps margins in whole points: within a point of the millimetres asked.
    constexpr double kPoint = 1200 / 72.0;
    EXPECT_NEAR(offX, 10 / 25.4 * 1200, kPoint);
    EXPECT_NEAR(offY, 15 / 25.4 * 1200, kPoint);
    EXPECT_NEAR(zk.GetPageWidthMM(), 190, 0.7);
    EXPECT_NEAR(zk.GetPageHeightMM(), 272, 0.7);

    // Before the job the canvas measures text, as layouts for printing need.
    TCanvas* before = zk.GetCanvas();
    ASSERT_NE(before, nullptr);
    before->Font.SetHeight(-12);
    EXPECT_GT(before->TextWidth(u"工作"), 12);
    EXPECT_FALSE(printer.Printing());

    ASSERT_TRUE(printer.BeginDoc(u"三页"));
    EXPECT_TRUE(printer.Printing());
    EXPECT_NE(zk.GetCanvas(), before);
    DrawCornerBlock(printer, clBlue);
    // The sample drawing at the screen's size of its pixels.
    TCanvas& c = *printer.Canvas();
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(96, 96);
    c.SetViewportExt(1200, 1200);
    c.SetViewportOrg(0, 1500);
    sample::Draw(c);
    c.SetMapMode(MM_TEXT);
    c.SetViewportOrg(0, 0);
    for (int page = 1; page < 3; ++page) {
        ASSERT_TRUE(printer.NewPage());
        DrawCornerBlock(printer, clRed);
    }
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(ReadPdfInfo(path).Pages, 3);

    // The first page at 96 dots per inch: the block begins at the margins.
    const std::string stem = OutputFile("pages_first");
    bool ok = false;
    RunCommand("pdftoppm -png -r 96 -f 1 -l 1 -singlefile '" + path + "' '" + stem + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    const int left = static_cast<int>(std::lround(offX / dpiX * 96));
    const int top = static_cast<int>(std::lround(offY / dpiY * 96));
    auto at = [&](int x, int y) {
        QRgb p = page.pixel(x, y);
        return RGBColor(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(at(left + 2, top + 2), clBlue);
    EXPECT_EQ(at(left + 90, top + 90), clBlue);
    EXPECT_EQ(at(left - 3, top + 10), clWhite);
    EXPECT_EQ(at(left + 10, top - 3), clWhite);
    EXPECT_EQ(at(left + 100, top + 10), clWhite);
    // The sample's filled rectangle, one inch and a quarter lower.
    EXPECT_EQ(at(left + sample::kInFill.x, top + 120 + sample::kInFill.y), sample::kFillColor);
}

TEST(ZkPrinter, NoPrinterWarnsAndOffersThePrintDialog)
{
    TScriptedPrinter printer;
    printer.Installed = false;
    TZkPrinter zk(&printer);
    std::vector<TPrinterDialogKind> shown;
    struct Case {
        int answer; // 1 OK, 0 Cancel, -1 the dialog fails
        bool result;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {1, true, {"未安装打印机！"}},
        {0, false, {"未安装打印机！"}},
        {-1, false, {"未安装打印机！", "请重新选择或设置打印机！"}},
    };
    for (const Case& c : cases) {
        TScriptedMessageBoxes boxes;
        shown.clear();
        printer.SetDialogRunner([&](TPrinter& p, TPrinterDialogKind kind) {
            shown.push_back(kind);
            if (c.answer < 0) throw std::runtime_error("no dialog");
            p.SetOrientation(kLandscape);
            return c.answer == 1;
        });
        TPaperSetup setup{9, 0};
        EXPECT_EQ(zk.Setup(setup, false), c.result);
        EXPECT_EQ(boxes.Texts(), c.messages);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], TPrinterDialogKind::Print);
        EXPECT_EQ(setup.Orientation, c.result ? 1 : 0);
        for (const auto& m : boxes.Messages()) {
            EXPECT_EQ(m.Caption, msg::CaptionWarning);
            EXPECT_EQ(m.Flags & MB_ICONMASK, MB_ICONWARNING);
        }
    }
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(zk.HasPrinter());
    EXPECT_FALSE(zk.ApplyPaperSetup(TPaperSetup{9, 1}));
    EXPECT_EQ(boxes.Texts().size(), 2u);
}

TEST(ZkPrinter, SetupWithAndWithoutTheDialog)
{
    TScriptedPrinter printer;
    TZkPrinter zk(&printer);
    TScriptedMessageBoxes boxes;
    int dialogs = 0;
    bool confirm = true;
    printer.SetDialogRunner([&](TPrinter& p, TPrinterDialogKind kind) {
        EXPECT_EQ(kind, TPrinterDialogKind::Setup);
        ++dialogs;
        p.SetOrientation(kLandscape);
        p.SetPaperSize(8);
        return confirm;
    });
    // Without the dialog: applied, the record unchanged.
    TPaperSetup setup{11, 0};
    EXPECT_TRUE(zk.Setup(setup, false));
    EXPECT_EQ(setup, (TPaperSetup{11, 0}));
    EXPECT_EQ(printer.Paper, 11);
    EXPECT_EQ(printer.Orient, kPortrait);
    EXPECT_EQ(dialogs, 0);
    // With the dialog confirmed: the printer's new paper and orientation are read back.
    EXPECT_TRUE(zk.Setup(setup, true));
    EXPECT_EQ(setup, (TPaperSetup{8, 1}));
    // Cancelled: false, the record as it was.
    confirm = false;
    TPaperSetup other{9, 0};
    EXPECT_FALSE(zk.Setup(other, true));
    EXPECT_EQ(other, (TPaperSetup{9, 0}));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(ZkPrinter, RefusedSetupAnswersFalseWithTheSetupMessage)
{
    TScriptedPrinter printer;
    TZkPrinter zk(&printer);
    for (int code : {0, 999, -3}) {
        TScriptedMessageBoxes boxes;
        TPaperSetup setup{code, 1};
        EXPECT_FALSE(zk.ApplyPaperSetup(setup)) << code;
        EXPECT_TRUE(boxes.Texts().empty()); // applying alone says nothing
        EXPECT_FALSE(zk.Setup(setup, false)) << code;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请重新选择或设置打印机！"});
    }
    // With the dialog the user may still choose a paper the printer takes.
    printer.SetDialogRunner([](TPrinter& p, TPrinterDialogKind) { return p.SetPaperSize(9); });
    TPaperSetup setup{999, 1};
    EXPECT_TRUE(zk.Setup(setup, true));
    EXPECT_EQ(setup.PaperSize, 9);
}

TEST(ZkPrinter, OrientationOutsideZeroAndOneLeavesThePrinterButWritesThePaper)
{
    TScriptedPrinter printer;
    printer.Orient = kLandscape;
    TZkPrinter zk(&printer);
    EXPECT_TRUE(zk.WritePaperSetup(TPaperSetup{8, 2}));
    EXPECT_EQ(printer.Orient, kLandscape);
    EXPECT_EQ(printer.Paper, 8);
}

TEST(ZkPrinter, ReadingPaperWithoutACodeKeepsTheRecordsPaper)
{
    TScriptedPrinter printer;
    TZkPrinter zk(&printer);
    struct Case {
        int printerPaper;
        int printerOrientation;
        TPaperSetup before;
        TPaperSetup after;
    };
    const Case cases[] = {
        {9, kPortrait, {8, 1}, {9, 0}},
        {8, kLandscape, {9, 0}, {8, 1}},
        {0, kLandscape, {11, 0}, {11, 1}}, // no code: the record keeps its paper
    };
    for (const Case& c : cases) {
        printer.Paper = c.printerPaper;
        printer.Orient = c.printerOrientation;
        TPaperSetup s = c.before;
        EXPECT_EQ(zk.ReadPaperSetup(s), c.after.PaperSize);
        EXPECT_EQ(s, c.after);
    }
}

TEST(ZkPrinter, PageSizeInMillimetresFallsBackWhenTheResolutionIsUnknown)
{
    TScriptedPrinter printer;
    TZkPrinter zk(&printer);
    EXPECT_DOUBLE_EQ(zk.GetPageWidthMM(), 4800 / 600.0 * 25.4);
    EXPECT_DOUBLE_EQ(zk.GetPageHeightMM(), 6800 / 600.0 * 25.4);
    printer.Dpi = 0;
    EXPECT_DOUBLE_EQ(zk.GetPageWidthMM(), 4800 / 960.0 * 25.4);
    EXPECT_DOUBLE_EQ(zk.GetPageHeightMM(), 6800 / 640.0 * 25.4);
}

TEST(ZkPrinter, TheQtPrintersDialogIsInjected)
{
    testsupport::EnsureQtApp();
    TQtPrinter printer(OutputFile("dialog.pdf"));
    TZkPrinter zk(&printer);
    printer.SetDialogRunner([](TPrinter& p, TPrinterDialogKind kind) {
        EXPECT_EQ(kind, TPrinterDialogKind::Setup);
        return p.SetOrientation(kLandscape) && p.SetPaperSize(8);
    });
    TPaperSetup setup{9, 0};
    ASSERT_TRUE(zk.Setup(setup, true));
    EXPECT_EQ(setup, (TPaperSetup{8, 1}));
}

TEST(ZkPrinter, TheProgramsPrinterCanBeReplacedForTests)
{
    testsupport::EnsureQtApp();
    auto pdf = std::make_unique<TScriptedPrinter>();
    pdf->Paper = 8;
    TPrinter* raw = pdf.get();
    std::unique_ptr<TPrinter> old = SetPrinter(std::move(pdf));
    EXPECT_EQ(&Printer(), raw);
    TZkPrinter zk;
    EXPECT_EQ(zk.GetHandle(), raw);
    TPaperSetup setup{9, 0};
    EXPECT_EQ(zk.ReadPaperSetup(setup), 8);
    // A printer put in place later is the one a program's printer uses.
    auto later = std::make_unique<TScriptedPrinter>();
    later->Paper = 11;
    TPrinter* laterRaw = later.get();
    std::unique_ptr<TPrinter> replaced = SetPrinter(std::move(later));
    EXPECT_EQ(zk.GetHandle(), laterRaw);
    EXPECT_EQ(zk.ReadPaperSetup(setup), 11);
    SetPrinter(std::move(old));
}

// The platform's printer counts as installed where the only way to print is a
// PDF file: the plan's paper goes to it without a warning or a dialog, and its
// page follows.
TEST(ZkPrinter, ThePlatformPrinterPrintsWithoutAnInstalledPrinter)
{
    testsupport::EnsureQtApp();
    TQtPrinter printer;
    // What Qt chooses on a machine without printers, whatever this one has.
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    TZkPrinter zk(&printer);
    int dialogs = 0;
    printer.SetDialogRunner([&](TPrinter&, TPrinterDialogKind) { return ++dialogs, false; });
    EXPECT_TRUE(printer.HasPrinters());
    struct Case {
        TPaperSetup setup;
        double widthMM, heightMM; // the page with the printer's margins
    };
    for (const Case& c : {Case{{9, 1}, 297, 210}, Case{{9, 0}, 210, 297}, Case{{8, 1}, 420, 297}}) {
        TScriptedMessageBoxes boxes;
        TPaperSetup setup = c.setup;
        EXPECT_TRUE(zk.Setup(setup, false));
        EXPECT_EQ(setup, c.setup);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(zk.GetPageWidthMM() > zk.GetPageHeightMM(), c.setup.Orientation == 1);
        EXPECT_NEAR(zk.GetPageWidthMM(), c.widthMM, 30);
        EXPECT_NEAR(zk.GetPageHeightMM(), c.heightMM, 30);
    }
    EXPECT_EQ(dialogs, 0);
}
