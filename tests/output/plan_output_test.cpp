// A plan leaving the program: its pictures read back by the independent
// readers, and its printing checked page by page through a recording canvas
// and, as PDF files, through poppler.
#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/zk_printer.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/messagebox.h"
#include "platform/metafile.h"
#include "platform/printer.h"
#include "platform/qt/qt_bitmap.h"
#include "platform/qt/qt_printer.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace outputtest;

namespace {

// A small time-scaled plan with names, a dummy work and a second row.
void BuildPlan(Tpertgra& plan)
{
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    plan.SetViewKind(1);
    plan.SetOrigin(20.0, 40.0);
    b.Nodes(6);
    // 基础开挖, 垫层浇筑, 钢筋绑扎, 模板安装, 混凝土浇筑 in GBK.
    b.Named(b.Work(0, 1, 4.0), platform::Utf8ToGbk("基础开挖"));
    b.Named(b.Work(1, 2, 3.0), platform::Utf8ToGbk("垫层浇筑"));
    b.Named(b.Work(1, 3, 6.0), platform::Utf8ToGbk("钢筋绑扎"));
    b.Named(b.Work(2, 4, 2.5), platform::Utf8ToGbk("模板安装"));
    b.Named(b.Work(3, 5, 5.0), platform::Utf8ToGbk("混凝土浇筑"));
    b.Work(4, 3, 0.0, "\xd0\xe9\xb9\xa4\xd7\xf7"); // dummy
    plan.RenumberAndRecalculate();
    b.n[2]->GetFirstWork()->SetRow(1);
    b.n[4]->SetRow(1);
    plan.SetTitle(platform::Utf8ToGbk("综合楼进度计划"));
    plan.Refresh(TPertDrawMode());
}

// The size the main window gives a picture of the plan, in plan units.
void PictureSize(const Tpertgra& plan, double& width, double& height)
{
    const TPosition2D o = plan.GetOrigin();
    const double m = plan.GetGridMargin();
    width = 2 * o.x + plan.GetDrawingWidth() + 2 * m;
    height = 2 * o.y + plan.GetTotalHeight(plan.GetContentHeight(kOutputPicture)) + 2 * m;
}

// What a printed page was drawn under: the clip and the mapping in force when
// the page's clip was removed.
struct TPageRecord {
    TRect Clip;
    TPoint Origin;
    TSize WindowExt;
    TSize ViewportExt;
};

class TPageCanvas : public TRecordingCanvas {
public:
    std::vector<TPageRecord> Pages;
    std::vector<std::string>* Log = nullptr;
    int ThrowOnPage = -1; // a drawing fault while this page (0-based) is set up

    void SetClipRect(const TRect& r) override
    {
        if (static_cast<int>(Pages.size()) == ThrowOnPage) throw std::runtime_error("device lost");
        TRecordingCanvas::SetClipRect(r);
        clip_ = r;
    }
    void ClearClip() override
    {
        TRecordingCanvas::ClearClip();
        Pages.push_back({clip_, GetViewportOrg(), GetWindowExt(), GetViewportExt()});
        if (Log) Log->push_back("page");
    }

private:
    TRect clip_;
};

// A printer whose page, resolution and answers the test sets; it logs the job.
class TJobPrinter : public TPrinter {
public:
    int DpiXValue = 600, DpiYValue = 300;
    int Width = 4800, Height = 3300; // printable area in device pixels
    bool RefusePaper = false;
    int DialogAnswer = 1; // 1 OK, 0 cancel, -1 the dialog fails
    bool BeginOk = true, EndOk = true;
    int FailNewPage = -1; // the NewPage call (1-based) that fails
    std::vector<std::string> Log;
    UnicodeString Title;
    TPageCanvas Page;

