// What the print preview decides, apart from its window: the printer's page in
// screen pixels, the magnification, the size of the preview picture and of the
// paint box, and where each sheet, its part of the picture and its shadow go.
#pragma once

#include "platform/types.h"

#include <array>
#include <vector>

class TZkPrinter;
class Tpertgra;

// One sheet of the preview, in paint-box pixels.
struct TPreviewSheet {
    int Row = 0;
    int Column = 0;
    TRect Sheet;  // the white page
    TRect Source; // the part of the preview picture shown on it
    TPoint Dest;  // where that part goes: the page's corner inside its margins
    // The shadow: a line down the right edge and on along the bottom.
    TPoint ShadowTop, ShadowCorner, ShadowLeft;
};

class TpreviewfmCtr {
public:
    // The magnification selector's entries; the first is selected at start.
    static constexpr std::array<const char16_t*, 10> kMagnifications = {u"100%", u"90%", u"80%", u"70%", u"60%",
                                                                        u"50%",  u"40%", u"30%", u"20%", u"10%"};
    // The days-per-step selector's entries and the days each stands for.
    static constexpr std::array<const char16_t*, 8> kDaysPerStepTexts = {u"1天/格", u"2天/格",  u"3天/格",  u"4天/格",
                                                                         u"5天/格", u"10天/格", u"15天/格", u"30天/格"};
    static constexpr std::array<int, 8> kDaysPerStep = {1, 2, 3, 4, 5, 10, 15, 30};
    static constexpr int kSheetGap = 10;
    static constexpr int kShadowWidth = 4;
    static constexpr int kWheelStep = 16;

    // The printer's page in screen pixels; 0 until read.
    double PageWidth = 0;
    double PageHeight = 0;
    double Scale = 1.0; // 1.0 is 100 %
    int MagnificationIndex = 0;
    int PagesAcross = 0;
    int PagesDown = 0;
    // Page margins of the plan's print settings in millimetres: left, top, right, bottom.
    double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;

    // Reads the page size from the printer at the screen's 96 pixels per inch.
    // A page size that cannot be read keeps the old values, says
    // "请重新选择或设置打印机！" and answers false: the preview cannot show it.
    bool ReadPageSize(const TZkPrinter& printer);
    // The pages printing needs; false for none (nothing to show).
    bool SetPageCounts(int across, int down);
    // The plan's page margins and the pages its drawing needs on the printer's
    // page (as printing cuts it); when it needs none, says
    // "页边距超出纸张范围，请重新设置打印页边距！" and answers false, the old pages kept.
    bool ReadPlanPages(const Tpertgra& plan, const TZkPrinter& printer);
    // The magnification of the entry: the number before its "%" in hundredths.
    void SelectMagnification(int index);
    // Shift with the wheel: up selects the entry before, down the one after,
    // never beyond the first or last. Returns whether the entry changed.
    bool WheelWithShift(bool up);
    // Without Shift: the vertical scroll position after one wheel step.
    static int WheelScroll(int position, bool up) { return up ? position - kWheelStep : position + kWheelStep; }

    // One page on the screen.
    double SheetWidth() const { return PageWidth * Scale; }
    double SheetHeight() const { return PageHeight * Scale; }
    // The picture of the whole drawing at preview size.
    TSize PictureSize() const;
    // The zoom mapping the picture is drawn with: the plan's print zoom percentages times the magnification.
    void PictureZoom(double printZoomX, double printZoomY, float& sx, float& sy) const;
    // The paint box holding every sheet with its gap.
    TSize PaintBoxSize() const;
    // The sheets row by row, left to right in a row.
    std::vector<TPreviewSheet> Sheets() const;
};
