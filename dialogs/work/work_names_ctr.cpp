/*
 * Fills a two-column grid with names from the work-name dictionary and passes deletions, renames
 * and a list of defaults back to it. Cells hold UnicodeString and the dictionary takes byte
 * strings, so names are converted on the way in and out. No names are kept here, so the caller
 * reloads its grid after a deletion.
 */
#include "dialogs/work/work_names_ctr.h"

#include "core/record_io.h"
#include "dialogs/work/edit_text.h"
#include "wordbook/wordbook_access.h"

#include <algorithm>

void TfmworknameCtr::Load(TStringGridData& grid, bool custom) const
{
    std::vector<std::string> names;
    if (custom) names_.GetCustomNames(names);
    else names_.GetStandardNames(names);
    grid.Cells.clear();
    // Row 0 is the title, so name i lands in row i + 1: three names give 4 rows, and none gives
    // max(1, 2) = 2.
    grid.SetSize(2, std::max(static_cast<int>(names.size()) + 1, 2));
    grid.ColWidths = {5, 350};
    grid.FixedCols = 1;
    grid.Cells[0][1] = u"常用工作名称";
    for (std::size_t i = 0; i < names.size(); ++i) grid.Cells[i + 1][1] = ConvertToUnicodeString(names[i]);
}

void TfmworknameCtr::LoadCustomNames(TStringGridData& grid) const { Load(grid, true); }
void TfmworknameCtr::LoadDefaultNames(TStringGridData& grid) const { Load(grid, false); }

void TfmworknameCtr::DeleteName(const UnicodeString& name) { names_.DeleteCustomName(ConvertToStdString(name)); }

UnicodeString TfmworknameCtr::CommitRename(const UnicodeString& oldName, const UnicodeString& newName)
{
    const UnicodeString name = TrimBlanks(newName);
    // An empty name would wipe the entries from the dictionary and its backup.
    if (name.empty() || name == oldName) return oldName;
    const std::string bytes = ConvertToStdString(name);
    std::vector<std::string> known;
    names_.GetCustomNames(known);
    names_.GetStandardNames(known);
    // Answering the old name makes the caller's cell fall back to it.
    if (std::find(known.begin(), known.end(), bytes) != known.end()) return oldName;
    names_.RenameCustomName(ConvertToStdString(oldName), bytes);
    return name;
}

void TfmworknameCtr::SaveDefaults(const TStringGridData& grid)
{
    std::vector<std::string> names;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        const UnicodeString name = TrimBlanks(grid.Cells[static_cast<std::size_t>(row)][1]);
        if (!name.empty()) names.push_back(ConvertToStdString(name));
    }
    names_.SaveDefaults(names);
}