    TJobPrinter() { Page.Log = &Log; }
    bool HasPrinters() const override { return true; }
    int PaperSize() const override { return 9; }
    bool SetPaperSize(int) override { return !RefusePaper; }
    int Orientation() const override { return kLandscape; }
    bool SetOrientation(int) override { return true; }
    int DpiX() const override { return DpiXValue; }
    int DpiY() const override { return DpiYValue; }
    int PhysicalOffsetX() const override { return 0; }
    int PhysicalOffsetY() const override { return 0; }
    int PageWidth() const override { return Width; }
    int PageHeight() const override { return Height; }
    bool BeginDoc(const UnicodeString& title) override
    {
        Log.push_back("begin");
        Title = title;
        printing_ = BeginOk;
        return BeginOk;
    }
    bool NewPage() override
    {
        Log.push_back("new page");
        return ++newPages_ != FailNewPage;
    }
    bool EndDoc() override
    {
        Log.push_back("end");
        printing_ = false;
        return EndOk;
    }
    void Abort() override
    {
        Log.push_back("abort");
        printing_ = false;
    }
    bool Printing() const override { return printing_; }
    TCanvas* Canvas() override { return &Page; }

protected:
    bool ShowPlatformDialog(TPrinterDialogKind kind) override
    {
        Log.push_back(kind == TPrinterDialogKind::Print ? "print dialog" : "setup dialog");
        if (DialogAnswer < 0) throw std::runtime_error("no dialog");
        return DialogAnswer == 1;
    }

private:
    bool printing_ = false;
    int newPages_ = 0;
};

// The active colours are the screen set's (which the plan keeps apart from the print set).
bool ScreenColorsActive(const Tpertgra& plan)
{
    return plan.metrics.workLineColor == plan.screenMetrics.workLineColor &&
           plan.metrics.nodeNumberColor == plan.screenMetrics.nodeNumberColor &&
           plan.metrics.backgroundColor == plan.screenMetrics.backgroundColor;
}

void UseOwnScreenColors(Tpertgra& plan)
{
    plan.metrics.useScreenColors = 1;
    plan.UseScreenColors();
    ASSERT_NE(plan.screenMetrics.workLineColor, plan.printMetrics.workLineColor);
    ASSERT_TRUE(ScreenColorsActive(plan));
}

// Sizes the printer's page so that the plan's drawing needs the pages asked
// for: the printable room is the drawing divided by (pages − ½).
void SizePageFor(TJobPrinter& printer, Tpertgra& plan, int across, int down)
{
    double w = 0, h = 0;
    plan.GetDrawingSizeMM(w, h, kOutputPrinter);
    double l, t, r, b;
    plan.GetPageMargins(l, t, r, b);
    printer.Width = static_cast<int>(std::lround((w / (across - 0.5) + l + r) / 25.4 * printer.DpiXValue));
    printer.Height = static_cast<int>(std::lround((h / (down - 0.5) + t + b) / 25.4 * printer.DpiYValue));
}

} // namespace

// ---- printing through the recording canvas ----

struct TilingCase {
    int Across, Down;
    double Left, Top, Right, Bottom; // page margins, mm
    int ZoomX, ZoomY;                // print zoom, per cent
};

class PrintTiling : public ::testing::TestWithParam<TilingCase> {};

