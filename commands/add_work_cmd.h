// The add tool of the network views and of the Gantt chart. In the network
// views the planner drags from a node or a free point to another node or point
// (or clicks with Ctrl and clicks again), or double-clicks a node, a third of a
// work or empty space; in the Gantt chart he drags along the time axis or
// double-clicks. The tool finds where the work goes and the add mode, and the
// work information dialog adds it on OK. A drag draws the rubber-band work and
// a box with the dates and days under the pointer; an empty plan shows a hint.
#pragma once

#include "commands/select_cmd.h"

class Tedge;
class TWorktablefmCtr;

class TAddWorkCmd : public TSelectCmd {
public:
    TAddWorkCmd() { TAddWorkCmd::Reset(); }

    std::int32_t GetKind() const override { return 23; }
    void Reset() override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // Over a node the entry point is where the pointer came in; elsewhere (0, 0).
    void TrackEntryPoint(const Tvertex* nodeUnderPointer, const TPosition2D& point);
    // 'a' over nothing or a node, 'e' over a work's end thirds, 'm' its middle.
    void ChooseModeAtPoint(const Tpertgra* plan, const TPosition2D& point);
    // Only for a plan without nodes: the hint in a blue font of 18 points at
    // device position (50, 50), on a light rounded box 5 pixels larger all round.
    static void DrawEmptyPlanHint(const Tpertgra* plan, const TPertDrawMode& mode);
    // The blue box above the drag's start with the dates at both ends and the
    // days between; its frame and headings only once per drag or redraw.
    void DrawDateBox(const Tpertgra* plan, const TPosition2D& start, const TPosition2D& pointer, bool repainted,
                     const TPertDrawMode& mode);
    // A finished drag: reconnects a work end, or opens the dialog in mode 1.
    // 1 when the plan changed, 0 when not, -1 for a drag from a node leftwards
    // into empty space.
    std::int32_t AddDrawnWork(Tpertgra* plan, const TPosition2D& start, const TPosition2D& entry,
                              const TPosition2D& end, std::int32_t flags, const TPertDrawMode& mode);
    // A double-click: the dialog in the mode of what lies at the point.
    std::int32_t AddWorkAtPoint(Tpertgra* plan, const TPosition2D& point);

    // Opens the work dialog of the controller; 1 when it closed with OK and
    // changed the plan.
    static std::int32_t RunWorkDialog(TWorktablefmCtr& controller);

    bool IsDateBoxDrawn() const { return dateBoxDrawn_; }

protected:
    bool dateBoxDrawn_ = false;
};

class TAddWorkGanttCmd : public TAddWorkCmd {
public:
    std::int32_t GetKind() const override { return 36; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

protected:
    // A bar's drag starts where it is pressed, on no node and no work.
    void StartGestureAt(Tpertgra* plan, const TPosition2D& point) override;
};
