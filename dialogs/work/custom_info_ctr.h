// The rules of the custom information titles dialog: the custom information
// items of the plan's first Gantt state listed one per row (index, title),
// added, retitled and deleted. Every change goes into the plan at once and
// marks it modified; deleting an item also erases every work's value of it,
// in child plans too.
#pragma once

#include "dialogs/work/work_table_ctr.h"
#include "platform/types.h"

#include <vector>

class Tpertgra;

class TfmCusworkinfCtr {
public:
    explicit TfmCusworkinfCtr(Tpertgra* plan) : plan_(plan) {}

    // Index and title of each item, at least one data row.
    void FillGrid(TStringGridData& grid) const;
    // A new item "新自定义信息" numbered one above the largest index.
    void AddItem();
    // The title lines of the item a grid row shows; false for a row without one.
    bool GetTitleLines(const TStringGridData& grid, int row, std::vector<UnicodeString>& lines) const;
    // The item of the row gets the lines as its title; nothing for a row
    // without an item or lines equal to the title.
    void SetTitleLines(const TStringGridData& grid, int row, const std::vector<UnicodeString>& lines);
    // Asks, and on Yes removes the item of the grid's current row from the
    // plan and from every work. True when it went.
    bool DeleteCurrentItem(const TStringGridData& grid);
    // True once anything was changed.
    bool IsChanged() const { return changed_; }

    // The title editor's height: a row's height, or more for its lines.
    static int EditorHeight(int rowHeight, int fontHeight, int lineCount);

private:
    // The index that column 0 of the row shows; false when it shows none.
    static bool RowIndex(const TStringGridData& grid, int row, int& index);
    void Changed();

    Tpertgra* plan_;
    bool changed_ = false;
};