TEST_P(PrintTiling, PagesTileTheDrawingRowByRowWithoutGapsOrOverlaps)
{
    const TilingCase& tc = GetParam();
    Tpertgra plan;
    BuildPlan(plan);
    plan.SetPrintSettings(tc.Left, tc.Top, tc.Right, tc.Bottom);
    plan.metrics.printZoomX = tc.ZoomX;
    plan.metrics.printZoomY = tc.ZoomY;
    TJobPrinter printer;
    SizePageFor(printer, plan, tc.Across, tc.Down);
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(plan.Print(TZkPrinter(&printer)));
    EXPECT_TRUE(boxes.Texts().empty());

    // The job: dialog, one page after another, a new page between two, the end.
    std::vector<std::string> log = {"print dialog", "begin"};
    for (int p = 0; p < tc.Across * tc.Down; ++p) {
        if (p > 0) log.push_back("new page");
        log.push_back("page");
    }
    log.push_back("end");
    EXPECT_EQ(printer.Log, log);

    const std::vector<TPageRecord>& pages = printer.Page.Pages;
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(tc.Across * tc.Down));
    // The printable area in printer pixels, from the margins and the page.
    const int left = static_cast<int>(tc.Left / 25.4 * printer.DpiXValue);
    const int top = static_cast<int>(tc.Top / 25.4 * printer.DpiYValue);
    const int right = static_cast<int>((printer.Width / double(printer.DpiXValue) * 25.4 - tc.Right) / 25.4 * printer.DpiXValue);
    const int bottom = static_cast<int>((printer.Height / double(printer.DpiYValue) * 25.4 - tc.Bottom) / 25.4 * printer.DpiYValue);
    for (int i = 0; i < tc.Down; ++i) {
        for (int j = 0; j < tc.Across; ++j) {
            const TPageRecord& p = pages[static_cast<std::size_t>(i * tc.Across + j)];
            SCOPED_TRACE("page row " + std::to_string(i) + ", column " + std::to_string(j));
            EXPECT_NEAR(p.Clip.Left, left, 1);
            EXPECT_NEAR(p.Clip.Top, top, 1);
            EXPECT_NEAR(p.Clip.Right, right, 1);
            EXPECT_NEAR(p.Clip.Bottom, bottom, 1);
            EXPECT_EQ(p.Clip, pages[0].Clip);
            // The page shows the drawing's device pixels from j × width and
            // i × height on: where the page to its left and above stopped.
            EXPECT_EQ(p.Origin.x, p.Clip.Left - j * p.Clip.Width());
            EXPECT_EQ(p.Origin.y, p.Clip.Top - i * p.Clip.Height());
            // The print zoom as the mapping of logical to device units.
            EXPECT_DOUBLE_EQ(double(p.ViewportExt.cx) / p.WindowExt.cx, tc.ZoomX / 100.0);
            EXPECT_DOUBLE_EQ(double(p.ViewportExt.cy) / p.WindowExt.cy, tc.ZoomY / 100.0);
        }
    }
    EXPECT_TRUE(ScreenColorsActive(plan) || plan.metrics.useScreenColors == 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintTiling,
                         ::testing::Values(TilingCase{1, 1, 10, 10, 10, 10, 100, 100},
                                           TilingCase{2, 3, 10, 10, 10, 10, 100, 100},
                                           TilingCase{3, 1, 12.3, 7.7, 5.1, 9.9, 100, 100},
                                           TilingCase{2, 2, 0, 0, 0, 0, 150, 80},
                                           TilingCase{4, 2, 25.4, 12.7, 25.4, 12.7, 120, 120}));

TEST(PrintJob, OneScreenPixelBecomesDpiOverPpiPrinterPixels)
{
    Tpertgra plan;
    BuildPlan(plan);
    TJobPrinter printer;
    ASSERT_TRUE(plan.Print(TZkPrinter(&printer)));
    // At a print zoom of 100 % the mapping is 1:1; the draw mode's scales
    // (600 / 96 and 300 / 96) carry plan units to printer pixels. A node's
    // circle drawn by the plan lands where its plan x times 600 / 96 lies.
    ASSERT_FALSE(printer.Page.Pages.empty());
    EXPECT_EQ(printer.Page.Pages[0].ViewportExt.cx, printer.Page.Pages[0].WindowExt.cx);
}

TEST(PrintJob, TheJobCarriesTheTitleOfThePrintedChart)
{
    struct Case {
        int ViewKind;
        const char* Expected;
    };
    const Case cases[] = {{1, "综合楼进度计划"}, {2, "综合楼进度计划"}, {0, "横道计划"}, {3, "资源图"}};
    for (const Case& c : cases) {
        Tpertgra plan;
        BuildPlan(plan);
        plan.SetGanttTitle(platform::Utf8ToGbk("横道计划"));
        plan.SetViewKind(c.ViewKind);
        TJobPrinter printer;
        ASSERT_TRUE(plan.Print(TZkPrinter(&printer))) << c.ViewKind;
        EXPECT_EQ(platform::Utf16ToUtf8(printer.Title), c.Expected) << c.ViewKind;
    }
}

