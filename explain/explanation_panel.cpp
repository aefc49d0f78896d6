/*
 * Holds the contents and look of an explanation panel (note lines, title-block texts, fonts,
 * colours, two title bars and a legend) and moves them to and from a binary record. The
 * constructor fills in defaults and a load then overwrites what its layout contains, so a field
 * that an older record lacks keeps the value it had. TextFields gives the 19 texts one fixed
 * order, which the list access, saving and both loaders share. Fields carry no tags: reader and
 * writer agree only through the order of their calls, so a step added, dropped or moved on one
 * side shifts everything after it.
 */
#include "explain/explanation_panel.h"

#include "core/member_lists.h"
#include "core/record_io.h"
#include "platform/text.h"

namespace {

// The texts the panel starts with, as GBK.
struct PanelDefaults {
    std::string fontName = platform::Utf8ToGbk("宋体");
    std::string danwei = platform::Utf8ToGbk("施工单位");
    std::string chiefEngineer = platform::Utf8ToGbk("总工程师");
    std::string drawnBy = platform::Utf8ToGbk("绘图人");
    std::string reviewedBy = platform::Utf8ToGbk("审核人");
    std::string checkedBy = platform::Utf8ToGbk("校对人");
    std::string credit = platform::Utf8ToGbk("vu软件制作");
    std::string fileName = platform::Utf8ToGbk("文件名");
    std::string totalDuration = platform::Utf8ToGbk("总工期");
    std::string startCaption = platform::Utf8ToGbk("起始时间");
    std::string endCaption = platform::Utf8ToGbk("结束时间");
    std::vector<std::string> rightBar = {platform::Utf8ToGbk("项目名称"), platform::Utf8ToGbk("施工单位"),
                                         platform::Utf8ToGbk("绘图人"), platform::Utf8ToGbk("文件名")};
    std::vector<std::string> leftBar = {platform::Utf8ToGbk("开工时间"), platform::Utf8ToGbk("结束时间"),
                                        platform::Utf8ToGbk("总工期"), platform::Utf8ToGbk("时间单位")};
};

// Built on the first call and then shared by every panel, so the GBK conversions run once and not
// during static initialisation, where the order between source files is not fixed.
const PanelDefaults& Defaults()
{
    static const PanelDefaults d;
    return d;
}

// Empties the list first, so the lines a panel already had cannot mix with those from the file.
void ReadLines(int handle, std::vector<std::string>& lines)
{
    lines.clear();
    TZkFile().ReadStringVector(lines, handle);
}

} // namespace

Tpertexplain::Tpertexplain() { SetDefaults(); }

// NoteLines, TitleBlockLines, StartTimeText, EndTimeText and Tuli are not touched here, so a call
// on a panel already in use leaves them as they are.
void Tpertexplain::SetDefaults()
{
    const PanelDefaults& d = Defaults();
    PanelWidth = 300;
    PanelHeight = 160;
    NoteLeftMargin = 20;
    NoteRightMargin = 20;
    ShowMode = HiddenPanel;

    Danwei = d.danwei;
    StartTimeCaption = d.startCaption;
    EndTimeCaption = d.endCaption;
    // The odd cells get a starting text and the even ones are emptied.
    Cell1 = d.chiefEngineer;
    Cell2.clear();
    Cell3 = d.drawnBy;
    Cell4.clear();
    Cell5 = d.reviewedBy;
    Cell6.clear();
    Cell7 = d.checkedBy;
    Cell8.clear();
    Cell9 = d.credit;
    Cell10.clear();
    Cell11 = d.fileName;
    Cell12.clear();
    Cell13 = d.totalDuration;
    Cell14.clear();

    AutoStartTime = AutoEndTime = AutoDuration = true;

    NoteFont.SetFont(d.fontName, 10, clYellow);
    TitleBlockFont.SetFont(d.fontName, 10, clYellow);
    NoteColor = clYellow;
    NotePrintColor = clBlack;
    TitleBlockColor = clYellow;
    TitleBlockPrintColor = clBlack;
    TitleStyle = 0;

    RightTitleBar.SetItems(d.rightBar, {});
    RightTitleBar.SetColumnWidths(70.0, 220.0);
    RightTitleBar.Visible = true;
    LeftTitleBar.SetItems(d.leftBar, {});
    LeftTitleBar.SetColumnWidths(70.0, 100.0);
    LeftTitleBar.Visible = false;
}

