// The link command of the Gantt chart: a drag from one work's bar to another's
// makes the first a predecessor of the second. The plan is an arrow diagram,
// so the link becomes shared nodes or a dummy work, never a record of its own.
// Only the hover chooser makes it, while the pointer rests on a bar and the
// tool is the Gantt select, add or edit tool. A click selects rows, a
// double-click edits the work as the edit tool does.
#pragma once

#include "commands/edit_cmd.h"

class TPertHeader;

class CAdjGanttbarCmd : public TEditGanttCmd {
public:
    CAdjGanttbarCmd() { CAdjGanttbarCmd::Reset(); }

    std::int32_t GetKind() const override { return 42; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;

    // The cursor for the press count and what lies under the point.
    void UpdateCursor(Tpertgra* plan, std::int32_t count, const TPosition2D& point) const;
    // Makes `from` a predecessor of `to`, both works of `plan` (a plan level
    // of the document the header wraps); true when the diagram changed. A
    // refused or failed link leaves the plan as it was; a failure after a
    // dummy work went in puts a copy's works in place of the plan level's
    // (the two given works are gone then).
    static bool LinkBars(TPertHeader& header, Tpertgra* fromPlan, Tedge* from, Tpertgra* toPlan, Tedge* to);
    // The work's end node when it alone enters it, else the end node of the
    // work after a dummy work inserted behind it (null when that fails);
    // `dummy` receives an inserted dummy work. Without recalculate the plan is
    // left to the add that follows to recalculate.
    static Tvertex* GetOwnEndNode(Tpertgra* plan, Tedge* work, Tedge*& dummy, bool recalculate);
    // The work's start node when it alone leaves it, else the start node of
    // the work after a dummy work inserted before it (null when that fails).
    static Tvertex* GetOwnStartNode(Tpertgra* plan, Tedge* work, Tedge*& dummy);
    // True when a has no leaving work or b no entering one: the two nodes can
    // become one without linking other works.
    static bool CanJoinDirectly(const Tvertex* a, const Tvertex* b);
    // A node reached backwards from b through dummy works whose successors are
    // exactly those of a and b together (deeper nodes first); null when none.
    static Tvertex* FindJoinNode(Tvertex* a, Tvertex* b);

    Tedge* GetFromWork() const { return fromWork_; }
    Tedge* GetToWork() const { return toWork_; }

private:
    // Puts the copy's network in place of the plan level's, taken before a
    // link that then failed.
    static void RestorePlan(TPertHeader& header, Tpertgra* plan, Tpertgra& copy);

    Tedge* fromWork_ = nullptr;
    Tedge* toWork_ = nullptr;
};
