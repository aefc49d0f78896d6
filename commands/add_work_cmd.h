// The add tool of the network views and of the Gantt chart. Drawing a new work
// with the mouse is not built yet: until it is, the tool selects as the select
// tool of its view does. What it does already is tell the planner of an empty
// plan how to begin: at every move while no gesture runs, a hint on how to add
// the first work stands in the window's top-left corner until the next redraw.
#pragma once

#include "commands/select_cmd.h"

class TAddWorkCmd : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 23; }
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;

    // Only for a plan without nodes: the hint in a blue font of 18 points at
    // device position (50, 50), on a light rounded box 5 pixels larger all round.
    static void DrawEmptyPlanHint(const Tpertgra* plan, const TPertDrawMode& mode);
};

// The Gantt chart's add tool; it selects rows as the Gantt select tool does.
class TAddWorkGanttCmd : public TSelectGanttCmd {
public:
    std::int32_t GetKind() const override { return 36; }
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
};
