// The select tools: the mouse behaviour that almost every network tool shares
// (rubber-band selection of works, dragging a node to another row, dragging a
// work end onto a node, moving works to other rows) and its counterpart in the
// Gantt chart (rubber-band selection of rows).
#pragma once

#include "commands/pert_command.h"

class Tedge;

class TSelectCmd : public CPertCommand {
public:
    TSelectCmd() { TSelectCmd::Reset(); }

    std::int32_t GetKind() const override { return 22; }
    void Reset() override;
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;
    std::int32_t DblClick(Tpertgra*, const TPertDrawMode&) override { return 0; }

    // The drag mode that a press at the point would start, from the kind of
    // object under it: 's' nothing, 'e' a node or a work end, 'm' a work's middle.
    void ChooseModeAtPoint(const Tpertgra* plan, const TPosition2D& point);
    void UpdateDragCursor(const Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                          const Tvertex* nodeUnderPointer) const;
    void DrawWorkMoveFeedback(const Tpertgra* plan, const Tedge* work, const TPosition2D& point, bool repainted,
                              const TPertDrawMode& mode) const;
    void DrawNodeMoveFeedback(const Tpertgra* plan, const Tvertex* node, const TPosition2D& point, bool repainted,
                              const TPertDrawMode& mode) const;
    // True when the press node moved to the row under the point (the plan is
    // then laid out anew).
    bool MoveNodeToRow(Tpertgra* plan, Tvertex* node, const TPosition2D& point, const TPertDrawMode& mode);
    // Hands a finished node or work drag to the plan; 1 when the plan changed.
    std::int32_t ApplyDrag(Tpertgra* plan, const TPosition2D& start, const TPosition2D& end, const TPertDrawMode& mode);

    char GetMode() const { return mode_; }
    std::int32_t GetPressFlags() const { return pressFlags; }
    Tvertex* GetPressNode() const { return pressNode; }
    Tedge* GetPressWork() const { return pressWork; }

protected:
    // True when the screen image was redrawn since the last move (the old
    // feedback is gone); remembers the count.
    bool TakeRepainted();
    // The first press of a gesture: where it starts and what it holds.
    virtual void StartGestureAt(Tpertgra* plan, const TPosition2D& point);
    // The first press point as the mouse gave it (the gesture's start point may
    // be moved onto a node or a row), so that a tool knows a plain click.
    TPosition2D pressPoint;

    std::int32_t pressFlags = 1;
    TPosition2D entryPoint;
    TPosition2D prevEntryPoint;
    Tvertex* pressNode = nullptr;
    Tedge* pressWork = nullptr;
    Tvertex* prevNode = nullptr;
    char mode_ = 's';
    std::int32_t seenPaintCount_ = PaintCounter;
};

class TSelectGanttCmd : public TSelectCmd {
public:
    std::int32_t GetKind() const override { return 35; }
    std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                         const TPertDrawMode& mode) override;
    std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                           const TPertDrawMode& mode) override;

protected:
    void StartGestureAt(Tpertgra* plan, const TPosition2D& point) override;
};
