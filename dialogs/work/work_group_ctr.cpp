#include "dialogs/work/work_group_ctr.h"

#include "core/record_io.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "plan/plan_utilities.h"
#include "platform/text.h"

#include <string>
#include <unordered_map>
#include <utility>

void TWorkfenzufmCtr::Load()
{
    workNames_.clear();
    for (const Tedge* w : plan_->GetSelectedWorks())
        workNames_.push_back(ConvertToUnicodeString(w->GetWorkdata() ? w->GetWorkdata()->GetName() : std::string()));
    LoadGroups();
    // The chart's columns alone, read without GetGantt(): the rows it would
    // first rebuild after an edit (a pass over the whole plan) play no part
    // in them.
    items_ = GetCustomInfoItems(plan_->ganttChart->GetColumns());
    chosenItem_ = -1;
    Values = TStringGridData();
    if (!items_.empty()) ChooseCustomInfoItem(0);
}

void TWorkfenzufmCtr::LoadGroups()
{
    const std::vector<UnicodeString> names = plan_->GetGroups();
    Groups = TStringGridData();
    Groups.FixedCols = 1;
    Groups.SetSize(2, static_cast<int>(names.size()) + 1);
    Groups.ColWidths = {20, 200};
    Groups.Cells[0][1] = u"分组名称";
    for (std::size_t i = 0; i < names.size(); ++i) Groups.Cells[i + 1][1] = platform::Trim(names[i]);
    // An empty plan still shows one empty group row.
    if (Groups.GetRowCount() < 2) Groups.SetSize(2, 2);
    Groups.Row = 1;
}

void TWorkfenzufmCtr::NewGroup()
{
    Groups.SetSize(2, Groups.GetRowCount() + 1);
    Groups.Row = Groups.GetRowCount() - 1;
}

bool TWorkfenzufmCtr::SetCurrentGroupName(const UnicodeString& text)
{
    const UnicodeString name = platform::Trim(text);
    if (name.empty() || Groups.Row < 1 || Groups.Row >= Groups.GetRowCount()) return false;
    Groups.Cells[static_cast<std::size_t>(Groups.Row)][1] = name;
    return true;
}

void TWorkfenzufmCtr::MoveUp(TStringGridData& grid)
{
    if (grid.Row <= 1 || grid.Row >= grid.GetRowCount()) return;
    const auto r = static_cast<std::size_t>(grid.Row);
    std::swap(grid.Cells[r][1], grid.Cells[r - 1][1]);
    --grid.Row;
}

void TWorkfenzufmCtr::MoveDown(TStringGridData& grid)
{
    if (grid.Row <= 0 || grid.Row >= grid.GetRowCount() - 1) return;
    const auto r = static_cast<std::size_t>(grid.Row);
    std::swap(grid.Cells[r][1], grid.Cells[r + 1][1]);
    ++grid.Row;
}

bool TWorkfenzufmCtr::DeleteCurrentGroup()
{
    if (Groups.Row < 1 || Groups.Row >= Groups.GetRowCount()) return false;
    const UnicodeString name = Groups.Cells[static_cast<std::size_t>(Groups.Row)][1];
    std::vector<Tedge*> works;
    plan_->GetWorks(works);
    const std::string gbkName = ConvertToStdString(name);
    if (!gbkName.empty())
        for (const Tedge* w : works)
            if (w->GetWorkdata() && w->GetWorkdata()->groupName.str() == gbkName) deletedGroups_ = true;
    ReplaceWorksGroupName(Tpertgra::SortWorksByNumber(works), name, UnicodeString());
    LoadGroups();
    return true;
}

std::vector<UnicodeString> TWorkfenzufmCtr::GetCustomInfoTitles() const
{
    std::vector<UnicodeString> titles;
    for (const TGanttShowData& item : items_) titles.push_back(item.GetText());
    return titles;
}