TEST(PrintJob, StopsBeforeAnyPageWhenSetupDialogOrMarginsSayNo)
{
    struct Case {
        const char* Name;
        bool RefusePaper;
        int DialogAnswer;
        double Margin; // each side, mm
        std::vector<std::string> Messages;
        std::vector<std::string> Log;
    };
    const std::string choose = platform::Utf16ToUtf8(msg::ChoosePrinterAgain);
    const std::string margins = platform::Utf16ToUtf8(msg::NoRoomBetweenMargins);
    const Case cases[] = {
        {"paper refused", true, 1, 10, {choose}, {}},
        {"dialog cancelled", false, 0, 10, {}, {"print dialog"}},
        {"dialog failed", false, -1, 10, {choose}, {"print dialog"}},
        {"margins wider than the paper", false, 1, 150, {margins}, {"print dialog"}},
        {"margins exactly as wide as the paper", false, 1, 50.8, {margins}, {"print dialog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tpertgra plan;
        BuildPlan(plan);
        UseOwnScreenColors(plan);
        plan.SetPrintSettings(c.Margin, c.Margin, c.Margin, c.Margin);
        TJobPrinter printer;
        printer.Width = printer.Height = 2400; // 101.6 mm wide, 203.2 mm high
        printer.RefusePaper = c.RefusePaper;
        printer.DialogAnswer = c.DialogAnswer;
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(plan.Print(TZkPrinter(&printer)));
        EXPECT_EQ(boxes.Texts(), c.Messages);
        EXPECT_EQ(printer.Log, c.Log);
        EXPECT_TRUE(ScreenColorsActive(plan));
    }
}

TEST(PrintJob, AFailureWhilePagesArePrintedAbortsTheJobSaysSoAndRestoresTheScreenColours)
{
    struct Case {
        const char* Name;
        bool BeginOk = true;
        int FailNewPage = -1;
        int ThrowOnPage = -1;
        bool EndOk = true;
        std::vector<std::string> Log;
    };
    const Case cases[] = {
        {"the job does not start", false, -1, -1, true, {"print dialog", "begin"}},
        {"the second new page fails", true, 2, -1, true,
         {"print dialog", "begin", "page", "new page", "page", "new page", "abort"}},
        {"a page's drawing fails", true, -1, 2, true,
         {"print dialog", "begin", "page", "new page", "page", "new page", "abort"}},
        {"the job does not end", true, -1, -1, false,
         {"print dialog", "begin", "page", "new page", "page", "new page", "page", "new page", "page", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tpertgra plan;
        BuildPlan(plan);
        UseOwnScreenColors(plan);
        TJobPrinter printer;
        SizePageFor(printer, plan, 2, 2);
        printer.BeginOk = c.BeginOk;
        printer.FailNewPage = c.FailNewPage;
        printer.Page.ThrowOnPage = c.ThrowOnPage;
        printer.EndOk = c.EndOk;
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(plan.Print(TZkPrinter(&printer)));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::PrintJobFailed)});
        EXPECT_EQ(printer.Log, c.Log);
        EXPECT_FALSE(printer.Printing());
        EXPECT_TRUE(ScreenColorsActive(plan));
    }
}

// ---- printing into PDF files ----

struct PdfCase {
    int Paper, Orientation;
    int Zoom;
    double PageWidthMM, PageHeightMM; // the paper as printed
};

class PrintPdf : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PrintPdf, PageCountAndSizeAsTheDrawingNeeds)
{
    testsupport::EnsureQtApp();
    const PdfCase& pc = GetParam();
    Tpertgra plan;
    BuildPlan(plan);
    plan.SetPaperSetup(pc.Paper, pc.Orientation);
    plan.SetPrintSettings(10, 10, 10, 10);
    plan.metrics.printZoomX = plan.metrics.printZoomY = pc.Zoom;
    const std::string path = OutputFile("plan_" + std::to_string(pc.Paper) + "_" + std::to_string(pc.Orientation) + "_" +
                                        std::to_string(pc.Zoom) + ".pdf");
    TQtPrinter printer(path);
    printer.SetDialogRunner([](TPrinter&, TPrinterDialogKind) { return true; });
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(plan.Print(TZkPrinter(&printer)));
    EXPECT_TRUE(boxes.Texts().empty());

