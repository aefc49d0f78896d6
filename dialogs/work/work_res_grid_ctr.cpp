/*
 * Keeps the resource grid's cells as text in rows_ and applies the rules for typing, moving,
 * loading and saving. Two positions are kept apart: column_ and row_ are the current cell, moved
 * by the key handlers, while editedColumn_ and editedRow_ say where an editor's text goes.
 * BeginEdit therefore has to run before a commit. Amounts stay text until SaveResList turns them
 * into numbers.
 */
#include "dialogs/work/work_res_grid_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "dialogs/work/edit_text.h"
#include "platform/messagebox.h"
#include "resources/work_resources.h"
#include "wordbook/wordbook_access.h"

#include <algorithm>

namespace {

// Includes the header, so a new grid has 7 data rows.
constexpr int kFirstRowCount = 8;
// The mode texts double as the stored values: SaveResList writes 1 for a cell equal to kDaily and
// 0 for other text, blank included.
const UnicodeString kTotal = u"总量";
const UnicodeString kDaily = u"每天用量";

// The text as a number, with an optional leading '-'; 0 for any other text.
double TextToAmount(const UnicodeString& text)
{
    const std::string bytes = ConvertToStdString(TrimBlanks(text));
    const bool negative = !bytes.empty() && bytes[0] == '-';
    double value = 0.0;
    // The sign is taken off before parsing and put back after: "-2.5" is parsed as "2.5" and
    // answered as -2.5.
    if (!ParseDecimal(negative ? bytes.substr(1) : bytes, value)) return 0.0;
    return negative ? -value : value;
}

} // namespace

TGridWorkresCtr::TGridWorkresCtr(const TWordbookAccess* materials) : materials_(materials), rows_(kFirstRowCount)
{
    rows_[0] = {u"", u"资源名称及规格", u"数量", u"单位", u"计量方式"};
}

const std::array<int, TGridWorkresCtr::kColumnCount>& TGridWorkresCtr::ColumnWidths()
{
    static const std::array<int, kColumnCount> widths{10, 270, 90, 60, 75};
    return widths;
}

const std::vector<UnicodeString>& TGridWorkresCtr::Units()
{
    static const std::vector<UnicodeString> units{
        u"kg", u"M3",   u"t",    u"把",   u"包", u"本", u"车", u"床",   u"袋", u"刀", u"吨", u"付",
        u"副", u"个",   u"根",   u"公斤", u"管", u"盒", u"间", u"件",   u"节", u"斤", u"卷", u"块",
        u"捆", u"厘米", u"立方", u"米",   u"面", u"盘", u"片", u"平方", u"瓶", u"扇", u"升", u"双",
        u"台", u"套",   u"条",   u"桶",   u"页", u"元", u"张", u"支",   u"只", u"组"};
    return units;
}

const std::vector<UnicodeString>& TGridWorkresCtr::Modes()
{
    static const std::vector<UnicodeString> modes{kTotal, kDaily};
    return modes;
}

