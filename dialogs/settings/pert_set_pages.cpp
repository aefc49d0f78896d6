/*
 * Moves a plan's settings into plain dialog state and back. FormCreate fills state_ from the
 * plan's record, its active frame and its Gantt chart, partly through the helper object ctr_;
 * edits are gathered in the state, and Ok checks the number fields before StoreAll writes to the
 * plan. Numbers are held as text: SetNumberText and CheckIntegerText guard what goes in, and
 * Number reads it out for storing. Where a control shows less than the plan holds, such as the
 * whole part of a width, the loaded value is kept beside it and goes back while the shown one is
 * unchanged. The two colour variants share one set of panels, so the panels must be saved to the
 * variant shown before the variant changes.
 */
#include "dialogs/settings/pert_set_pages.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "explain/explanation_panel.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"
#include "platform/messagebox.h"
#include "resources/resource_use.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

// The ruler flag each check box of the time page stands for (0-based), in the
// boxes' order: project month, project week, project day, year, month, weekday, day.
constexpr int kUpperFlags[kRulerBoxCount] = {6, 5, 7, 0, 1, 8, 4};
// These flags lie one place after the upper ruler's: the year box is flag 0 there and flag 1 here.
// Flags 0, 3 and 4 have no box, and StoreTimeScale sets them itself.
constexpr int kLowerFlags[kRulerBoxCount] = {7, 6, 8, 1, 2, 9, 5};

// A digit string's value, or -1 when it holds anything else or exceeds 32 bits.
std::int64_t DigitValue(const std::string& text)
{
    if (text.empty() || !IsAllDigits(text)) return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // The limit is tested after each digit, so value is at most 2147483647 before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text is.
        // "2147483648" gives -1, "007" gives 7.
        if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    }
    return value;
}

// A decimal text of a 32-bit number, a "-" allowed in front (only the
// settings of old files put one there; typing cannot).
bool SignedValue(const std::string& text, std::int32_t& value)
{
    // The digit test keeps out blanks and stray signs, and from_chars then refuses what does not
    // fit: "-2147483648" passes, "2147483648" does not. On such a refusal value stays as it was,
    // so callers must look at the result before using it.
    if (text.empty() || text == "-" || !IsAllDigits(text[0] == '-' ? text.substr(1) : text)) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The general decimal form of a width, cut to its whole part: the edit holds
// whole numbers only.
std::string WholeText(double value)
{
    // Infinity and NaN have no integer form, and converting them would be undefined. For the rest,
    // 120.7 gives "120", and -0.5 gives "0" without a sign because an integer has no negative
    // zero.
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

std::vector<UnicodeString> ToUnicodeLines(const std::vector<std::string>& lines)
{
    std::vector<UnicodeString> result;
    result.reserve(lines.size());
    for (const std::string& line : lines) result.push_back(ConvertToUnicodeString(line));
    return result;
}

std::vector<std::string> ToGbkLines(const std::vector<UnicodeString>& lines)
{
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const UnicodeString& line : lines) result.push_back(ConvertToStdString(line));
    return result;
}

// A pixel width from a width in plan units, cut toward zero and kept inside an int.
int PixelWidth(double width)
{
    // NaN would pass through std::clamp unchanged and has no int value, so it is dealt with first.
    // 80.9 gives 80, -5 gives 0.
    if (!std::isfinite(width)) return 0;
    return static_cast<int>(std::clamp(std::trunc(width), 0.0, 100000.0));
}

// Numbers are compared as exact text, so "07" and "7" are different resources. Returns -1 when no
// row matches.
int FindResourceRow(const std::vector<TResourceRow>& rows, const std::string& number)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].number == number) return static_cast<int>(i);
    return -1;
}

// The list view's alphabetic order: numbers sort as text, 10 before 9.
void SortByNumber(std::vector<TResourceRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TResourceRow& a, const TResourceRow& b) { return a.number < b.number; });
}

} // namespace

// The plan is asked for its view kind at once, so it must not be null. Kind 0 opens the Gantt page
// and any other kind the network page; a known page letter overrides that, and an unknown one
// leaves it standing.
TPertSetPages::TPertSetPages(char pageLetter, Tpertgra* plan) : plan_(plan), ctr_(std::make_unique<TPertSetfmCtr>())
{
    state_.activePage = plan_->GetViewKind() == 0 ? kPageGantt : kPageNetwork;
    switch (pageLetter) {
    case 'c': state_.activePage = kPageColumns; break;
    case 'h': state_.activePage = kPageGantt; break;
    case 'p': state_.activePage = kPagePrint; break;
    case 'r': state_.activePage = kPageResources; break;
    case 't': state_.activePage = kPageTime; break;
    case 'w': state_.activePage = kPageNetwork; break;
    default: break;
    }
}

// Defined here, where TPertSetfmCtr is a complete type, because destroying it through ctr_ needs
// its full definition.
TPertSetPages::~TPertSetPages() = default;

