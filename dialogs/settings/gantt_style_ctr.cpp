/*
 * Keeps the editing state of one bar style from loading to OK. LoadStyle copies the height and the
 * five text lists, the grid edits change only those copies, and StoreStyle writes them back once
 * the height is accepted. Grid rows count from 1 and rows_ from 0; RowList makes that step and
 * refuses other rows. LoadChoices has to run before InsertChoice, which picks from the list it
 * fills.
 */
#include "dialogs/settings/gantt_style_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "dialogs/settings/whole_number.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"

TBarTextRow BuildBarTextRow(const TShowDataList& list)
{
    TBarTextRow cells;
    std::size_t filled = 0;
    for (const TGanttShowData& item : list) {
        if (filled == cells.size()) break;
        const UnicodeString text = item.GetText();
        // The blank keeps an item without text distinct from a cell that holds no item.
        cells[filled++] = text.empty() ? UnicodeString(u" ") : text;
    }
    return cells;
}

void TGanttStyleCtr::LoadStyle(const TGanttgraStyle& style)
{
    loadedHeight_ = style.Height;
    // StoreStyle unpacks rows_ in this same order; changing one alone would move texts to another
    // side of the bar.
    rows_ = {style.RightTexts, style.AboveTexts, style.LeftTexts, style.BelowTexts, style.InsideTexts};
}

void TGanttStyleCtr::LoadChoices(const Tpertgra& plan)
{
    choices_.clear();
    plan.GetShowDataChoices(choices_);
}

UnicodeString TGanttStyleCtr::LoadedHeightText() const
{
    return platform::Utf8ToUtf16(FormatGeneralNumber(loadedHeight_, 15));
}

TShowDataList* TGanttStyleCtr::RowList(int row)
{
    return row >= 1 && row <= kBarTextRows ? &rows_[static_cast<std::size_t>(row - 1)] : nullptr;
}

TBarTextRow TGanttStyleCtr::GetRowTexts(int row)
{
    const TShowDataList* list = RowList(row);
    return list ? BuildBarTextRow(*list) : TBarTextRow{};
}

bool TGanttStyleCtr::InsertChoice(int column, int row, int choice)
{
    TShowDataList* list = RowList(row);
    if (!list || column <= 0 || choice < 0 || choice >= static_cast<int>(choices_.size())) return false;
    InsertShowDataItem(*list, column - 1, choices_[static_cast<std::size_t>(choice)]);
    return true;
}

bool TGanttStyleCtr::DeleteItem(int column, int row)
{
    TShowDataList* list = RowList(row);
    // With two items in the row, column 3 returns here and no question is asked.
    if (!list || column <= 0 || static_cast<int>(list->size()) < column) return false;
    if (MessageBox(msg::AskDelete, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    list->erase(list->begin() + (column - 1));
    return true;
}

bool TGanttStyleCtr::StoreStyle(TGanttgraStyle& style, const UnicodeString& heightText, std::int32_t fillStyle,
                                TColor color, TColor printColor) const
{
    // A height left as it was shown goes back as loaded, even one with a
    // fraction that could not be typed.
    const bool untouched = heightText == LoadedHeightText();
    std::int32_t height = 0;
    // The refusal comes before the first write, so the style stays whole.
    if (!untouched && !ParseWholeNumber(heightText, height)) {
        MessageBox(msg::EnterOneInteger, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A loaded 12.5 left alone is stored as 12.5; a typed "13" is stored as 13.0.
    style.Height = untouched ? loadedHeight_ : static_cast<double>(height);
    style.FillStyle = fillStyle;
    style.Color = color;
    style.PrintColor = printColor;
    style.RightTexts = rows_[0];
    style.AboveTexts = rows_[1];
    style.LeftTexts = rows_[2];
    style.BelowTexts = rows_[3];
    style.InsideTexts = rows_[4];
    return true;
}
