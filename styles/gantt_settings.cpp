/*
 * Holds the defaults, comparison and file record of a Gantt chart's settings. Loading picks a
 * layout by the version number: versions 1 and 2 share their front part and end with the row
 * styles, while version 0 has a layout of its own without them. Row styles pass through
 * SetRowStyles after parsing, so a list equal to the defaults goes back to the one shared object.
 * That object and the lists kept in the handle's memo are held by many settings at once, so a
 * change must go to a list of one's own.
 */
#include "styles/gantt_settings.h"

#include "core/record_io.h"
#include "core/record_memo.h"

namespace {

constexpr std::int32_t kGanttSetVersion = 2;
// Covers outline levels 0 to 8; for level 9 and deeper GetRowStyle falls back to a plain default
// style.
constexpr int kDefaultRowStyleCount = 9;
// The smallest row-style record: a version, an empty colour list, a font version
// and three bar styles of a version and three empty lists each.
constexpr std::uint64_t kMinRowStyleRecordBytes = 4 + 4 + 4 + 3 * 16;

// The nine default row styles, built once and never changed.
const std::shared_ptr<TGanttRowStyleList>& DefaultRowStyles()
{
    // A function-local static is built on first use and lives on, so all callers get the same
    // object. HasDefaultRowStyles depends on that.
    static const std::shared_ptr<TGanttRowStyleList> list = [] {
        // Every level below the first marks critical works with diagonal cross-hatching.
        auto styles = std::make_shared<TGanttRowStyleList>(kDefaultRowStyleCount);
        // Starts at 1: level 0 keeps the solid fill that the row style's constructor gave it.
        for (std::size_t level = 1; level < styles->size(); ++level)
            (*styles)[level].CriticalStyle.FillStyle = bsDiagCross;
        return styles;
    }();
    return list;
}

} // namespace

TGanttSet::TGanttSet() { SetDefaults(); }

void TGanttSet::SetDefaults()
{
    // Appends, so calling SetDefaults on settings that already hold nine row styles leaves
    // eighteen.
    AddDefaultRowStyles();
    BackColor = 0;
    TextColor = RGBColor(255, 255, 128);
    TextPrintColor = 0;
    TextFont.SetFont(UnicodeString(kStyleFontName), 10, TextColor);
    ShowLinkLines = 0;
    TitleColor = RGBColor(255, 0, 255);
    TitlePrintColor = 0;
    TitleFont.SetFont(UnicodeString(kStyleFontName), 24, TitleColor);
    Reserved1 = 50.0;
    Reserved2 = 100.0;
    Reserved3 = 5.0;
    Reserved4 = 5.0;
    PrintMode = 0;
    PrintFirstRow = 0;
    PrintLastRow = 0;
    ProgressBarPlace = 1;
    ProgressLineWidth = 2.0;
    ProgressLineColor = RGBColor(255, 255, 0);
    ProgressLinePrintColor = 0;
    ShowProgressLine = false;
}

void TGanttSet::AddDefaultRowStyles()
{
    const TGanttRowStyleList& defaults = *DefaultRowStyles();
    if (RowStyles.empty()) {
        RowStyles.Share(DefaultRowStyles());
        return;
    }
    // Extends a copy, since the present list may be shared with other settings that must not see
    // the added styles.
    TGanttRowStyleList list = RowStyles.Get();
    list.insert(list.end(), defaults.begin(), defaults.end());
    RowStyles.Set(std::move(list));
}

void TGanttSet::SetRowStyles(TGanttRowStyleList list)
{
    // Uses the exact comparison, not IsEqual, which skips the suspended-work and work-gap styles;
    // a list differing just there would otherwise be replaced by the defaults and lose its change.
    if (list == *DefaultRowStyles()) RowStyles.Share(DefaultRowStyles());
    else RowStyles.Set(std::move(list));
}

// Asks whether the object is shared, not whether the contents are equal; SetRowStyles is what
// turns an equal list into the shared one.
bool TGanttSet::HasDefaultRowStyles() const { return RowStyles.IsSharedWith(DefaultRowStyles()); }

