/*
 * Edits a working list of Gantt columns addressed by the row numbers of the shown grid. Load takes
 * the list and the resource links, and each edit turns a shown row into a list position through
 * PositionOfShown, changing nothing when there is none. Hidden items take up no row number but
 * keep their place in the list. A row number therefore holds only until the next add, remove or
 * move, after which the caller has to read Shown again.
 */
#include "dialogs/settings/gantt_columns.h"

#include "core/record_io.h"
#include "resources/resource_use.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace {

bool IsResourceKind(int kind) { return kind == -2 || kind == -3; }

// Digits with at most one ".".
bool IsDecimalText(const std::string& text)
{
    int dots = 0;
    for (const char c : text) {
        if (c == '.') {
            if (++dots > 1) return false;
        } else if (c < '0' || c > '9') return false;
    }
    return true;
}

} // namespace

void TGanttColumnList::Load(TShowDataList columns, std::vector<Trecsource*> resources)
{
    items_ = std::move(columns);
    resources_ = std::move(resources);
}

std::vector<TAvailableColumn> TGanttColumnList::Available(int category) const
{
    std::vector<TAvailableColumn> rows;
    if (category == ccWorkInfo) {
        // These rows carry an empty unit, since Add reads the unit only for resource kinds.
        for (const TShowDataList& part : {GetStandardShowDataItems(items_), GetCustomInfoItems(items_)})
            for (const TGanttShowData& item : part)
                if (!item.Shown) rows.push_back({item.Index, item.DataKind, ConvertToStdString(item.GetText()), ""});
    } else if (category == ccResourceAmount || category == ccResourceDaily) {
        // The kind is part of the pair, so one resource can stand in the list twice: once as -2
        // for its amount and once as -3 for its daily amount.
        const int kind = category == ccResourceAmount ? -2 : -3;
        rows.reserve(resources_.size());
        for (const Trecsource* use : resources_)
            rows.push_back({use->GetNumberValue(), kind, use->NameSpec, use->Unit});
    }
    return rows;
}

void TGanttColumnList::Add(const TAvailableColumn& row)
{
    // A work information item is already in the list, so only its flag changes and its title and
    // width survive.
    if (!IsResourceKind(row.kind)) {
        SetShowDataShown(row.index, row.kind, true, items_);
        return;
    }
    TGanttShowData item(row.index, row.kind);
    const char16_t* amount = row.kind == -2 ? u"用量" : u"每天用量";
    // A resource "Steel" with unit "t" gets the texts "Steel", "用量" and "(t)" for kind -2.
    item.Set({row.title, ConvertToStdString(amount), "(" + row.unit + ")"}, 80.0, 1, true);
    item.Merge = false;
    AddShowDataItemUnique(item, items_);
}

void TGanttColumnList::Remove(int shownRow)
{
    const int at = PositionOfShown(shownRow);
    if (at < 0) return;
    // The erase below ends the life of this reference, so the kind is read first and item is not
    // used afterwards.
    const TGanttShowData& item = items_[static_cast<std::size_t>(at)];
    if (IsResourceKind(item.DataKind)) items_.erase(items_.begin() + at);
    else items_[static_cast<std::size_t>(at)].Shown = false;
}

bool TGanttColumnList::MoveUp(int shownRow) { return Exchange(shownRow, shownRow - 1); }

bool TGanttColumnList::MoveDown(int shownRow) { return Exchange(shownRow, shownRow + 1); }

bool TGanttColumnList::Exchange(int shownRow, int neighbour)
{
    // Both must be shown rows: up on the first and down on the last do nothing.
    const int a = PositionOfShown(shownRow);
    const int b = PositionOfShown(neighbour);
    if (a < 0 || b < 0) return false;
    // With shown items at positions 0 and 3 and hidden ones at 1 and 2, moving row 1 up swaps
    // positions 3 and 0 and leaves 1 and 2 alone.
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    return true;
}

void TGanttColumnList::SetTitle(int shownRow, const std::vector<std::string>& lines)
{
    const int at = PositionOfShown(shownRow);
    if (at >= 0) items_[static_cast<std::size_t>(at)].Texts = lines;
}

void TGanttColumnList::SetAlignment(int shownRow, const UnicodeString& text)
{
    const int at = PositionOfShown(shownRow);
    if (at < 0) return;
    for (int alignment = 0; alignment < 3; ++alignment)
        if (text == AlignmentText(alignment)) items_[static_cast<std::size_t>(at)].Alignment = alignment;
}

void TGanttColumnList::SetWidth(int shownRow, const std::string& text)
{
    const int at = PositionOfShown(shownRow);
    if (at < 0) return;
    const std::string value = text.empty() ? "0" : text;
    // Signs and exponents are refused here: "12.5" is stored, while "-4" and "1e3" keep the old
    // width.
    if (!IsDecimalText(value)) return;
    double width = 0.0;
    // A lone "." reads as nothing: 0.
    std::from_chars(value.data(), value.data() + value.size(), width);
    items_[static_cast<std::size_t>(at)].Width = width;
}

void TGanttColumnList::SetMerge(int shownRow, const UnicodeString& text)
{
    const int at = PositionOfShown(shownRow);
    if (at >= 0) items_[static_cast<std::size_t>(at)].Merge = text == MergeText(true);
}

UnicodeString TGanttColumnList::AlignmentText(int alignment)
{
    // Any number other than 1 and 2 reads as left.
    switch (alignment) {
    case 1: return u"居中";
    case 2: return u"居右";
    default: return u"居左";
    }
}

std::string TGanttColumnList::WidthText(double width)
{
    char text[32];
    // Trailing zeros are dropped: 80.0 gives "80" and 12.5 gives "12.5".
    std::snprintf(text, sizeof text, "%.15g", width);
    return text;
}

UnicodeString TGanttColumnList::MergeText(bool merge) { return merge ? u"合并" : u"不合并"; }

bool TGanttColumnList::IsWidthKey(char16_t key, const std::string& text)
{
    if (key == 8 || (key >= u'0' && key <= u'9')) return true;
    return key == u'.' && text.find('.') == std::string::npos;
}

int TGanttColumnList::PositionOfShown(int shownRow) const
{
    if (shownRow < 0) return -1;
    // row advances on shown items only, because && skips the increment for hidden ones. With
    // shown, hidden, shown, row 1 is position 2.
    int row = 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Shown && row++ == shownRow) return static_cast<int>(i);
    return -1;
}
