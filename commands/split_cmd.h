// The split tool: a double-click on a work (or segment) offers to cut it in
// two; a drag from a segment that has a following segment offers to move the
// point between the two, merge them or detach them. Only the time-scaled
// network view and the Gantt chart take part.
#pragma once

#include "commands/select_cmd.h"

class TFenduanCmd : public TSelectGanttCmd {
public:
    TFenduanCmd() { TFenduanCmd::Reset(); }

    std::int32_t GetKind() const override { return 29; }
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // The split dialog for the work; 1 when it closed with OK. Nothing for no
    // work, a press on a node or no plan; a work with a child plan is refused
    // with a message.
    std::int32_t OpenSplitDialog(Tedge* work, Tvertex* node, Tpertgra* plan);
    // The segment dialog for the segment the drag from the start point to the
    // release point means; 1 when it closed with OK.
    std::int32_t OpenSegmentDialog(Tpertgra* plan, const TPosition2D& release);

protected:
    // The network select press in the time-scaled view, the row press in the Gantt chart.
    void StartGestureAt(Tpertgra* plan, const TPosition2D& point) override;

private:
    // The layout after the dialog's OK, where the dialog's own does not serve.
    static void LayOutAfterDialog(Tpertgra* plan, const TPertDrawMode& mode);
};