bool TGanttSet::IsEqual(const TGanttSet& other) const
{
    // The print range counts here although the record leaves it out, so settings with a range of
    // their own differ from new settings loaded from their record.
    return ShowLinkLines == other.ShowLinkLines && BackColor == other.BackColor && TitleColor == other.TitleColor &&
           TitlePrintColor == other.TitlePrintColor && TextColor == other.TextColor &&
           TextPrintColor == other.TextPrintColor && Reserved1 == other.Reserved1 && Reserved2 == other.Reserved2 &&
           Reserved3 == other.Reserved3 && Reserved4 == other.Reserved4 && CriticalStyle.IsEqual(other.CriticalStyle) &&
           NormalStyle.IsEqual(other.NormalStyle) && MilestoneStyle.IsEqual(other.MilestoneStyle) &&
           TitleFont.IsEqual(other.TitleFont) && TextFont.IsEqual(other.TextFont) && PrintMode == other.PrintMode &&
           PrintFirstRow == other.PrintFirstRow && PrintLastRow == other.PrintLastRow &&
           IsEqualRowStyles(other.RowStyles) && ProgressBarPlace == other.ProgressBarPlace &&
           ProgressLineWidth == other.ProgressLineWidth && ProgressLineColor == other.ProgressLineColor &&
           ProgressLinePrintColor == other.ProgressLinePrintColor && ShowProgressLine == other.ShowProgressLine;
}

bool TGanttSet::IsEqualRowStyles(const std::vector<TGanttRowStyle>& other) const
{
    const TGanttRowStyleList& mine = RowStyles;
    if (mine.size() != other.size()) return false;
    // Goes by the row style's IsEqual, so lists that differ only in suspended-work or work-gap
    // styles count as equal.
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!mine[i].IsEqual(other[i])) return false;
    return true;
}

TGanttRowStyle TGanttSet::GetRowStyle(int level) const
{
    // With nine styles, levels 0 to 8 are found, while -1 and 9 get a new default style, whose
    // critical bars are solid, not cross-hatched.
    if (level >= 0 && level < static_cast<int>(RowStyles.size())) return RowStyles[static_cast<std::size_t>(level)];
    return TGanttRowStyle();
}

void TGanttSet::GetPrintRange(int& mode, int& firstRow, int& lastRow) const
{
    mode = PrintMode;
    firstRow = PrintFirstRow;
    lastRow = PrintLastRow;
}

void TGanttSet::SetPrintRange(int mode, int firstRow, int lastRow)
{
    PrintMode = mode;
    PrintFirstRow = firstRow;
    PrintLastRow = lastRow;
}

void TGanttSet::SaveToFile(int handle) const
{
    WriteInt32(handle, kGanttSetVersion);
    SaveBody(handle);
}

void TGanttSet::SaveBody(int handle) const
{
    // Writes the version 2 layout without its version number, in the order LoadVersion2 reads. The
    // single-level fields (background, text font and colours, three bar styles) are not written,
    // so loading this layout leaves them alone.
    TZkFile f;
    f.WriteVector(std::vector<std::int32_t>{ShowLinkLines, ProgressBarPlace}, handle);
    f.WriteVector(std::vector<std::int32_t>{TitleColor, TitlePrintColor, ProgressLineColor, ProgressLinePrintColor},
                  handle);
    TitleFont.SaveToFile(handle);
    f.WriteVector(std::vector<double>{Reserved1, Reserved2, Reserved3, Reserved4, ProgressLineWidth}, handle);
    f.WriteVector(std::vector<bool>{ShowProgressLine}, handle);
    WriteRowStyles(handle);
}

void TGanttSet::WriteRowStyles(int handle) const
{
    WriteInt32(handle, static_cast<std::int32_t>(RowStyles.size()));
    for (const TGanttRowStyle& style : RowStyles) style.SaveToFile(handle);
}

void TGanttSet::LoadFromFile(int handle)
{
    // Compared unsigned: every version but 0 and 1, negative ones too, reads as version 2.
    switch (static_cast<std::uint32_t>(ReadInt32(handle))) {
    case 0: LoadVersion0(handle); break;
    case 1: LoadVersion1(handle); break;
    default: LoadVersion2(handle); break;
    }
}

