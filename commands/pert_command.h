// The interface of every mouse tool: a command receives the document window's
// mouse events in plan coordinates, keeps the state of one gesture, draws its
// own feedback in exclusive-or onto the window's screen image and changes the
// plan through the plan document or a dialog.
//
// Results: MouseDown and MouseUp give 1 when the plan changed (a few commands
// give -1 for a gesture that did nothing; the window treats every value but 1
// alike); DblClick gives 1 changed, 0 handled without change, -1 not handled.
// A command that changed the plan leaves it laid out before it returns 1.
#pragma once

#include "core/draw_mode.h"

#include <cstdint>

class Tpertgra;
class Tvertex;

// Flags of a mouse event as commands receive them.
constexpr std::int32_t kMouseShift = 1;
constexpr std::int32_t kMouseCtrl = 2;
constexpr std::int32_t kMouseLeft = 4;  // press and release: the left button; move: held
constexpr std::int32_t kMouseRight = 8; // press and release only

// Counts the redraws of document windows' screen images. A redraw wipes the
// exclusive-or feedback a command left in the image, so a command that finds
// the count changed since its last move draws its feedback anew without first
// erasing the old one (erasing would draw it back).
extern std::int32_t PaintCounter;

class CPertCommand {
public:
    CPertCommand() { CPertCommand::Reset(); }
    virtual ~CPertCommand() = default;
    CPertCommand(const CPertCommand&) = delete;
    CPertCommand& operator=(const CPertCommand&) = delete;

    // The kind number of the class; the hover chooser and the pop-up menus compare it.
    virtual std::int32_t GetKind() const = 0;
    // Ends any gesture: press count 0, not finished, no double-click seen.
    virtual void Reset();
    void SetStartPoint(double x, double y) { startPoint = TPosition2D(x, y); }
    void SetCurPoint(double x, double y) { curPoint = TPosition2D(x, y); }
    void GetStartPoint(double& x, double& y) const { x = startPoint.x, y = startPoint.y; }
    void GetCurPoint(double& x, double& y) const { x = curPoint.x, y = curPoint.y; }
    virtual std::int32_t MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                 const TPertDrawMode& mode) = 0;
    virtual std::int32_t MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode) = 0;
    virtual std::int32_t MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode) = 0;
    virtual std::int32_t Cancel() { return 0; }
    virtual std::int32_t Reserved() { return 0; }
    // Acts at the current point.
    virtual std::int32_t DblClick(Tpertgra* plan, const TPertDrawMode& mode) = 0;

    std::int32_t GetPressCount() const { return pressCount; }
    bool IsFinished() const { return finished; }
    bool HasSeenDoubleClick() const { return doubleClickSeen; }

    // ---- feedback shared by the network commands ----
    // The start marker of a Ctrl gesture: an aqua square of 8 pixels around the
    // point, drawn over (not exclusive-or).
    static void DrawStartMarker(const TPosition2D& point, const TPertDrawMode& mode);
    // The rubber-band work line of a drag from a node or a work end to the
    // pointer or into the node under it; nothing over the press node itself.
    static void DrawWorkFeedback(const Tpertgra* plan, const Tvertex* pressNode, const TPosition2D& start,
                                 const Tvertex* nodeUnderPointer, const TPosition2D& pointer,
                                 const TPosition2D& entryPoint, const TPertDrawMode& mode);
    // An arrow from one plan point to another: down or up, then across, with
    // its head 10 pixels short of the target when the run is that long.
    static void DrawWorkArrowToPoint(const TPertDrawMode& mode, const TPosition2D& from, const TPosition2D& to);
    // An arrow from a plan point into a node, its run half a row off the node's
    // or the start's row.
    static void DrawWorkArrowToNode(const TPertDrawMode& mode, const Tpertgra* plan, const TPosition2D& start,
                                    const Tvertex* pressNode, const TPosition2D& entryPoint, const Tvertex* target);
    // A white exclusive-or line between two plan points.
    static void DrawXorLine(const TPertDrawMode& mode, const TPosition2D& a, const TPosition2D& b);

protected:
    // Sets the exclusive-or pen of the work feedback on the mode's canvas.
    static void UseFeedbackPen(const TPertDrawMode& mode);

    TPosition2D startPoint;
    TPosition2D curPoint;
    std::int32_t pressCount = 0;
    bool finished = false;
    bool doubleClickSeen = false;
    TPosition2D moveAnchor;
    TPosition2D moveLastPoint;
};
