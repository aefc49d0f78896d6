// The chart frame: everything around a chart's works (the time-scale rulers
// above and below it, rest-day shading, the explanation panel, the border). This
// is the frame as a value: fields, defaults, the sizes it reports to the layout,
// the colours it hands out by output kind, copy, compare, file records and the
// snapshot exchange with the settings dialog.
#pragma once

#include "calendar/time_ruler.h"
#include "core/font_brush.h"
#include "explain/explanation_panel.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TCanvas;
class TFont;
class TPertDrawMode;
class Tpertgra;
struct TPosition2D;
struct gridstruct;

class Tpertgrid {
public:
    // The rulers by index.
    enum : int {
        ProjectDayRuler = 0,
        YearRuler = 1,
        MonthRuler = 2,
        ProjectMonthRuler = 3,
        ProjectWeekRuler = 4,
        WeekRuler = 5, // kept and stored, never drawn
        WeekdayRuler = 6,
        DayRuler = 7,
        RulerCount = 8
    };
    static constexpr int kFlagCount = 10;
    // The upper flag that shows each ruler (-1: none); its lower flag is one more.
    static constexpr std::array<int, RulerCount> kUpperFlagOfRuler = {7, 0, 1, 6, 5, -1, 8, 4};

    Tpertgrid();

    // Flags, day step, margins, frame line width, rulers, colour sets, brushes;
    // the explanation panel and the reserved values stay.
    void RestoreDefaults();
    void Assign(const Tpertgrid& other);
    bool IsEqual(const Tpertgrid* other) const;
    // Every field agrees exactly, the run-time ones too.
    friend bool operator==(const Tpertgrid&, const Tpertgrid&) = default;

    void GetRulerFonts(TZkFont* titleFont, TZkFont* scaleFont) const;
    void SetRulerFonts(TZkFont* titleFont, TZkFont* scaleFont);
    void GetLowerRulerFlags(bool (&flags)[kFlagCount]) const;
    void SetLowerRulerFlags(const bool (&flags)[kFlagCount]);
    void SetFirstMargin(int value) { LeftMargin = value; }
    Tpertexplain* GetExplain() { return &Explain; }

    // Run-time values every ruler needs before it is drawn: where grid lines
    // start and how far they reach (negative: none), and the days of the axis.
    void SetGridLineRange(double top, double length);
    void SetRulerTimeRange(double first, double last);

    // Sizes in plan units.
    double GetUpperRulersHeight() const;
    double GetLowerRulersHeight() const;
    // The chart top below the upper rulers, from the y of the view's origin.
    double GetChartTopFrom(double originY) const { return originY + GetUpperRulersHeight(); }
    // Rulers, chart and the plan's text rows below it.
    double GetRulersAndChartHeightFrom(double textRowsHeight, double chartHeight) const
    {
        return textRowsHeight + chartHeight + GetUpperRulersHeight() + GetLowerRulersHeight();
    }
    double GetExplainHeight() const;
    double GetExplainWidth() const;
    double GetScaledExplainWidth(const TPertDrawMode& mode) const;
    double GetRulerTitleWidth() const { return Rulers[ProjectDayRuler].TitleWidth; }

    // Colour sets: 0 frame, 1 scale names (both ruler fonts), 2 scale lines,
    // 3 grid lines.
    void ApplyPrintColors() { ApplyColors(PrintColors); }
    void ApplyScreenColors() { ApplyColors(ScreenColors); }
    TColor GetBorderColor(const TPertDrawMode& mode) const { return ColorByKind(mode, 0); }
    TColor GetLineColor(const TPertDrawMode& mode) const { return ColorByKind(mode, 2); }
    // Pen and brush colour and brush style of the shading for the output kind;
    // a kind neither screen nor print leaves the canvas as it is.
    void SelectShadeBrush(TCanvas* canvas, int kind) const;

    // The settings dialog's snapshot.
    gridstruct GetSettings() const;
    void SetSettings(const gridstruct& record);
    void GetPrintColors(TColor (&colors)[4]) const;
    void GetScreenColors(TColor (&colors)[4]) const;

