// The Gantt columns page "横道图列设置" as a plain list: a working copy of the
// first Gantt's columns, the rows of its two grids (the columns shown, in table
// order, and the items one may add, by category) and every edit the page
// offers. The grids only show these rows and hand the user's edits back.
//
// Work information items (kinds 0 to 13 and -1) stay in the list for the
// dialog's life: hiding one keeps its title, width, alignment and place, so
// showing it again puts it back where it was. Resource items (-2, -3) are in
// the list only while shown.
#pragma once

#include "styles/show_data.h"

#include <string>
#include <vector>

class Trecsource;

// The categories of cbbSeldatacol.
enum TColumnCategory : int { ccWorkInfo = 0, ccResourceAmount, ccResourceDaily, kColumnCategoryCount };

// A row of the available grid: the pair and, for a resource, its name and unit (GBK).
struct TAvailableColumn {
    int index = 0;
    int kind = 0;
    std::string title; // the item's texts joined, or the resource's name
    std::string unit;
};

class TGanttColumnList {
public:
    // The list and the plan's work resources (links owned by the works, which
    // outlive the dialog's page).
    void Load(TShowDataList columns, std::vector<Trecsource*> resources);
    const TShowDataList& Items() const { return items_; }

    // The shown grid's rows: the shown items in list order.
    TShowDataList Shown() const { return GetShownShowDataItems(items_); }
    // The available grid's rows of a category: the hidden work information
    // items (standard ones first, then custom ones), or one row per resource
    // (each listed, shown or not). Another category lists nothing.
    std::vector<TAvailableColumn> Available(int category) const;

    // "添加 >>": a resource row appends its new item (once per pair), another
    // row shows its item where it stands.
    void Add(const TAvailableColumn& row);
    // "<< 除去" on a shown row: a resource item leaves the list, another is hidden.
    void Remove(int shownRow);
    // "上移" and "下移": the shown row and its shown neighbour exchange places
    // in the list, hidden items between them staying; false when nothing moved.
    bool MoveUp(int shownRow);
    bool MoveDown(int shownRow);

    // Edits of a shown row's cells; a row outside the shown ones changes nothing.
    // The title, one text a line.
    void SetTitle(int shownRow, const std::vector<std::string>& lines);
    // "居左", "居中", "居右"; another text keeps the alignment.
    void SetAlignment(int shownRow, const UnicodeString& text);
    // Digits with at most one "."; empty is 0; another text keeps the width.
    void SetWidth(int shownRow, const std::string& text);
    // "合并" sets the merge flag, another text clears it.
    void SetMerge(int shownRow, const UnicodeString& text);

    // The cell texts of a shown row: alignment, width and merge.
    static UnicodeString AlignmentText(int alignment);
    static std::string WidthText(double width);
    static UnicodeString MergeText(bool merge);
    // True when a key may go into a width cell holding the text: digits,
    // backspace, and one ".".
    static bool IsWidthKey(char16_t key, const std::string& text);

private:
    // The list position of the shown row's item; -1.
    int PositionOfShown(int shownRow) const;
    bool Exchange(int shownRow, int neighbour);

    TShowDataList items_;
    std::vector<Trecsource*> resources_;
};
