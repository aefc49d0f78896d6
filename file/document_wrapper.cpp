// What the document wrapper forwards to the plan and its Gantt chart state,
// and the resources of a work.
#include "file/plan_file.h"

#include "model/workdata.h"
#include "plan/gantt_state.h"
#include "plan/pertgra.h"
#include "resources/work_resources.h"

int TPertHeader::GetViewKind() const { return plan_->GetViewKind(); }

void TPertHeader::SetModified(bool on) { plan_->SetModified(on); }

TGanttSet TPertHeader::GetGanttSet() const { return plan_->GetGanttSet(); }

void TPertHeader::SetGanttSet(const TGanttSet& set) { plan_->SetGanttSet(set); }

void TPertHeader::SetShowLinkLines(bool on) { plan_->SetShowLinkLines(on); }

bool TPertHeader::GetShowProgressLine() const
{
    // The flag lives in two places: the Gantt settings for view kind 0, the plan itself for other
    // kinds. The setter makes the same choice, so the two have to change together.
    if (GetViewKind() != 0) return plan_->showProgressLine;
    return GetGanttSet().ShowProgressLine;
}

void TPertHeader::SetShowProgressLine(bool on)
{
    if (GetViewKind() != 0) {
        plan_->showProgressLine = on;
        return;
    }
    // GetGanttSet returns a copy, so the change takes effect only once the whole set is handed
    // back.
    TGanttSet set = GetGanttSet();
    set.ShowProgressLine = on;
    SetGanttSet(set);
}

void TPertHeader::SetWorkResources(Tworkdata* data, const TWorkReslist& list)
{
    std::vector<TWorkRes> rows = list.GetItems();
    for (TWorkRes& row : rows) {
        // The lookup works on a copy of the row's record, and only the Id is taken back, so the
        // row keeps its other values as the caller gave them.
        TRecSource record = row.GetRecSource();
        plan_->resources.FindOrAdd(record);
        row.GetRecSource().Id = record.Id;
    }
    data->SetWorkResources(rows);
}