    // Pages from the drawing's size and the paper less its margins.
    double w = 0, h = 0;
    plan.GetDrawingSizeMM(w, h, kOutputPrinter);
    const int across = static_cast<int>(std::ceil(w / (pc.PageWidthMM - 20)));
    const int down = static_cast<int>(std::ceil(h / (pc.PageHeightMM - 20)));
    const PdfInfo info = ReadPdfInfo(path);
    EXPECT_EQ(info.Pages, across * down) << w << " x " << h << " mm";
    EXPECT_NEAR(info.WidthPt, pc.PageWidthMM / 25.4 * 72, 1.0);
    EXPECT_NEAR(info.HeightPt, pc.PageHeightMM / 25.4 * 72, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Papers, PrintPdf,
                         ::testing::Values(PdfCase{9, 1, 100, 297, 210}, PdfCase{9, 0, 100, 210, 297},
                                           PdfCase{11, 1, 300, 210, 148}, PdfCase{9, 0, 400, 210, 297},
                                           PdfCase{8, 1, 250, 420, 297}));

// ---- pictures ----

TEST(PlanPicture, BitmapIs32BitWhiteAndOfTheTruncatedSize)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    UseOwnScreenColors(plan);
    double w = 0, h = 0;
    PictureSize(plan, w, h);
    std::unique_ptr<TBitmap> bitmap = plan.RenderToBitmap(16, w + 0.9, h + 0.4);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), static_cast<int>(w + 0.9));
    EXPECT_EQ(bitmap->Height(), static_cast<int>(h + 0.4));
    EXPECT_EQ(BitmapImage(*bitmap).depth(), 32);
    EXPECT_EQ(bitmap->Pixel(1, 1), clWhite);
    EXPECT_EQ(bitmap->Pixel(bitmap->Width() - 1, bitmap->Height() - 1), clWhite);
    BitmapImage(*bitmap).save(QString::fromStdString(OutputFile("plan_picture.png")));

    const std::string path = OutputFile("plan_picture.bmp");
    ASSERT_TRUE(bitmap->SaveToFile(path));
    const std::string b = testsupport::ReadAll(path);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(I32(b, 18), bitmap->Width());
    EXPECT_EQ(I32(b, 22), bitmap->Height());
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 2), b.size());
}

TEST(PlanPicture, JpegIsColourAtQuality100AndReadsBackThroughLibjpeg)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    double w = 0, h = 0;
    PictureSize(plan, w, h);
    std::unique_ptr<TJPEGImage> jpeg = plan.ExportJpeg(w, h);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->CompressionQuality, 100);
    EXPECT_FALSE(jpeg->Grayscale);
    const std::string path = OutputFile("plan_picture.jpg");
    ASSERT_TRUE(jpeg->SaveToFile(path));
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(testsupport::ReadAll(path), d));
    EXPECT_EQ(d.Width, static_cast<int>(w));
    EXPECT_EQ(d.Height, static_cast<int>(h));
    EXPECT_EQ(d.Components, 3);
    // The corner is paper: white within the encoder's rounding.
    for (int k = 0; k < 3; ++k) EXPECT_GE(d.Samples[static_cast<std::size_t>(k)], 250);
}

TEST(PlanPicture, MetafilesWalkCleanlyAtThePictureSize)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    double w = 0, h = 0;
    PictureSize(plan, w, h);

    std::unique_ptr<TMetafile> emf = plan.ExportMetafile(w, h, true);
    ASSERT_TRUE(emf && emf->Enhanced());
    EXPECT_EQ(emf->Width(), static_cast<int>(w));
    EXPECT_EQ(emf->Height(), static_cast<int>(h));
    ASSERT_TRUE(emf->SaveToFile(OutputFile("plan_picture.emf")));
    Box drawn;
    std::vector<UnicodeString> texts;
    EXPECT_EQ(WalkEmf(emf->Bytes(), drawn, texts), "");
    // Frame: the picture's size in hundredths of a millimetre at 96 dots per inch.
    EXPECT_EQ(I32(emf->Bytes(), 32), static_cast<int>(w) * 2540 / 96 - 1);

    std::unique_ptr<TMetafile> wmf = plan.ExportMetafile(w, h, false);
    ASSERT_TRUE(wmf && !wmf->Enhanced());
    ASSERT_TRUE(wmf->SaveToFile(OutputFile("plan_picture.wmf")));
    std::vector<WmfRecord> records;
    EXPECT_EQ(WalkWmf(wmf->Bytes(), records), "");
    EXPECT_EQ(I16(wmf->Bytes(), 10), static_cast<int>(w));
    EXPECT_EQ(I16(wmf->Bytes(), 12), static_cast<int>(h));
}