// The order of the steps matters. The date patterns come first because LoadGeneralSettings checks
// the plan's date kind against their number. The metrics and variant colours come before it too,
// since it fills the panels from them. The end time follows it because it is reckoned from the
// start pickers that it sets.
void TPertSetPages::FormCreate()
{
    ctr_->LoadDateFormats(*this);
    const pertgra record = plan_->GetPertgraRecord();
    const Tpertgrid* frame = plan_->GetActiveGrid();
    state_.screenMetrics = record.showmetrics;
    state_.printMetrics = record.printmetrics;
    TColor colors[4];
    frame->GetScreenColors(colors);
    std::copy(std::begin(colors), std::end(colors), state_.rulerScreenColors.begin());
    frame->GetPrintColors(colors);
    std::copy(std::begin(colors), std::end(colors), state_.rulerPrintColors.begin());
    state_.titleScreen = record.projectnameshowcl;
    state_.titlePrint = record.projectnameprintcl;
    state_.workNameScreen = record.workshowcl;
    state_.workNamePrint = record.workprintcl;
    state_.auxiliaryScreen = plan_->auxiliaryScreenColor;
    state_.auxiliaryPrint = plan_->auxiliaryPrintColor;
    state_.suspendedScreen = plan_->suspendedScreenColor;
    state_.suspendedPrint = plan_->suspendedPrintColor;

    LoadGeneralSettings();
    ShowTotalDuration();
    UpdateEndTime();

    // The radio buttons follow the plan's flag; the working colours stay as loaded.
    state_.screenVariant = record.activemetrics.useScreenColors != 0;
    // LoadGeneralSettings has filled the panels already, but by the flag as it stood before the
    // plan's own was read, so they are filled again for the right variant.
    if (state_.screenVariant) ShowScreenColors();
    else ShowPrintColors();
    state_.backgroundPanelShown = state_.screenVariant;

    ctr_->LoadTitleOptions(*this, *plan_);
    ctr_->LoadPrintSettings(*this, *plan_);
    ctr_->LoadResourceGraphSettings(*this, *plan_);
    ctr_->LoadLegendSettings(*this, *plan_);
}

// On false the plan has not been changed, and HasBadNumberField has left in the state the field to
// focus and the page it is on.
bool TPertSetPages::Ok()
{
    // All or nothing: every field is checked before the first value is stored.
    if (HasBadNumberField()) {
        MessageBox(msg::EnterOneNumber, u"", MB_OK);
        return false;
    }
    StoreAll();
    return true;
}

// The numbers are not checked here: a text that is no number would be stored as 0, so a caller
// other than Ok has to run HasBadNumberField first.
void TPertSetPages::StoreAll()
{
    StoreGeneralSettings();
    ApplyGanttPage();
    ctr_->ApplyTitleOptions(*this, *plan_);
    ctr_->ApplyNetworkSettings(*this, *plan_);
    ctr_->ApplyResourceGraphSettings(*this, *plan_);
    ctr_->ApplyPrintSettings(*this, *plan_);
    ctr_->ApplyLegendSettings(*this, *plan_);
}

// ---- the colour variant ----

void TPertSetPages::ShowScreenColors()
{
    const TDrawMetrics& m = state_.screenMetrics;
    // The list must follow the order of the vp indexes, because SaveScreenColors reads the same
    // panels back by index.
    state_.panels = {m.criticalColor,   m.workLineColor,        m.floatLineColor,
                     m.backgroundColor, state_.auxiliaryScreen, state_.suspendedScreen};
}

// The background entry is passed over, so after a switch from the screen variant it still holds
// the screen's background, which StoreGeneralSettings reads from there.
void TPertSetPages::ShowPrintColors()
{
    const TDrawMetrics& m = state_.printMetrics;
    state_.panels[vpCritical] = m.criticalColor;
    state_.panels[vpGeneral] = m.workLineColor;
    state_.panels[vpFloat] = m.floatLineColor;
    state_.panels[vpAuxiliary] = state_.auxiliaryPrint;
    state_.panels[vpSuspended] = state_.suspendedPrint;
}

void TPertSetPages::SaveScreenColors()
{
    TDrawMetrics& m = state_.screenMetrics;
    m.criticalColor = state_.panels[vpCritical];
    m.workLineColor = state_.panels[vpGeneral];
    m.floatLineColor = state_.panels[vpFloat];
    m.backgroundColor = state_.panels[vpBackground];
    state_.auxiliaryScreen = state_.panels[vpAuxiliary];
    state_.suspendedScreen = state_.panels[vpSuspended];
}

// The background is left out because its panel does not hold a print colour; saving it here would
// put the screen's background into the print metrics.
void TPertSetPages::SavePrintColors()
{
    TDrawMetrics& m = state_.printMetrics;
    m.criticalColor = state_.panels[vpCritical];
    m.workLineColor = state_.panels[vpGeneral];
    m.floatLineColor = state_.panels[vpFloat];
    state_.auxiliaryPrint = state_.panels[vpAuxiliary];
    state_.suspendedPrint = state_.panels[vpSuspended];
}

void TPertSetPages::ShowCheckedColors()
{
    if (state_.screenVariant) ShowScreenColors();
    else ShowPrintColors();
}

void TPertSetPages::SaveCheckedColors()
{
    if (state_.screenVariant) SaveScreenColors();
    else SavePrintColors();
}

// A click on the variant already shown changes nothing: the panels hold that
// variant's colours, and saving them as the other variant's would mix the two.
void TPertSetPages::SelectScreenVariant()
{
    if (state_.screenVariant) return;
    // The print colours must be saved before ShowScreenColors fills the same panels, or the edits
    // made since the last switch would be lost.
    SavePrintColors();
    state_.screenVariant = true;
    ShowScreenColors();
    state_.backgroundPanelShown = true;
}

void TPertSetPages::SelectPrintVariant()
{
    if (!state_.screenVariant) return;
    // SaveScreenColors also takes the background from its panel here, so the screen metrics are
    // complete before the print colours replace the other five panels.
    SaveScreenColors();
    state_.screenVariant = false;
    ShowPrintColors();
    state_.backgroundPanelShown = false;
}

TColor& TPertSetPages::FontVariantColor(int font) { return FontColor(font, state_.screenVariant); }

// Returns a reference into the state, so assigning through it is the edit itself. Font 0 is the
// title, 1 the work names, and any other number means the node numbers, whose colour sits inside
// the metrics and is stored along with them.
TColor& TPertSetPages::FontColor(int font, bool screen)
{
    switch (font) {
    case 0: return screen ? state_.titleScreen : state_.titlePrint;
    case 1: return screen ? state_.workNameScreen : state_.workNamePrint;
    default: return screen ? state_.screenMetrics.nodeNumberColor : state_.printMetrics.nodeNumberColor;
    }
}

TZkFont& TPertSetPages::VariantFont(int font)
{
    switch (font) {
    case 0: return state_.titleFont;
    case 1: return state_.workFont;
    default: return state_.vertexFont;
    }
}

