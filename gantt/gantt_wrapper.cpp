// What the document wrapper does with the Gantt chart's rows: rebuild them,
// reach them by index, find the plan that holds a work in the outline, and hit
// the bars.
#include "file/plan_file.h"

#include "calendar/project_calendar.h"
#include "core/messages.h"
#include "gantt/gantt.h"
#include "gantt/work_prefetch.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "styles/pert_settings.h"

#include <algorithm>

Tpertgra* TPertHeader::GetOwningPlan(const Tedge* work) const
{
    if (!work) return nullptr;
    const TGanttEdgeRow* row = plan_->GetGantt()->rows.FindRowOfWork(work);
    if (!row) {
        MessageBox(msg::WorkListNotFound, u"", MB_OK);
        return nullptr;
    }
    if (row->GetParentWork()) return row->GetParentWork()->GetSubNetwork();
    return plan_;
}

void TPertHeader::RebuildGanttRows() { plan_->RebuildGanttRows(); }

double TPertHeader::BuildGanttRows(const std::vector<Tedge*>& works) { return BuildGanttRows(works, false); }

double TPertHeader::BuildGanttRows(const std::vector<Tedge*>& works, bool skipUnlisted)
{
    Tgantt& gantt = *plan_->GetGantt();
    gantt.rows.Clear();
    std::vector<TGanttShowData> items;
    plan_->GetShowDataChoices(items);
    // The row list keeps the calendars its cells make their deferred texts in.
    const TPrjCalendar& calendar = gantt.rows.KeepCalendar(plan_->GetCalendar());
    // Each work's rows start below those of the work before it, so that the
    // rows lie stacked without gaps.
    TPosition2D position(gantt.GetOrigin().x, gantt.GetChartTop());
    // The chart's layout, over its memory of measured texts, serves the whole
    // rebuild; the cells are wrapped through it when first read.
    TGanttRowBuild build{
        &gantt.textLayout, plan_->GetPertgraSet(), nullptr, {}, nullptr, nullptr, nullptr, {}, true, {}};
    // The table body is collected run by run while the rows are added.
    const std::vector<TGanttShowData>& columns = gantt.columns.Get();
    const std::size_t shownColumns = static_cast<std::size_t>(
        std::count_if(columns.begin(), columns.end(), [](const TGanttShowData& c) { return c.Shown; }));
    gantt.mergedCells.StartCollect(works.size() * shownColumns);
    double total = 0.0;
    // The works, their data and the rows to be filled are read a few works
    // ahead: each is an object of its own, mostly out of the caches.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < works.size(); ++i) {
        Tedge* work = works[i];
        PrefetchWorkAhead(works, i, kAhead);
        if (skipUnlisted && !Tpertgra::IsListedWork(work)) continue;
        gantt.rows.PrefetchSpareRow(kAhead);
        const double h = gantt.AddWorkRows(*this, items, calendar, nullptr, 0, work, position, gantt.rows, &build);
        position.y += h;
        total += h;
        gantt.mergedCells.CollectAdded(columns, false);
    }
    gantt.rows.DropSpareRows();
    gantt.mergedCells.CollectAdded(columns, true);
    gantt.IndexForPainting();
    return total;
}

TListGanttEdgeRow* TPertHeader::GetGanttRowList() const { return &plan_->GetGantt()->rows; }

TGanttEdgeRow* TPertHeader::GetGanttRow(int index) const { return plan_->GetGantt()->rows.GetItem(index); }

TGanttEdgeRow* TPertHeader::GetParentRow(int index) const
{
    const TListGanttEdgeRow& rows = plan_->GetGantt()->rows;
    const TGanttEdgeRow* row = rows.GetItem(index);
    return row ? rows.FindParentRow(row) : nullptr;
}

void TPertHeader::BuildGanttHeaderCells() { plan_->GetGantt()->BuildHeaderCells(plan_->GetPertgraSet(), *plan_); }
