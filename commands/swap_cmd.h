// The swap tool: a double-click picks a first work, a second double-click on
// another work of the same plan exchanges their contents (work data and child
// plans) after a question; the arrow diagram itself stays as it was.
#pragma once

#include "commands/select_cmd.h"

class Tedge;

class TJiaohuanCmd : public TSelectCmd {
public:
    TJiaohuanCmd() { TJiaohuanCmd::Reset(); }

    std::int32_t GetKind() const override { return 27; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    // The first call picks, the second swaps (1) or refuses (0) and ends the gesture.
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    std::int32_t GetStep() const { return step_; }
    Tedge* GetFirstWork() const { return firstWork_; }

    // The plan of the tree under `root` (itself or a child plan, at any depth)
    // whose own works include the work; null when no plan there holds it. Only
    // compares addresses, so a destroyed work is safely not found.
    static Tpertgra* FindHoldingPlan(Tpertgra* root, const Tedge* work);

private:
    // Both works picked, alive in the window's plan, in one plan, of the same
    // milestone kind: the plan holding them; null to refuse.
    Tpertgra* CheckPair(Tpertgra* windowPlan) const;
    void EndGesture();

    Tedge* firstWork_ = nullptr;
    Tedge* secondWork_ = nullptr;
    Tpertgra* firstPlan_ = nullptr;
    Tpertgra* secondPlan_ = nullptr;
    std::int32_t step_ = 0;
};