// ---- network, title and general settings ----

void TPertSetPages::LoadGeneralSettings()
{
    // Widths, radii and scales come from the record's active metrics, while the panel colours come
    // from state_.screenMetrics and state_.printMetrics, which must be loaded before this method
    // runs.
    const pertgra r = plan_->GetPertgraRecord();
    const TDrawMetrics& m = r.activemetrics;
    state_.projectName = ConvertToUnicodeString(r.projectname);
    SetNumber(nfTitleGap, r.nametoscaleinv);
    state_.titleFont.Assign(*r.projectnamefont);
    state_.alwaysShowTitle = r.blprojectname;
    state_.workFont.Assign(*r.workfont);

    SetNumber(nfPenCritical, m.criticalLineWidth);
    SetNumber(nfPenGeneral, m.workLineWidth);
    SetNumber(nfPenFloat, m.floatLineWidth);
    SetNumber(nfNodeRadiusX, m.nodeHalfWidth);
    SetNumber(nfNodeRadiusY, m.nodeHalfHeight);
    SetNumber(nfPenAuxiliary, plan_->auxiliaryLineWidth);
    SetNumber(nfPenSuspended, plan_->suspendedLineWidth);

    SetNumber(nfResourceHeight, m.resourceRowHeight);
    SetNumber(nfResourceScaleCount, m.resourceScaleCount);
    state_.showWorkTimes = m.showWorkDuration != 0;
    SetNumber(nfPrintScaleX, m.printZoomX);
    SetNumber(nfPrintScaleY, m.printZoomY);
    state_.equalPrintScales = m.printZoomLocked != 0;
    state_.vertexFont.Assign(*r.vertexfont);

    state_.inTimeout = r.intimeout;
    // A kind from a file outside the list shows the first pattern rather than none.
    const int kinds = static_cast<int>(state_.dateFormats.size());
    // With ten patterns, kinds 0 to 9 are kept, while -1 and 10 become 0. An empty pattern list
    // also gives 0.
    state_.dateFormat = r.dateshowmode >= 0 && r.dateshowmode < kinds ? r.dateshowmode : 0;
    state_.criticalDoubleLine = r.crdbline;

    Tpertgrid* frame = plan_->GetActiveGrid();
    const gridstruct g = frame->GetSettings();
    SetNumber(nfFrameLine, g.framewidth);
    SetNumber(nfScaleLine, g.firstscalelinewidth);
    SetNumber(nfGridLine, g.firstgridlinewidth);
    // Row 0 stands for the whole ruler: the height and title width shown here are written to every
    // row by StoreTimeScale.
    SetNumber(nfRulerHeight, g.scalerows[0].scaleheight);
    SetNumber(nfTopFrame, g.topmargin);
    SetNumber(nfBottomFrame, g.bottommargin);
    SetNumber(nfRightFrame, g.rightmargin);
    SetNumber(nfRulerTitleWidth, g.scalerows[0].namewidth);

    LoadStartTime(r);

    state_.resourcesInNetwork = r.respert;
    state_.resourceScreenBrushColor = plan_->resourceScreenBrush.Color;
    state_.resourcePrintBrushColor = plan_->resourcePrintBrush.Color;
    // One style serves both brushes. It is read from the screen brush and stored into the screen
    // and the print brush alike.
    state_.resourceBrushStyle = plan_->resourceScreenBrush.Style;

    state_.rulerScreenColors = g.showcl;
    state_.rulerPrintColors = g.printcl;
    LoadTimeScale(*frame, g);
    ShowCheckedColors();
    LoadGanttPage();

    state_.finishMark = plan_->GetShowFinishFlag();
    // A fractional width shows its whole part and goes back unchanged while
    // the edit is not touched.
    state_.loadedGroupColumnWidth = plan_->GetGroupColumnWidthSetting();
    state_.loadedGroupColumnText = WholeText(state_.loadedGroupColumnWidth);
    // SetWholeNumber also notes the text shown, so that the check on OK accepts an untouched value
    // that would be refused if typed, such as a negative one.
    SetWholeNumber(nfGroupColumnWidth, state_.loadedGroupColumnWidth);
}

