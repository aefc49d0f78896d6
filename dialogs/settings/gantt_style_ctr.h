// What the bar-style dialog "横道条样式设置" decides: working copies of the
// five bar-text lists in the grid's row order, the texts of the bar-text grid,
// inserting a chosen data item at a cell and deleting the item under a cell,
// and the OK that checks the height before it stores anything.
#pragma once

#include "styles/bar_style.h"

#include <array>
#include <cstdint>

class Tpertgra;

// The grid's data rows 1 to 5: right of the bar, above, left, below, inside.
inline constexpr int kBarTextRows = 5;
// A row shows at most this many items (columns 1 to 9).
inline constexpr int kBarTextColumns = 9;
using TBarTextRow = std::array<UnicodeString, kBarTextColumns>;

// The cells of one grid row: each item's joined text goes into the first empty
// cell (a single blank for an empty text); items past the ninth are dropped.
TBarTextRow BuildBarTextRow(const TShowDataList& list);

class TGanttStyleCtr {
public:
    // The lists of the style into the working lists; its height is kept as loaded.
    void LoadStyle(const TGanttgraStyle& style);
    // The loaded height as the edit shows it.
    UnicodeString LoadedHeightText() const;
    // The data items the plan offers, in order.
    void LoadChoices(const Tpertgra& plan);
    const TShowDataList& GetChoices() const { return choices_; }
    // The working list of a grid row (1 to 5); null for any other row.
    TShowDataList* RowList(int row);
    TBarTextRow GetRowTexts(int row);

    // A copy of choice i goes before the item at column c of row r (appended
    // past the row's end); false, changing nothing, for a header cell or a
    // choice outside the list.
    bool InsertChoice(int column, int row, int choice);
    // Asks "真的要删除吗?" when the cell holds an item and removes it on Yes.
    bool DeleteItem(int column, int row);

    // The height text must be a whole number or the loaded height's text, which
    // stores the loaded height: otherwise "请输入一个整数" and nothing is
    // stored (false). Then the height, fill style, colours and the five lists
    // go into the style; its text font and colours stay.
    bool StoreStyle(TGanttgraStyle& style, const UnicodeString& heightText, std::int32_t fillStyle, TColor color,
                    TColor printColor) const;

private:
    // right, above, left, below, inside: the grid's order.
    std::array<TShowDataList, kBarTextRows> rows_;
    TShowDataList choices_;
    double loadedHeight_ = 0.0;
};
