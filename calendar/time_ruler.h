// A time-scale ruler: one strip of the chart frame with a title cell and the
// marks and labels of one unit of time along the axis. This is the ruler as a
// value: fields, defaults, copy, compare, file records and the snapshot the
// settings dialog edits.
#pragma once

#include "core/font_brush.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

struct projectscale;
class Tpertgra;
class TPertDrawMode;
struct TPosition2D;

class Tprojectscale {
public:
    // A new ruler has an empty title, default fonts and every other field 0; its
    // frame then restores the defaults with the ruler's title.
    Tprojectscale() = default;

    void RestoreDefaults(const std::string& title);
    void GetTitleFont(TZkFont* holder) const;
    void SetTitleFont(const TZkFont* holder);
    void GetScaleFont(TZkFont* holder) const;
    void SetScaleFont(const TZkFont* holder);
    double GetHeight() const { return Height; }

    // Copies and compares the stored fields but the two reserved values; the
    // run-time fields are neither copied nor compared.
    void Assign(const Tprojectscale& other);
    bool IsEqual(const Tprojectscale* other) const;
    // Every field agrees exactly, the run-time ones too.
    friend bool operator==(const Tprojectscale&, const Tprojectscale&) = default;

    // Version 2. The grid-line colour and width are not in the record.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The unversioned ruler block of the oldest documents.
    void LoadFromFileOld(int handle);

    projectscale GetSettings() const;
    void SetSettings(const projectscale& record);

    // ---- drawing ----
    // Each draws its body (cells or ticks, labels, grid lines through the chart),
    // then its edges and its title cell. origin: x of day 0 and the top of the
    // strip, in plan units. Line mode 0 draws the top edge, 1 the bottom one, 2 both.
    void DrawProjectDayScale(const TPosition2D& origin, Tpertgra* plan, int lineMode, const TPertDrawMode& mode);
    void DrawYearScale(const TPosition2D& origin, Tpertgra* plan, float yearsPerCell, int lineMode,
                       const TPertDrawMode& mode);
    void DrawMonthScale(const TPosition2D& origin, Tpertgra* plan, float monthsPerCell, bool yearShown, int lineMode,
                        const TPertDrawMode& mode);
    void DrawPeriodScale(const TPosition2D& origin, Tpertgra* plan, float periodDays, int lineMode,
                         const TPertDrawMode& mode);
    void DrawWeekdayScale(const TPosition2D& origin, Tpertgra* plan, float dayStep, int lineMode,
                          const TPertDrawMode& mode);
    // Takes the given title first; the body may replace it by the unit it shows.
    void DrawDayScale(const TPosition2D& origin, Tpertgra* plan, float dayStep, const std::string& title, int lineMode,
                      const TPertDrawMode& mode);
    void DrawEdges(const TPosition2D& origin, Tpertgra* plan, int lineMode, const TPertDrawMode& mode) const;
    void DrawTitleCell(const TPosition2D& origin, Tpertgra* plan, int lineMode, const TPertDrawMode& mode) const;
    // Day of the month (28 to 31) of the last day of the month, and day of the
    // year (364 or 365, from 0) of 31 December, of the year holding the seconds
    // value, on the fixed clock of the model.
    static int GetMonthEndDay(std::int32_t seconds);
    static int GetYearEndDay(std::int32_t seconds);
    // The label step of the project-day ruler at day t: 1, 2, 5, 10, 20 ...; 0
    // when none up to the last day is wide enough.
    int ChooseLabelStep(const Tpertgra& plan, double t) const;

    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    // Run-time, written by the frame before each drawing: where grid lines start
    // and how far they reach (negative: none), and the days the axis covers.
    double GridLineLength = 0.0;
    double GridLineTop = 0.0;
    double FirstDay = 0.0;
    double LastDay = 0.0;

    std::string Title; // GBK
    TZkFont TitleFont;
    std::int32_t TitleWidth = 0; // title-column width, plan units
    TZkFont ScaleFont;
    std::int32_t ScaleLineWidth = 0;
    std::int32_t LabelSpacing = 0; // a labelled step must be wider than this
    std::int32_t TickSpacing = 0;  // day width from which single days are marked
    TColor LineColor = 0;
    std::int32_t EdgeLineWidth = 0;
    bool GridLine = false;
    TColor GridLineColor = 0;
    std::int32_t GridLineWidth = 0;
    std::int32_t Height = 0;

private:
    // ---- drawing ----
    struct Paint; // what one drawing of the ruler shares
    Paint MakePaint(const TPosition2D& origin, Tpertgra& plan, const TPertDrawMode& mode) const;
    void DrawGridLine(const Paint& p, double x) const;
    void DrawTick(const Paint& p, double x, double y, double length) const;
    void DrawDayNumber(const Paint& p, int day, double x, double yTick) const;
    void DrawLabel(const Paint& p, double x, const UnicodeString& text) const;
    void DrawSeparator(const Paint& p, double x) const;
    double ChooseDayStep(const Paint& p, double dayStep, double t) const;
    double ChoosePeriodStep(const Paint& p, double period, double t) const;
    void DrawProjectDayBody(const Paint& p) const;
    void DrawDayBody(const Paint& p, double dayStep);
    void DrawDayCells(const Paint& p, double dayStep, bool weekdays) const;
    void DrawDayCells(const Paint& p, double dayStep) const { DrawDayCells(p, dayStep, false); }
    void DrawWeekdayCells(const Paint& p, double dayStep) const { DrawDayCells(p, dayStep, true); }
    void DrawTenDayCells(const Paint& p, const std::string& title);
    void DrawHalfMonthCells(const Paint& p, const std::string& title);
    void DrawMonthCells(const Paint& p, double monthsPerCell, bool yearShown) const;
    void DrawYearCells(const Paint& p, double yearsPerCell) const;
    void DrawPeriodCells(const Paint& p, double period) const;
};
