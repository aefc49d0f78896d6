// The group tool: after a rubber band (or a double-click) the selected works
// are offered the grouping dialog, which gives them a group number and name.
// Clicks and drags still select and add works as the select tools do.
#pragma once

#include "commands/select_cmd.h"

class TFenLeiCmd : public TSelectGanttCmd {
public:
    TFenLeiCmd() { TFenLeiCmd::Reset(); }

    std::int32_t GetKind() const override { return 0; }
    void Reset() override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // Opens the grouping dialog for the selected works; true when it ended
    // with OK. With none selected, a message and false.
    static bool AssignGroup(Tpertgra* plan);

    bool IsPressed() const { return pressed_; }

protected:
    // The network select press in the network views, the row press in the Gantt chart.
    void StartGestureAt(Tpertgra* plan, const TPosition2D& point) override;

private:
    bool pressed_ = false;
};
