/*
 * Carries settings between a plan and the property dialog's page state: Load steps fill the state,
 * Apply and Store steps write it back. Plan records are fetched whole, changed in a few fields and
 * set again, so their other fields survive. The outline levels are edited on working copies:
 * levelStyles holds them all and selectedLevel tells which one the page shows. StoreLevelStyle has
 * to run before another level is shown, or the page's edits of the current one are lost.
 */
#include "dialogs/settings/pert_set_ctr.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "dialogs/settings/pert_set_pages.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"

#include <array>

namespace {

// Item i + 1 of Gridlinesetcob draws the grid lines of this ruler.
constexpr int kGridLineRulers[kGridLineModeCount - 1] = {0, 4, 3, 7, 2, 1};

} // namespace

// LoadPrintSettings lists its loaded values in this order and ApplyPrintSettings reads v by it: 0
// and 1 are the origin, 2 to 5 the left, top, right and bottom margins. A reordering has to be
// made in all three places.
const int kPrintWholeFields[kPrintWholeFieldCount] = {nfLeftInterval, nfTopInterval, nfPageLeft,
                                                      nfPageTop,      nfPageRight,   nfPageBottom};

int GridLineModeRuler(int item)
{
    // Item 0 stands for no grid lines and gives -1, as does an item past the end. Item 4 gives
    // kGridLineRulers[3], which is ruler 7.
    if (item < 1 || item >= kGridLineModeCount) return -1;
    return kGridLineRulers[item - 1];
}

void TPertSetfmCtr::LoadDateFormats(TPertSetPages& form)
{
    TPertSetState& s = form.State();
    s.dateFormats.clear();
    // The formats are added by rising kind, so a position in the list is also the kind number.
    for (int kind = 0; kind < 8; ++kind) s.dateFormats.push_back(GetDateFormatPattern(kind));
}

void TPertSetfmCtr::LoadGridLineMode(TPertSetPages& form, const gridstruct& record)
{
    TPertSetState& s = form.State();
    // The first flagged ruler in item order wins. If rulers 3 and 4 are both flagged, item 2
    // (ruler 4) is shown, and storing it leaves only ruler 4 flagged.
    s.gridLineMode = 0;
    for (int item = 1; item < kGridLineModeCount; ++item)
        if (record.scalerows[static_cast<std::size_t>(GridLineModeRuler(item))].drawgridline) {
            s.gridLineMode = item;
            return;
        }
}

void TPertSetfmCtr::StoreGridLineMode(TPertSetPages& form, gridstruct& record)
{
    // Clearing first keeps at most one ruler of the table flagged. Rulers outside the table, such
    // as 5 and 6, keep their flags.
    for (const int ruler : kGridLineRulers) record.scalerows[static_cast<std::size_t>(ruler)].drawgridline = false;
    const int ruler = GridLineModeRuler(form.State().gridLineMode);
    if (ruler >= 0) record.scalerows[static_cast<std::size_t>(ruler)].drawgridline = true;
}

void TPertSetfmCtr::ApplyNetworkSettings(TPertSetPages& form, Tpertgra& plan)
{
    const TPertSetState& s = form.State();
    // The start time and the two fields below go into this copy; nothing reaches the plan until
    // SetPertgraRecord.
    pertgra record = plan.GetPertgraRecord();
    form.StoreStartTime(record);
    record.intimeout = s.inTimeout;
    record.dateshowmode = s.dateFormat;
    plan.SetPertgraRecord(record);
    plan.showGrid = s.gridSwitch;
    // The network and the Gantt chart have a grid each, and both get the same time scale.
    form.StoreTimeScale(*plan.GetGrid());
    form.StoreTimeScale(*plan.GetGanttGrid());
}

void TPertSetfmCtr::LoadTitleOptions(TPertSetPages& form, const Tpertgra& plan)
{
    form.State().titleFrame = plan.showTitleFrame;
    form.State().titleUnderline = plan.showTitleLine;
}

void TPertSetfmCtr::ApplyTitleOptions(TPertSetPages& form, Tpertgra& plan)
{
    plan.showTitleLine = form.State().titleUnderline;
    plan.showTitleFrame = form.State().titleFrame;
}