void TPertSetPages::StoreGeneralSettings()
{
    // The record is read afresh and changed field by field, so values the dialog does not hold go
    // back as the plan has them. The plain values set in it reach the plan with SetPertgraRecord
    // further down.
    pertgra r = plan_->GetPertgraRecord();
    TDrawMetrics& m = r.activemetrics;
    // Colour edits may still be in the panels alone. They have to be saved to the shown variant
    // before the metrics and the other colours are copied from the state below.
    SaveCheckedColors();

    r.projectname = ConvertToStdString(state_.projectName);
    r.nametoscaleinv = Number(nfTitleGap);
    // The record refers to its fonts by pointer, so the contents of the font are changed and the
    // pointer stays the same.
    r.projectnamefont->Assign(state_.titleFont);
    r.blprojectname = state_.alwaysShowTitle;
    r.workfont->Assign(state_.workFont);
    m.useScreenColors = state_.screenVariant ? 1 : 0;

    m.criticalLineWidth = Number(nfPenCritical);
    m.workLineWidth = Number(nfPenGeneral);
    m.floatLineWidth = Number(nfPenFloat);
    m.nodeHalfWidth = Number(nfNodeRadiusX);
    m.nodeHalfHeight = Number(nfNodeRadiusY);
    plan_->auxiliaryLineWidth = Number(nfPenAuxiliary);
    plan_->suspendedLineWidth = Number(nfPenSuspended);

    m.resourceRowHeight = Number(nfResourceHeight);
    m.resourceScaleCount = Number(nfResourceScaleCount);
    m.showWorkDuration = state_.showWorkTimes ? 1 : 0;
    m.printZoomLocked = state_.equalPrintScales ? 1 : 0;
    m.printZoomX = Number(nfPrintScaleX);
    // With equal scales the vertical text is disregarded: 80 across and 120 down are stored as 80
    // and 80.
    m.printZoomY = state_.equalPrintScales ? m.printZoomX : Number(nfPrintScaleY);

    // The panel always holds the screen background, whichever variant shows.
    m.backgroundColor = state_.panels[vpBackground];
    r.vertexfont->Assign(state_.vertexFont);

    r.showmetrics = state_.screenMetrics;
    r.printmetrics = state_.printMetrics;
    r.projectnameshowcl = state_.titleScreen;
    r.projectnameprintcl = state_.titlePrint;
    r.workshowcl = state_.workNameScreen;
    r.workprintcl = state_.workNamePrint;
    r.crdbline = state_.criticalDoubleLine;

    plan_->auxiliaryScreenColor = state_.auxiliaryScreen;
    plan_->auxiliaryPrintColor = state_.auxiliaryPrint;
    plan_->suspendedScreenColor = state_.suspendedScreen;
    plan_->suspendedPrintColor = state_.suspendedPrint;
    r.respert = state_.resourcesInNetwork;

    plan_->resourceScreenBrush.Color = state_.resourceScreenBrushColor;
    plan_->resourcePrintBrush.Color = state_.resourcePrintBrushColor;
    plan_->resourceScreenBrush.Style = state_.resourceBrushStyle;
    plan_->resourcePrintBrush.Style = state_.resourceBrushStyle;

    Tpertgrid* frame = plan_->GetActiveGrid();
    // The frame's settings are read, changed in three margins and set again, so the ruler's
    // colours, line widths and rows are left for StoreTimeScale.
    gridstruct g = frame->GetSettings();
    g.topmargin = Number(nfTopFrame);
    g.bottommargin = Number(nfBottomFrame);
    g.rightmargin = Number(nfRightFrame);
    frame->SetSettings(g);

    plan_->SetPertgraRecord(r);
    plan_->SetShowFinishFlag(state_.finishMark);
    // The texts are compared, not a changed flag. A loaded 62.5 shows as "62" and goes back as
    // 62.5, even if the user typed something else and then "62" again; "63" is stored as 63.0.
    const std::string& width = state_.numbers[nfGroupColumnWidth];
    plan_->SetGroupColumnWidth(width == state_.loadedGroupColumnText ? state_.loadedGroupColumnWidth
                                                                     : static_cast<double>(Number(nfGroupColumnWidth)));
}

// ---- number edits ----

bool TPertSetPages::FilterDigitKey(char16_t& key)
{
    // 8 is the character code of backspace. Any other key that is not a digit, the minus sign
    // included, is set to 0 and reported as false so that the caller can drop it.
    if (key == 8 || (key >= u'0' && key <= u'9')) return true;
    key = 0;
    return false;
}

// Returns true when the text was replaced, so the caller knows the edit must be refreshed. An
// empty text becomes "0" without a message. While fileReading_ is set, "-7" is kept and "abc"
// quietly becomes "1"; otherwise both bring up the message and become "1". Digits are not tested
// for size here: "99999999999" stays and is refused by FindBadNumberField.
bool TPertSetPages::CheckIntegerText(TNumberField field)
{
    std::string& text = state_.numbers[field];
    if (text.empty()) {
        text = "0";
        return true;
    }
    if (IsAllDigits(text)) return false;
    if (fileReading_) {
        std::int32_t value = 0;
        if (SignedValue(text, value)) return false;
        text = "1";
        return true;
    }
    MessageBox(msg::EnterOneInteger, u"", MB_OK);
    text = "1";
    return true;
}

void TPertSetPages::SetNumberText(TNumberField field, const std::string& text)
{
    state_.numbers[field] = text;
    CheckIntegerText(field);
}

void TPertSetPages::SetNumber(TNumberField field, std::int64_t value) { SetNumberText(field, std::to_string(value)); }

void TPertSetPages::SetWholeNumber(TNumberField field, double value)
{
    SetNumberText(field, WholeText(value));
    // Taken after the check, which may have replaced the text, so this is what the edit really
    // shows.
    state_.loadedWholeTexts[field] = state_.numbers[field];
}

// SetNumber leaves no text to compare with, so fields loaded that way give false and get no
// exception in FindBadNumberField. The test for an empty text keeps such a field from matching
// once it is emptied.
bool TPertSetPages::KeepsLoadedValue(TNumberField field) const
{
    const std::string& shown = state_.loadedWholeTexts[field];
    return !shown.empty() && state_.numbers[field] == shown;
}

// Gives back the loaded value, fraction included, while the edit still shows its whole part: a
// loaded 45.8 with "45" in the edit returns 45.8, and "46" returns 46.0.
double TPertSetPages::WholeNumber(TNumberField field, double loaded) const
{
    if (state_.numbers[field] == WholeText(loaded)) return loaded;
    return static_cast<double>(Number(field));
}

bool TPertSetPages::IsNumber(TNumberField field) const
{
    std::int32_t value = 0;
    return SignedValue(state_.numbers[field], value);
}

// Gives 0 for text that is empty, not a number or outside 32 bits, so a 0 does not prove the text
// was good; IsNumber tells the cases apart.
std::int32_t TPertSetPages::Number(TNumberField field) const
{
    std::int32_t value = 0;
    return SignedValue(state_.numbers[field], value) ? value : 0;
}

// Returns the first bad field in field order, or -1. An empty field passes when its rule has no
// check, and Number then reads it as 0. "2147483648" is refused, and so is a "-3", unless
// SetWholeNumber loaded it and the text is unchanged.
int TPertSetPages::FindBadNumberField() const
{
    for (int i = 0; i < kNumberFieldCount; ++i) {
        const std::string& text = state_.numbers[static_cast<std::size_t>(i)];
        const TNumberCheck check = NumberFieldRule(static_cast<TNumberField>(i)).check;
        if (text.empty()) {
            if (check != TNumberCheck::None) return i;
            continue;
        }
        // The stores read every field as a 32-bit number: anything else is
        // refused, but for a loaded value that goes back as it was.
        if (DigitValue(text) < 0 && !KeepsLoadedValue(static_cast<TNumberField>(i))) return i;
    }
    return -1;
}

