// The delete tool: a double-click deletes the work under it (through the
// delete dialog), a rubber band deletes the works it catches (after a
// question). Both views share one deletion routine, which also repairs the
// node rows and the Gantt outline (child plans and their parents' durations).
#pragma once

#include "commands/select_cmd.h"

#include <vector>

class Tedge;
class TGanttEdgeRow;
class TPertHeader;

class TDeleteCmd : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 25; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // One work through the delete dialog, several after "真的要删除吗?"; 1 when
    // the plan changed. The caller refreshes the plan.
    std::int32_t DeleteWorks(Tpertgra* plan, std::vector<Tedge*> works);
    // The delete dialog of a network view for the work; true when it changed
    // the plan. With layoutFollows the caller lays the plan out afterwards.
    bool ShowDeleteDialog(Tpertgra* plan, Tedge* work, bool layoutFollows = false);
    // Deletes the row's work with its later segments from the plan holding it;
    // a child plan left empty is dropped from its parent work.
    static void DeleteRow(Tpertgra* plan, TGanttEdgeRow* row);
};

class TDelGanttCmd : public TSelectGanttCmd {
public:
    std::int32_t GetKind() const override { return 38; }
    // Without a button held, the bar cursor over a work's bar; with the left
    // button, the rubber band of the rows to delete.
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // Deletes the work (null: the row's work with all its segments) from the
    // plan holding the row and repairs the outline. False, with nothing
    // changed, when there is no such row or no plan is found to hold the work.
    bool DeleteRowWork(TPertHeader* header, std::int32_t rowIndex, Tedge* work);
    // The delete dialog for the row and bar under the point; true when it changed the plan.
    bool ShowDeleteDialog(TPertHeader* header, const TPosition2D& point);
};