const UnicodeString& TGridWorkresCtr::GetCell(int column, int row) const
{
    // at() throws std::out_of_range on a bad index rather than touching memory outside the table.
    return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void TGridWorkresCtr::SetCell(int column, int row, const UnicodeString& text)
{
    rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
}

void TGridWorkresCtr::SetCurrent(int column, int row)
{
    // Keeps the header row and the empty column 0 from becoming current. std::clamp needs ordered
    // bounds, so rows_ must hold at least one data row here.
    column_ = std::clamp(column, 1, kColumnCount - 1);
    row_ = std::clamp(row, 1, GetRowCount() - 1);
}

void TGridWorkresCtr::BeginEdit(int column, int row)
{
    editedColumn_ = column;
    editedRow_ = row;
}

bool TGridWorkresCtr::IsResourceRow(int row) const { return !TrimBlanks(GetCell(kNameColumn, row)).empty(); }

UnicodeString TGridWorkresCtr::CommitName(const UnicodeString& editorText)
{
    const int r = editedRow_;
    UnicodeString t = TrimBlanks(editorText);
    bool duplicate = false;
    // The edited row is left out of the search, so committing its own name again is no duplicate.
    for (int row = 1; row < GetRowCount() && !t.empty() && !duplicate; ++row)
        duplicate = row != r && TrimBlanks(GetCell(kNameColumn, row)) == t;
    if (duplicate) {
        MessageBox(msg::DuplicateResource, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        // Undoing the edit brings back the text the cell had when the editor opened.
        const UnicodeString undone = TrimBlanks(GetCell(kNameColumn, r));
        // If the row held "lime" and "sand" is refused, "lime" returns; if it already held "sand",
        // the cell is blanked so that the duplicate does not survive.
        t = undone == t ? UnicodeString() : undone;
    }
    SetCell(kNameColumn, r, t);
    // Only blank cells get defaults, so renaming a row keeps its amount, unit and mode. Clearing
    // the name leaves the other cells alone, but the row stops counting as a resource row.
    if (!t.empty()) {
        if (TrimBlanks(GetCell(kAmountColumn, r)).empty()) SetCell(kAmountColumn, r, u"0");
        if (GetCell(kUnitColumn, r).empty() && materials_)
            SetCell(kUnitColumn, r, ConvertToUnicodeString(materials_->LookupUnit(ConvertToStdString(t))));
        if (GetCell(kModeColumn, r).empty()) SetCell(kModeColumn, r, kTotal);
    }
    return t;
}

bool TGridWorkresCtr::CommitAmount(const UnicodeString& editorText)
{
    const UnicodeString trimmed = TrimBlanks(editorText);
    const UnicodeString text = trimmed.empty() ? UnicodeString(u"0") : trimmed;
    if (!IsSignedNumberText(ConvertToStdString(text))) {
        MessageBox(msg::EnterNumber, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Stores the trimmed text as typed, without reformatting the number.
    SetCell(kAmountColumn, editedRow_, text);
    return true;
}

void TGridWorkresCtr::CommitChoice(const UnicodeString& text) { SetCell(editedColumn_, editedRow_, TrimBlanks(text)); }

void TGridWorkresCtr::LoadResList(const TWorkReslist& list, int minimumRows)
{
    const std::vector<TWorkRes>& items = list.GetItems();
    // Cutting back to the header first makes the second resize create blank rows instead of
    // keeping old text. Three items with a minimum of 7 give 8 rows.
    rows_.resize(1);
    rows_.resize(static_cast<std::size_t>(std::max(static_cast<int>(items.size()), minimumRows)) + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TRecSource& record = items[i].GetRecSource();
        TRow& row = rows_[i + 1];
        row[kNameColumn] = ConvertToUnicodeString(record.NameSpec);
        row[kAmountColumn] = ConvertToUnicodeString(FormatGeneralNumber(record.Amount, 15));
        row[kUnitColumn] = ConvertToUnicodeString(record.Unit);
        row[kModeColumn] = items[i].GetMeasureMode() == 1 ? kDaily : kTotal;
    }
    // The grid may have shrunk, so the current cell is pulled back inside it.
    SetCurrent(column_, row_);
}

void TGridWorkresCtr::SaveResList(TWorkReslist& list) const
{
    std::vector<TWorkRes> items;
    for (int row = 1; row < GetRowCount(); ++row) {
        if (!IsResourceRow(row)) continue;
        TRecSource record;
        // The grid has no column for a number, so the name fills both fields.
        record.Number = ConvertToStdString(GetCell(kNameColumn, row));
        record.NameSpec = record.Number;
        record.Amount = TextToAmount(GetCell(kAmountColumn, row));
        record.Unit = ConvertToStdString(GetCell(kUnitColumn, row));
        TWorkRes item;
        item.SetFromRecSource(record, GetCell(kModeColumn, row) == kDaily ? 1 : 0);
        items.push_back(item);
    }
    // Replaces the list's items with the ones built here; blank-named rows between resources leave
    // no gaps.
    list.SetItems(items);
}

void TGridWorkresCtr::AddRow()
{
    rows_.emplace_back();
    // Leaves column_ as it is, which lets GoDown stay in the same column.
    row_ = GetRowCount() - 1;
}

bool TGridWorkresCtr::DeleteCurrentRow()
{
    if (row_ < 1) return false;
    const UnicodeString question =
        UnicodeString(msg::AskDeleteResourceRow) + GetCell(kNameColumn, row_) + msg::AskDeleteResourceRowEnd;
    if (MessageBox(question, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    // With row 3 current out of 5 data rows, row 4 moves to 3, row 5 to 4, and row 5 is cleared.
    // row_ does not change, so it now points at what was the next row.
    for (int row = row_; row + 1 < GetRowCount(); ++row)
        rows_[static_cast<std::size_t>(row)] = rows_[static_cast<std::size_t>(row) + 1];
    rows_.back() = TRow{};
    return true;
}

// Appends to entries without clearing what the caller already put there.
void TGridWorkresCtr::GetWordbookEntries(std::vector<TWordbookField>& entries) const
{
    for (int row = 1; row < GetRowCount(); ++row)
        if (IsResourceRow(row))
            entries.push_back(
                {ConvertToStdString(GetCell(kNameColumn, row)), ConvertToStdString(GetCell(kUnitColumn, row)), {}});
}

void TGridWorkresCtr::GoTo(int column, int row) { SetCurrent(column, row); }

void TGridWorkresCtr::GoToNextCell()
{
    if (column_ < kColumnCount - 1) return GoTo(column_ + 1, row_);
    if (row_ == GetRowCount() - 1) AddRow();
    // After AddRow, row_ is already the new last row, and the clamp in SetCurrent absorbs the
    // extra 1: from row 7 of 8 rows, AddRow makes row 8 current and GoTo(1, 9) ends at row 8.
    GoTo(kNameColumn, row_ + 1);
}

void TGridWorkresCtr::GoDown()
{
    if (row_ == GetRowCount() - 1) AddRow();
    else GoTo(column_, row_ + 1);
}

// Left and Right leave the cell only when the caret is at that end of the text, so they still move
// within it otherwise. False means the current cell did not change.
bool TGridWorkresCtr::MoveForEditKey(TGridKey key, bool caretAtStart, bool caretAtEnd)
{
    if (row_ < 1) return false;
    switch (key) {
    case TGridKey::Tab:
    case TGridKey::Enter: GoToNextCell(); return true;
    case TGridKey::Left:
        if (!caretAtStart || column_ < 2) return false;
        GoTo(column_ - 1, row_);
        return true;
    case TGridKey::Right:
        if (!caretAtEnd) return false;
        GoToNextCell();
        return true;
    case TGridKey::Up:
        if (row_ < 2) return false;
        GoTo(column_, row_ - 1);
        return true;
    case TGridKey::Down: GoDown(); return true;
    case TGridKey::Other: return false;
    }
    return false;
}

// The unit column follows the caret as the edit columns do. In the mode column Left goes straight
// to the unit, while Right and other keys are consumed without moving. The result and consumed are
// independent: Tab moves but is not consumed, and Up in row 1 is consumed but does not move.
bool TGridWorkresCtr::MoveForChoiceKey(TGridKey key, bool caretAtStart, bool caretAtEnd, bool& consumed)
{
    const bool unit = column_ == kUnitColumn;
    consumed = false;
    if (row_ < 1) return false;
    switch (key) {
    case TGridKey::Tab: GoToNextCell(); return true;
    case TGridKey::Enter:
        consumed = true;
        GoToNextCell();
        return true;
    case TGridKey::Left:
        consumed = !unit;
        if (unit && !caretAtStart) return false;
        GoTo(unit ? kAmountColumn : kUnitColumn, row_);
        return true;
    case TGridKey::Right:
        consumed = !unit;
        if (!unit || !caretAtEnd) return false;
        GoTo(kModeColumn, row_);
        return true;
    case TGridKey::Up:
        consumed = true;
        if (row_ < 2) return false;
        GoTo(column_, row_ - 1);
        return true;
    case TGridKey::Down:
        consumed = true;
        GoDown();
        return true;
    case TGridKey::Other: consumed = !unit; return false;
    }
    return false;
}