// The order is part of the file format: index 0 is Danwei, 1 to 14 are Cell1 to Cell14, 15 and 16
// the time captions, 17 and 18 the time texts. Reordering would put the texts of existing files
// into the wrong fields. The pointers lead into this object and are valid only as long as it
// lives.
std::array<std::string*, Tpertexplain::kTextCount> Tpertexplain::TextFields()
{
    return {&Danwei,         &Cell1,         &Cell2,      &Cell3,  &Cell4,  &Cell5,  &Cell6,  &Cell7,
            &Cell8,          &Cell9,         &Cell10,     &Cell11, &Cell12, &Cell13, &Cell14, &StartTimeCaption,
            &EndTimeCaption, &StartTimeText, &EndTimeText};
}

// The const_cast is harmless because the other overload only takes addresses, and the pointers are
// const again before they leave.
std::array<const std::string*, Tpertexplain::kTextCount> Tpertexplain::TextFields() const
{
    const auto fields = const_cast<Tpertexplain*>(this)->TextFields();
    std::array<const std::string*, kTextCount> out{};
    for (int i = 0; i < kTextCount; ++i) out[i] = fields[i];
    return out;
}

std::vector<std::string> Tpertexplain::GetTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(kTextCount);
    for (const std::string* s : TextFields()) texts.push_back(*s);
    return texts;
}

// Lists of another length are accepted: with 3 texts only Danwei, Cell1 and Cell2 change, and
// entries past the 19th are ignored.
void Tpertexplain::SetTexts(const std::vector<std::string>& texts)
{
    const auto fields = TextFields();
    for (std::size_t i = 0; i < fields.size() && i < texts.size(); ++i) *fields[i] = texts[i];
}

void Tpertexplain::Assign(const Tpertexplain& other) { *this = other; }

// A null panel counts as unequal. The four fonts are named through accessors taking auto&, so that
// one lambda serves const and non-const panels alike.
bool Tpertexplain::IsEqual(const Tpertexplain* other) const
{
    if (!other) return false;
    return IsEqualWithFontsByRule(
        *this, *other, [](auto& p) -> auto& { return p.NoteFont; }, [](auto& p) -> auto& { return p.TitleBlockFont; },
        [](auto& p) -> auto& { return p.RightTitleBar.Font; }, [](auto& p) -> auto& { return p.LeftTitleBar.Font; });
}

// Layout, version 2: int32 version; int32 ShowMode, PanelWidth, PanelHeight,
// NoteLeftMargin, NoteRightMargin; note lines (int32 count, counted strings);
// note font record; int32 NoteColor, NotePrintColor; memo lines; title-block
// font record; int32 TitleBlockColor, TitleBlockPrintColor; the 19 texts as
// counted strings; three flag bytes; int32 TitleStyle; right and left title bar
// records; legend record.
void Tpertexplain::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, 2);
    WriteInt32(handle, ShowMode);
    WriteInt32(handle, PanelWidth);
    WriteInt32(handle, PanelHeight);
    WriteInt32(handle, NoteLeftMargin);
    WriteInt32(handle, NoteRightMargin);
    f.WriteStringVector(NoteLines, handle);
    NoteFont.SaveToFile(handle);
    WriteInt32(handle, NoteColor);
    WriteInt32(handle, NotePrintColor);
    f.WriteStringVector(TitleBlockLines, handle);
    TitleBlockFont.SaveToFile(handle);
    WriteInt32(handle, TitleBlockColor);
    WriteInt32(handle, TitleBlockPrintColor);
    // No number of texts is written, so kTextCount itself belongs to the layout; another text
    // would need a new version number and a branch in LoadFromFile.
    for (const std::string* s : TextFields()) WriteCountedString(handle, *s);
    WriteFlag(handle, AutoStartTime);
    WriteFlag(handle, AutoEndTime);
    WriteFlag(handle, AutoDuration);
    WriteInt32(handle, TitleStyle);
    RightTitleBar.SaveToFile(handle);
    LeftTitleBar.SaveToFile(handle);
    Tuli.SaveToFile(handle);
}