    // The explanation panel's settings as plain lists for the settings dialog.
    std::vector<bool> GetExplainFlags() const;
    void SetExplainFlags(const std::vector<bool>& flags);
    std::vector<std::string> GetExplainTexts() const { return Explain.GetTexts(); }
    void SetExplainTexts(const std::vector<std::string>& texts) { Explain.SetTexts(texts); }
    std::vector<std::int32_t> GetExplainLayout() const;
    void SetExplainLayout(const std::vector<std::int32_t>& layout);
    // The panel's own font objects (notes, title block), changed in place by the caller.
    std::vector<TFont*> GetExplainFonts();
    std::vector<TColor> GetExplainColors() const;
    void SetExplainColors(const std::vector<TColor>& colors);
    std::vector<std::string> GetExplainNotes() const { return Explain.NoteLines; }
    std::vector<std::string> GetExplainTitleLines() const { return Explain.TitleBlockLines; }
    void SetExplainNotes(const std::vector<std::string>& lines) { Explain.NoteLines = lines; }
    void SetExplainTitleLines(const std::vector<std::string>& lines) { Explain.TitleBlockLines = lines; }

    // ---- drawing around the chart ----
    // The whole frame in this order: upper rulers (with the grid lines through
    // the chart), rest-day shading, lower rulers, explanation panel, the red
    // project start and end lines (time-scaled network only), border. origin.x
    // is the x of day 0, origin.y the top of the view; chartHeight lies between
    // the upper rulers and the resource bands. Plan units throughout.
    void Draw(double chartHeight, const TPosition2D& origin, Tpertgra* plan, TPertDrawMode* mode);
    void DrawUpperRulers(const TPosition2D& origin, double chartHeight, TPertDrawMode* mode, Tpertgra* plan);
    void DrawRestDayShading(const TPosition2D& origin, double chartHeight, Tpertgra* plan, TPertDrawMode* mode) const;
    void DrawLowerRulers(const TPosition2D& position, TPertDrawMode* mode, Tpertgra* plan);
    void DrawExplanation(const TPosition2D& origin, double chartHeight, double calendarLength, TPertDrawMode* mode,
                         Tpertgra* plan);
    void DrawBorder(const TPosition2D& origin, double chartHeight, Tpertgra* plan, TPertDrawMode* mode) const;
    // A vertical line through the chart at x (plan units) with outward arrowheads.
    void DrawProgressDateLine(const TPosition2D& origin, double chartHeight, double x, Tpertgra* plan, TColor colour,
                              TPertDrawMode* mode) const;
    // The check-date line, then the line through the progress points of the
    // works in progress, in the order the plan gives them.
    void DrawProgressLine(const TPosition2D& origin, double chartHeight, double checkDay, Tpertgra* plan,
                          TPertDrawMode* mode) const;
    // The chart top below the upper rulers, from the plan's drawing origin.
    double GetChartTop(Tpertgra* plan) const;
    // Rulers, chart and the plan's resource bands below it.
    double GetRulersAndChartHeight(Tpertgra* plan, double chartHeight) const;

    // Version 2.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The unversioned record of documents older than the envelope version "2".
    void LoadFromFileOld(int handle, double programVersion);
    // One colour set on file: colour 0, colour 1, 0, colour 2, colour 3.
    static void WriteColorSet(const TColor (&set)[4], int handle);
    // Reads a colour set; documents of program version 1.529 or less follow it
    // with an explanation panel of the old layout.
    void LoadHeadOld(TColor (&set)[4], int handle, double programVersion);

    std::int32_t Reserved[3] = {0, 0, 0};
    std::array<bool, kFlagCount> UpperFlags{};
    float DayStep = 1.0f; // days per cell of the day and weekday rulers
    std::array<Tprojectscale, RulerCount> Rulers;
    Tpertexplain Explain;
    std::int32_t LeftMargin = 0; // stored and exchanged; no drawing reads it
    std::int32_t RightMargin = 0;
    std::int32_t BottomMargin = 0;
    std::int32_t TopMargin = 0;
    std::int32_t FrameLineWidth = 0;
    TColor PrintColors[4] = {0, 0, 0, 0};
    TColor ScreenColors[4] = {0, 0, 0, 0};
    TZkBrush ScreenShadeBrush;
    TZkBrush PrintShadeBrush;
    std::array<bool, kFlagCount> LowerFlags{};

private:
    void ApplyColors(const TColor (&set)[4]);
    TColor ColorByKind(const TPertDrawMode& mode, int index) const;
    double RulersHeight(const std::array<bool, kFlagCount>& flags, int flagOffset) const;
    void ReadRecord(int handle, std::uint32_t version);
    // ---- drawing around the chart ----
    void DrawRuler(int ruler, const TPosition2D& at, int lineMode, const TPertDrawMode& mode, Tpertgra* plan);
};
