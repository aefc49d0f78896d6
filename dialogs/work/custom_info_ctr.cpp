/*
 * Turns the custom items among the Gantt columns into grid rows and writes edits back as a changed
 * column list. A row is tied to its item only by the number shown in column 0, so the grid has to
 * be filled again after an addition or deletion before its rows are used. Each change ends in
 * Changed(), which marks both the plan and this controller.
 */
#include "dialogs/work/custom_info_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <cstdlib>

// The titles are the chart's columns alone, read and set without GetGantt():
// the rows it would first rebuild after an edit (a pass over the whole plan)
// play no part in them, and the refresh after the dialog builds them with the
// new titles.
void TfmCusworkinfCtr::FillGrid(TStringGridData& grid) const
{
    const TShowDataList items = GetCustomInfoItems(plan_->ganttChart->GetColumns());
    // A header row plus one row per item, but at least 2 rows: three items give 4, none gives 2.
    grid.SetSize(2, std::max(static_cast<int>(items.size()) + 1, 2));
    grid.FixedRows = 1;
    grid.FixedCols = 1;
    // Without items the loop below writes nothing, so row 1 is blanked here; RowIndex takes its
    // empty cell as no item.
    grid.Cells[1] = {UnicodeString(), UnicodeString()};
    grid.ColWidths = {15, 200};
    grid.Cells[0] = {UnicodeString(), u"信息标题"};
    for (std::size_t i = 0; i < items.size(); ++i)
        grid.Cells[i + 1] = {ConvertToUnicodeString(IntToStdString(items[i].Index)), items[i].GetText()};
    // Keeps the current row on a data row: row 3, once only two items are left, becomes 2.
    grid.Row = std::clamp(grid.Row, 1, grid.GetRowCount() - 1);
}

bool TfmCusworkinfCtr::RowIndex(const TStringGridData& grid, int row, int& index)
{
    if (row < 1 || row >= grid.GetRowCount() || grid.Cells[static_cast<std::size_t>(row)][0].empty()) return false;
    index = std::atoi(ConvertToStdString(grid.Cells[static_cast<std::size_t>(row)][0]).c_str());
    return true;
}

void TfmCusworkinfCtr::Changed()
{
    plan_->SetModified(true);
    changed_ = true;
}

void TfmCusworkinfCtr::AddItem()
{
    TShowDataList columns = plan_->ganttChart->GetColumns();
    AddNewCustomInfoItem(columns);
    plan_->ganttChart->SetColumnList(columns);
    Changed();
}

bool TfmCusworkinfCtr::GetTitleLines(const TStringGridData& grid, int row, std::vector<UnicodeString>& lines) const
{
    int index = 0;
    TGanttShowData item(0, -1);
    if (!RowIndex(grid, row, index) || !FindShowDataItem(index, -1, item, plan_->ganttChart->GetColumns()))
        return false;
    lines.clear();
    for (const std::string& text : item.Texts) lines.push_back(ConvertToUnicodeString(text));
    return true;
}

void TfmCusworkinfCtr::SetTitleLines(const TStringGridData& grid, int row, const std::vector<UnicodeString>& lines)
{
    std::vector<UnicodeString> old;
    // The form commits whenever its editor is left, so an untouched title must stop here or the
    // plan would be marked modified.
    if (!GetTitleLines(grid, row, old) || old == lines) return;
    int index = 0;
    // This cannot fail: GetTitleLines has just found an item through the same cell.
    RowIndex(grid, row, index);
    std::vector<std::string> texts;
    for (const UnicodeString& line : lines) texts.push_back(ConvertToStdString(line));
    TShowDataList columns = plan_->ganttChart->GetColumns();
    SetShowDataTexts(columns, index, -1, texts);
    plan_->ganttChart->SetColumnList(columns);
    Changed();
}

bool TfmCusworkinfCtr::DeleteCurrentItem(const TStringGridData& grid)
{
    int index = 0;
    if (!RowIndex(grid, grid.Row, index)) return false;
    const UnicodeString question = UnicodeString(msg::AskDeleteCustomInfo) +
                                   grid.Cells[static_cast<std::size_t>(grid.Row)][1] + msg::AskDeleteCustomInfoEnd;
    if (MessageBox(question, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    plan_->RemoveCustomInfo(index);
    Changed();
    return true;
}

int TfmCusworkinfCtr::EditorHeight(int rowHeight, int fontHeight, int lineCount)
{
    // Leaves room for one line more than the text has: with a font height of 12, two lines need 13
    // * 3 + 2 = 41. The sign of the font height does not matter.
    return std::max(rowHeight, (std::abs(fontHeight) + 1) * (lineCount + 1) + 2);
}
