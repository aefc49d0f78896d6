/*
 * Holds the settings of the frame drawn around a chart (margins, time rulers, colours, shading
 * brushes and the explanation panel), answers layout questions from them and stores them in plan
 * files. A new frame starts from the defaults, and loading, Assign or SetSettings then overwrites
 * fields in place. The rulers are kept as one array, so fonts, colours and time range are pushed
 * to all of them in a loop, while the two flag arrays decide which rulers count towards the height
 * above and below the chart. SaveToFile and ReadRecord must go through the fields in the same
 * order, because the record carries no field names or lengths. Plans of old program versions take
 * a separate path, where the program version decides which parts are present.
 */
#include "calendar/chart_frame.h"

#include "calendar/frame_snapshots.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/record_memo.h"
#include "platform/canvas.h"
#include "platform/text.h"

namespace {

// The order of the titles is the order of the ruler indexes, since RestoreDefaults gives title i
// to ruler i. The conversion to GBK runs once, on the first call, and later calls share the same
// array.
const std::array<std::string, Tpertgrid::RulerCount>& RulerTitles()
{
    static const std::array<std::string, Tpertgrid::RulerCount> titles = {
        platform::Utf8ToGbk("工程标尺"), platform::Utf8ToGbk("年"),     platform::Utf8ToGbk("月"),
        platform::Utf8ToGbk("工程月"),   platform::Utf8ToGbk("工程周"), platform::Utf8ToGbk("周"),
        platform::Utf8ToGbk("星期"),     platform::Utf8ToGbk("日"),
    };
    return titles;
}

// Same index meaning as the sets ApplyColors takes: 1 for ruler text, 2 for ruler lines, 3 for
// grid lines.
constexpr TColor kDefaultScreenColors[4] = {MakeColor(0xB4B400), clLime, MakeColor(0xB4B400), clOlive};

// Writes no count ahead of the flags, so a change of kFlagCount changes the file layout and
// ReadFlags would no longer fit existing files.
void WriteFlags(int handle, const std::array<bool, Tpertgrid::kFlagCount>& flags)
{
    for (bool f : flags) WriteFlag(handle, f);
}

void ReadFlags(int handle, std::array<bool, Tpertgrid::kFlagCount>& flags)
{
    for (bool& f : flags) ReadFlag(handle, f);
}

} // namespace

Tpertgrid::Tpertgrid() { RestoreDefaults(); }

// Leaves Explain and Reserved as they are; everything else that SaveToFile writes is set here.
void Tpertgrid::RestoreDefaults()
{
    UpperFlags = {};
    // The array was just cleared, so exactly these three upper flags are on.
    UpperFlags[1] = UpperFlags[4] = UpperFlags[7] = true;
    LeftMargin = 200;
    RightMargin = 50;
    BottomMargin = 60;
    TopMargin = 60;
    FrameLineWidth = 5;
    // Resets the whole ruler, so the day ruler's grid line has to be switched on after this loop.
    for (int i = 0; i < RulerCount; ++i) Rulers[i].RestoreDefaults(RulerTitles()[i]);
    // The chart's grid lines follow the day ruler.
    Rulers[DayRuler].GridLine = true;
    DayStep = 1.0f;
    for (TZkBrush* b : {&ScreenShadeBrush, &PrintShadeBrush}) {
        b->Style = bsBDiagonal;
        b->Color = clGray;
    }
    LowerFlags = {};
    // Lower flags sit one place higher than upper ones: 8 and 9 here stand for the rulers whose
    // upper flags are 7 and 8. Flag 0 belongs to no ruler, and RulersHeight does not count it.
    LowerFlags[0] = LowerFlags[8] = LowerFlags[9] = true;
    for (int i = 0; i < 4; ++i) {
        PrintColors[i] = clBlack;
        ScreenColors[i] = kDefaultScreenColors[i];
    }
}