// Besides answering, this moves the state to the bad field and its page. When no field is bad, the
// focus and the page stay as they are.
bool TPertSetPages::HasBadNumberField()
{
    const int bad = FindBadNumberField();
    if (bad < 0) return false;
    state_.focusedField = bad;
    state_.activePage = NumberFieldRule(static_cast<TNumberField>(bad)).page;
    return true;
}

// ---- the time page ----

TDateTime TPertSetPages::GetStartMoment() const
{
    // The whole days come from the date picker and the fraction from the time picker: a date of
    // 45000.75 and a time of 45010.25 give 45000.25. The limits are applied to the day alone, so a
    // clamped date still keeps the time of day.
    const TDateTime day = std::clamp(std::floor(state_.startDate), EarliestStartDate(), LatestStartDate());
    const TDateTime timeOfDay = state_.startTime - std::floor(state_.startTime);
    return TZkTime(day + timeOfDay).Truncate(3);
}

// Both pickers get the full moment. GetStartMoment later ignores the time in the first and the day
// in the second, so neither has to be cut here.
void TPertSetPages::SetStartPickers(TDateTime moment) { state_.startDate = state_.startTime = moment; }

void TPertSetPages::LoadStartTime(const pertgra& record)
{
    SetStartPickers(TZkTime::SecondsToDateTime(record.starttime));
}

// What is stored is the moment after clamping, so a loaded start outside the permitted dates is
// moved to the nearest limit.
void TPertSetPages::StoreStartTime(pertgra& record) const { record.starttime = DateTimeToTimeValue(GetStartMoment()); }

// Needs the start pickers to be set, and has to run again when they change. The span is the
// project end asked for with false, whatever state_.inTimeout says.
void TPertSetPages::UpdateEndTime()
{
    state_.endTime = plan_->GetSpanFinishDate(GetStartMoment(), plan_->GetProjectEnd(false));
}

void TPertSetPages::ShowTotalDuration()
{
    state_.totalDuration = ConvertToUnicodeString(FormatNumber(plan_->GetProjectEndForDisplay(), 4, 2, false));
}

// state_.inTimeout must hold the new choice before this call. The length is shown for that choice
// without changing the plan's own flag, and the end time is not touched.
void TPertSetPages::InTimeoutClicked()
{
    state_.totalDuration = ConvertToUnicodeString(FormatNumber(plan_->GetProjectEnd(state_.inTimeout), 4, 2, false));
}

void TPertSetPages::LoadTimeScale(const Tpertgrid& frame, const gridstruct& g)
{
    state_.gridSwitch = plan_->showGrid;
    for (int i = 0; i < kRulerBoxCount; ++i) state_.upperRulers[i] = g.topscale[kUpperFlags[i]];
    ctr_->LoadGridLineMode(*this, g);
    // The step is looked up by its whole part, so 2.5 is sought as "2". As the item chosen may not
    // equal the real step, the next lines keep the step and the item together for StoreTimeScale.
    SelectStepItem(std::to_string(static_cast<long long>(std::trunc(g.minstep))));
    state_.loadedStep = g.minstep;
    state_.loadedStepItem = state_.step;
    bool lower[Tpertgrid::kFlagCount];
    frame.GetLowerRulerFlags(lower);
    for (int i = 0; i < kRulerBoxCount; ++i) state_.lowerRulers[i] = lower[kLowerFlags[i]];
    frame.GetRulerFonts(&state_.rulerTitleFont, &state_.rulerScaleFont);
}

void TPertSetPages::SelectStepItem(const std::string& text)
{
    const std::vector<std::string>& items = StepItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) {
            state_.step = static_cast<int>(i);
            return;
        }
    // A text that is not in the list selects the last item. With an empty list the result is -1,
    // which StoreTimeScale does not use as an index.
    state_.step = static_cast<int>(items.size()) - 1;
}

void TPertSetPages::StoreTimeScale(Tpertgrid& frame)
{
    gridstruct g = frame.GetSettings();
    g.showcl = state_.rulerScreenColors;
    g.printcl = state_.rulerPrintColors;
    g.framewidth = Number(nfFrameLine);
    g.firstscalelinewidth = Number(nfScaleLine);
    g.firstgridlinewidth = Number(nfGridLine);
    // Upper flags 2 and 3 have no check box and keep the value just read from the frame.
    for (int i = 0; i < kRulerBoxCount; ++i) g.topscale[kUpperFlags[i]] = state_.upperRulers[i];
    for (projectscale& row : g.scalerows) StoreRulerRow(row);
    ctr_->StoreGridLineMode(*this, g);
    // A step the user left alone goes back as loaded, also one the list lacks.
    const std::vector<std::string>& items = StepItems();
    // The item's index decides, so picking another step and coming back also restores the loaded
    // one. An index outside the list leaves the step read from the frame.
    if (state_.step == state_.loadedStepItem) g.minstep = state_.loadedStep;
    else if (state_.step >= 0 && state_.step < static_cast<int>(items.size()))
        g.minstep = std::stof(items[static_cast<std::size_t>(state_.step)]);
    frame.SetSettings(g);

    bool lower[Tpertgrid::kFlagCount];
    frame.GetLowerRulerFlags(lower);
    // Flags 0, 3 and 4 have no check box and get fixed values. The loop below does not reach them,
    // since kLowerFlags holds none of the three, and further flags without a box keep what the
    // frame returned.
    lower[0] = true;
    lower[3] = lower[4] = false;
    for (int i = 0; i < kRulerBoxCount; ++i) lower[kLowerFlags[i]] = state_.lowerRulers[i];
    frame.SetLowerRulerFlags(lower);
    TZkFont title(state_.rulerTitleFont), scale(state_.rulerScaleFont);
    frame.SetRulerFonts(&title, &scale);
}

