/*
 * Builds, compares and stores the look of one outline level's rows and picks the bar style for a
 * work. Construction fills five bar styles from a table, but only the critical, ordinary and
 * milestone ones take part in IsEqual, SetBarTexts and the record. The suspended-work and work-gap
 * styles therefore keep their defaults through a load into a new row style.
 */
#include "styles/row_style.h"

#include "core/record_io.h"

#include <vector>

namespace {

constexpr std::int32_t kRowStyleVersion = 0;

} // namespace

TGanttShowData MakeWorkNameItem()
{
    // Converted once: every row style of every Gantt state starts with this item.
    static const std::string workName = ConvertToStdString(u"工作名称");
    TGanttShowData item(0, 3);
    item.Set({workName}, 160.0, 0, true);
    return item;
}

TGanttRowStyle::TGanttRowStyle() { SetDefaults(); }

void TGanttRowStyle::SetDefaults()
{
    BackColor = 0;
    TextColor = RGBColor(255, 255, 128);
    TextPrintColor = 0;
    Font.SetFont(UnicodeString(kStyleFontName), 10, TextColor);
    SetBarStyleDefaults();
}

void TGanttRowStyle::SetBarStyleDefaults()
{
    const TGanttShowData workName = MakeWorkNameItem();
    const TColor red = RGBColor(255, 0, 0), white = RGBColor(255, 255, 255), yellow = RGBColor(255, 255, 0);
    // Columns not listed here, such as the bar's text colours and font, stay as the bar style's
    // own constructor set them.
    const struct {
        TGanttgraStyle* style;
        std::int32_t fill, pen;
        double height;
        TColor color, printColor;
        bool workNameAbove;
    } defaults[] = {
        {&CriticalStyle, bsSolid, psSolid, 6.0, red, red, true},
        {&NormalStyle, bsBDiagonal, psSolid, 6.0, white, 0, true},
        {&MilestoneStyle, bsSolid, psSolid, 6.0, white, 0, true},
        {&SuspendedStyle, bsClear, psDot, 1.0, yellow, 0, true},
        {&GapStyle, bsClear, psClear, 1.0, yellow, 0, false},
    };
    for (const auto& d : defaults) {
        d.style->Flag = 1;
        d.style->FillStyle = d.fill;
        d.style->PenStyle = d.pen;
        d.style->Height = d.height;
        d.style->Color = d.color;
        d.style->PrintColor = d.printColor;
        // Adds to the list without clearing it, so the lists should be empty beforehand, as they
        // are in the constructor; a second call would put the work name above the bar twice.
        if (d.workNameAbove) d.style->AboveTexts.push_back(workName);
    }
}

bool TGanttRowStyle::IsEqual(const TGanttRowStyle& other) const
{
    return BackColor == other.BackColor && Font.IsEqual(other.Font) && TextColor == other.TextColor &&
           TextPrintColor == other.TextPrintColor && CriticalStyle.IsEqual(other.CriticalStyle) &&
           NormalStyle.IsEqual(other.NormalStyle) && MilestoneStyle.IsEqual(other.MilestoneStyle);
}

const TGanttgraStyle& TGanttRowStyle::ChooseBarStyle(bool critical, bool milestone, bool suspended, bool workGap,
                                                     const TGanttgraStyle* ownStyle) const
{
    // Tested from the strongest rule down, so the first match decides: a critical milestone that
    // is suspended gets SuspendedStyle. The result refers to the caller's style or to a member of
    // this object and is valid only as long as that lives.
    if (ownStyle) return *ownStyle;
    if (workGap) return GapStyle;
    if (suspended) return SuspendedStyle;
    if (milestone) return MilestoneStyle;
    return critical ? CriticalStyle : NormalStyle;
}

void TGanttRowStyle::SetBarTexts(const TGanttgraStyle& style)
{
    // SuspendedStyle and GapStyle are left out and keep the texts they have.
    CriticalStyle.AssignTexts(style);
    NormalStyle.AssignTexts(style);
    MilestoneStyle.AssignTexts(style);
}

void TGanttRowStyle::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, kRowStyleVersion);
    f.WriteVector(std::vector<std::int32_t>{BackColor, TextColor, TextPrintColor}, handle);
    Font.SaveToFile(handle);
    CriticalStyle.SaveToFile(handle);
    NormalStyle.SaveToFile(handle);
    MilestoneStyle.SaveToFile(handle);
}

void TGanttRowStyle::LoadFromFile(int handle)
{
    TZkFile f;
    ReadInt32(handle); // every version has this layout
    std::vector<std::int32_t> colors{0, 0, 0};
    f.ReadVectorFixed(colors, handle);
    BackColor = colors[0];
    TextColor = colors[1];
    TextPrintColor = colors[2];
    Font.LoadFromFile(handle);
    // The bar styles load in the order they were saved and keep their present outline pen styles,
    // which the record does not hold.
    CriticalStyle.LoadFromFile(handle);
    NormalStyle.LoadFromFile(handle);
    MilestoneStyle.LoadFromFile(handle);
}