void TWorkfenzufmCtr::ChooseCustomInfoItem(int position)
{
    if (position < 0 || position >= static_cast<int>(items_.size())) return;
    chosenItem_ = position;
    const TGanttShowData& item = items_[static_cast<std::size_t>(position)];
    std::vector<UnicodeString> values;
    plan_->GetCustomInfoValues(values, item.Index);
    Values = TStringGridData();
    Values.SetSize(2, static_cast<int>(values.size()) + 1);
    Values.ColWidths = {10, 300};
    Values.Cells[0][1] = item.GetText();
    for (std::size_t i = 0; i < values.size(); ++i) Values.Cells[i + 1][1] = values[i];
    Values.Row = values.empty() ? 0 : 1;
}

bool TWorkfenzufmCtr::Ok(int page)
{
    if (page == 0) {
        if (Groups.Row < 1 || Groups.Row >= Groups.GetRowCount()) return false;
        ApplySelectionGrouping();
    } else {
        if (chosenItem_ < 0) return false;
        ApplyCustomInfoGrouping();
    }
    plan_->SetModified(true);
    return true;
}

void TWorkfenzufmCtr::ApplySelectionGrouping()
{
    const int r = Groups.Row;
    if (r < 1 || r >= Groups.GetRowCount()) return;
    const std::string name = ConvertToStdString(Groups.Cells[static_cast<std::size_t>(r)][1]);
    for (Tedge* w : plan_->GetSelectedWorks()) w->SetGroup(r, name, true);

    // Named rows number the groups in grid order; a blank row takes no
    // number and works without a group come after every group. One lookup
    // per work instead of one pass over the works per row; a name on two
    // rows takes the later row's number.
    std::unordered_map<std::string, int> numberOf;
    int k = 0;
    for (int i = 1; i < Groups.GetRowCount(); ++i) {
        const UnicodeString& text = Groups.Cells[static_cast<std::size_t>(i)][1];
        if (platform::Trim(text).empty()) continue;
        numberOf.insert_or_assign(ConvertToStdString(text), ++k);
    }
    std::vector<Tedge*> all;
    plan_->GetWorks(all);
    for (Tedge* w : all) {
        Tworkdata* data = w->GetWorkdata();
        if (!data) continue;
        const std::string& group = data->groupName.str();
        if (group.empty()) {
            data->groupNumber = k + 1;
            continue;
        }
        const auto it = numberOf.find(group);
        if (it != numberOf.end()) data->groupNumber = it->second;
    }
    if (SortByGroup) NumberWorksByGroup(all);

    // Only the column list changes; the refresh after the OK builds the rows
    // with it, so stale rows are not rebuilt here first.
    TShowDataList columns = plan_->ganttChart->GetColumns();
    SetShowDataShown(0, 1, ShowGroupName, columns);
    plan_->ganttChart->SetColumnList(columns);
}

void TWorkfenzufmCtr::ApplyCustomInfoGrouping()
{
    if (chosenItem_ < 0) return;
    std::vector<UnicodeString> values;
    for (int i = 1; i < Values.GetRowCount(); ++i) values.push_back(Values.Cells[static_cast<std::size_t>(i)][1]);
    plan_->GroupWorksByCustomInfo(items_[static_cast<std::size_t>(chosenItem_)].Index, values, 1);
}

void TWorkfenzufmCtr::NumberWorksByGroup(Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    NumberWorksByGroup(works);
}

void TWorkfenzufmCtr::NumberWorksByGroup(const std::vector<Tedge*>& works)
{
    // The start order orders the works inside one group number. Numbering the
    // works by start and then listing them by those numbers gives the start
    // order itself, behind the works that have no data to hold a number (they
    // list first, as number 0, in plan order); every number written by start
    // is written again by group, so the start order is used as it is sorted.
    std::vector<Tedge*> ordered;
    ordered.reserve(works.size());
    for (Tedge* w : works)
        if (!w->GetWorkdata()) ordered.push_back(w);
    for (Tedge* w : Tpertgra::SortWorksByStart(works))
        if (w->GetWorkdata()) ordered.push_back(w);
    // The works of child plans keep their numbers by start.
    for (Tedge* w : works) w->SortSubNetworkByStart(0);
    Tpertgra::SetWorkOrder(std::move(ordered));
}