// StoreTimeScale calls this for every row, so they end up alike. The one scale line field sets
// both scale line widths.
void TPertSetPages::StoreRulerRow(projectscale& row) const
{
    row.namewidth = Number(nfRulerTitleWidth);
    row.gridlinewidth = Number(nfGridLine);
    row.scalelinewidth = row.scalelinewidth2 = Number(nfScaleLine);
    row.scaleheight = Number(nfRulerHeight);
}

// ---- the Gantt page ----

void TPertSetPages::LoadGanttPage()
{
    LoadGanttRecordValues();
    std::vector<Trecsource*> resources;
    plan_->GetWorkResourceList(resources);
    // The resource list is moved into the columns and must not be used after this line.
    state_.ganttColumns.Load(plan_->GetGantt()->GetColumns(), std::move(resources));
    state_.columnCategory = ccWorkInfo;
    ctr_->LoadLevelStyles(*this, *plan_);
}

void TPertSetPages::StoreGanttPage()
{
    gantt record;
    // The record is filled from the plan before the dialog's fields are set, so its other fields
    // go back unchanged.
    plan_->GetGanttRecord(record);
    record.ganttname = ConvertToStdString(state_.ganttName);
    record.nametoscaleinv = Number(nfGanttTitleGap);
    record.topinterval = Number(nfGanttTopInterval);
    record.leftinterval = Number(nfGanttLeftInterval);
    record.grid.rightmargin = Number(nfGanttRightFrame);
    record.resgantt = state_.resourcesInGantt;
    plan_->SetGanttRecord(record);
    ctr_->ApplyLevelStyles(*this, *plan_);
}

// StoreGanttPage leaves the column list out; this adds it, handing it to the Gantt chart directly
// because it is not set through the record.
void TPertSetPages::ApplyGanttPage()
{
    StoreGanttPage();
    plan_->GetGantt()->SetColumnList(state_.ganttColumns.Items());
}

// The level being left is stored while ctr.selectedLevel still names it; moving the selection
// first would lose track of whose style is being edited. An item outside the list changes nothing
// and counts as success.
bool TPertSetPages::cbbSelganttlevelSelect(int item)
{
    TPertSetfmCtr& ctr = *ctr_;
    if (item < 0 || item >= static_cast<int>(ctr.levelStyles.size())) return true;
    if (!ctr.StoreLevelStyle(*this)) {
        // The edits could not be stored, so the state points back to the level they belong to. On
        // false the caller has to show this item again in the combo box.
        state_.ganttLevelItem = ctr.selectedLevel;
        // Said as OK says it of the same height.
        MessageBox(msg::EnterOneNumber, u"", MB_OK);
        return false;
    }
    ctr.selectedLevel = item;
    state_.ganttLevelItem = item;
    ctr.ShowLevelStyle(*this);
    return true;
}

void TPertSetPages::LoadGanttRecordValues()
{
    gantt record;
    plan_->GetGanttRecord(record);
    state_.ganttName = ConvertToUnicodeString(record.ganttname);
    SetNumber(nfGanttTitleGap, record.nametoscaleinv);
    SetNumber(nfGanttRightFrame, record.grid.rightmargin);
    SetNumber(nfGanttLeftInterval, record.leftinterval);
    SetNumber(nfGanttTopInterval, record.topinterval);
    state_.resourcesInGantt = record.resgantt;
}

// ---- the legend page ----

void TPertSetPages::LoadLegendPage(Tpertgrid& frame)
{
    const std::vector<std::string> texts = frame.GetExplainTexts();
    // The shorter of the two lists sets the limit: surplus texts from the frame are ignored, and
    // entries it has no text for keep what the state held.
    for (std::size_t i = 0; i < state_.titleTexts.size() && i < texts.size(); ++i)
        state_.titleTexts[i] = ConvertToUnicodeString(texts[i]);
    const std::vector<bool> flags = frame.GetExplainFlags();
    for (std::size_t i = 0; i < state_.autoItems.size() && i < flags.size(); ++i) state_.autoItems[i] = flags[i];
    LoadTitleBlockLines(frame);
    const std::vector<std::int32_t> layout = frame.GetExplainLayout();
    // The layout must hold at least five values, in the order show mode, width, height, left,
    // right, which StoreLegendPage repeats. Likewise the frame must return at least two fonts,
    // first the notes' and then the title's.
    state_.explainShowMode = layout[0];
    SetNumber(nfExplainWidth, layout[1]);
    SetNumber(nfExplainHeight, layout[2]);
    SetNumber(nfExplainLeft, layout[3]);
    SetNumber(nfExplainRight, layout[4]);
    const std::vector<TFont*> fonts = frame.GetExplainFonts();
    state_.explainNoteFont.GetFont().Assign(*fonts[0]);
    state_.explainTitleFont.GetFont().Assign(*fonts[1]);
    state_.legendColors = frame.GetExplainColors();
    LoadExplainNotes(frame);
    LoadTitleBars(frame);
}

void TPertSetPages::StoreLegendPage(Tpertgrid& frame) const
{
    std::vector<std::string> texts;
    texts.reserve(state_.titleTexts.size());
    for (const UnicodeString& text : state_.titleTexts) texts.push_back(ConvertToStdString(text));
    frame.SetExplainFlags({state_.autoItems[0], state_.autoItems[1], state_.autoItems[2]});
    frame.SetExplainTexts(texts);
    StoreTitleBlockLines(frame);
    StoreTitleBars(frame);
    frame.SetExplainLayout({state_.explainShowMode, Number(nfExplainWidth), Number(nfExplainHeight),
                            Number(nfExplainLeft), Number(nfExplainRight)});
    // The frame returns pointers to its fonts, so assigning through them is the store itself and
    // no setter follows.
    const std::vector<TFont*> fonts = frame.GetExplainFonts();
    fonts[0]->Assign(state_.explainNoteFont.GetFont());
    fonts[1]->Assign(state_.explainTitleFont.GetFont());
    frame.SetExplainColors(state_.legendColors);
    StoreExplainNotes(frame);
}

