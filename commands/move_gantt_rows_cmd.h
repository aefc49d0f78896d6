// The row drag of the Gantt chart: the selected rows, taken by a selected
// row's work-number cell, move to where the button is released (after the row
// there, first into an expanded parent, or before the first row from the band
// above it). Made by the hover chooser over such a cell.
#pragma once

#include "commands/select_cmd.h"

class CMoveGanttEdge : public TSelectGanttCmd {
public:
    CMoveGanttEdge() { CMoveGanttEdge::Reset(); }
    std::int32_t GetKind() const override { return 19; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    // Not handled here: the double-click passes on.
    std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) override;

    // Where the rows would land, in exclusive-or: the marker before the first
    // row for -1, after the target row for a row index; nothing for -2, for
    // the dragged row itself or without such a row.
    void DrawTargetFeedback(int target, const Tpertgra* plan, const TPertDrawMode& mode) const;

    int GetSourceRow() const { return sourceRow_; }
    int GetTargetRow() const { return targetRow_; }

private:
    int sourceRow_ = -1;
    int targetRow_ = -1;
    std::int32_t seenPaintCount_ = -1;
};
