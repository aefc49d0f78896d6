// The rules of the common work names dialog: the user-added names of the
// work-name dictionary listed one per row, renamed and deleted at once in the
// dictionary.
#pragma once

#include "dialogs/work/work_table_ctr.h"
#include "platform/types.h"

class TWordbookAccess;

class TfmworknameCtr {
public:
    // The dictionary (not owned) outlives the controller.
    explicit TfmworknameCtr(TWordbookAccess& names) : names_(names) {}

    // The title row and one row per user-added name; one empty row without names.
    void LoadCustomNames(TStringGridData& grid) const;
    // The built-in names, the same way.
    void LoadDefaultNames(TStringGridData& grid) const;
    void DeleteName(const UnicodeString& name);
    // Renames the user-added name. The new name is trimmed; an empty or
    // unchanged name, or one the dictionary already holds, changes nothing.
    // Answers the name the cell shows afterwards.
    UnicodeString CommitRename(const UnicodeString& oldName, const UnicodeString& newName);
    // Hands the grid's non-blank names, trimmed, to the dictionary's defaults.
    void SaveDefaults(const TStringGridData& grid);

private:
    void Load(TStringGridData& grid, bool custom) const;

    TWordbookAccess& names_;
};
