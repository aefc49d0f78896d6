// The resource tool: a drag from left to right along the time axis of the
// time-scaled network or the Gantt chart opens the custom resource dialog for
// the dragged span of days. Presses and moves select as the select tools do.
#pragma once

#include "commands/select_cmd.h"

class TAddResCmd : public TSelectGanttCmd {
public:
    TAddResCmd() { TAddResCmd::Reset(); }

    std::int32_t GetKind() const override { return 32; }
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    // 1 when the dialog filed a resource (the plan changed).
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override { return 0; }

    // The custom resource dialog for the span between the two points; true
    // when it ended with OK. A drag narrower than one day of the chart at its
    // default scale (so every drag to the left) and a plan without nodes open
    // nothing.
    static bool AddResourceUse(Tpertgra* plan, const TPosition2D& start, const TPosition2D& end);

protected:
    // The network select press in the network views, the row press in the Gantt chart.
    void StartGestureAt(Tpertgra* plan, const TPosition2D& point) override;
};