void TPertSetPages::LoadTitleBlockLines(const Tpertgrid& frame)
{
    state_.titleBlockLines = ToUnicodeLines(frame.GetExplainTitleLines());
}

void TPertSetPages::StoreTitleBlockLines(Tpertgrid& frame) const
{
    frame.SetExplainTitleLines(ToGbkLines(state_.titleBlockLines));
}

void TPertSetPages::LoadExplainNotes(const Tpertgrid& frame)
{
    state_.explainNotes = ToUnicodeLines(frame.GetExplainNotes());
}

void TPertSetPages::StoreExplainNotes(Tpertgrid& frame) const
{
    frame.SetExplainNotes(ToGbkLines(state_.explainNotes));
}

void TPertSetPages::LoadTitleBars(Tpertgrid& frame)
{
    Tpertexplain& panel = *frame.GetExplain();
    state_.loadedLegendWidth = panel.Tuli.TuliWidth;
    state_.loadedLegendHeight = panel.Tuli.TuliHeight;
    SetWholeNumber(nfLegendWidth, panel.Tuli.TuliWidth);
    SetWholeNumber(nfLegendHeight, panel.Tuli.TuliHeight);
    state_.titleBarStyle = panel.TitleStyle;
    // Index 0 of state_.titleBars is the right bar and index 1 the left. StoreTitleBars must use
    // the same order, or the bars would change places.
    const TTitleBar* bars[2] = {&panel.RightTitleBar, &panel.LeftTitleBar};
    for (std::size_t i = 0; i < 2; ++i) {
        TTitleBarRows& rows = state_.titleBars[i];
        std::vector<std::string> captions, texts;
        bars[i]->GetItems(captions, texts);
        // The lists are kept as found, before blanks are added, so that StoreTitleBars can give
        // back lists of unequal length.
        rows.loadedCaptions = captions;
        rows.loadedTexts = texts;
        // Both columns get a cell in every row; the shorter list's are blank.
        const std::size_t count = std::max(captions.size(), texts.size());
        captions.resize(count);
        texts.resize(count);
        rows.captions = ToUnicodeLines(captions);
        rows.texts = ToUnicodeLines(texts);
        double captionWidth = 0.0, textWidth = 0.0;
        bars[i]->GetColumnWidths(captionWidth, textWidth);
        rows.loadedCaptionWidth = captionWidth;
        rows.loadedTextWidth = textWidth;
        rows.captionWidth = PixelWidth(captionWidth);
        rows.textWidth = PixelWidth(textWidth);
        rows.shown = bars[i]->Visible;
    }
}

void TPertSetPages::StoreTitleBars(Tpertgrid& frame) const
{
    Tpertexplain& panel = *frame.GetExplain();
    panel.Tuli.TuliWidth = WholeNumber(nfLegendWidth, state_.loadedLegendWidth);
    panel.Tuli.TuliHeight = WholeNumber(nfLegendHeight, state_.loadedLegendHeight);
    panel.TitleStyle = state_.titleBarStyle;
    TTitleBar* bars[2] = {&panel.RightTitleBar, &panel.LeftTitleBar};
    for (std::size_t i = 0; i < 2; ++i) {
        const TTitleBarRows& rows = state_.titleBars[i];
        auto width = [](int shown, double loaded) {
            // A loaded width of 80.6 is shown as 80 and goes back as 80.6 while 80 still stands; a
            // width dragged to 95 is stored as 95.0. A negative loaded width shows as 0 and
            // likewise goes back as it was.
            return shown == PixelWidth(loaded) ? loaded : static_cast<double>(shown);
        };
        bars[i]->SetColumnWidths(width(rows.captionWidth, rows.loadedCaptionWidth),
                                 width(rows.textWidth, rows.loadedTextWidth));
        std::vector<std::string> captions = ToGbkLines(rows.captions), texts = ToGbkLines(rows.texts);
        // One entry per row in both lists.
        const std::size_t count = std::max(captions.size(), texts.size());
        captions.resize(count);
        texts.resize(count);
        // The loaded lists are lengthened with blanks as LoadTitleBars did for the grid, so that
        // like is compared with like. With 3 captions and 2 texts loaded and nothing edited, the
        // bar gets its 3 and 2 back; after an edit both lists are stored with one entry for each
        // row.
        std::vector<std::string> loadedCaptions = rows.loadedCaptions, loadedTexts = rows.loadedTexts;
        const std::size_t loadedCount = std::max(loadedCaptions.size(), loadedTexts.size());
        loadedCaptions.resize(loadedCount);
        loadedTexts.resize(loadedCount);
        if (captions == loadedCaptions && texts == loadedTexts)
            bars[i]->SetItems(rows.loadedCaptions, rows.loadedTexts);
        else bars[i]->SetItems(captions, texts);
        bars[i]->Visible = rows.shown;
    }
}

// ---- the resource page ----

void TPertSetPages::FillCustomResourceList()
{
    std::vector<TResourceRow>& rows = state_.customResources;
    rows.clear();
    // The first use of a number, by day and along the chain, names the row.
    std::unordered_set<std::string> listed;
    // Each entry is the head of a chain of uses. A null head simply ends the inner loop at once.
    for (const Trecsource* day : plan_->GetCustomResources())
        for (const Trecsource* use = day; use; use = use->GetNext())
            if (listed.insert(use->Number).second)
                rows.push_back({use->Number, use->NameSpec, use->GetDrawKindText(), use->Unit});
    SortByNumber(rows);
}

