// The edit tool, the default tool of both views: it selects and drags as the
// select tool does and opens the work information dialog for the work under a
// double-click. It also carries the reordering of works in a sibling list that
// the Gantt row moves rely on.
#pragma once

#include "commands/select_cmd.h"

#include <vector>

class Tedge;
class TGanttEdgeRow;
class TListGanttEdgeRow;

class TEditCmd : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 24; }
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // 1 when the work under the point was changed through the work dialog.
    std::int32_t EditWorkAt(Tpertgra* plan, const TPosition2D& point, const TPertDrawMode& mode);
    // The work dialog in edit mode for a work of `holder` (the plan or one of
    // its child plans); 1 when it closed with OK and changed the plan.
    std::int32_t EditWork(Tpertgra* plan, Tpertgra* holder, Tedge* work);

    // Moves the work next to the target (where 0: after it, 1: before it) and
    // numbers the list 1..n in its new order. False when the work is the
    // target or either of them is not in the list (the list is left as it was).
    static bool MoveWorkInList(std::vector<Tedge*>& list, Tedge* work, Tedge* target, std::int32_t where);

    // Moves the row's work next to the target row's work (where as above).
    // Among siblings the list is reordered; into another plan of the outline
    // the work is copied there (appended to the list) and deleted at its old
    // place, and the row is patched to the copy, the target's parent and
    // level. The row, or null when the row is its own target.
    static TGanttEdgeRow* MoveRowToRow(Tpertgra* plan, std::vector<Tedge*>& siblings, std::int32_t where,
                                       TGanttEdgeRow* row, TGanttEdgeRow* target);
    // Moves the rows, in order, the first next to the target and each further
    // one just after the one before, then renumbers and recalculates the plans
    // involved and fits the parents to their child plans. The moved rows'
    // works are appended to `moved`. 1 when the plan changed; 0 when no row
    // moved, or when the rows stand where they stood with their numbers
    // (`moved` still lists them then).
    static std::int32_t MoveRowsToRow(Tpertgra* plan, TListGanttEdgeRow& rows, std::int32_t where,
                                      const std::vector<TGanttEdgeRow*>& moving, TGanttEdgeRow* target,
                                      std::vector<Tedge*>& moved);

    // Clears the rows below the row in the outline (deeper, up to the next row
    // at its level or above): they show works that go with the row's work
    // when it is deleted (after a copy elsewhere, or for good), and must not
    // be read after.
    static void ForgetSubtreeRows(TListGanttEdgeRow& rows, const TGanttEdgeRow* row);

    // The outline repair after works left or joined child plans. Each parent
    // row (null: the top level) gets its plan renumbered and recomputed.
    static void RecalculateParentPlans(Tpertgra* plan, const std::vector<TGanttEdgeRow*>& parents);
    // Each parent row's work takes its child plan's end as its duration.
    static void FitParentsToChildPlans(Tpertgra* plan, const TListGanttEdgeRow& rows,
                                       const std::vector<TGanttEdgeRow*>& parents);
    // Sets the row's work's duration to the end (working days) and climbs the
    // outline while a parent's duration changes.
    static void FitParentToChildPlan(Tpertgra* plan, const TListGanttEdgeRow& rows, TGanttEdgeRow* row, double end);
    // Fits the parent of the work's row to the plan that holds the work.
    static void FitAncestorsOfWork(Tpertgra* plan, const TListGanttEdgeRow& rows, Tedge* work);
};

class TEditGanttCmd : public TSelectGanttCmd {
public:
    std::int32_t GetKind() const override { return 37; }
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;
};