void TPertSetfmCtr::LoadPrintSettings(TPertSetPages& form, const Tpertgra& plan)
{
    TPertSetState& s = form.State();
    int mode = 0, firstRow = 0, lastRow = 0;
    plan.GetGanttSet().GetPrintRange(mode, firstRow, lastRow);
    s.printRangeMode = mode;
    form.SetNumber(nfPrintStartRow, firstRow);
    form.SetNumber(nfPrintEndRow, lastRow);

    TPosition2D origin;
    double y = 0.0;
    plan.GetPrintLayout(origin, y);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    plan.GetPageMargins(left, top, right, bottom);
    // The fields show whole numbers, so the exact values are kept beside them. WholeNumber gets
    // them back on OK, and an unedited margin of 12.5 does not become 12.
    s.loadedPrintValues = {origin.x, y, left, top, right, bottom};
    for (int i = 0; i < kPrintWholeFieldCount; ++i)
        form.SetWholeNumber(static_cast<TNumberField>(kPrintWholeFields[i]),
                            s.loadedPrintValues[static_cast<std::size_t>(i)]);

    gantt record;
    plan.GetGanttRecord(record);
    form.SetNumber(nfGanttTopInterval, record.topinterval);
    form.SetNumber(nfGanttLeftInterval, record.leftinterval);
}

void TPertSetfmCtr::ApplyPrintSettings(TPertSetPages& form, Tpertgra& plan)
{
    const TPertSetState& s = form.State();
    // Taken now, so that it holds what the earlier steps of OK stored.
    gantt record;
    plan.GetGanttRecord(record);
    plan.GetGantt()->SetPrintRange(s.printRangeMode, form.Number(nfPrintStartRow), form.Number(nfPrintEndRow));

    std::array<double, kPrintWholeFieldCount> v{};
    for (int i = 0; i < kPrintWholeFieldCount; ++i)
        v[static_cast<std::size_t>(i)] = form.WholeNumber(static_cast<TNumberField>(kPrintWholeFields[i]),
                                                          s.loadedPrintValues[static_cast<std::size_t>(i)]);
    plan.SetOrigin(v[0], v[1]);
    // Only the two intervals change in record; its other fields go back as they were fetched
    // above.
    record.topinterval = form.Number(nfGanttTopInterval);
    record.leftinterval = form.Number(nfGanttLeftInterval);
    plan.SetPrintSettings(v[2], v[3], v[4], v[5]);
    plan.SetGanttRecord(record);
}

void TPertSetfmCtr::LoadLegendSettings(TPertSetPages& form, Tpertgra& plan)
{
    // The page shows the legend of the active grid alone, yet ApplyLegendSettings stores it in
    // both grids. After OK the two charts share one legend.
    form.LoadLegendPage(*plan.GetActiveGrid());
}

void TPertSetfmCtr::ApplyLegendSettings(TPertSetPages& form, Tpertgra& plan)
{
    form.StoreLegendPage(*plan.GetGrid());
    form.StoreLegendPage(*plan.GetGanttGrid());
}

void TPertSetfmCtr::LoadResourceGraphSettings(TPertSetPages& form, const Tpertgra& plan)
{
    // Any value other than 0 counts as on; storing writes 1 or 0.
    form.State().drawResourceValues = plan.showResourceValues != 0;
    form.State().resourceDrawMode = plan.resources.DrawKind;
    form.FillCustomResourceList();
    form.FillWorkResourceList();
    form.FillShownResourceList();
}

void TPertSetfmCtr::ApplyResourceGraphSettings(TPertSetPages& form, Tpertgra& plan)
{
    form.StoreShownResources();
    form.ApplyDeletedCustomResources();
    plan.showResourceValues = form.State().drawResourceValues ? 1 : 0;
    plan.resources.DrawKind = form.State().resourceDrawMode;
}

// ---- the outline levels of the Gantt page ----

namespace {

// The critical-work, general-work and milestone bar styles, in the page's row order.
std::array<TGanttgraStyle*, 3> PageBarStyles(TGanttRowStyle& style)
{
    // The pointers lead into the given style, which has to outlive them. Their order also fixes
    // the index into kBarHeightFields and the state's colour and fill arrays.
    return {&style.CriticalStyle, &style.NormalStyle, &style.MilestoneStyle};
}

constexpr TNumberField kBarHeightFields[3] = {nfCriticalBarHeight, nfGeneralBarHeight, nfMilestoneBarHeight};

} // namespace

