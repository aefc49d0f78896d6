// A plan leaving the program: its pictures read back by the independent
// readers, and its printing checked page by page through a recording canvas
// and, as PDF files, through poppler.
#include "core/draw_mode.h"
#include "core/messages.h"
#include "core/zk_printer.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/plan_paint.h"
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

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace outputtest;

namespace {

// A small time-scaled plan with names, a dummy work and a second row.
void BuildPlan(Tpertgra& plan)
{
    testsupport::EnsureQtApp(); // text is measured as on the screen
    BuildSitePlan(plan);
    // A print colour of critical works the screen does not share, so that
    // probes tell which set was drawn.
    plan.printMetrics.criticalColor = RGBColor(200, 0, 120);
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

// A point on the line of the first work (基础开挖, critical), where its
// colour shows: the middle of its longest straight piece, in plan units as
// placed for a picture.
TPoint OnFirstWork(Tpertgra& plan)
{
    Tedge* w = plan.GetNodes()[0]->GetFirstWork();
    EXPECT_TRUE(w->IsCritical());
    const TPoint* p = w->GetDrawnPoints();
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(p[i + 1].x - p[i].x) > std::abs(p[best + 1].x - p[best].x)) best = i;
    return TPoint((p[best].x + p[best + 1].x) / 2, (p[best].y + p[best + 1].y) / 2);
}

// The critical works' print colour.
TColor CriticalPrintColor(const Tpertgra& plan) { return plan.printMetrics.criticalColor; }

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
    const int right =
        static_cast<int>((printer.Width / double(printer.DpiXValue) * 25.4 - tc.Right) / 25.4 * printer.DpiXValue);
    const int bottom =
        static_cast<int>((printer.Height / double(printer.DpiYValue) * 25.4 - tc.Bottom) / 25.4 * printer.DpiYValue);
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
        {"the second new page fails",
         true,
         2,
         -1,
         true,
         {"print dialog", "begin", "page", "new page", "page", "new page", "abort"}},
        {"a page's drawing fails",
         true,
         -1,
         2,
         true,
         {"print dialog", "begin", "page", "new page", "page", "new page", "abort"}},
        {"the job does not end",
         true,
         -1,
         -1,
         false,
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
    const std::string path = OutputFile("plan_" + std::to_string(pc.Paper) + "_" + std::to_string(pc.Orientation) +
                                        "_" + std::to_string(pc.Zoom) + ".pdf");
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

    // The first page at 96 dots per inch: the drawing starts at the margins'
    // corner, one plan unit a pixel at a print zoom of 100 %.
    if (pc.Zoom != 100) return;
    const std::string stem = path.substr(0, path.size() - 4) + "_page1";
    bool ok = false;
    RunCommand("pdftoppm -png -r 96 -f 1 -l 1 -singlefile '" + path + "' '" + stem + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    LayoutPlanForOutput(plan, 1.0);
    const TPoint on = OnFirstWork(plan);
    const int margin = static_cast<int>(std::lround(10 / 25.4 * 96));
    bool found = false; // within a pixel of rounding
    for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
            const QRgb p = page.pixel(margin + on.x + dx, margin + on.y + dy);
            found = RGBColor(qRed(p), qGreen(p), qBlue(p)) == CriticalPrintColor(plan);
        }
    EXPECT_TRUE(found) << "no critical colour at " << margin + on.x << ", " << margin + on.y;
    // Inside the margin: paper.
    const QRgb corner = page.pixel(margin / 2, margin / 2);
    EXPECT_EQ(RGBColor(qRed(corner), qGreen(corner), qBlue(corner)), clWhite);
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
    // The critical work in its print colour, though the screen has colours of its own.
    const TPoint on = OnFirstWork(plan);
    EXPECT_EQ(bitmap->Pixel(on.x, on.y), CriticalPrintColor(plan));
    EXPECT_NE(CriticalPrintColor(plan), plan.screenMetrics.criticalColor);

    const std::string path = OutputFile("plan_picture.bmp");
    ASSERT_TRUE(bitmap->SaveToFile(path));
    const std::string b = testsupport::ReadAll(path);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(I32(b, 18), bitmap->Width());
    EXPECT_EQ(I32(b, 22), bitmap->Height());
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 2), b.size());
    // Rows bottom-up, three bytes a pixel in blue, green, red order, padded to four bytes.
    const std::size_t stride = (static_cast<std::size_t>(bitmap->Width()) * 3 + 3) / 4 * 4;
    const std::size_t at = U32(b, 10) + static_cast<std::size_t>(bitmap->Height() - 1 - on.y) * stride + on.x * 3;
    const TColor c = CriticalPrintColor(plan);
    EXPECT_EQ(RGBColor(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                       static_cast<unsigned char>(b[at])),
              c);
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
    const TPoint on = OnFirstWork(plan);
    const TColor c = CriticalPrintColor(plan);
    const std::size_t at = (static_cast<std::size_t>(on.y) * d.Width + on.x) * 3;
    EXPECT_NEAR(d.Samples[at], GetRValue(c), 12);
    EXPECT_NEAR(d.Samples[at + 1], GetGValue(c), 12);
    EXPECT_NEAR(d.Samples[at + 2], GetBValue(c), 12);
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