void Tpertexplain::LoadFromFile(int handle)
{
    // The comparison is unsigned, so only 0 and 1 return here, leaving the panel unchanged and the
    // rest of the record unread. Any other number is read in the version 2 layout.
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    ReadField(handle, ShowMode);
    ReadField(handle, PanelWidth);
    ReadField(handle, PanelHeight);
    ReadField(handle, NoteLeftMargin);
    ReadField(handle, NoteRightMargin);
    ReadLines(handle, NoteLines);
    NoteFont.LoadFromFile(handle);
    ReadField(handle, NoteColor);
    ReadField(handle, NotePrintColor);
    ReadLines(handle, TitleBlockLines);
    TitleBlockFont.LoadFromFile(handle);
    ReadField(handle, TitleBlockColor);
    ReadField(handle, TitleBlockPrintColor);
    for (std::string* s : TextFields()) *s = ReadCountedString(handle);
    ReadFlag(handle, AutoStartTime);
    ReadFlag(handle, AutoEndTime);
    ReadFlag(handle, AutoDuration);
    ReadField(handle, TitleStyle);
    RightTitleBar.LoadFromFile(handle);
    LeftTitleBar.LoadFromFile(handle);
    Tuli.LoadFromFile(handle);
}

// This layout has no version number of its own; programVersion, given by the caller, decides how
// far to read. For 1.5 the time texts and flags are read but TitleStyle, the bars and the legend
// are not, and those keep their values.
void Tpertexplain::LoadFromOldFile(int handle, double programVersion)
{
    ReadField(handle, ShowMode);
    ReadField(handle, PanelWidth);
    ReadField(handle, PanelHeight);
    ReadField(handle, NoteLeftMargin);
    ReadField(handle, NoteRightMargin);
    // The two lists of this layout are read to stay in step and are not kept:
    // a panel read from an older document keeps the lines it had.
    std::vector<AnsiString> skipped;
    ReadStreamStringList(handle, skipped);
    ReadFontRecordV2(handle, NoteFont.GetFont());
    ReadField(handle, NoteColor);
    ReadField(handle, NotePrintColor);
    ReadStreamStringList(handle, skipped);
    ReadFontRecordV2(handle, TitleBlockFont.GetFont());
    ReadField(handle, TitleBlockColor);
    ReadField(handle, TitleBlockPrintColor);

    const auto fields = TextFields();
    auto readText = [&](std::string* s) { *s = ConvertToStdString(ReadStreamString(handle)); };
    // The first 17 entries, Danwei to EndTimeCaption, are in every old record; the two time texts
    // at 17 and 18 follow only from 1.2 on.
    for (int i = 0; i < 17; ++i) readText(fields[i]);
    if (programVersion >= 1.2) {
        readText(&StartTimeText);
        readText(&EndTimeText);
        ReadFlag(handle, AutoStartTime);
        ReadFlag(handle, AutoEndTime);
        ReadFlag(handle, AutoDuration);
    }
    // Strictly greater: a record of 1.529 itself ends after the flags.
    if (programVersion > 1.529) {
        ReadField(handle, TitleStyle);
        RightTitleBar.LoadFromOldFile(handle, programVersion);
        LeftTitleBar.LoadFromOldFile(handle, programVersion);
        Tuli.LoadFromOldFile(handle);
    }
}