void TPertSetPages::FillWorkResourceList()
{
    std::vector<TResourceRow>& rows = state_.workResources;
    rows.clear();
    std::vector<Trecsource*> uses;
    plan_->GetWorkResourceList(uses);
    std::unordered_set<std::string> listed;
    // A number used by several works is listed once, under the name of its first use. The kind is
    // looked up in the plan's resource table by the use's numeric value, and the unit stays blank.
    for (const Trecsource* use : uses)
        if (listed.insert(use->Number).second)
            rows.push_back({use->Number, use->NameSpec, plan_->resources.GetResourceText(use->GetNumberValue()), ""});
    SortByNumber(rows);
}

void TPertSetPages::FillShownResourceList()
{
    std::vector<TResourceRow>& rows = state_.shownResources;
    rows.clear();
    // The custom list names a row before the work list does.
    std::unordered_map<std::string, const TResourceRow*> sources;
    // The custom and work lists must be filled before this. The custom list comes second so that
    // its rows replace work rows of the same number. The map holds pointers into both lists, which
    // is sound because neither changes in this method.
    for (const auto* list : {&state_.workResources, &state_.customResources})
        for (const TResourceRow& row : *list) sources[row.number] = &row;
    for (const std::string& number : plan_->GetShownResources()) {
        // A number found in neither list still gets a row, with blank name and kind, so that
        // storing the page does not drop it from the plan's list.
        TResourceRow row{number, "", "", ""};
        const auto found = sources.find(number);
        const TResourceRow* source = found == sources.end() ? nullptr : found->second;
        if (source) {
            row.name = source->name;
            row.kind = source->kind;
        }
        rows.push_back(row);
    }
}

// The two source lists share one selection: choosing a row here clears the other list's. A -1
// means that this list has lost its selection and must not clear a choice just made in the other
// one.
void TPertSetPages::SelectCustomResource(int row)
{
    state_.selectedCustom = row;
    if (row >= 0) state_.selectedWork = -1;
}

void TPertSetPages::SelectWorkResource(int row)
{
    state_.selectedWork = row;
    if (row >= 0) state_.selectedCustom = -1;
}

// Adds the selected row at the end of the shown list, whose order is the user's and is not sorted.
// A number can be in that list once: adding it again brings a warning, also when it comes from the
// other source list.
void TPertSetPages::addresbutClick()
{
    const auto selected = [](const std::vector<TResourceRow>& rows, int row) -> const TResourceRow* {
        return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
    };
    const TResourceRow* source = selected(state_.customResources, state_.selectedCustom);
    if (!source) source = selected(state_.workResources, state_.selectedWork);
    if (!source) {
        MessageBox(msg::ChooseResourceToDraw, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return;
    }
    if (FindResourceRow(state_.shownResources, source->number) >= 0) {
        MessageBox(msg::ResourceAlreadyAdded, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return;
    }
    state_.shownResources.push_back({source->number, source->name, source->kind, ""});
}

// Takes the row out of the shown list alone; the resource stays in its source list and can be
// added again. The selection is cleared because the index would now mean the next row, or none.
void TPertSetPages::delselectresbutClick()
{
    const int row = state_.selectedShown;
    if (row < 0 || row >= static_cast<int>(state_.shownResources.size())) return;
    state_.shownResources.erase(state_.shownResources.begin() + row);
    state_.selectedShown = -1;
}

void TPertSetPages::delresbutClick()
{
    const int row = state_.selectedCustom;
    if (row < 0 || row >= static_cast<int>(state_.customResources.size())) {
        MessageBox(msg::ChooseResourceToDelete, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return;
    }
    if (MessageBox(msg::AskDelete, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string number = state_.customResources[static_cast<std::size_t>(row)].number;
    // The deletion is just noted here. The plan keeps the resource until
    // ApplyDeletedCustomResources runs, so leaving the dialog without storing loses nothing.
    state_.deletedCustomResources.push_back(number);
    const int shown = FindResourceRow(state_.shownResources, number);
    if (shown >= 0) {
        state_.shownResources.erase(state_.shownResources.begin() + shown);
        // Removing a row moves the later ones up, so the selection has to follow: with row 4
        // selected, removing row 2 makes it row 3. A selection on the removed row itself is
        // cleared.
        if (state_.selectedShown == shown) state_.selectedShown = -1;
        else if (state_.selectedShown > shown) --state_.selectedShown;
    }
    state_.customResources.erase(state_.customResources.begin() + row);
    state_.selectedCustom = -1;
}

// Item 1 means a histogram and any other item a line. The choice is remembered even with no shown
// row selected; with one, it becomes that row's kind, which StoreShownResources later writes to
// the resource's uses.
void TPertSetPages::DrawresmodecobChange(int item)
{
    state_.resourceDrawMode = item;
    const int row = state_.selectedShown;
    if (row < 0 || row >= static_cast<int>(state_.shownResources.size())) return;
    state_.shownResources[static_cast<std::size_t>(row)].kind = ConvertToStdString(item == 1 ? u"直方图" : u"直线");
}

// Stores the numbers in the order shown, then writes each row's kind to the uses found under its
// number, first among the custom resources and then among the works. A number present in both thus
// ends with the same kind in both.
void TPertSetPages::StoreShownResources()
{
    std::vector<std::string> numbers;
    numbers.reserve(state_.shownResources.size());
    for (const TResourceRow& row : state_.shownResources) numbers.push_back(row.number);
    plan_->SetShownResources(numbers);
    for (const TResourceRow& row : state_.shownResources) {
        std::vector<Trecsource*> uses;
        plan_->FindCustomResourceUses(uses, row.number);
        for (Trecsource* use : uses) use->SetDrawKindText(row.kind);
    }
    for (const TResourceRow& row : state_.shownResources)
        for (Trecsource* use : plan_->SelectWorkResources(row.number)) use->SetDrawKindText(row.kind);
}

// Carries out the deletions noted by delresbutClick, which removes by number and not by row, so
// the rows erased from the lists in the meantime do not matter.
void TPertSetPages::ApplyDeletedCustomResources()
{
    for (const std::string& number : state_.deletedCustomResources) plan_->RemoveCustomResources(number);
}