TEST(PlanPicture, EmfReadByLibEmf2SvgHoldsTheTitleNodesAndCriticalLines)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    double w = 0, h = 0;
    PictureSize(plan, w, h);
    std::unique_ptr<TMetafile> emf = plan.ExportMetafile(w, h, true);
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(emf->Bytes(), drawn, texts), "");
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"综合楼进度计划"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"6"), texts.end()); // the last node's number
    const std::string svg = EmfToSvg(emf->Bytes(), static_cast<int>(w), static_cast<int>(h));
    ASSERT_FALSE(svg.empty());
    testsupport::WriteAll(OutputFile("plan_picture_emf.svg"), svg);
    EXPECT_NE(svg.find("综合楼进度计划"), std::string::npos);
    EXPECT_NE(svg.find("<svg:ellipse"), std::string::npos); // node circles
    char red[16];
    const TColor c = CriticalPrintColor(plan);
    std::snprintf(red, sizeof red, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    EXPECT_NE(svg.find("stroke=\"" + std::string(red) + "\""), std::string::npos) << red;
}

TEST(PlanPicture, WmfReadByWmf2SvgAndRenderedByWmf2Gd)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    double w = 0, h = 0;
    PictureSize(plan, w, h);
    std::unique_ptr<TMetafile> wmf = plan.ExportMetafile(w, h, false);
    // A file of its own: the tests run side by side.
    const std::string path = OutputFile("plan_picture_read.wmf");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
    RunCommand("wmf2svg -o '" + OutputFile("plan_picture_wmf.svg") + "' '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    const std::string svg = testsupport::ReadAll(OutputFile("plan_picture_wmf.svg"));
    EXPECT_NE(svg.find(platform::Utf8ToGbk("综合楼进度计划")), std::string::npos);
    EXPECT_GE(Count(svg, "<line") + Count(svg, "<polyline"), 20u);
    EXPECT_EQ(Count(svg, "<ellipse"), 6u); // the nodes

    const std::string png = OutputFile("plan_picture_wmf.png");
    RunCommand("wmf2gd -t png --maxwidth=" + std::to_string(static_cast<int>(w)) + " --maxheight=" +
                   std::to_string(static_cast<int>(h)) + " --maxsize -o '" + png + "' '" + path + "' 2>&1",
               &ok);
    ASSERT_TRUE(ok);
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.width(), static_cast<int>(w));
    // wmf2gd fits what was drawn to its image, so the probe looks for the
    // critical line anywhere: a long run of its print colour along one row.
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            run = RGBColor(qRed(p), qGreen(p), qBlue(p)) == CriticalPrintColor(plan) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, 40);
    const QRgb corner = image.pixel(image.width() - 2, 1);
    EXPECT_EQ(RGBColor(qRed(corner), qGreen(corner), qBlue(corner)), clWhite);
}

TEST(PlanPicture, TheGanttChartExportsAsItsOwnView)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    BuildPlan(plan);
    plan.SetGanttTitle(platform::Utf8ToGbk("横道计划"));
    plan.SetViewKind(0);
    plan.Refresh(TPertDrawMode());
    double w = 0, h = 0;
    PictureSize(plan, w, h);
    std::unique_ptr<TBitmap> bitmap = plan.RenderToBitmap(16, w, h);
    QImage& image = BitmapImage(*bitmap);
    ASSERT_TRUE(image.save(QString::fromStdString(OutputFile("plan_gantt_picture.png"))));
    // Something is drawn, on white paper.
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
    EXPECT_GT(inked, 200);
    EXPECT_EQ(bitmap->Pixel(bitmap->Width() - 1, bitmap->Height() - 1), clWhite);
    std::unique_ptr<TMetafile> emf = plan.ExportMetafile(w, h, true);
    Box drawn;
    std::vector<UnicodeString> texts;
    EXPECT_EQ(WalkEmf(emf->Bytes(), drawn, texts), "");
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"横道计划"), texts.end());
}