void TGanttSet::LoadVersion1Lists(int handle)
{
    TZkFile f;
    // The progress fields here and below enter the read with their present values; the other
    // fields enter with fixed ones.
    std::vector<std::int32_t> ints{0, ProgressBarPlace};
    f.ReadVectorFixed(ints, handle);
    ShowLinkLines = ints[0];
    ProgressBarPlace = ints[1];

    const TColor white = RGBColor(255, 255, 255);
    std::vector<std::int32_t> colors{white, white, ProgressLineColor, ProgressLinePrintColor};
    f.ReadVectorFixed(colors, handle);
    TitleColor = colors[0];
    TitlePrintColor = colors[1];
    ProgressLineColor = colors[2];
    ProgressLinePrintColor = colors[3];

    TitleFont.LoadFromFile(handle);

    std::vector<double> reals{1.0, 1.0, 1.0, 1.0, ProgressLineWidth};
    f.ReadVectorFixed(reals, handle);
    Reserved1 = reals[0];
    Reserved2 = reals[1];
    Reserved3 = reals[2];
    Reserved4 = reals[3];
    ProgressLineWidth = reals[4];
}

void TGanttSet::LoadVersion1(int handle)
{
    // This layout has no flags, so ShowProgressLine keeps the value it had.
    LoadVersion1Lists(handle);
    ReadRowStyles(handle);
}

void TGanttSet::LoadVersion2(int handle)
{
    LoadVersion1Lists(handle);
    TZkFile f;
    // The flags lie between the reals and the row styles; reading them out of turn would misread
    // all that follows.
    std::vector<bool> flags{false};
    f.ReadVectorFixed(flags, handle);
    ShowProgressLine = flags[0];
    ReadRowStyles(handle);
}

void TGanttSet::ReadRowStyles(int handle)
{
    // Child plans repeat one list over and over; the list read from the same
    // bytes is shared.
    auto* memo = MemoOf<TRecordMemo<TCopyOnWrite<TGanttRowStyleList>>>(handle);
    if (const auto* list = memo ? memo->Recall(handle) : nullptr) {
        RowStyles = *list;
        return;
    }
    // Taken before the count is read, so that the remembered record begins with its count.
    const std::int64_t start = recordmemo::Position(handle);
    const std::int32_t count = ReadInt32(handle);
    // Emptied before the checks: a refused count leaves no row styles, not the previous ones.
    RowStyles = TCopyOnWrite<TGanttRowStyleList>();
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    // Must come before the reserve, so that a count too large for the file claims no memory. At 60
    // bytes or more a style, 1000 styles need at least 60000 bytes.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), kMinRowStyleRecordBytes)) return;
    TGanttRowStyleList list;
    list.reserve(static_cast<std::size_t>(count));
    // Each element begins as a default row style, which supplies what the record lacks: outline
    // pen styles and the suspended-work and work-gap styles.
    for (std::int32_t i = 0; i < count && !FileIsDamaged(handle); ++i) list.emplace_back().LoadFromFile(handle);
    SetRowStyles(std::move(list));
    // Remembers the list as SetRowStyles left it, so later hits on a default list share the
    // default object too.
    if (memo) memo->Remember(handle, start, RowStyles);
}

void TGanttSet::LoadVersion0(int handle)
{
    TZkFile f;
    std::vector<std::int32_t> relation{0};
    f.ReadVectorFixed(relation, handle);
    ShowLinkLines = relation[0];

    // The oldest layout always holds five colours and four reals; fields the file
    // does not supply keep their values.
    std::vector<std::int32_t> colors;
    f.ReadVector(colors, handle);
    TColor* colorFields[] = {&BackColor, &TitleColor, &TitlePrintColor, &TextColor, &TextPrintColor};
    // Bounded by both counts: three stored colours set the background and the two title colours,
    // and a sixth would be ignored.
    for (std::size_t i = 0; i < std::size(colorFields) && i < colors.size(); ++i) *colorFields[i] = colors[i];

    std::vector<double> reals;
    f.ReadVector(reals, handle);
    double* realFields[] = {&Reserved1, &Reserved2, &Reserved3, &Reserved4};
    for (std::size_t i = 0; i < std::size(realFields) && i < reals.size(); ++i) *realFields[i] = reals[i];

    // These fill the single-level styles; RowStyles and the progress settings are left as they
    // were.
    CriticalStyle.LoadFromFile(handle);
    NormalStyle.LoadFromFile(handle);
    MilestoneStyle.LoadFromFile(handle);
    TitleFont.LoadFromFile(handle);
    TextFont.LoadFromFile(handle);
}