// Copies the same fields that IsEqual compares; a new setting has to be added to both, or a
// changed frame could pass as equal.
void Tpertgrid::Assign(const Tpertgrid& other)
{
    if (&other == this) return;
    UpperFlags = other.UpperFlags;
    DayStep = other.DayStep;
    for (int i = 0; i < RulerCount; ++i) Rulers[i].Assign(other.Rulers[i]);
    Explain.Assign(other.Explain);
    LeftMargin = other.LeftMargin;
    RightMargin = other.RightMargin;
    BottomMargin = other.BottomMargin;
    TopMargin = other.TopMargin;
    FrameLineWidth = other.FrameLineWidth;
    for (int i = 0; i < 4; ++i) {
        PrintColors[i] = other.PrintColors[i];
        ScreenColors[i] = other.ScreenColors[i];
    }
    ScreenShadeBrush.Assign(other.ScreenShadeBrush);
    PrintShadeBrush.Assign(other.PrintShadeBrush);
    LowerFlags = other.LowerFlags;
}

// A null frame counts as different. The day step is compared exactly, without a tolerance.
bool Tpertgrid::IsEqual(const Tpertgrid* other) const
{
    if (!other) return false;
    if (UpperFlags != other->UpperFlags || DayStep != other->DayStep) return false;
    for (int i = 0; i < RulerCount; ++i)
        if (!Rulers[i].IsEqual(&other->Rulers[i])) return false;
    if (!Explain.IsEqual(&other->Explain)) return false;
    if (LeftMargin != other->LeftMargin || RightMargin != other->RightMargin || BottomMargin != other->BottomMargin ||
        TopMargin != other->TopMargin || FrameLineWidth != other->FrameLineWidth)
        return false;
    for (int i = 0; i < 4; ++i)
        if (PrintColors[i] != other->PrintColors[i] || ScreenColors[i] != other->ScreenColors[i]) return false;
    return ScreenShadeBrush.IsEqual(other->ScreenShadeBrush) && PrintShadeBrush.IsEqual(other->PrintShadeBrush) &&
           LowerFlags == other->LowerFlags;
}

// The project day ruler speaks for all rulers here. SetRulerFonts writes to every ruler, so
// passing these fonts back also replaces fonts that differed on the others.
void Tpertgrid::GetRulerFonts(TZkFont* titleFont, TZkFont* scaleFont) const
{
    Rulers[ProjectDayRuler].GetTitleFont(titleFont);
    Rulers[ProjectDayRuler].GetScaleFont(scaleFont);
}

void Tpertgrid::SetRulerFonts(TZkFont* titleFont, TZkFont* scaleFont)
{
    for (Tprojectscale& r : Rulers) {
        r.SetTitleFont(titleFont);
        r.SetScaleFont(scaleFont);
    }
}

void Tpertgrid::GetLowerRulerFlags(bool (&flags)[kFlagCount]) const
{
    for (int i = 0; i < kFlagCount; ++i) flags[i] = LowerFlags[i];
}

void Tpertgrid::SetLowerRulerFlags(const bool (&flags)[kFlagCount])
{
    for (int i = 0; i < kFlagCount; ++i) LowerFlags[i] = flags[i];
}

// Hidden rulers get the range too, so one that is switched on later already has it.
void Tpertgrid::SetGridLineRange(double top, double length)
{
    for (Tprojectscale& r : Rulers) {
        r.GridLineTop = top;
        r.GridLineLength = length;
    }
}

void Tpertgrid::SetRulerTimeRange(double first, double last)
{
    for (Tprojectscale& r : Rulers) {
        r.FirstDay = first;
        r.LastDay = last;
    }
}

// Adds up the heights of the rulers whose flag is on. A negative table entry marks a ruler without
// a flag, which is skipped. With an entry of 7, the upper sum (offset 0) looks at flags[7] and the
// lower sum (offset 1) at flags[8], so no entry may exceed kFlagCount - 2.
double Tpertgrid::RulersHeight(const std::array<bool, kFlagCount>& flags, int flagOffset) const
{
    double h = 0.0;
    for (int i = 0; i < RulerCount; ++i) {
        const int flag = kUpperFlagOfRuler[i];
        if (flag >= 0 && flags[flag + flagOffset]) h += Rulers[i].GetHeight();
    }
    return h;
}

double Tpertgrid::GetUpperRulersHeight() const { return RulersHeight(UpperFlags, 0); }

