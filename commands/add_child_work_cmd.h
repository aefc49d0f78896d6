// The child-work tool of the Gantt chart: a double-click on a work's row adds
// a work to that work's child plan through the work dialog, and the work (and
// each parent above it) then spans its child plan.
#pragma once

#include "commands/select_cmd.h"

class Tedge;

class TAddChildWorkCmd : public TSelectGanttCmd {
public:
    std::int32_t GetKind() const override { return 40; }
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // 1 when a child work was added under the work of `holder` (the plan or a
    // child plan); a work that may have none is refused with a warning.
    std::int32_t AddChildWork(Tpertgra* plan, Tedge* work, Tpertgra* holder, const TPertDrawMode& mode);
};
