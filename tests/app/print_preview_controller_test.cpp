/*
 * Checks the preview's arithmetic without a window. A fake printer supplies resolution and page
 * size, which the controller turns into pixels at 96 per inch; page counts, margins and a
 * magnification then give the picture size, the paint box size and the rectangles of each sheet.
 * The layout test sets the page fields directly and works out the expected values itself, so
 * printer reading and layout fail separately.
 */
#include "app/print_preview_controller.h"
#include "core/zk_printer.h"
#include "platform/messagebox.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A printer of a fixed page: A4 at 600 by 300 dots per inch, or unreadable.
class TFixedPrinter : public TPrinter {
public:
    // The two resolutions differ so that a mix-up of the axes shows. Tests overwrite these arrays
    // to make the page unreadable.
    int Dpi[2] = {600, 300};
    // 210 / 25.4 * 600 = 4960.6 and 297 / 25.4 * 300 = 3507.9, rounded to whole dots.
    int Size[2] = {4961, 3508}; // 210 x 297 mm at 600 x 300
    bool HasPrinters() const override { return true; }
    int PaperSize() const override { return 9; }
    bool SetPaperSize(int) override { return true; }
    int Orientation() const override { return kPortrait; }
    bool SetOrientation(int) override { return true; }
    int DpiX() const override { return Dpi[0]; }
    int DpiY() const override { return Dpi[1]; }
    int PhysicalOffsetX() const override { return 0; }
    int PhysicalOffsetY() const override { return 0; }
    int PageWidth() const override { return Size[0]; }
    int PageHeight() const override { return Size[1]; }
    // No print job can start; the tests just query the page.
    bool BeginDoc(const UnicodeString&) override { return false; }
    bool NewPage() override { return false; }
    bool EndDoc() override { return false; }
    void Abort() override {}
    bool Printing() const override { return false; }
    TCanvas* Canvas() override { return nullptr; }

protected:
    bool ShowPlatformDialog(TPrinterDialogKind) override { return false; }
};

// The sheet layout the preview shows, straight from its description: sheet
// (r, i) of a page pw x ph at s starts at i (pw s + 10), r (ph s + 10).
struct LayoutCase {
    int magnification; // selector entry
    // The scale the selector entry must give, 1 - entry / 10: entry 0 is 1.0, entry 5 is 0.5,
    // entry 9 is 0.1.
    double scale;
    int across, down;
};

} // namespace