double Tpertgrid::GetLowerRulersHeight() const { return RulersHeight(LowerFlags, 1); }

// Takes up height only as a bottom panel; in any other show mode the result is 0, and
// GetExplainWidth does the same for the right panel.
double Tpertgrid::GetExplainHeight() const
{
    return Explain.ShowMode == Tpertexplain::BottomPanel ? Explain.PanelHeight : 0.0;
}

double Tpertgrid::GetExplainWidth() const
{
    return Explain.ShowMode == Tpertexplain::RightPanel ? Explain.PanelWidth : 0.0;
}

// Only the horizontal scale applies: a right panel 200 wide at a scale of 0.5 gives 100.
double Tpertgrid::GetScaledExplainWidth(const TPertDrawMode& mode) const
{
    return GetExplainWidth() * mode.GetScaleX();
}

// Overwrites whatever colours single rulers had. Entry 0 of the set is not used for the rulers.
void Tpertgrid::ApplyColors(const TColor (&set)[4])
{
    for (Tprojectscale& r : Rulers) {
        r.TitleFont.GetFont().Color = set[1];
        r.ScaleFont.GetFont().Color = set[1];
        r.LineColor = set[2];
        r.GridLineColor = set[3];
    }
}

// The index must be 0 to 3. Print kinds are tested first, kind 0 is the screen, and every other
// kind is drawn in black.
TColor Tpertgrid::ColorByKind(const TPertDrawMode& mode, int index) const
{
    if (TPertDrawMode::IsPrintKind(mode.OutputKind)) return PrintColors[index];
    if (mode.OutputKind == 0) return ScreenColors[index];
    return clBlack;
}

void Tpertgrid::SelectShadeBrush(TCanvas* canvas, int kind) const
{
    const TZkBrush* brush = nullptr;
    if (TPertDrawMode::IsPrintKind(kind)) brush = &PrintShadeBrush;
    else if (kind == 0) brush = &ScreenShadeBrush;
    // For a kind that is neither print nor screen the canvas keeps its current pen and brush.
    if (!brush) return;
    canvas->Pen.Color = brush->Color;
    canvas->Brush.Color = brush->Color;
    canvas->Brush.Style = static_cast<TBrushStyle>(brush->Style);
}

// The explanation panel, the shading brushes and the lower flags are not part of these settings
// and have to be carried separately.
gridstruct Tpertgrid::GetSettings() const
{
    gridstruct r;
    r.topscale = UpperFlags;
    r.minstep = DayStep;
    for (int i = 0; i < RulerCount; ++i) r.scalerows[i] = Rulers[i].GetSettings();
    r.firstmargin = LeftMargin;
    r.rightmargin = RightMargin;
    r.bottommargin = BottomMargin;
    r.topmargin = TopMargin;
    // This height and the two line widths below repeat values of the project day ruler.
    // SetSettings does not read them back, so a change to them has to be made in scalerows to take
    // effect.
    r.firstscaleheight = Rulers[ProjectDayRuler].Height;
    r.framewidth = FrameLineWidth;
    r.firstscalelinewidth = Rulers[ProjectDayRuler].ScaleLineWidth;
    r.firstgridlinewidth = Rulers[ProjectDayRuler].GridLineWidth;
    for (int i = 0; i < 4; ++i) {
        r.printcl[i] = PrintColors[i];
        r.showcl[i] = ScreenColors[i];
    }
    return r;
}

void Tpertgrid::SetSettings(const gridstruct& r)
{
    UpperFlags = r.topscale;
    DayStep = r.minstep;
    for (int i = 0; i < RulerCount; ++i) Rulers[i].SetSettings(r.scalerows[i]);
    LeftMargin = r.firstmargin;
    RightMargin = r.rightmargin;
    BottomMargin = r.bottommargin;
    TopMargin = r.topmargin;
    FrameLineWidth = r.framewidth;
    for (int i = 0; i < 4; ++i) {
        PrintColors[i] = r.printcl[i];
        ScreenColors[i] = r.showcl[i];
    }
}

void Tpertgrid::GetPrintColors(TColor (&colors)[4]) const
{
    for (int i = 0; i < 4; ++i) colors[i] = PrintColors[i];
}

