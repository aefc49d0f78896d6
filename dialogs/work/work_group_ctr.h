// The rules of the work grouping dialog "工作分组": the selected works are put
// into one of the plan's named groups (page 0), or the works are grouped by
// the values of one custom information item (page 1). The groups and the
// values are held in plain string grids that the form shows; column 1 holds
// the text, row 0 the title.
#pragma once

#include "dialogs/work/work_table_ctr.h"
#include "platform/types.h"
#include "styles/show_data.h"

#include <vector>

class Tedge;
class Tpertgra;

class TWorkfenzufmCtr {
public:
    explicit TWorkfenzufmCtr(Tpertgra* plan) : plan_(plan) {}

    // Fills the works list, the groups grid and the custom information items
    // (the first item chosen and its values listed) from the plan.
    void Load();
    // The names of the selected works, in selection order.
    const std::vector<UnicodeString>& GetWorkNames() const { return workNames_; }
    void LoadGroups();

    TStringGridData Groups;
    TStringGridData Values;
    bool SortByGroup = true;
    bool ShowGroupName = true;

    // Appends an empty group row and makes it current.
    void NewGroup();
    // A typed name for the current group row, trimmed; false (nothing
    // written) for a blank name.
    bool SetCurrentGroupName(const UnicodeString& text);
    void MoveGroupUp() { MoveUp(Groups); }
    void MoveGroupDown() { MoveDown(Groups); }
    // Clears the name of the current group in the plan's own works at once
    // and lists the groups anew. False for the title row.
    bool DeleteCurrentGroup();
    // True once a deletion cleared a group name in a work: that change stays
    // whether the dialog then ends with OK or Cancel.
    bool HasDeletedGroups() const { return deletedGroups_; }

    // Titles of the custom information items, in choice order.
    std::vector<UnicodeString> GetCustomInfoTitles() const;
    int GetChosenItem() const { return chosenItem_; }
    // Lists the distinct values of the item at the position of the choice.
    void ChooseCustomInfoItem(int position);
    void MoveValueUp() { MoveUp(Values); }
    void MoveValueDown() { MoveDown(Values); }

    // OK on the page (0 selection, 1 custom information). False, with the
    // plan untouched, when there is nothing to apply: no group row chosen on
    // page 0, no item chosen on page 1.
    bool Ok(int page);
    void ApplySelectionGrouping();
    void ApplyCustomInfoGrouping();

    // Work numbers 1..n by group number, by start within a group; the works
    // of child plans are numbered by start within their plan.
    static void NumberWorksByGroup(Tpertgra& plan);

private:
    // The same for the plan's own works as GetWorks lists them.
    static void NumberWorksByGroup(const std::vector<Tedge*>& works);
    static void MoveUp(TStringGridData& grid);
    static void MoveDown(TStringGridData& grid);

    Tpertgra* plan_;
    std::vector<UnicodeString> workNames_;
    TShowDataList items_;
    int chosenItem_ = -1;
    bool deletedGroups_ = false;
};