TEST(PrintPreview, PageSizeComesFromThePrinterAtScreenResolution)
{
    TFixedPrinter printer;
    TZkPrinter zk(&printer);
    TpreviewfmCtr ctr;
    EXPECT_EQ(ctr.PageWidth, 0);
    EXPECT_EQ(ctr.PageHeight, 0);
    // Set up before the read so that a message shown by it would be recorded; a readable page must
    // show none.
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(ctr.ReadPageSize(zk));
    // 793.76 by 1122.56 pixels. The size stays fractional; rounding comes with the layout.
    EXPECT_NEAR(ctr.PageWidth, 4961 * 96 / 600.0, 1e-9);
    EXPECT_NEAR(ctr.PageHeight, 3508 * 96 / 300.0, 1e-9);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(PrintPreview, UnreadablePageSizeRefusesWithThePrinterMessageAndKeepsTheOldSize)
{
    TFixedPrinter printer;
    TZkPrinter zk(&printer);
    TpreviewfmCtr ctr;
    // Horizontal and vertical resolution, then width and height in dots. Each row spoils one
    // value; a resolution of 0 would otherwise be a division by zero.
    const int bad[][4] = {{0, 300, 4961, 3508}, {600, 0, 4961, 3508}, {600, 300, 0, 3508}, {600, 300, 4961, -1}};
    for (const auto& b : bad) {
        printer.Dpi[0] = b[0];
        printer.Dpi[1] = b[1];
        printer.Size[0] = b[2];
        printer.Size[1] = b[3];
        // Made anew for each row, so the comparison below means exactly one message per failed
        // read.
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(ctr.ReadPageSize(zk));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请重新选择或设置打印机！"});
        // No read has succeeded on this controller, so the size kept is the initial 0.
        EXPECT_EQ(ctr.PageWidth, 0);
        EXPECT_EQ(ctr.PageHeight, 0);
    }
}

TEST(PrintPreview, NoPagesIsNothingToShow)
{
    TpreviewfmCtr ctr;
    // A zero in either direction is refused, whatever the other count is.
    EXPECT_FALSE(ctr.SetPageCounts(0, 3));
    EXPECT_FALSE(ctr.SetPageCounts(2, 0));
    EXPECT_TRUE(ctr.SetPageCounts(2, 3));
    EXPECT_EQ(ctr.PagesAcross, 2);
    EXPECT_EQ(ctr.PagesDown, 3);
}

TEST(PrintPreview, SheetsForMagnificationsAndPageCounts)
{
    const LayoutCase cases[] = {
        {0, 1.0, 1, 1}, {0, 1.0, 2, 3}, {5, 0.5, 2, 3}, {9, 0.1, 3, 1}, {2, 0.8, 1, 4},
    };
    for (const LayoutCase& c : cases) {
        TpreviewfmCtr ctr;
        ctr.PageWidth = 800;
        ctr.PageHeight = 1100;
        // Margins are in millimetres, while the page size above is in pixels at 100 %.
        ctr.MarginLeft = 20; // 75.59 pixels at 100 %
        ctr.MarginTop = 10;  // 37.80
        ctr.MarginRight = 5; // 18.90
        ctr.MarginBottom = 0;
        ctr.SelectMagnification(c.magnification);
        ASSERT_DOUBLE_EQ(ctr.Scale, c.scale);
        ASSERT_TRUE(ctr.SetPageCounts(c.across, c.down));
        const double pw = 800 * c.scale, ph = 1100 * c.scale;
        // The picture joins the pages without gaps and has one extra pixel; the paint box adds 10
        // pixels per sheet. For 2 by 3 pages at 100 % that is 1601 x 3301 against 1620 x 3330.
        EXPECT_EQ(ctr.PictureSize(), TSize(static_cast<int>(c.across * pw + 1), static_cast<int>(c.down * ph + 1)));
        EXPECT_EQ(ctr.PaintBoxSize(),
                  TSize(static_cast<int>((pw + 10) * c.across), static_cast<int>((ph + 10) * c.down)));
        auto sheets = ctr.Sheets();
        ASSERT_EQ(sheets.size(), static_cast<std::size_t>(c.across * c.down));
        // Margins shrink with the magnification like the page does; the 10-pixel gaps do not.
        auto px = [&](double mm) { return mm / 25.4 * 96 * c.scale; };
        // The part of a sheet that carries drawing: at 100 %, 800 - 75.59 - 18.90 = 705.51 wide
        // and 1100 - 37.80 = 1062.20 high.
        const double cw = pw - px(20) - px(5), ch = ph - px(10);
        for (std::size_t k = 0; k < sheets.size(); ++k) {
            const TPreviewSheet& s = sheets[k];
            // Row by row, left to right.
            EXPECT_EQ(s.Row, static_cast<int>(k) / c.across);
            EXPECT_EQ(s.Column, static_cast<int>(k) % c.across);
            const double left = s.Column * (pw + 10), top = s.Row * (ph + 10);
            // Positions are summed as fractions and cut to whole pixels last, so errors do not add
            // up from sheet to sheet.
            EXPECT_EQ(s.Sheet, TRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + pw),
                                     static_cast<int>(top + ph)));
            EXPECT_EQ(s.Dest, TPoint(static_cast<int>(left + px(20)), static_cast<int>(top + px(10))));
            // The source advances by the drawable width, not the page width, so margins swallow no
            // drawing: column 1 starts at 705 at 100 %.
            EXPECT_EQ(s.Source.Left, static_cast<int>(s.Column * cw));
            EXPECT_EQ(s.Source.Top, static_cast<int>(s.Row * ch));
            // The size is cut from cw itself and so is the same in each column; cutting both edges
            // separately could make it differ by a pixel.
            EXPECT_EQ(s.Source.Width(), static_cast<int>(cw));
            EXPECT_EQ(s.Source.Height(), static_cast<int>(ch));
            EXPECT_EQ(s.ShadowTop, TPoint(static_cast<int>(left + pw + 4), static_cast<int>(top + 4)));
            EXPECT_EQ(s.ShadowCorner, TPoint(static_cast<int>(left + pw + 4), static_cast<int>(top + ph + 4)));
            EXPECT_EQ(s.ShadowLeft, TPoint(static_cast<int>(left + 4), static_cast<int>(top + ph + 4)));
        }
        // Neighbouring sheets keep a 10-pixel gap at every magnification.
        if (c.across > 1) {
            // Both edges are cut to whole pixels, hence the tolerance of 1.
            EXPECT_NEAR(sheets[1].Sheet.Left - sheets[0].Sheet.Right, 10, 1);
        }
        float sx = 0, sy = 0;
        ctr.PictureZoom(120, 100, sx, sy);
        EXPECT_FLOAT_EQ(sx, static_cast<float>(120 * c.scale));
        EXPECT_FLOAT_EQ(sy, static_cast<float>(100 * c.scale));
    }
}

TEST(PrintPreview, WheelWithShiftStopsAtTheEnds)
{
    TpreviewfmCtr ctr;
    // The result tells whether the magnification changed. Up moves to a lower selector entry,
    // which is a larger scale.
    EXPECT_FALSE(ctr.WheelWithShift(true)); // at 100 % up keeps 100 %
    EXPECT_EQ(ctr.MagnificationIndex, 0);
    EXPECT_DOUBLE_EQ(ctr.Scale, 1.0);
    EXPECT_TRUE(ctr.WheelWithShift(false));
    EXPECT_DOUBLE_EQ(ctr.Scale, 0.9);
    ctr.SelectMagnification(9);
    EXPECT_DOUBLE_EQ(ctr.Scale, 0.1);
    EXPECT_FALSE(ctr.WheelWithShift(false)); // at 10 % down keeps 10 %
    EXPECT_DOUBLE_EQ(ctr.Scale, 0.1);
    EXPECT_TRUE(ctr.WheelWithShift(true));
    EXPECT_DOUBLE_EQ(ctr.Scale, 0.2);
    // Without a change of magnification the wheel moves the position by 16: up to 84, down to 116.
    EXPECT_EQ(TpreviewfmCtr::WheelScroll(100, true), 84);
    EXPECT_EQ(TpreviewfmCtr::WheelScroll(100, false), 116);
}

TEST(PrintPreview, DaysPerStepEntries)
{
    // Texts and values are matched by index, so the lengths must agree before entry 5 is compared
    // in both.
    ASSERT_EQ(TpreviewfmCtr::kDaysPerStepTexts.size(), TpreviewfmCtr::kDaysPerStep.size());
    EXPECT_EQ(std::u16string(TpreviewfmCtr::kDaysPerStepTexts[5]), u"10天/格");
    EXPECT_EQ(TpreviewfmCtr::kDaysPerStep[5], 10);
    EXPECT_EQ(TpreviewfmCtr::kDaysPerStep[7], 30);
}