void Tpertgrid::GetScreenColors(TColor (&colors)[4]) const
{
    for (int i = 0; i < 4; ++i) colors[i] = ScreenColors[i];
}

std::vector<bool> Tpertgrid::GetExplainFlags() const
{
    return {Explain.AutoStartTime, Explain.AutoEndTime, Explain.AutoDuration};
}

// Takes the flags in the order GetExplainFlags gives them. A shorter list leaves the rest
// unchanged: two flags set the start and end time and keep AutoDuration. Extra entries are
// ignored.
void Tpertgrid::SetExplainFlags(const std::vector<bool>& flags)
{
    bool* items[] = {&Explain.AutoStartTime, &Explain.AutoEndTime, &Explain.AutoDuration};
    for (std::size_t i = 0; i < 3 && i < flags.size(); ++i) *items[i] = flags[i];
}

std::vector<std::int32_t> Tpertgrid::GetExplainLayout() const
{
    return {Explain.ShowMode, Explain.PanelWidth, Explain.PanelHeight, Explain.NoteLeftMargin, Explain.NoteRightMargin};
}

// Same order and same handling of short or long lists as the flags; the two functions for the
// layout must list the fields alike.
void Tpertgrid::SetExplainLayout(const std::vector<std::int32_t>& layout)
{
    std::int32_t* items[] = {&Explain.ShowMode, &Explain.PanelWidth, &Explain.PanelHeight, &Explain.NoteLeftMargin,
                             &Explain.NoteRightMargin};
    for (std::size_t i = 0; i < 5 && i < layout.size(); ++i) *items[i] = layout[i];
}

// Returns pointers to the panel's own fonts, not copies, so a change through them changes this
// frame, and they must not outlive it.
std::vector<TFont*> Tpertgrid::GetExplainFonts()
{
    return {&Explain.NoteFont.GetFont(), &Explain.TitleBlockFont.GetFont()};
}

std::vector<TColor> Tpertgrid::GetExplainColors() const
{
    return {Explain.NoteColor, Explain.NotePrintColor, Explain.TitleBlockColor, Explain.TitleBlockPrintColor};
}

void Tpertgrid::SetExplainColors(const std::vector<TColor>& colors)
{
    TColor* items[] = {&Explain.NoteColor, &Explain.NotePrintColor, &Explain.TitleBlockColor,
                       &Explain.TitleBlockPrintColor};
    for (std::size_t i = 0; i < 4 && i < colors.size(); ++i) *items[i] = colors[i];
}

// Writes five numbers for four colours: the zero in the middle holds a place that LoadHeadOld
// reads and drops. Without it, the last two colours would be read one place off.
void Tpertgrid::WriteColorSet(const TColor (&set)[4], int handle)
{
    WriteInt32(handle, set[0]);
    WriteInt32(handle, set[1]);
    WriteInt32(handle, 0);
    WriteInt32(handle, set[2]);
    WriteInt32(handle, set[3]);
}

// Reads one colour set for both the current and the old layout. Up to program version 1.529 an
// explanation panel record follows each set and has to be read here, or the next set would start
// at the wrong place.
void Tpertgrid::LoadHeadOld(TColor (&set)[4], int handle, double programVersion)
{
    ReadField(handle, set[0]);
    ReadField(handle, set[1]);
    ReadInt32(handle);
    ReadField(handle, set[2]);
    ReadField(handle, set[3]);
    if (programVersion <= 1.529) Explain.LoadFromOldFile(handle, programVersion);
}

// Version 2: int32 version; ten upper flag bytes; float32 day step; three int32
// reserved values; int32 margins left, right, bottom, top; int32 0; int32 frame
// line width; ten lower flag bytes; print and screen colour sets; eight ruler
// records; the explanation panel record; screen and print shading brushes.
void Tpertgrid::SaveToFile(int handle) const
{
    // LoadFromFile accepts 2 and above, and reads all of them with this one layout.
    WriteInt32(handle, 2);
    WriteFlags(handle, UpperFlags);
    WriteField(handle, DayStep);
    for (std::int32_t r : Reserved) WriteInt32(handle, r);
    WriteInt32(handle, LeftMargin);
    WriteInt32(handle, RightMargin);
    WriteInt32(handle, BottomMargin);
    WriteInt32(handle, TopMargin);
    WriteInt32(handle, 0);
    WriteInt32(handle, FrameLineWidth);
    WriteFlags(handle, LowerFlags);
    WriteColorSet(PrintColors, handle);
    WriteColorSet(ScreenColors, handle);
    for (const Tprojectscale& r : Rulers) r.SaveToFile(handle);
    Explain.SaveToFile(handle);
    ScreenShadeBrush.SaveToFile(handle);
    PrintShadeBrush.SaveToFile(handle);
}

