// Plans for the tests of the Gantt rows: works in groups, a dummy work, a work
// of the kind left out of the outline, an expanded child plan and a split work.
#pragma once

#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "tests/file/plan_fixture.h"
#include "tests/support/test_support.h"

#include <memory>
#include <string>

namespace gantttest {

using filetest::kDay;
using filetest::kStart;

// Rows after a rebuild: A, B (group 1), C (group 2, its child plan expanded:
// C1, C2), D (group 2, split in two segments). The dummy work and the work of
// kind "其它工作" get no row.
struct GanttPlan {
    std::unique_ptr<Tpertgra> plan = std::make_unique<Tpertgra>();
    Tedge* a = nullptr;
    Tedge* b = nullptr;
    Tedge* c = nullptr;
    Tedge* c1 = nullptr;
    Tedge* c2 = nullptr;
    Tedge* d = nullptr;
    Tedge* d2 = nullptr; // D's second segment
    Tedge* dummy = nullptr;
    Tedge* other = nullptr;

    GanttPlan()
    {
        Tpertgra& p = *plan;
        p.SetProjectStartSeconds(kStart);
        p.SetViewKind(0);
        filetest::Net net(p, 6);
        a = net.Work(0, 1, 3, "A");
        b = net.Work(1, 2, 2, "B");
        c = net.Work(2, 3, 4, "C");
        d = net.Work(3, 4, 6, "D");
        dummy = net.Work(0, 2, 0, "", workkind::Dummy);
        other = net.Work(4, 5, 1, "O", workkind::Other);
        int number = 1;
        for (Tedge* w : {a, b, c, d, dummy, other}) w->SetWorkNumber(number++);
        a->GetWorkdata()->groupNumber = 1;
        b->GetWorkdata()->groupNumber = 1;
        c->GetWorkdata()->groupNumber = 2;
        d->GetWorkdata()->groupNumber = 2;
        Tpertgra* child = c->GetOrCreateSubNetwork(&p);
        filetest::Net cn(*child, 3);
        c1 = cn.Work(0, 1, 1, "C1");
        c2 = cn.Work(1, 2, 3, "C2");
        // Numbers out of order: the rebuild numbers child works 1..n in work order.
        c1->SetWorkNumber(7);
        c2->SetWorkNumber(9);
        child->RenumberAndRecalculate();
        c->SetExpanded(1);
        p.RenumberAndRecalculate();
        d->SplitAt(2, &p);
        d2 = d->GetNextSegment();
        p.RenumberAndRecalculate();
    }

    Tgantt& Gantt() const { return *plan->GetGantt(); }
    TListGanttEdgeRow& Rows() const { return plan->GetGantt()->rows; }
};

// The rows as the chart shows them: outline level, place and every cell's
// text, one row a line.
inline std::string RowsShown(const Tpertgra& plan)
{
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        text += std::to_string(row->GetLevel()) + "@" + std::to_string(row->GetPosition().y) + ":";
        for (const TGanttCell& cell : row->GetCells()) text += cell.GetText() + "|";
        text += "\n";
    }
    return text;
}

} // namespace gantttest
