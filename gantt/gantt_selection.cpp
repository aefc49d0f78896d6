// The Gantt selection: selected works (a selected row contributes its work and
// every later segment of it) and the current work, mapped to rows and back.
#include "gantt/gantt.h"

#include "model/edge.h"
#include "plan/pertgra.h"

#include <algorithm>

void Tgantt::SelectRowWorks(const std::vector<TGanttEdgeRow*>& selectedRows, Tedge* current)
{
    ClearSelection();
    for (const TGanttEdgeRow* row : selectedRows) {
        if (!row) continue;
        for (Tedge* s = row->GetWork(); s; s = s->GetNextSegment()) selectedWorks.push_back(s);
    }
    currentWork = current;
}

void Tgantt::SelectRows(const std::vector<int>& indices, Tedge* current)
{
    std::vector<TGanttEdgeRow*> selected;
    selected.reserve(indices.size());
    for (int index : indices)
        if (TGanttEdgeRow* row = rows.GetItem(index)) selected.push_back(row);
    SelectRowWorks(selected, current);
}

std::vector<int> Tgantt::GetRowIndices(const std::vector<Tedge*>& works) const
{
    std::vector<int> indices;
    for (const Tedge* work : works) {
        const int index = rows.IndexOfWork(work);
        if (index >= 0) indices.push_back(index);
    }
    return indices;
}

std::vector<int> Tgantt::GetSelectedRowIndices() const { return GetRowIndices(selectedWorks); }

Tedge* Tgantt::GetRowWork(int index) const
{
    const TGanttEdgeRow* row = rows.GetItem(index);
    return row ? row->GetWork() : nullptr;
}

Tpertgra* Tgantt::GetRowPlan(Tpertgra* plan, int index) const
{
    const TGanttEdgeRow* row = rows.GetItem(index);
    if (!row || !row->GetParentWork()) return plan;
    return row->GetParentWork()->GetSubNetwork();
}

std::vector<Tedge*> Tpertgra::GetSelectedWorks() const
{
    if (GetViewKind() != 0) return selection;
    std::vector<Tedge*> works;
    const Tgantt* gantt = GetGantt();
    for (int index : gantt->GetSelectedRowIndices()) {
        // A split work is one row; commands act on all of its segments.
        for (Tedge* w = gantt->GetRowWork(index); w; w = w->GetNextSegment()) works.push_back(w);
    }
    return works;
}