namespace {

// The head shared by the current and the old record, up to the frame line width.
void ReadHead(int handle, Tpertgrid& g)
{
    // The lower flags are left to the callers, because the current record has them right after
    // this head and the old one at its very end.
    ReadFlags(handle, g.UpperFlags);
    ReadField(handle, g.DayStep);
    for (std::int32_t& r : g.Reserved) ReadField(handle, r);
    ReadField(handle, g.LeftMargin);
    ReadField(handle, g.RightMargin);
    ReadField(handle, g.BottomMargin);
    ReadField(handle, g.TopMargin);
    ReadInt32(handle); // spare
    ReadField(handle, g.FrameLineWidth);
}

} // namespace

void Tpertgrid::LoadFromFile(int handle)
{
    // Every plan holds four frames, nearly always the same few read into new
    // frames: the same bytes read into the same frame give the same frame.
    struct Reading {
        Tpertgrid before, after;
    };
    auto* memo = MemoOf<TRecordMemo<Reading, 4>>(handle);
    // The frame's state before reading is part of the match, because fields that a record does not
    // set keep their earlier values and so affect the result.
    if (const Reading* r =
            memo ? memo->Recall(handle, [this](const Reading& r) { return r.before == *this; }) : nullptr) {
        *this = r->after;
        return;
    }
    // Taken before the version is read, so the remembered stretch covers the whole record.
    const std::int64_t start = recordmemo::Position(handle);
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    // With a lower version only the version number has been read, and the frame stays as it was.
    if (version < 2) return;
    if (!memo) {
        ReadRecord(handle, version);
        return;
    }
    // ReadRecord overwrites this frame, so the state to match against later must be copied first.
    Tpertgrid before = *this;
    ReadRecord(handle, version);
    memo->Remember(handle, start, Reading{std::move(before), *this});
}

// Expects the handle just past the version number and reads the rest in the order SaveToFile
// writes it.
void Tpertgrid::ReadRecord(int handle, std::uint32_t version)
{
    ReadHead(handle, *this);
    ReadFlags(handle, LowerFlags);
    // As a program version the record version is above every old layout's, so
    // no panel follows the colour sets here.
    LoadHeadOld(PrintColors, handle, static_cast<double>(version));
    LoadHeadOld(ScreenColors, handle, static_cast<double>(version));
    for (Tprojectscale& r : Rulers) r.LoadFromFile(handle);
    Explain.LoadFromFile(handle);
    ScreenShadeBrush.LoadFromFile(handle);
    PrintShadeBrush.LoadFromFile(handle);
}

// The old record has no version number of its own, so the program version decides what is read.
// For 1.525 a panel record follows each colour set and the brushes are present, but the lower
// flags are not; for 1.53 there are no panels after the colour sets, and both brushes and lower
// flags are read.
void Tpertgrid::LoadFromFileOld(int handle, double programVersion)
{
    ReadHead(handle, *this);
    LoadHeadOld(PrintColors, handle, programVersion);
    LoadHeadOld(ScreenColors, handle, programVersion);
    for (Tprojectscale& r : Rulers) r.LoadFromFileOld(handle);
    Explain.LoadFromOldFile(handle, programVersion);
    // Where the file has no brushes or lower flags, the frame keeps those it had before the load,
    // which are the defaults in a new frame.
    if (programVersion > 1.519) {
        ScreenShadeBrush.LoadFromFileOld(handle);
        PrintShadeBrush.LoadFromFileOld(handle);
    }
    if (programVersion > 1.529) ReadFlags(handle, LowerFlags);
}
