// The Gantt outline's operations on the selected rows: move up and down among
// their siblings, raise one level out of the parent's child plan, lower one
// level into the child plan of the sibling above; and the hover command that
// folds and unfolds a parent row at its expand box. The operations act on the
// top rows of the selection (a row inside a selected row's sub-tree goes with
// it), patch the rows they move so that the row list keeps describing the
// outline until the caller's refresh rebuilds it, and answer whether the plan
// changed.
#pragma once

#include "commands/select_cmd.h"

#include <vector>

class TGanttEdgeRow;
class TPertHeader;

bool MoveSelectedRowsUp(Tpertgra* plan);
bool MoveSelectedRowsDown(Tpertgra* plan);
// Asks first about top-level rows (which stay) and about links the copies cut.
bool UpLevelSelectedRows(Tpertgra* plan);
// Asks first about links the copies cut.
bool DownLevelSelectedRows(TPertHeader* header);

// The plan holding the row's work: its parent work's child plan, else the plan.
Tpertgra* GetRowPlan(const TGanttEdgeRow* row, Tpertgra* plan);
// Raises the rows from the last to the first; `moved` gets those raised, in
// the rows' order. True when one was raised.
bool RaiseRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& moved, Tpertgra* plan);
// The row's work is copied to just after its parent work in the plan above
// and deleted in the child plan; the row, or null for a top-level row.
TGanttEdgeRow* RaiseRow(TGanttEdgeRow* row, Tpertgra* plan);
// Lowers the rows in order; `moved` gets those lowered. True when one was.
bool LowerRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& moved, TPertHeader* header);
// The row's work is copied to the end of the child plan of the work before it
// and deleted in its own plan; the row, or null for a first sibling.
TGanttEdgeRow* LowerRow(TGanttEdgeRow* row, Tpertgra* plan);
// The later siblings of the row become its children, in their order.
void LowerFollowingSiblings(TGanttEdgeRow* row, Tpertgra* plan);
// False when a row lies at the top level and the planner does not go on.
bool ConfirmTopLevelRows(const std::vector<TGanttEdgeRow*>& rows);
// False when a row's work has links and the planner does not go on.
bool ConfirmLinkedRows(const std::vector<TGanttEdgeRow*>& rows);

// Folds or unfolds the parent row whose expand box (in the work-name column)
// is pressed; made by the hover chooser over such a box.
class CExpansionEdge : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 41; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;
};