void TPertSetfmCtr::LoadLevelStyles(TPertSetPages& form, const Tpertgra& plan)
{
    TPertSetState& s = form.State();
    const Tgantt* chart = plan.GetGantt();
    const TGanttSet set = plan.GetGanttSet();
    s.ganttTitleFont.Assign(set.TitleFont);
    s.ganttTitleScreen = set.TitleColor;
    s.ganttTitlePrint = set.TitlePrintColor;
    s.ganttTitleUnderline = chart->titleUnderline;
    s.ganttTitleFrame = chart->titleFrame;
    levelStyles = set.RowStyles.Get();
    s.ganttLevels.clear();
    // The names count from 1 while the styles count from 0: levelStyles[0] is listed as "第1层".
    for (std::size_t i = 0; i < levelStyles.size(); ++i)
        s.ganttLevels.push_back(u"第" + ConvertToUnicodeString(std::to_string(i + 1)) + u"层");
    selectedLevel = 0;
    // A plan without row styles (only a damaged or foreign file gives one) shows no level.
    s.ganttLevelItem = levelStyles.empty() ? -1 : 0;
    // With no level, selectedLevel is still 0, and the range check in ShowLevelStyle makes this
    // call do nothing.
    ShowLevelStyle(form);
    s.showChildFrames = chart->showChildRowLines;
}

void TPertSetfmCtr::ShowLevelStyle(TPertSetPages& form)
{
    if (selectedLevel < 0 || selectedLevel >= static_cast<std::int32_t>(levelStyles.size())) return;
    TPertSetState& s = form.State();
    TGanttRowStyle level = levelStyles[static_cast<std::size_t>(selectedLevel)];
    // barStyle carries the level's bar texts, taken from the critical-work style; StoreLevelStyle
    // passes them to SetBarTexts.
    barStyle.Assign(level.CriticalStyle);
    const std::array<TGanttgraStyle*, 3> bars = PageBarStyles(level);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // A height with a fraction shows its whole part and goes back unchanged
        // while the edit is not touched.
        form.SetWholeNumber(kBarHeightFields[i], bars[i]->Height);
        s.barScreenColors[i] = bars[i]->Color;
        s.barPrintColors[i] = bars[i]->PrintColor;
        s.barFillStyles[i] = bars[i]->FillStyle;
    }
    s.ganttTextScreen = level.TextColor;
    s.ganttTextPrint = level.TextPrintColor;
    s.ganttWorkFont.Assign(level.Font);
    s.ganttBackColor = level.BackColor;
}

bool TPertSetfmCtr::StoreLevelStyle(TPertSetPages& form)
{
    // No valid level means there is nothing to store, which counts as success.
    if (selectedLevel < 0 || selectedLevel >= static_cast<std::int32_t>(levelStyles.size())) return true;
    TPertSetState& s = form.State();
    // All three heights are checked before any is stored, so a refusal leaves the level unchanged.
    // The first bad field is noted in focusedField.
    for (const TNumberField field : kBarHeightFields)
        if (!form.IsNumber(field) && !form.KeepsLoadedValue(field)) {
            s.focusedField = field;
            return false;
        }
    TGanttRowStyle& target = levelStyles[static_cast<std::size_t>(selectedLevel)];
    TGanttRowStyle level = target;
    const std::array<TGanttgraStyle*, 3> bars = PageBarStyles(level);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The second argument is the height the level still holds: 8.5, shown as 8 and not edited,
        // comes back as 8.5.
        bars[i]->Height = form.WholeNumber(kBarHeightFields[i], bars[i]->Height);
        bars[i]->FillStyle = s.barFillStyles[i];
        bars[i]->Color = s.barScreenColors[i];
        bars[i]->PrintColor = s.barPrintColors[i];
    }
    level.Font.Assign(s.ganttWorkFont);
    level.TextColor = s.ganttTextScreen;
    level.TextPrintColor = s.ganttTextPrint;
    level.BackColor = s.ganttBackColor;
    level.SetBarTexts(barStyle);
    // bars points into level, so the move has to follow the last use of those pointers.
    target = std::move(level);
    return true;
}

void TPertSetfmCtr::ApplyLevelStyles(TPertSetPages& form, Tpertgra& plan)
{
    const TPertSetState& s = form.State();
    TGanttSet set = plan.GetGanttSet();
    Tgantt* chart = plan.GetGantt();
    set.TitleFont.Assign(s.ganttTitleFont);
    set.TitleColor = s.ganttTitleScreen;
    set.TitlePrintColor = s.ganttTitlePrint;
    // This has to be the level whose values are on the page, because StoreLevelStyle writes them
    // into levelStyles at this index. With no levels it is -1 and nothing is written.
    selectedLevel = s.ganttLevelItem;
    // The OK check has refused heights beyond 32 bits, so the store succeeds.
    StoreLevelStyle(form);
    // The level on the page has just been stored into levelStyles, so its last edits are in the
    // set passed on here.
    set.SetRowStyles(levelStyles);
    plan.SetGanttSet(set);
    // These three flags belong to the chart and not to the set, so they are written to it
    // directly.
    chart->titleUnderline = s.ganttTitleUnderline;
    chart->titleFrame = s.ganttTitleFrame;
    chart->showChildRowLines = s.showChildFrames;
}
